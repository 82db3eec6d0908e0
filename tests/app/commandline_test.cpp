/*
 * Table-driven checks of the way from the command line to a language pack's name.
 * CCommandLineInfoEx::Parse turns the argument list into options; ChooseLocale weighs the language
 * option against the thread's locale, and ResourceLocale and LanguagePackFileName turn the result
 * into a file name. Each table row parses into a fresh object, so no option carries over to the
 * next row. The expected pack names are compared as text, so no pack needs to exist.
 */
#include "app/commandlineinfoex.h"

#include <gtest/gtest.h>

#include "app/languagepack.h"

namespace lumo {
namespace {

struct CommandLineCase
{
    QStringList arguments;
    // Empty without the option, and the word TRUE when the flag stands without a value.
    QString language;
    bool splash;
};

TEST(CommandLineInfoEx, FlagsValuesAndTheLanguageOption)
{
    const CommandLineCase cases[] = {
        {{}, {}, true},
        {{"-l", "1031"}, "1031", true},
        {{"/l", "1031"}, "1031", true},
        {{"-L", "3076"}, "3076", true},
        {{"-L", "3076", "-l", "1031"}, "1031", true},
        {{"-l"}, "TRUE", true},
        {{"-nologo"}, {}, false},
        {{"/NoLogo", "-l", "2052"}, "2052", false},
        {{"file.lmn", "-l", "1031", "other"}, "1031", true},
    };
    for (const CommandLineCase& c : cases) {
        CCommandLineInfoEx info;
        info.Parse(c.arguments);
        EXPECT_EQ(info.GetLanguageOption(), c.language) << c.arguments.join(u' ').toStdString();
        EXPECT_EQ(info.ShowSplash(), c.splash) << c.arguments.join(u' ').toStdString();
    }
}

TEST(CommandLineInfoEx, OptionNamesAreExactAndAValueFollowsOnlyItsFlag)
{
    CCommandLineInfoEx info;
    // Here "one" goes to -x. The word "two" comes after a value rather than a flag, so it is
    // neither a value nor an option, and -y at the end gets TRUE like a bare flag.
    info.Parse({"/NoLogo", "-x", "one", "two", "-y"});
    QString value;
    EXPECT_FALSE(info.GetOption("nologo", value)) << "names are compared exactly";
    // An assertion, because value keeps its earlier content if the lookup fails and the next check
    // would then compare a stale text.
    ASSERT_TRUE(info.GetOption("NoLogo", value));
    EXPECT_EQ(value, "TRUE");
    ASSERT_TRUE(info.GetOption("x", value));
    EXPECT_EQ(value, "one") << "a second plain word is no value";
    ASSERT_TRUE(info.GetOption("y", value));
    EXPECT_EQ(value, "TRUE");
    EXPECT_FALSE(info.HasOption("two"));
}

struct LanguageCase
{
    std::uint32_t threadLocale;
    QStringList arguments;
    QString packName;
};

// From the command line and the locale the program runs in to the pack it looks for.
TEST(LanguagePack, ChosenFromTheOptionOrTheLocale)
{
    // In the rows for "0", "German" and a bare -l, the option gives no usable number and the
    // thread's 0x0407, which is 1031, stands. "-1031" is refused as well and leaves 0x0409, which
    // is 1033, while a leading blank before 1036 does no harm.
    const LanguageCase cases[] = {
        {0x0409, {"-l", "1031"}, "lumres1031.txt"},
        {0x0409, {"-L", "3076"}, "lumres1028.txt"}, // Hong Kong uses Taiwan's pack
        {0x0409, {"-L", "5124"}, "lumres1028.txt"}, // and so does Macao
        {4100, {}, "lumres2052.txt"},               // Singapore uses the PRC's
        {0x0407, {"-l", "0"}, "lumres1031.txt"},
        {0x0407, {"-l", "German"}, "lumres1031.txt"},
        {0x0407, {"-l"}, "lumres1031.txt"},
        {0x0409, {"-l", "-1031"}, "lumres1033.txt"},
        {0x0409, {"-l", " 1036"}, "lumres1036.txt"},
    };
    for (const LanguageCase& c : cases) {
        CCommandLineInfoEx info;
        info.Parse(c.arguments);
        const std::uint32_t locale = ChooseLocale(c.threadLocale, info.GetLanguageOption());
        EXPECT_EQ(LanguagePackFileName(ResourceLocale(locale)), c.packName)
            << c.arguments.join(u' ').toStdString();
    }
}

} // namespace
} // namespace lumo
