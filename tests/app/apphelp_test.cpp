/*
 * Checks the help rules and version texts through direct calls, without a window. An identifier's
 * range decides the help style, while the request filter weighs identifier, command and two
 * switches to decide what is shown and launched. String overrides are shared state, so the test
 * that changes one puts it back.
 */
#include "app/apphelp.h"

#include <QRegularExpression>

#include <gtest/gtest.h>

#include "app/versioninfo.h"
#include "res/stringids.h"
#include "res/stringtable.h"

namespace lumo {
namespace {

// Only 0x20000 to 0x2FFFF, both ends included, gives the context style; the neighbours 0x1FFFF and
// 0x30000 already give a popup.
TEST(AppHelp, StyleIsTopicOnlyForDialogAndPageIds)
{
    const std::pair<std::uint32_t, std::uint32_t> cases[] = {
        {0, kHelpStylePopup},          {0x1FFFF, kHelpStylePopup},
        {0x20000, kHelpStyleContext},  {0x200C8, kHelpStyleContext}, // the About box's own topic
        {0x2FFFF, kHelpStyleContext},  {0x30000, kHelpStylePopup},
        {0x800C03E9, kHelpStylePopup}, // a control of dialog 200
        {0x1006F, kHelpStylePopup},    // the status bar's device pane
    };
    for (const auto& [id, style] : cases)
        EXPECT_EQ(HelpStyleFor(id), style) << std::hex << id;
}

TEST(AppHelp, FilterShowsTheIdentifierAndLaunchesOnlyWhenAsked)
{
    struct Case
    {
        std::uint32_t id;
        std::uint32_t command;
        bool popup;
        bool launch;
        bool showsId;
        bool launches;
        bool contents;
    };
    // For ordinary commands showsId follows popup, and launches follows launch unless the
    // identifier is 0. The two contents commands never show an identifier, may launch with
    // identifier 0, and report contents even when launching is off.
    const Case cases[] = {
        {0x200C8, 1, false, true, false, true, false},
        {0x200C8, 1, true, true, true, true, false},
        {0x200C8, 1, true, false, true, false, false},
        {0, 8, true, true, true, false, false}, // identifier 0 never reaches the help
        {0, kHelpCommandFinder, true, true, false, true, true},
        {0, kHelpCommandFinder, true, false, false, false, true},
        {0, kHelpCommandHelpOnHelp, false, true, false, true, true},
    };
    for (const Case& c : cases) {
        const HelpDecision decision = FilterHelpRequest(c.id, c.command, c.popup, c.launch);
        EXPECT_EQ(decision.showId, c.showsId) << c.id << " " << c.command;
        EXPECT_EQ(decision.launch, c.launches) << c.id << " " << c.command;
        EXPECT_EQ(decision.contents, c.contents) << c.id << " " << c.command;
    }
}

TEST(AppHelp, IdentifierMessage)
{
    EXPECT_EQ(HelpIdMessage(0x200C8, 1), "Help ID: 200c8 - Style: 1");
    EXPECT_EQ(HelpIdMessage(0x800C03E9, 8), "Help ID: 800c03e9 - Style: 8");
    // A language pack's text with other conversions is shown as it is, never read as a format.
    const std::string own(LoadStr(IDS_HELP_ID_STYLE));
    // Only %lx is replaced, by 1f; %s and %n stay as text, and the style 8 has no place to go and
    // is left out.
    OverrideStrings({{IDS_HELP_ID_STYLE, "%s %n Kennung %lx"}});
    EXPECT_EQ(HelpIdMessage(0x1F, 8), "%s %n Kennung 1f");
    // Restores the text copied before the override, or later tests in this process would read the
    // changed one.
    OverrideStrings({{IDS_HELP_ID_STYLE, own}});
}

TEST(VersionInfo, ProgramValuesAndTheCopyrightPrefix)
{
    CVersionInfo info;
    EXPECT_TRUE(info.GetString("ProductVersion").isEmpty()) << "nothing loaded yet";
    ASSERT_TRUE(info.Load());
    EXPECT_EQ(info.GetTranslation(), CVersionInfo::kTranslation);
    EXPECT_EQ(info.GetString("ProductVersion"), GetProductVersion());
    EXPECT_FALSE(GetProductVersion().isEmpty());
    // A lookup under a translation the block does not carry gives an empty string, just like an
    // unknown name.
    EXPECT_TRUE(info.GetString("ProductVersion", 0x040704B0).isEmpty());
    EXPECT_TRUE(info.GetString("NoSuchValue").isEmpty());
    EXPECT_FALSE(CVersionInfo().Load("/bin/sh")) << "other files carry no version block";

    // The day may start with a space because a one-digit day is padded to two characters.
    EXPECT_TRUE(GetBuildDate().contains(QRegularExpression("^[A-Z][a-z]{2} [ 0-9][0-9] [0-9]{4}$")))
        << GetBuildDate().toStdString();
    EXPECT_EQ(CopyrightWithoutPrefix("Copyright (C) 2026 Rzmyzg"), "(C) 2026 Rzmyzg");
    EXPECT_EQ(CopyrightWithoutPrefix("(C) 2026 Rzmyzg"), "(C) 2026 Rzmyzg");
    EXPECT_EQ(CopyrightWithoutPrefix("Copyright"), "Copyright");
    EXPECT_TRUE(GetLegalCopyright().startsWith("Copyright "));
}

} // namespace
} // namespace lumo
