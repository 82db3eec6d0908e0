// Every value control in each of its states side by side in one dialog, as a person sees
// them. With LUMO_SHOT_DIR set the dialog is saved there as controls.png.
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>

#include <QDir>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>

#include "controls/buttonex.h"
#include "controls/checkbox.h"
#include "controls/combo.h"
#include "controls/comboex.h"
#include "controls/editex.h"
#include "controls/editnc.h"
#include "controls/helpdialog.h"
#include "controls/ipedit.h"
#include "controls/radiobutton.h"
#include "controls/sharedcolors.h"
#include "controls_fixture.h"

namespace lumo {
namespace {

struct State
{
    const char* name;
    bool changed;
    bool readOnly;
};

// The order here is the column order of the grid, since both the headings and AddRow walk this
// array.
const State kStates[] = {
    {"plain", false, false},
    {"changed", true, false},
    {"read-only", false, true},
    {"both", true, true},
};

// The first string becomes current in the empty combo, so a text shows without a further call.
template <class Combo> Combo* MakeCombo(QWidget* parent)
{
    auto* combo = new Combo(parent);
    combo->addItems({QStringLiteral("G.711 u-law 20 ms"), QStringLiteral("G.722 10 ms")});
    return combo;
}

class Showcase : public CHelpDialog
{
public:
    Showcase() : CHelpDialog(100)
    {
        setWindowTitle(QStringLiteral("Controls"));
        // Building the layout with the dialog as parent installs it. Row 0 holds the state names
        // and column 0 the control names, so both counters start at 1.
        auto* grid = new QGridLayout(this);
        int column = 1;
        for (const State& s : kStates)
            grid->addWidget(new QLabel(QString::fromUtf8(s.name), this), 0, column++);
        int row = 1;
        // Each row hands AddRow a function that builds one control for one state. The changed flag
        // goes to SetStateA and the read-only flag to SetStateB, or to SetStateC for the edit and
        // the IP edit.
        AddRow(grid, row++, "Button", [](QWidget* p, const State& s) {
            auto* w = new CButtonEx(QStringLiteral("Reboot"), p);
            w->SetStateA(s.changed);
            w->SetStateB(s.readOnly);
            return w;
        });
        AddRow(grid, row++, "Check box", [](QWidget* p, const State& s) {
            auto* w = new CCheckBox(QStringLiteral("Voice activity"), p);
            // Checked, so that the mark is seen in each state too.
            w->setChecked(true);
            w->SetStateA(s.changed);
            w->SetStateB(s.readOnly);
            return w;
        });
        AddRow(grid, row++, "Radio", [](QWidget* p, const State& s) {
            auto* w = new CRadioButton(QStringLiteral("Full duplex"), p);
            w->SetStateA(s.changed);
            w->SetStateB(s.readOnly);
            return w;
        });
        AddRow(grid, row++, "Combo", [](QWidget* p, const State& s) {
            auto* w = MakeCombo<CCombo>(p);
            w->SetStateA(s.changed);
            w->SetStateB(s.readOnly);
            return w;
        });
        AddRow(grid, row++, "Combo ex", [](QWidget* p, const State& s) {
            auto* w = MakeCombo<CComboEx>(p);
            w->setEditable(true);
            w->SetStateA(s.changed);
            w->SetStateB(s.readOnly);
            return w;
        });
        AddRow(grid, row++, "Edit", [](QWidget* p, const State& s) {
            auto* w = new CEditEx(p);
            w->setText(QStringLiteral("Studio A"));
            w->SetStateA(s.changed);
            w->SetStateC(s.readOnly);
            return w;
        });
        AddRow(grid, row++, "IP edit", [](QWidget* p, const State& s) {
            auto* w = new CIPEdit(p);
            w->setText(QStringLiteral("192.168.10.27"));
            w->SetStateA(s.changed);
            w->SetStateC(s.readOnly);
            return w;
        });
        // This one gets a single cell instead of a row of states. Seven AddRow calls have moved
        // row from 1 to 8, where it lands.
        auto* plain = new CEditNC(this);
        plain->setText(QStringLiteral("4.2.0 (display only)"));
        plain->setReadOnly(true);
        grid->addWidget(new QLabel(QStringLiteral("Plain edit"), this), row, 0);
        grid->addWidget(plain, row, 1);
    }

private:
    // Calls make once per state with the dialog as parent, so the dialog owns the controls, and
    // puts the results in columns 1 to 4 beside the name.
    void AddRow(QGridLayout* grid, int row, const char* name,
                const std::function<QWidget*(QWidget*, const State&)>& make)
    {
        grid->addWidget(new QLabel(QString::fromUtf8(name), this), row, 0);
        int column = 1;
        for (const State& s : kStates)
            grid->addWidget(make(this, s), row, column++);
    }
};

// Unless the variable is set, the test passes once the dialog can be built, shown and grabbed into
// an image that is not null.
TEST(Showcase, EveryControlInEachStateIsReadable)
{
    Showcase dialog;
    test::ShowActive(dialog);
    const QImage image = dialog.grab().toImage();
    ASSERT_FALSE(image.isNull());
    if (const char* dir = std::getenv("LUMO_SHOT_DIR")) {
        // save picks the format from the .png ending and returns false if the file cannot be
        // written; it does not create the directory.
        EXPECT_TRUE(image.save(QDir(QString::fromLocal8Bit(dir)).filePath("controls.png")));
        QFont large = dialog.font();
        // The second picture has text 1.6 times as large, for example 16 pt for 10 pt. adjustSize
        // then fits the dialog to its new size hint before the grab.
        large.setPointSizeF(large.pointSizeF() * 1.6);
        dialog.setFont(large);
        dialog.adjustSize();
        test::DeliverPosted();
        EXPECT_TRUE(
            dialog.grab().save(QDir(QString::fromLocal8Bit(dir)).filePath("controls-large.png")));
    }
}

} // namespace
} // namespace lumo
