// Every lamp of the form view shows whole: when a device of another type becomes current (or the
// current one reports its type), the pages get the room their lamps need, and the form view
// scrolls to reach them. Checked under a light and a dark palette, at the screen scale this
// program runs at and at twice it in a second run of this program. With LUMO_SHOTS_DIR set, the
// stacked pages of each step are drawn there.
#include <iterator>
#include <string>

#include <QCoreApplication>
#include <QGroupBox>
#include <QProcess>
#include <QProcessEnvironment>
#include <QScrollBar>

#include <gtest/gtest.h>

#include "app/formpages.h"
#include "app/lumeditformview.h"
#include "comm/devicechangemask.h"
#include "controls/subdlg.h"
#include "controls/subdlgmanager.h"
#include "editing/dlgdev.h"
#include "editing/lampstrip.h"
#include "model/devicetypes.h"
#include "model/lumdevice.h"
#include "model/lumdevicelist.h"
#include "support/eventwait.h"
#include "support/fakeframecontext.h"
#include "support/listeddevice.h"
#include "support/readability.h"
#include "support/shots.h"

namespace lumo {
namespace {

constexpr std::uint32_t kAddress = 0x0A000007;
constexpr std::uint16_t kAdmin = test::FakeFrameContext::kAdminRight;
constexpr std::uint32_t kAllLit = 0xFFFFFFFF;
constexpr unsigned kLampsPerGroup = 8;
// Smaller than the pages, so that the view has to scroll both ways.
constexpr QSize kViewSize(360, 240);
constexpr char kScaleVariable[] = "QT_SCALE_FACTOR";
constexpr char kScaledRun[] = "2";
// How long the scaled run may take: a sanitizer build on a loaded machine takes a while to
// start. Only a fault waits this long.
constexpr int kChildWaitMs = 180000;

// The part of widget's own rectangle that its ancestors, up to and with top, leave uncovered.
QRect UncoveredPart(const QWidget* widget, const QWidget* top)
{
    QRect part = widget->rect();
    for (const QWidget* ancestor = widget->parentWidget(); ancestor != nullptr;
         ancestor = ancestor->parentWidget()) {
        part &= QRect(widget->mapFrom(ancestor, QPoint(0, 0)), ancestor->size());
        if (ancestor == top)
            break;
    }
    return part;
}

class FormViewLamps : public test::DesktopPaletteFirst,
                      public ::testing::TestWithParam<test::DesktopPalette>
{
protected:
    FormViewLamps() { SetFormPagesFactory({}); }
    ~FormViewLamps() override { GlobalDeviceList().DeleteAll(); }

    // The device reports its type: counts and capabilities follow it, every lamp lit.
    static void Report(CLUMDevice& device, unsigned type)
    {
        device.SetType(type);
        device.SetChannelCount(GetDefaultChannelCount(type));
        device.SetCapabilities(GetDefaultCapabilities(type));
        device.SetPortCount(GetDefaultPortCount(type));
        device.SetGPIOCount(GetDefaultGPIOCount(type));
        for (auto set : {&CLUMDevice::SetIndicatorMask1, &CLUMDevice::SetIndicatorMask2,
                         &CLUMDevice::SetIndicatorMask3})
            (device.*set)(kAllLit);
        device.SetGPIOInputs(kAllLit);
        device.SetGPIOOutputs(kAllLit);
    }

    // Every shown page has the size it asks for and lies inside its frame and inside the area
    // the scroll bars reach; every lamp of every shown strip lies inside what its strip, group,
    // page and the area leave uncovered. Returns how many strips it looked at.
    static int ExpectEveryLampWhole(const CLumeditFormView& view)
    {
        const CSubDlgManager& manager = *view.GetPageManager();
        const QWidget* area = manager.GetPageArea();
        EXPECT_GE(view.horizontalScrollBar()->maximum() + view.viewport()->width(), area->width());
        EXPECT_GE(view.verticalScrollBar()->maximum() + view.viewport()->height(), area->height());
        for (int index = 0; index < manager.GetPageCount(); ++index) {
            const CSubDlg& section = *manager.GetSubDlg(index);
            if (section.IsHidden() || section.IsCollapsed())
                continue;
            const QWidget* shown = section.GetPage();
            const QRect page = shown->geometry();
            EXPECT_EQ(page.size(), shown->sizeHint().expandedTo(shown->minimumSize()))
                << "the room it asks for, no less and no more: "
                << section.GetTitle().toStdString();
            EXPECT_TRUE(area->rect().contains(page)) << section.GetTitle().toStdString();
            EXPECT_TRUE(section.GetExpandedFrame()->geometry().contains(page))
                << section.GetTitle().toStdString();
        }
        int strips = 0;
        for (const CLampStrip* strip : area->findChildren<CLampStrip*>()) {
            if (!strip->isVisibleTo(area))
                continue;
            ++strips;
            const QRectF uncovered(UncoveredPart(strip, area));
            for (std::size_t lamp = 0; lamp < strip->GetLamps().size(); ++lamp)
                EXPECT_TRUE(uncovered.contains(strip->LampRect(lamp)))
                    << strip->objectName().toStdString() << " lamp " << lamp << " of "
                    << strip->GetLamps().size();
        }
        return strips;
    }

    test::FakeFrameContext frame;
};

TEST_P(FormViewLamps, EveryLampShowsWholeOnEveryDeviceType)
{
    frame.LogIn(kAdmin);
    CLUMDevice* device = test::AddListedDevice(kNewDeviceType, kAddress);
    device->GetLogin()->SetRights(kAdmin | test::FakeFrameContext::kInUse, false);
    frame.device = device;

    CLumeditFormView view(frame.profile, frame.GetDeviceList(), frame.settings);
    view.SetFrame(&frame, nullptr, nullptr);
    view.OnInitialUpdate();
    view.resize(kViewSize);
    view.show();
    test::Settle();
    QString shotSuffix = QString::fromLatin1(GetParam().name);
    if (const double asked = qEnvironmentVariable(kScaleVariable).toDouble(); asked > 0) {
        ASSERT_EQ(view.devicePixelRatioF(), asked) << "the scale this run was started at";
        shotSuffix += QStringLiteral("_scale%1").arg(asked);
    }

    struct Step
    {
        const char* name; // also of the picture
        unsigned type;
        bool hidden; // the window is hidden while the device changes, shown again after
    };
    // Growing and shrinking again: each type after another one of other counts.
    const Step steps[] = {
        {"16ch", 4, false},       {"8ch", 0, false},       {"keypanel", 1, false},
        {"16ch_again", 4, false}, {"gpio", 2, false},      {"8ch_3", 3, false},
        {"16ch_hidden", 4, true}, {"8ch_hidden", 0, true}, {"16ch_last", 4, false},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.name);
        if (step.hidden)
            view.hide();
        Report(*device, step.type);
        // As the frame does on the device's UWM_DEVICE_CHANGED.
        view.UpdatePages(kChangeAll, 0);
        test::Settle();
        view.show();
        test::Settle();

        const auto* channels =
            view.GetPage(FormPage::kDevice)
                ->findChild<CLampStrip*>(QStringLiteral("ctl%1").arg(CDlgDev::IDC_CHANNEL_LAMPS));
        ASSERT_NE(channels, nullptr);
        const unsigned count = GetDefaultChannelCount(step.type);
        ASSERT_EQ(channels->GetLamps().size(), count + (count > kLampsPerGroup ? 1 : 0))
            << "the lamps and the separator of the type";
        EXPECT_GE(ExpectEveryLampWhole(view), 2) << "the channels and the keypanels at least";
        test::SaveShot(view.GetPageManager()->GetPageArea()->grab(),
                       QStringLiteral("formview_%1_%2").arg(QLatin1String(step.name), shotSuffix));
    }
    view.StopSession();
}

// QT_SCALE_FACTOR counts only when the application starts: this program runs the case above
// again in a process of its own, at twice the scale.
TEST(FormViewLampsScaled, EveryLampShowsWholeAtTwiceTheScale)
{
    if (qEnvironmentVariableIsSet(kScaleVariable))
        GTEST_SKIP() << "this run is scaled already";
    QProcess child;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QString::fromLatin1(kScaleVariable), QString::fromLatin1(kScaledRun));
    child.setProcessEnvironment(environment);
    child.setProcessChannelMode(QProcess::MergedChannels);
    child.start(QCoreApplication::applicationFilePath(),
                {QStringLiteral("--gtest_filter=*/FormViewLamps.*")});
    ASSERT_TRUE(child.waitForFinished(kChildWaitMs));
    const std::string output = child.readAll().toStdString();
    EXPECT_EQ(child.exitStatus(), QProcess::NormalExit) << output;
    EXPECT_EQ(child.exitCode(), 0) << output;
    const std::string passed =
        "[  PASSED  ] " + std::to_string(std::size(test::kDesktopPalettes)) + " tests.";
    EXPECT_NE(output.find(passed), std::string::npos) << "one run per palette:\n" << output;
}

INSTANTIATE_TEST_SUITE_P(Palettes, FormViewLamps, ::testing::ValuesIn(test::kDesktopPalettes),
                         test::DesktopPaletteName);

} // namespace
} // namespace lumo
