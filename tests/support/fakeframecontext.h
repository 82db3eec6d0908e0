#pragma once
// A main window as the editing views see it, for tests: a current device, the device list it
// belongs to (the program's list unless a test hands in one of its own), a login, an
// in-memory profile, settings of its own (so that a view that read the program-wide ones
// instead would miss what the test set), and a record of everything posted to the window, to all
// windows and as commands. Posts to all windows can also be handed on at once (onPostToAll), for
// tests that let a view react to its own announcements.
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "editing/framecontext.h"
#include "model/authentry.h"
#include "model/devicelogin.h"
#include "model/lumdevicelist.h"
#include "model/lumsettings.h"
#include "platform/profile.h"
#include "support/recordingsink.h"

namespace lumo::test {

class FakeFrameContext : public IFrameContext
{
public:
    // Rights of the login.
    static constexpr std::uint16_t kReadRight = ACCESS_READ;
    static constexpr std::uint16_t kWriteRight = ACCESS_WRITE;
    static constexpr std::uint16_t kAdminRight = ACCESS_ADMIN;
    static constexpr std::uint16_t kInUse = ACCESS_IN_USE;

    CLUMDevice* GetCurrentDevice() const override { return device; }
    CLUMDeviceList& GetDeviceList() const override { return *deviceList; }
    CDeviceLogin& GetLoginState() override { return login; }
    bool IsLoggedIn() const override { return login.IsLoggedIn(); }
    std::string GetProfileSection(std::string_view suffix) const override
    {
        std::string section = frameIndex == 0 ? std::string("Windows\\")
                                              : "Windows_" + std::to_string(frameIndex) + "\\";
        section += suffix;
        return section;
    }
    Profile& GetProfile() const override { return profile; }
    const CLumSettings& GetSettings() const override { return settings; }
    void PostToFrame(std::uint32_t message, WPARAM wParam, LPARAM lParam) override
    {
        toFrame.PostMessage(message, wParam, lParam);
    }
    void PostToAllFrames(std::uint32_t message, WPARAM wParam, LPARAM lParam) override
    {
        toAllFrames.PostMessage(message, wParam, lParam);
        if (onPostToAll)
            onPostToAll(message, wParam, lParam);
    }
    void PostCommand(std::uint32_t commandId) override { commands.push_back(commandId); }
    void CopyPage(CDlgBase& page) override { copiedPages.push_back(&page); }
    bool CanPasteIntoGrid() const override { return pasteAvailable; }

    // A login that the device accepted, with these rights.
    void LogIn(std::uint16_t rights)
    {
        login.SetRights(static_cast<std::uint16_t>(rights | kInUse), false);
        login.SetLoggedIn(true);
    }
    void LogOut() { login.SetLoggedIn(false); }
    // Forgets every stored value.
    void ClearProfile()
    {
        for (const std::string& section : profile.SubSections(""))
            profile.DeleteSection(section);
    }

    CLUMDevice* device = nullptr;
    CLUMDeviceList* deviceList = &GlobalDeviceList();
    CDeviceLogin login;
    unsigned frameIndex = 0;
    mutable MemoryProfile profile;
    CLumSettings settings;
    bool pasteAvailable = false;
    RecordingSink toFrame;
    RecordingSink toAllFrames;
    std::vector<std::uint32_t> commands;
    std::vector<CDlgBase*> copiedPages;
    std::function<void(std::uint32_t, WPARAM, LPARAM)> onPostToAll;
};

} // namespace lumo::test
