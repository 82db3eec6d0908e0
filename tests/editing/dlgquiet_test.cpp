// A page refreshed from a device that did not change draws nothing; a changed value draws its
// own control again (and what lies behind it), no other control of the page.
#include <functional>

#include <QApplication>
#include <QRegion>

#include "dlgpage_fixture.h"
#include "editing/dlgauth.h"
#include "editing/dlgdev.h"
#include "editing/dlgpt.h"
#include "editing/dlgsnmp.h"
#include "model/authentry.h"
#include "support/paintedarea.h"

namespace lumo::test {
namespace {

// Runs four device pages through one table of cases, each with its own device, a page built on it
// and two refreshes whose painting is recorded over the host window. The first refresh follows no
// change, the second follows the case's single setter call. Posted events are delivered before the
// first recording and within both, so painting left over from showing the page is not counted.
class QuietPageTest : public PageTest
{
protected:
    // Shown, but with no text field in focus: a blinking cursor would draw by itself.
    void ShowQuietly()
    {
        host.show();
        DeliverPosted();
        if (QWidget* focus = QApplication::focusWidget())
            focus->clearFocus();
        // Losing the focus can itself repaint a field, so that is delivered too before a recording
        // starts.
        DeliverPosted();
    }
};

struct QuietCase
{
    const char* page;
    // Called in the loop after UseDevice, so the page is built on the case's own device.
    std::function<CDlgBase*()> make;
    // May be empty; calling an empty std::function throws, so the loop tests it first.
    std::function<void(CLUMDevice&)> prepare;
    std::function<void(CLUMDevice&)> change;
    int changedControl;
};

TEST_F(QuietPageTest, AnUnchangedDeviceDrawsNothingAndAChangedValueOnlyItsControl)
{
    const QuietCase cases[] = {
        {"device information",
         [this] { return MakePage<CDlgDev>(); },
         {},
         [](CLUMDevice& d) { d.SetFirmwareVersion("9.9.9"); },
         CDlgDev::IDC_VERSION},
        {"pass-through",
         [this] { return MakePage<CDlgPT>(0); },
         {},
         [](CLUMDevice& d) { d.SetPTTxBytesLost(0, d.GetPTTxBytesLost(0) + 5); },
         CDlgPT::IDC_TX_BYTES_LOST},
        {"SNMP",
         [this] { return MakePage<CDlgSNMP>(); },
         {},
         [](CLUMDevice& d) { d.SetSysName("elsewhere", false); },
         CDlgSNMP::IDC_NAME},
        {"authentication", [this] { return MakePage<CDlgAuth>(); },
         [](CLUMDevice& d) {
             d.GetAuthEntry(0)->SetUser("someone", false);
             d.GetAuthEntry(0)->SetRights(ACCESS_IN_USE | ACCESS_READ, false);
         },
         [](CLUMDevice& d) { d.GetAuthEntry(0)->SetUser("somebody", false); }, CDlgAuth::IDC_USERS},
    };
    for (const QuietCase& c : cases) {
        SCOPED_TRACE(c.page);
        CLUMDevice* device = UseDevice(2, kAdmin);
        if (c.prepare)
            c.prepare(*device);
        CDlgBase* page = c.make();
        ShowQuietly();
        {
            const PaintedArea painted(&host);
            page->UpdateFromDevice();
            DeliverPosted();
            EXPECT_TRUE(painted.region.isEmpty()) << "drawn though nothing changed";
        }
        {
            c.change(*device);
            // Recording starts after the setter, so it covers the refresh alone.
            const PaintedArea painted(&host);
            page->UpdateFromDevice();
            DeliverPosted();
            const QWidget* control = FindControl(page, c.changedControl);
            ASSERT_NE(control, nullptr);
            const QRect shown = painted.InWindow(control, control->rect());
            EXPECT_TRUE(painted.region.intersects(shown)) << "the changed value is drawn";
            // Parents painting behind the control stay within its rectangle and pass; one pixel
            // outside it fails.
            EXPECT_TRUE(painted.region.subtracted(shown).isEmpty())
                << "drawn besides the changed control";
        }
        host.hide();
        StartOver(page);
    }
}

} // namespace
} // namespace lumo::test
