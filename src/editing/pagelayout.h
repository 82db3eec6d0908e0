#pragma once
// Small helpers that lay out the device pages with Qt layouts: controls carry their control
// identifiers, labels and group titles come from the string table.
#include <cstdint>
#include <initializer_list>

#include <QWidget>

#include "controls/controlid.h"

class QGridLayout;
class QGroupBox;
class QLabel;

namespace lumo {

template <class Control> Control* MakeControl(int id, QWidget* parent = nullptr)
{
    auto* control = new Control(parent);
    SetControlId(control, id);
    return control;
}

QGroupBox* MakeGroup(std::uint32_t titleId, int id = 0);

// A label (from the string table, with its own control id when given) in column col of row
// and the field to its right, the label naming the field for keyboard users.
QLabel* AddLabeledField(QGridLayout* grid, int row, int col, std::uint32_t labelId, QWidget* field,
                        int labelControlId = 0);

// One row of LayOutLabeledRows: the label's string and its own control id when not 0.
struct LabeledRow
{
    LabeledRow(std::uint32_t labelId, QWidget* field, int labelControlId = 0)
        : labelId(labelId), field(field), labelControlId(labelControlId)
    {
    }
    std::uint32_t labelId;
    QWidget* field;
    int labelControlId;
};

// Labelled fields one under another in a grid layout of the group; with stretchBelow an empty
// row under them takes the spare height, so the fields stay together at the top.
QGridLayout* LayOutLabeledRows(QWidget* group, std::initializer_list<LabeledRow> rows,
                               bool stretchBelow);

// An edit field wide enough for a dotted IPv4 address at the field's own font.
void SetAddressFieldWidth(QWidget* field);

} // namespace lumo
