#pragma once
// Main windows over a catalog file of their own: an in-memory profile, a frame list of their
// own, recording stand-ins for the device pages, and fake devices on leased loopback
// addresses. The devices the catalog makes go into the global device list, emptied afterwards.
#include <array>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <QApplication>
#include <QWidget>
#include <gtest/gtest.h>

#include "app/catalog/devicecatalog.h"
#include "app/catalogtreeview.h"
#include "app/formpages.h"
#include "app/framedialogs.h"
#include "app/mainframe.h"
#include "comm/framelist.h"
#include "editing/editgrid.h"
#include "model/loginentry.h"
#include "model/lumdevice.h"
#include "model/lumdevicelist.h"
#include "model/lumsettings.h"
#include "model/storedlogin.h"
#include "platform/autolock.h"
#include "platform/profile.h"
#include "sim/simcatalog.h"
#include "sim/simdevice.h"
#include "support/eventwait.h"
#include "support/leasedsims.h"
#include "support/savedsettings.h"
#include "support/scratchdirectory.h"
#include "support/storedlogins.h"

namespace lumo::testing_frame {

inline constexpr int kWaitMs = test::kEventWaitMs;

using test::Settle;
using test::WaitUntil;

// Device pages that record their refreshes: one counter per page.
struct PageRecord
{
    std::array<int, kFormPageCount> updates{};
    int Count(FormPage page) const { return updates[static_cast<std::size_t>(page)]; }
    void Reset() { updates.fill(0); }
};

class RecordingPages final : public IFormPages
{
public:
    explicit RecordingPages(std::shared_ptr<PageRecord> record) : record_(std::move(record))
    {
        for (auto& page : pages_) {
            page = new QWidget;
            page->setMinimumSize(300, 120);
        }
    }
    QWidget* Page(FormPage page) const override { return pages_[static_cast<std::size_t>(page)]; }
    void UpdateFromDevice(FormPage page) override
    {
        ++record_->updates[static_cast<std::size_t>(page)];
    }

private:
    std::shared_ptr<PageRecord> record_;
    std::array<QWidget*, kFormPageCount> pages_{};
};

class MainFrameTest : public ::testing::Test
{
protected:
    MainFrameTest()
    {
        CLumSettings& settings = AppSettings();
        settings.SetDeviceCatalogDirectory(directory_.String());
        settings.SetAutoConnect(true);
        SetFormPagesFactory(
            [record = pages](IFrameContext*) { return std::make_unique<RecordingPages>(record); });
    }

    ~MainFrameTest() override
    {
        for (MessageSink* sink : frames.GetFrames())
            delete dynamic_cast<CMainFrame*>(sink);
        Settle();
        devices_.Clear();
        GlobalDeviceList().DeleteAll();
        SetFormPagesFactory({});
        ResetFrameDialogs();
    }

    // A fake device of the type on a free address, whose "admin" login is stored for it.
    std::uint32_t StartDevice(std::uint8_t type = 0)
    {
        const std::uint32_t address = devices_.Start(sim::MakeSampleState(type)).Address();
        StoreLogin(address, "admin", "secret");
        return address;
    }
    sim::SimDevice& Device(std::size_t index) { return devices_.At(index); }
    std::size_t DeviceCount() const { return devices_.Count(); }

    void StoreLogin(std::uint32_t address, const char* user, const char* password)
    {
        test::StoreLogin(profile, address, user, password);
    }

    // The catalog file names the fake devices started so far, plus identities of its own.
    void WriteCatalog(std::vector<DeviceIdentity> extra = {})
    {
        std::vector<DeviceIdentity> identities;
        for (std::size_t i = 0; i < devices_.Count(); ++i)
            identities.push_back(
                sim::SimIdentity(devices_.At(i).Address(), devices_.At(i).GetState()));
        identities.insert(identities.end(), extra.begin(), extra.end());
        ASSERT_TRUE(sim::WriteSimCatalog(CatalogFilePath(directory_.String()), identities));
    }

    CMainFrame* NewFrame()
    {
        auto* frame = new CMainFrame(profile, frames, GlobalDeviceList(), AppSettings());
        frame->resize(1200, 800);
        frame->show();
        Settle();
        return frame;
    }

    // A window that opens on a fake device of its own, once it has logged in (null when it
    // never does).
    CMainFrame* NewLoggedInFrame()
    {
        const std::uint32_t address = StartDevice();
        WriteCatalog();
        profile.WriteInt(kSettingsDevicesSection, "LastDevice", static_cast<int>(address));
        CMainFrame* frame = NewFrame();
        return WaitUntil([frame] { return frame->IsLoggedIn(); }) ? frame : nullptr;
    }

    // Selects the device of that address in the frame's tree, as a user's click does.
    CLUMONode* Pick(CMainFrame* frame, std::uint32_t address)
    {
        EXPECT_TRUE(frame->GetTreeView()->SelectKey(address));
        return frame->GetCurrentNode();
    }

    // The grid row of an attribute, -1 when the grid has none.
    static long GridRowOf(const CEditGrid* grid, std::uint32_t attribute)
    {
        for (long row = 0; row < grid->GetNumberRows(); ++row) {
            if (grid->GetRowAttributeId(row) == attribute)
                return row;
        }
        return -1;
    }

    static bool ShowsDevice(const CMainFrame* frame, std::uint32_t address)
    {
        CAutoLock lock(GlobalDeviceList().GetLock());
        const CLUMDevice* device = frame->GetCurrentDevice();
        return device && device->GetIPAddress() == address;
    }

    MemoryProfile profile;
    CFrameList frames;
    std::shared_ptr<PageRecord> pages = std::make_shared<PageRecord>();

private:
    test::SavedSettings saved_;
    test::ScratchDirectory directory_{"frame-test"};
    test::LeasedSims devices_;
};

// A window with its real pages, logged in as admin to a fake device, every page shown that the
// device has, SNMP and authentication too.
class AllPagesFrameTest : public MainFrameTest
{
protected:
    AllPagesFrameTest()
    {
        SetFormPagesFactory({});
        AppSettings().SetHideSNMPConfig(false);
        AppSettings().SetHideAuthTable(false);
    }

    void SetUp() override
    {
        frame = NewLoggedInFrame();
        ASSERT_NE(frame, nullptr);
        Settle();
    }

    CMainFrame* frame = nullptr;
};

} // namespace lumo::testing_frame
