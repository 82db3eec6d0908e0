#include "app/languagepack.h"

#include <QDir>
#include <QFile>
#include <QLocale>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include "app/lumeditapp.h"
#include "res/stringids.h"
#include "res/stringtable.h"

namespace lumo {
namespace {

void WriteFile(const QString& path, const QByteArray& content)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(content);
}

// Puts back the texts a test replaced, so later tests see the program's own.
class StringGuard
{
public:
    explicit StringGuard(std::initializer_list<std::uint32_t> ids)
    {
        for (std::uint32_t id : ids)
            saved_[id] = std::string(LoadStr(id));
    }
    ~StringGuard() { OverrideStrings(saved_); }

private:
    std::map<std::uint32_t, std::string> saved_;
};

TEST(LanguagePack, LinesCommentsEscapesAndBadLines)
{
    LanguagePack pack;
    ParseLanguagePack("\xEF\xBB\xBF# German\r\n"
                      "2005=Deutsch\r\n"
                      "\n"
                      "  40102 = \xC3\x9C"
                      "ber LUMOedit\n"
                      "40109=Hilfe: %lx\\nStil: %u\\t\\\\x\\q\n"
                      "no identifier\n"
                      "=empty\n"
                      "2005=Deutsch (Deutschland)",
                      pack);
    ASSERT_EQ(pack.texts.size(), 3u);
    EXPECT_EQ(pack.texts[2005], "Deutsch (Deutschland)") << "a later line wins";
    EXPECT_EQ(pack.texts[40102], " \xC3\x9C"
                                 "ber LUMOedit");
    EXPECT_EQ(pack.texts[40109], "Hilfe: %lx\nStil: %u\t\\x\\q");
    EXPECT_EQ(pack.badLines, (std::vector<int>{6, 7}));
}

TEST(LanguagePack, FirstDirectoryHoldingThePackWins)
{
    QTemporaryDir first;
    QTemporaryDir second;
    WriteFile(QDir(second.path()).filePath("lumres1031.txt"), "2005=B");
    const QStringList directories{first.path(), second.path()};
    EXPECT_EQ(FindProgramFile("lumres1031.txt", directories),
              QDir(second.path()).filePath("lumres1031.txt"));
    WriteFile(QDir(first.path()).filePath("lumres1031.txt"), "2005=A");
    EXPECT_EQ(FindProgramFile("lumres1031.txt", directories),
              QDir(first.path()).filePath("lumres1031.txt"));
    EXPECT_TRUE(FindProgramFile("lumres1036.txt", directories).isEmpty());
    EXPECT_EQ(ProgramDataDirectories(first.path()).front(), first.path());
}

TEST(LanguagePack, TheApplicationAppliesThePackOfTheChosenLocale)
{
    StringGuard guard{IDS_INTERNAL, IDS_ABOUT_LUMOEDIT};
    const QLocale before;
    QTemporaryDir program;
    WriteFile(QDir(program.path()).filePath("lumres1031.txt"), "2005=Deutsch\n40102=\xC3\x9C"
                                                               "ber LUMOedit\n");
    WriteFile(QDir(program.path()).filePath("lumres1036.txt"), "40102=A propos\n");
    AppEnvironment environment;
    environment.programDirectory = program.path();
    {
        CLumeditApp app(environment);
        app.SetLanguageOption("1031");
        app.LoadResourceLibrary();
        EXPECT_EQ(app.GetLocale(), 1031u);
        EXPECT_EQ(QLocale().language(), QLocale::German);
        EXPECT_EQ(app.GetResourceLanguage(), " (Deutsch)");
        EXPECT_EQ(LoadStr(IDS_ABOUT_LUMOEDIT), "\xC3\x9C"
                                               "ber LUMOedit");

        // A pack that does not name its language is named by its file.
        app.SetLanguageOption("1036");
        app.LoadResourceLibrary();
        EXPECT_EQ(app.GetResourceLanguage(), "lumres1036.txt");
    }
    QLocale::setDefault(before);
}

TEST(LanguagePack, WithoutAPackTheProgramsOwnTextsStay)
{
    const QLocale before;
    QTemporaryDir program;
    AppEnvironment environment;
    environment.programDirectory = program.path();
    CLumeditApp app(environment);
    app.SetLanguageOption("1031");
    app.LoadResourceLibrary();
    EXPECT_EQ(app.GetResourceLanguage(), "<internal>");
    EXPECT_EQ(LoadStr(IDS_ABOUT_LUMOEDIT), "About LUMOedit");
    QLocale::setDefault(before);
}

} // namespace
} // namespace lumo
