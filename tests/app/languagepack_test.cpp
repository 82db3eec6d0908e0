/*
 * Follows a language pack from the bytes of its file to the texts and the language name the
 * program reports: the parser's line rules and limits, the search through directories, the refusal
 * of files that cannot be packs, and CLumeditApp::LoadResourceLibrary, which joins these steps.
 * Applying a pack changes the string table and Qt's default locale, both shared by the whole
 * process. Tests that apply one therefore save the texts in a StringGuard and the locale in a
 * local, and put both back at the end.
 */
#include "app/languagepack.h"

#include <string>
#include <vector>

#include <QDir>
#include <QFile>
#include <QLocale>
#include <QTemporaryDir>
#include <QtGlobal>

#include <gtest/gtest.h>

#include "app/lumeditapp.h"
#include "controls/loadqstring.h"
#include "res/stringids.h"
#include "res/stringtable.h"
#include "support/watchedfifo.h"
#include "support/xdgsandbox.h"

namespace lumo {
namespace {

// Writes the bytes as they are, replacing an existing file; the file is closed on return, so a
// reader sees all of it. A failed open leaves just this function and marks the test as failed,
// while the calling test runs on.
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
    // The list must name each text the test's packs replace: one left out would stay replaced for
    // the tests that follow. The texts are copied, so they outlive the replacement.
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
    // Blanks around the identifier are dropped, but the one after the equals sign belongs to the
    // text.
    EXPECT_EQ(pack.texts[40102], " \xC3\x9C"
                                 "ber LUMOedit");
    // Known escapes become one character each; the unknown \q keeps its backslash.
    EXPECT_EQ(pack.texts[40109], "Hilfe: %lx\nStil: %u\t\\x\\q");
    EXPECT_EQ(pack.badLines, (std::vector<std::size_t>{6, 7}));
    EXPECT_EQ(pack.badLineCount, 2u);
}

TEST(LanguagePack, LinesAndTextsHaveBoundedLengths)
{
    const std::string longest(kMaxLanguagePackText, 'x');
    // Twice as many bytes in the file as characters in the text, which tells a limit on the text
    // from a limit on its written form.
    const std::string escapedLongest = [] {
        std::string text;
        for (std::size_t i = 0; i < kMaxLanguagePackText; ++i)
            text += "\\n";
        return text;
    }();
    struct Case
    {
        std::string line;
        bool taken;
    };
    // The rows stand in pairs at a limit and one past it. The unknown escape \q counts as two
    // characters, so after kMaxLanguagePackText - 1 letters it is one too many. "1=x" after
    // kMaxLanguagePackLine - 3 blanks fills a line exactly, and one more blank makes it bad. An
    // overlong line is bad even when it starts as a comment, and 4294967295 is the largest
    // identifier 32 bits hold.
    const Case cases[] = {
        {"1=" + longest, true},
        {"1=" + longest + "y", false},
        // The bound counts the text as read: an escape is one character.
        {"1=" + escapedLongest, true},
        {"1=" + escapedLongest + "\\n", false},
        {"1=" + std::string(kMaxLanguagePackText - 1, 'x') + "\\q", false},
        {std::string(kMaxLanguagePackLine - 3, ' ') + "1=x", true},
        {std::string(kMaxLanguagePackLine - 2, ' ') + "1=x", false},
        {"#" + std::string(kMaxLanguagePackLine * 4, '#'), false},
        {"4294967295=max", true},
        {"4294967296=too large", false},
        {"+7=signed", true},
        {"-7=negative", false},
        {"7x=not a number", false},
    };
    for (const Case& c : cases) {
        LanguagePack pack;
        // The second line shows that the parser finds the next line again after a bad one. The
        // carriage return does not count towards the length, or the line that just fits would be
        // refused.
        ParseLanguagePack(c.line + "\r\n2=next\n", pack);
        // The size is checked before the lookup by operator[], which would add a missing entry.
        EXPECT_EQ(pack.texts.size(), c.taken ? 2u : 1u) << c.line.substr(0, 40);
        EXPECT_EQ(pack.badLineCount, c.taken ? 0u : 1u) << c.line.substr(0, 40);
        EXPECT_EQ(pack.texts[2], "next");
    }
}

TEST(LanguagePack, OnlyTheFirstBadLinesAreKeptByNumber)
{
    constexpr std::size_t kBad = 200000;
    std::string content = "2005=Deutsch\n";
    for (std::size_t i = 0; i < kBad; ++i)
        content += "bad\n";
    content += "40102=last\n";
    LanguagePack pack;
    ParseLanguagePack(content, pack);
    EXPECT_EQ(pack.badLines, (std::vector<std::size_t>{2, 3, 4, 5, 6}));
    EXPECT_EQ(pack.badLineCount, kBad);
    EXPECT_EQ(pack.texts[40102], "last") << "reading goes on past the bad lines";
}

// Collects the program's warnings while it lives.
class WarningCollector
{
public:
    // The list is set before the handler is installed, so the first message already finds it.
    // Collectors must not overlap: the end of one clears the shared pointer, and another still
    // alive would collect nothing more.
    WarningCollector()
    {
        warnings_ = &collected_;
        previous_ = qInstallMessageHandler(&Collect);
    }
    ~WarningCollector()
    {
        qInstallMessageHandler(previous_);
        warnings_ = nullptr;
    }
    const std::vector<QString>& Warnings() const { return collected_; }

private:
    // Qt takes a plain function as its handler, so the list is reached through a static pointer.
    // Messages of other types are dropped, not passed on to the previous handler.
    static void Collect(QtMsgType type, const QMessageLogContext&, const QString& message)
    {
        if (type == QtWarningMsg && warnings_)
            warnings_->push_back(message);
    }

