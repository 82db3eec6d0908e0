// Command prompts: the status-bar text and the tool tip, which shows no mnemonic mark even when
// a translated prompt carries one over from its menu text.
#include <cstdint>
#include <map>
#include <string>

#include <gtest/gtest.h>

#include <QAction>
#include <QToolBar>
#include <QWidget>

#include "controls/commandprompt.h"
#include "controls/historycombo.h"
#include "res/stringtable.h"

namespace lumo {
namespace {

TEST(CommandPrompt, MnemonicMarksGoAndDoubledOnesStayOnce)
{
    const struct
    {
        const char* text;
        const char* shown;
    } cases[] = {
        {"Connect", "Connect"},         {"&Connect", "Connect"},    {"Sen&d", "Send"},
        {"Save && Send", "Save & Send"}, {"R&&&D", "R&D"},           {"Trailing&", "Trailing"},
        {"&", ""},                        {"", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(StripMnemonics(QString::fromUtf8(c.text)), QString::fromUtf8(c.shown)) << c.text;
}

// A language pack's prompt for the history combo's Browse button, taken back after the test.
class TranslatedPrompt : public ::testing::Test
{
protected:
    static constexpr std::uint32_t kId = CHistoryCombo::ID_HISTORY_BROWSE;
    void SetUp() override
    {
        saved_[kId] = std::string(LoadStr(kId));
        OverrideStrings({{kId, "Eine Datei w\xC3\xA4hlen\n&Durchsuchen && \xC3\xB6" "ffnen"}});
    }
    void TearDown() override { OverrideStrings(saved_); }

private:
    std::map<std::uint32_t, std::string> saved_;
};

TEST_F(TranslatedPrompt, ToolTipsShowTheTextWithoutItsMarks)
{
    const CommandPrompt prompt = LoadCommandPrompt(kId);
    EXPECT_EQ(prompt.statusTip, QString::fromUtf8("Eine Datei w\xC3\xA4hlen"));
    EXPECT_EQ(prompt.toolTip, QString::fromUtf8("Durchsuchen & \xC3\xB6" "ffnen"));

    QWidget window;
    auto* combo = new CHistoryCombo(HTB_RIGHT_CENTRE, 0, CHistoryCombo::kToolbarResource, &window);
    combo->InitToolbar(&window);
    QAction* browse = combo->GetButton(kId);
    ASSERT_NE(browse, nullptr);
    EXPECT_EQ(browse->toolTip(), prompt.toolTip);
    EXPECT_EQ(browse->statusTip(), prompt.statusTip);
}

} // namespace
} // namespace lumo
