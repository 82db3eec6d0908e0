/*
 * Builds labelled form rows in Qt grid layouts: LayOutLabeledRows puts a layout on the group and
 * hands each row to AddLabeledField, which fills two neighbouring cells.
 */
#include "editing/pagelayout.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>

#include "controls/loadqstring.h"

namespace lumo {
namespace {

// Room for the widest address and the field's frame and margins.
constexpr auto kWidestAddress = "888.888.888.888";
constexpr int kFieldFrameAllowance = 16;

} // namespace

QGroupBox* MakeGroup(std::uint32_t titleId, int id)
{
    auto* group = new QGroupBox(LoadQString(titleId));
    if (id != 0)
        SetControlId(group, id);
    return group;
}

QLabel* AddLabeledField(QGridLayout* grid, int row, int col, std::uint32_t labelId, QWidget* field,
                        int labelControlId)
{
    auto* label = new QLabel(LoadQString(labelId));
    if (labelControlId != 0)
        SetControlId(label, labelControlId);
    label->setBuddy(field);
    grid->addWidget(label, row, col);
    grid->addWidget(field, row, col + 1);
    return label;
}

QGridLayout* LayOutLabeledRows(QWidget* group, std::initializer_list<LabeledRow> rows,
                               bool stretchBelow)
{
    auto* grid = new QGridLayout(group);
    int row = 0;
    for (const LabeledRow& labeled : rows)
        AddLabeledField(grid, row++, 0, labeled.labelId, labeled.field, labeled.labelControlId);
    // After the loop row is one past the last field: with three rows, fields take rows 0 to 2 and
    // the stretch goes to row 3.
    if (stretchBelow)
        grid->setRowStretch(row, 1);
    return grid;
}

void SetAddressFieldWidth(QWidget* field)
{
    // The width is measured once with the font the field has now, so a font set later needs
    // another call.
    field->setMinimumWidth(field->fontMetrics().horizontalAdvance(QLatin1String(kWidestAddress)) +
                           kFieldFrameAllowance);
}

} // namespace lumo
