// Profiles as the program writes them: window placements, attribute grid sizes and layouts,
// list column layouts and stored logins, put in the settings fuzzer's record form, and the same
// as the settings file the program writes; and files as people edit them by hand.
#include <climits>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "controls/columnlayout.h"
#include "editing/editgridlayout.h"
#include "editing/editgridsizes.h"
#include "fuzzseeds.h"
#include "model/loginentry.h"
#include "model/storedlogin.h"
#include "model/windowplacement.h"
#include "platform/iniprofile.h"
#include "platform/profile.h"
#include "settings_input.h"

namespace {

using namespace lumo;
using namespace lumo::fuzzsettings;

constexpr ScreenRect kSecondScreen{1920, 0, 1280, 1024};

// The profile's values in record form, after the screen.
std::vector<std::uint8_t> Records(const Profile& profile)
{
    std::vector<std::uint8_t> out;
    for (const int value :
         {kSecondScreen.left, kSecondScreen.top, kSecondScreen.width, kSecondScreen.height})
        AppendInt(out, value);
    const std::vector<Slot> slots = SettingsSlots();
    for (std::size_t i = 0; i < slots.size(); ++i) {
        const Slot& slot = slots[i];
        if (!profile.HasValue(slot.section, slot.name))
            continue;
        out.push_back(static_cast<std::uint8_t>(i));
        std::vector<std::uint8_t> bytes;
        if (profile.GetBinary(slot.section, slot.name, bytes)) {
            out.push_back(kBinary);
            out.push_back(static_cast<std::uint8_t>(bytes.size()));
            out.insert(out.end(), bytes.begin(), bytes.end());
        } else {
            out.push_back(kInt);
            AppendInt(out, profile.GetInt(slot.section, slot.name, 0));
        }
    }
    return out;
}

void WritePlacement(Profile& profile, int showCmd, int x1, int y1, int x2, int y2)
{
    WindowPlacement placement;
    placement.showCmd = showCmd;
    placement.x1 = x1;
    placement.y1 = y1;
    placement.x2 = x2;
    placement.y2 = y2;
    SaveWindowPlacement(profile, kPlacementSection, placement);
}

void WriteGrid(Profile& profile, const std::vector<int>& widths)
{
    CEditGridSizes::Save(profile, kWindowPrefix, 40, 24, widths);
    CEditGridLayout layout;
    layout.Load(&profile, kWindowPrefix, 2);
    CEditGridLayout::WriteSectionExpanded(profile, kWindowPrefix, kVoipSection, false);
    CEditGridLayout::WriteRowShown(profile, kWindowPrefix, kConfigurationSection, 1, false);
}

void WriteColumns(Profile& profile, const std::vector<int>& widths, const std::vector<int>& order)
{
    ColumnLayout layout;
    layout.SetProfile(&profile);
    layout.Write(widths, order);
    layout.SetSection(kListSection);
    layout.SetPrefix(kListPrefix);
    layout.Write(widths, order);
}

void WriteLogin(Profile& profile, std::uint32_t address, const char* user, const char* password)
{
    CLoginEntry login;
    login.SetUser(user, true);
    login.SetPassword(password, true);
    login.SetStoredUser(true);
    login.SetStoredPassword(password[0] != '\0');
    login.SaveToRegistry(profile, address, kStoredLoginValueName);
}

// A profile filled by fill, once in record form and once as the settings file.
void SeedProfile(const char* name, const std::function<void(Profile&)>& fill)
{
    MemoryProfile records;
    fill(records);
    fuzzseeds::Seed(name, Records(records));
    IniProfile file;
    fill(file);
    fuzzseeds::Seed(std::string(name) + "-file", file.Take().contents);
}

} // namespace

void WriteSeeds()
{
    SeedProfile("typical", [](Profile& profile) {
        WritePlacement(profile, SW_SHOWNORMAL, 100, 80, 1300, 900);
        WriteGrid(profile, {128, 96, -128, 200});
        WriteColumns(profile, {120, 80, 60}, {2, 0, 1});
        WriteLogin(profile, 0, "admin", "secret");
        WriteLogin(profile, kDevice, "operator", "");
    });
    // The damaged profile of an oversized window.
    SeedProfile("oversized", [](Profile& profile) {
        WritePlacement(profile, SW_SHOWMAXIMIZED, 0, 0, INT_MAX, INT_MAX);
    });
    SeedProfile("offscreen", [](Profile& profile) {
        WritePlacement(profile, SW_SHOWMINIMIZED, INT_MIN, -1000, INT_MIN + 640, -520);
    });
    SeedProfile("grid", [](Profile& profile) {
        WriteGrid(profile, {1, -4096, 4096, 0, -1, 128, 128, 128});
    });
    SeedProfile("columns", [](Profile& profile) {
        WriteColumns(profile, {0, 65535, 70000, -5}, {3, 3, -1, 7});
    });
    SeedProfile("login", [](Profile& profile) {
        WriteLogin(profile, kDevice, "\xC3\xA9quipe \xE2\x82\xAC",
                   "0123456789012345678901234567890123456789");
    });
    // What hand editing and other tools leave in the file.
    fuzzseeds::Seed("hand-edited",
                    "\xEF\xBB\xBF; settings\r\n[General]\r\ntop = \" spaced \" ; comment\r\n"
                    "[Windows]\nMainWnd\\x1=\\x31\\062, 3\nMainWnd\\y1=\"4\nmore\"\n"
                    "[Windows\\EditGrid]\nRowHeight=@Rect(1 2 3 4)\nHeaderHeight=40\\\n0\n"
                    "[%General]\nk%20%U00E4=@ByteArray(\\xff\\0\\x31)\n[Windows]\nMainWnd\\x1=7\n");
    // Sections of many parts that part from each other within them, in one spelling or several,
    // and keys that spell their ways.
    fuzzseeds::Seed("nested",
                    "[Windows\\EditGrid\\a\\b\\c\\d]\nk=1\n[WINDOWS\\editgrid\\a\\B\\c\\d]\nk=2\n"
                    "[Windows\\EditGrid\\a\\b\\c\\e]\nk=3\n[Windows\\EditGrid\\a]\nb\\C\\d\\K=4\n");
}