    static inline std::vector<QString>* warnings_ = nullptr;
    std::vector<QString> collected_;
    QtMessageHandler previous_ = nullptr;
};

TEST(LanguagePack, ADamagedPackIsReportedInAFewWarnings)
{
    StringGuard guard{IDS_INTERNAL, IDS_ABOUT_LUMOEDIT};
    const QLocale before;
    QTemporaryDir program;
    constexpr int kBad = 100000;
    QByteArray content = "2005=Deutsch\n40102=" + QByteArray(1024 * 1024, 'x') + "\n";
    for (int i = 0; i < kBad; ++i)
        content += "not a text line\n";
    WriteFile(QDir(program.path()).filePath("lumres1031.txt"), content);
    // Too large to be a language pack at all.
    WriteFile(
        QDir(program.path()).filePath("lumres1036.txt"),
        QByteArray("2005=Big\n").repeated(static_cast<qsizetype>(kMaxLanguagePackBytes / 9 + 1)));
    AppEnvironment environment;
    environment.programDirectory = program.path();
    {
        CLumeditApp app(environment);
        {
            // This pack repeats a line of nine bytes kMaxLanguagePackBytes / 9 + 1 times, which is
            // at least one byte over the limit. It is refused as a whole with one warning,
            // although each line in it is well formed.
            app.SetLanguageOption("1036");
            WarningCollector collector;
            app.LoadResourceLibrary();
            EXPECT_EQ(collector.Warnings().size(), 1u);
            EXPECT_EQ(app.GetResourceLanguage(), "<internal>");
        }
        app.SetLanguageOption("1031");
        {
            WarningCollector collector;
            app.LoadResourceLibrary();
            const std::vector<QString>& warnings = collector.Warnings();
            // One warning for each of the first kReportedBadLines bad lines and a last one with
            // the total, here 100001: the overlong text and the lines after it.
            ASSERT_EQ(warnings.size(), kReportedBadLines + 1);
            EXPECT_TRUE(warnings.front().contains(QStringLiteral("lumres1031.txt:2:")))
                << warnings.front().toStdString();
            EXPECT_TRUE(warnings.back().contains(QString::number(kBad + 1)))
                << "the count of all bad lines: " << warnings.back().toStdString();
        }
        EXPECT_EQ(app.GetResourceLanguage(), " (Deutsch)");
        EXPECT_EQ(LoadStr(IDS_ABOUT_LUMOEDIT), "About LUMOedit") << "an overlong text is skipped";
    }
    // Put back after the block above has ended the application, so nothing the application does
    // while ending can change the locale again.
    QLocale::setDefault(before);
}

TEST(LanguagePack, FirstDirectoryHoldingThePackWins)
{
    QTemporaryDir first;
    QTemporaryDir second;
    // At first just the second directory has the pack, so the search must go on past a directory
    // without it; once the first has one too, that one is taken.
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

// The texts' language of a program in programDirectory started with "-l 1031".
QString GermanStartLanguage(const QString& programDirectory)
{
    // No InitInstance here: loading the texts needs neither a window nor the instance lock. The
    // application is gone on return, but the locale and texts it set stay, so callers have to
    // restore them.
    AppEnvironment environment;
    environment.programDirectory = programDirectory;
    CLumeditApp app(environment);
    app.SetLanguageOption("1031");
    app.LoadResourceLibrary();
    return app.GetResourceLanguage();
}

// Opening a FIFO for reading waits for a writer, and the program would not start: a FIFO in
// place of a pack is refused without waiting, told with its reason as every refused pack is,
// and the program starts on its own texts.
TEST(LanguagePack, AFifoInPlaceOfAPackIsRefusedAndTold)
{
    StringGuard guard{IDS_INTERNAL};
    const QLocale before;
    QTemporaryDir program;
    const QString path = QDir(program.path()).filePath("lumres1031.txt");
    test::WatchedFifo fifo(path.toStdString());
    // Without the FIFO the program would also start on its own texts, and the language check below
    // would pass for the wrong reason.
    ASSERT_TRUE(fifo.Made());

    // Loaded directly first, to see the reason itself, then through the application, whose single
    // warning must carry both the path and that reason.
    LanguagePack pack;
    QString error;
    EXPECT_FALSE(LoadLanguagePack(path, pack, error));
    EXPECT_EQ(error, LoadQString(IDS_NOT_A_REGULAR_FILE));
    EXPECT_TRUE(pack.texts.empty());
    {
        WarningCollector collector;
        EXPECT_EQ(GermanStartLanguage(program.path()), "<internal>");
        ASSERT_EQ(collector.Warnings().size(), 1u);
        EXPECT_TRUE(collector.Warnings()[0].contains(path));
        EXPECT_TRUE(collector.Warnings()[0].contains(LoadQString(IDS_NOT_A_REGULAR_FILE)));
    }
    // Asked after both loads, so it covers the direct one and the application's.
    EXPECT_FALSE(fifo.ReaderWaited());
    QLocale::setDefault(before);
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
        // The default locale follows the chosen language too, which is why it is saved above and
        // put back at the end.
        EXPECT_EQ(QLocale().language(), QLocale::German);
        EXPECT_EQ(app.GetResourceLanguage(), " (Deutsch)");
        EXPECT_EQ(LoadStr(IDS_ABOUT_LUMOEDIT), "\xC3\x9C"
                                               "ber LUMOedit");

        // A pack that does not name its language is named by its file.
        app.SetLanguageOption("1036");
        app.LoadResourceLibrary();
        // The pack loaded before had named itself "Deutsch"; that name must not live on when the
        // next pack brings none.
        EXPECT_EQ(app.GetResourceLanguage(), "lumres1036.txt");
    }
    QLocale::setDefault(before);
}

// The user's data folder, where the README tells to put language packs and where the default
// catalog, setup-file and firmware folders go, is named after the program, not its executable.
TEST(LanguagePack, APackInTheUsersDataFolderIsLoaded)
{
    StringGuard guard{IDS_INTERNAL};
    const QLocale before;
    QTemporaryDir root;
    QTemporaryDir program;
    // Set up before the application is made, so that the user's folders it asks for lie below
    // root. The program's own directory stays empty, and the pack can come from the data folder
    // alone.
    const test::XdgSandbox sandbox(root.path());
    const QString folder = QDir(root.path()).filePath("xdg_data_home/Rzmyzg/LUMOedit");
    ASSERT_TRUE(QDir().mkpath(folder));
    WriteFile(QDir(folder).filePath("lumres1031.txt"), "2005=Deutsch\n");
    AppEnvironment environment;
    environment.programDirectory = program.path();
    {
        CLumeditApp app(environment);
        EXPECT_EQ(app.GetDefaultDataDirectory(), folder) << "even beside a writable program";
        app.SetLanguageOption("1031");
        app.LoadResourceLibrary();
        EXPECT_EQ(app.GetResourceLanguage(), " (Deutsch)");
    }
    QLocale::setDefault(before);
}

TEST(LanguagePack, WithoutAPackTheProgramsOwnTextsStay)
{
    const QLocale before;
    QTemporaryDir program;
    // No StringGuard is needed, as no text is replaced. The check of the About text would also
    // catch an earlier test that left its own texts behind.
    EXPECT_EQ(GermanStartLanguage(program.path()), "<internal>");
    EXPECT_EQ(LoadStr(IDS_ABOUT_LUMOEDIT), "About LUMOedit");
    QLocale::setDefault(before);
}

} // namespace
} // namespace lumo
