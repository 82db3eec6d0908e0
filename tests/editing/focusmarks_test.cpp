// Every Tab stop of the device pages shows that it has the focus, on the palette the program
// started with and on a dark one: what the focus changes in the control's own area stands out
// from the background there by the contrast a focus indicator needs. A list without rows has no
// row to mark and shows its focus all the same. With LUMO_SHOTS_DIR set, each control is drawn
// there with the focus and without it.
#include <functional>
#include <vector>

#include <QLineEdit>

#include <gtest/gtest.h>

#include "controls/quicklist.h"
#include "dlgpage_fixture.h"
#include "editing/dlgauth.h"
#include "editing/dlgdev.h"
#include "editing/dlgpt.h"
#include "editing/dlgsnmp.h"
#include "model/devicetypes.h"
#include "support/focusmark.h"

namespace lumo::test {
namespace {

class FocusMarks : public DesktopPaletteFirst,
                   public PageTest,
                   public ::testing::WithParamInterface<DesktopPalette>
{
protected:
    void SetUp() override
    {
        PageTest::SetUp();
        CLUMDevice* device = UseDevice(0, kAdmin);
        device->SetCapabilities(device->GetCapabilities() | SUPPORTS_SNMP);
        // Where the focus stands before it comes to a control: outside every page.
        elsewhere = new QLineEdit(&host);
        host.layout()->addWidget(elsewhere);
    }

    double ShownFocus(QWidget* control, int margin)
    {
        return FocusContrast(host, control, elsewhere, margin,
                             QStringLiteral("focusmark_%1_%2_%3_%4")
                                 .arg(GetParam().name, pageName)
                                 .arg(++shots)
                                 .arg(control->objectName()));
    }

    QLineEdit* elsewhere = nullptr;
    // Names the pictures of the page's controls.
    QString pageName = QStringLiteral("lists");
    int shots = 0;
};

// The SNMP page's address lists and the authentication page's list of users, without rows.
TEST_P(FocusMarks, AnEmptyListShowsItsFocusInItsOwnArea)
{
    auto* snmp = MakePage<CDlgSNMP>();
    auto* auth = MakePage<CDlgAuth>();
    ShowView();
    const std::vector<CQuickList*> lists = {
        Find<CQuickList>(snmp, CDlgSNMP::IDC_VALID_HOSTS),
        Find<CQuickList>(snmp, CDlgSNMP::IDC_TRAP_TARGETS),
        Find<CQuickList>(auth, CDlgAuth::IDC_USERS),
    };
    for (CQuickList* list : lists) {
        ASSERT_NE(list, nullptr);
        ASSERT_EQ(list->GetItemCount(), 0) << DescribeControl(list);
        EXPECT_GE(ShownFocus(list, 0), kMinFocusContrast) << DescribeControl(list);
    }
}

// Every control Tab reaches on the pages of a device that has them all.
TEST_P(FocusMarks, EveryTabStopOfThePagesShowsItsFocus)
{
    struct PageCase
    {
        const char* name;
        std::function<QWidget*()> make;
    };
    const PageCase pages[] = {
        {"device", [this] { return MakePage<CDlgDev>(); }},
        {"pass-through", [this] { return MakePage<CDlgPT>(); }},
        {"SNMP", [this] { return MakePage<CDlgSNMP>(); }},
        {"authentication", [this] { return MakePage<CDlgAuth>(); }},
    };
    for (const PageCase& pageCase : pages) {
        SCOPED_TRACE(pageCase.name);
        pageName = QString::fromLatin1(pageCase.name);
        QWidget* page = pageCase.make();
        ShowView();
        const std::vector<QWidget*> stops = TabStops(page);
        EXPECT_FALSE(stops.empty());
        for (QWidget* control : stops)
            EXPECT_GE(ShownFocus(control, kFocusMargin), kMinFocusContrast)
                << DescribeControl(control);
        page->hide();
    }
}

INSTANTIATE_TEST_SUITE_P(Palettes, FocusMarks, ::testing::ValuesIn(kDesktopPalettes),
                         DesktopPaletteName);

} // namespace
} // namespace lumo::test
