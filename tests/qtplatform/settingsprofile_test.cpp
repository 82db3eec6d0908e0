// The settings file: the profile's semantics over it; files of earlier versions (written
// through QSettings) read the same, files written now read the same through QSettings and come
// out as QSettings would write them; writes soon after a change, each failure told once with
// the path and the system's reason, the file kept as it was; what is not a regular file is
// neither read nor written. Another program's writes are taken whatever they keep of the file,
// and a save reads the file back only where the system cannot vouch for it.
#include "qtplatform/settingsprofile.h"

#include <fcntl.h>
#include <sys/inotify.h>
#include <sys/stat.h>

#include <cerrno>
#include <chrono>
#include <climits>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <optional>
#include <sstream>
#include <system_error>
#include <thread>
#include <utility>

#include <QCoreApplication>
#include <QFile>
#include <QSettings>
#include <QStringList>

#include "model/loginentry.h"
#include "model/storedlogin.h"
#include "platform/profile_suite.h"
#include "qtplatform/filestamp.h"
#include "res/stringids.h"
#include "res/stringtable.h"
#include "support/fileevents.h"
#include "support/filereplacements.h"
#include "support/filesizelimit.h"
#include "support/heapgrowth.h"
#include "support/readonlyfolder.h"
#include "support/scratchdirectory.h"
#include "support/storedlogins.h"
#include "support/waitlimits.h"
#include "support/watchedfifo.h"

namespace lumo::testing {
namespace {

namespace fs = std::filesystem;

class SettingsHarness final : public ProfileHarness
{
public:
    SettingsHarness() : path_(QString::fromStdString((dir_.Path() / "lumoedit.ini").string()))
    {
        Reopen();
    }
    Profile& Get() override { return *profile_; }
    Profile& Reopen() override
    {
        profile_.reset(); // writes the file
        profile_ = std::make_unique<SettingsProfile>(path_);
        return *profile_;
    }

private:
    test::ScratchDirectory dir_{"settings-suite"};
    QString path_;
    std::unique_ptr<SettingsProfile> profile_;
};

INSTANTIATE_TEST_SUITE_P(Settings, ProfileSuite,
                         ::testing::Values(ProfileImpl{"Settings",
                                                       [] {
                                                           return std::unique_ptr<ProfileHarness>(
                                                               std::make_unique<SettingsHarness>());
                                                       }}),
                         ProfileImplName);

std::string Contents(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

void Put(const fs::path& path, std::string_view contents)
{
    std::ofstream(path, std::ios::binary | std::ios::trunc) << contents;
}

QString QPath(const fs::path& path)
{
    return QString::fromStdString(path.string());
}

QString Q(std::string_view text)
{
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

// The key under which earlier versions kept a value through QSettings: the parts of the section
// and the name, each with '%', '/' and '\' written "%25", "%2F" and "%5C", joined by '/'.
QString EarlierKey(std::string_view section, std::string_view name)
{
    const auto escaped = [](std::string_view part) {
        QString out;
        for (const QChar c : Q(part)) {
            if (c == u'%')
                out += QStringLiteral("%25");
            else if (c == u'/')
                out += QStringLiteral("%2F");
            else if (c == u'\\')
                out += QStringLiteral("%5C");
            else
                out += c;
        }
        return out;
    };
    QString key;
    for (const std::string_view part : SplitSection(section))
        key += escaped(part) + u'/';
    return key + escaped(name);
}

// Values of every kind and awkward names, as the program keeps them.
struct Sample
{
    struct Value
    {
        std::string section;
        std::string name;
        enum class Kind
        {
            Int,
            Text,
            Bytes
        } kind;
        int number = 0;
        std::string text;
        std::vector<std::uint8_t> bytes;
    };
    std::vector<Value> values;

    void Int(std::string section, std::string name, int number)
    {
        values.push_back({std::move(section), std::move(name), Value::Kind::Int, number, {}, {}});
    }
    void Text(std::string section, std::string name, std::string text)
    {
        values.push_back(
            {std::move(section), std::move(name), Value::Kind::Text, 0, std::move(text), {}});
    }
    void Bytes(std::string section, std::string name, std::vector<std::uint8_t> bytes)
    {
        values.push_back(
            {std::move(section), std::move(name), Value::Kind::Bytes, 0, {}, std::move(bytes)});
    }

    Sample()
    {
        const int ints[] = {0, 1, -1, INT_MAX, INT_MIN, 0x00C0FFFF};
        for (std::size_t i = 0; i < std::size(ints); ++i)
            Int("Settings\\Ints", "I" + std::to_string(i), ints[i]);
        const std::string texts[] = {
            "",
            "plain",
            "  leading and trailing  ",
            "\"quotes\", commas; semicolons = equals",
            "back\\slash\\ and / slash",
            std::string("nul\0"
                        "12",
                        6),
            "\x01\x02\x1f\x7f \t\n\r\v\f\a\b",
            "\xC3\xA4\xE2\x82\xAC\xF0\x9F\x98\x80\xEF\xBF\xBF\xEE\x80\x80",
            "@leading at",
            "@ByteArray(x)",
            "@@x",
            "a, b",
            "C:\\Program Files\\LUMO\\CATALOG",
        };
        for (std::size_t i = 0; i < std::size(texts); ++i)
            Text("Settings\\Texts", "T" + std::to_string(i), texts[i]);
        std::vector<std::uint8_t> every;
        for (int b = 0; b < 256; ++b)
            every.push_back(static_cast<std::uint8_t>(b));
        Bytes("Settings\\Bytes", "every", every);
        Bytes("Settings\\Bytes", "empty", {});
        for (const std::uint32_t address : {0u, 0x0A000005u}) {
            CLoginEntry login;
            login.SetUser("\xC3\xA9quipe", true);
            login.SetPassword("s3cr3t;=,\"", true);
            login.SetStoredUser(true);
            login.SetStoredPassword(true);
            const auto record = BuildStoredLoginRecord(login);
            Bytes(StoredLoginSection(address), kStoredLoginValueName,
                  {record.begin(), record.end()});
        }
        const std::string names[] = {"a/b",   "c\\d",   "50%", "with space", "\xC3\x84nderung",
                                     "MiXeD", "mixed2", "[x]", "=;,"};
        for (std::size_t i = 0; i < std::size(names); ++i) {
            Int("Names", names[i], static_cast<int>(i));
            Int("Names\\" + names[i], "v", static_cast<int>(i));
        }
        Text("", "TopLevel", "top");
        Int("General", "named General", 7);
        Int("A\\B\\C", "deep", 3);
        Text("Recent File List", "File 1", "/home/u/a.lmn");
    }

    void WriteTo(Profile& profile) const
    {
        for (const Value& v : values) {
            switch (v.kind) {
            case Value::Kind::Int:
                profile.WriteInt(v.section, v.name, v.number);
                break;
            case Value::Kind::Text:
                profile.WriteString(v.section, v.name, v.text);
                break;
            case Value::Kind::Bytes:
                profile.WriteBinary(v.section, v.name, v.bytes);
                break;
            }
        }
    }

    // As earlier versions wrote the same values.
    void WriteTo(QSettings& settings) const
    {
        for (const Value& v : values) {
            const QString key = EarlierKey(v.section, v.name);
            switch (v.kind) {
            case Value::Kind::Int:
                settings.setValue(key, v.number);
                break;
            case Value::Kind::Text:
                settings.setValue(key, Q(v.text));
                break;
            case Value::Kind::Bytes:
                settings.setValue(key, QByteArray(reinterpret_cast<const char*>(v.bytes.data()),
                                                  static_cast<qsizetype>(v.bytes.size())));
                break;
            }
        }
    }

    void ExpectIn(const Profile& profile) const
    {
        for (const Value& v : values) {
            SCOPED_TRACE(v.section + " / " + v.name);
            std::vector<std::uint8_t> bytes;
            switch (v.kind) {
            case Value::Kind::Int:
                EXPECT_EQ(profile.GetInt(v.section, v.name, 42), v.number);
                break;
            case Value::Kind::Text:
                EXPECT_EQ(profile.GetString(v.section, v.name, "default"), v.text);
                break;
            case Value::Kind::Bytes:
                EXPECT_TRUE(profile.GetBinary(v.section, v.name, bytes));
                EXPECT_EQ(bytes, v.bytes);
                break;
            }
        }
    }

    void ExpectIn(const QSettings& settings) const
    {
        for (const Value& v : values) {
            SCOPED_TRACE(v.section + " / " + v.name);
            const QVariant read = settings.value(EarlierKey(v.section, v.name));
            switch (v.kind) {
            case Value::Kind::Int:
                EXPECT_EQ(read.toString().toStdString(), std::to_string(v.number));
                break;
            case Value::Kind::Text:
                EXPECT_EQ(read.typeId(), QMetaType::QString);
                EXPECT_EQ(read.toString().toStdString(), v.text);
                break;
            case Value::Kind::Bytes: {
                EXPECT_EQ(read.typeId(), QMetaType::QByteArray);
                const QByteArray bytes = read.toByteArray();
                EXPECT_EQ(std::vector<std::uint8_t>(bytes.begin(), bytes.end()), v.bytes);
                break;
            }
            }
        }
    }
};

class SettingsProfileFile : public ::testing::Test
{
protected:
    fs::path File(const char* name = "LUMOedit.ini") const { return dir_.Path() / name; }

    test::ScratchDirectory dir_{"settings-file"};
};

TEST_F(SettingsProfileFile, FilesOfEarlierVersionsReadTheSame)
{
    const Sample sample;
    {
        QSettings earlier(QPath(File()), QSettings::IniFormat);
        sample.WriteTo(earlier);
    }
    const SettingsProfile profile(QPath(File()));
    ASSERT_EQ(profile.Opened(), ReadFileResult::Done);
    sample.ExpectIn(profile);
    EXPECT_EQ(profile.SubSections("names"),
              (std::vector<std::string>{"50%", "=;,", "[x]", "a/b", "c", "MiXeD", "mixed2",
                                        "with space", "\xC3\x84nderung"}))
        << "a '\\' in a section's name separates sections";
    EXPECT_EQ(profile.GetInt("a\\b\\c", "DEEP", 0), 3) << "names in any case";
}

TEST_F(SettingsProfileFile, FilesWrittenNowReadTheSameThroughQSettings)
{
    const Sample sample;
    {
        SettingsProfile profile(QPath(File()));
        sample.WriteTo(profile);
        ASSERT_TRUE(profile.Flush());
    }
    const QSettings settings(QPath(File()), QSettings::IniFormat);
    EXPECT_EQ(settings.status(), QSettings::NoError);
    sample.ExpectIn(settings);
}

// A file is written as QSettings would write the same values, so that a user's file does not
// change its form when the program writes it, whether made new or changed.
TEST_F(SettingsProfileFile, TheFileIsWhatQSettingsWouldWrite)
{
    const Sample sample;
    {
        QSettings reference(QPath(File("reference.ini")), QSettings::IniFormat);
        sample.WriteTo(reference);
    }
    {
        SettingsProfile profile(QPath(File()));
        sample.WriteTo(profile);
        ASSERT_TRUE(profile.Flush());
    }
    ASSERT_EQ(Contents(File()), Contents(File("reference.ini"))) << "a new file";

    const auto change = [](auto&& setInt, auto&& remove) {
        setInt("Settings\\Ints", "I1", 99); // a value changed
        setInt("Settings\\Ints", "New", 5); // added to a section
        setInt("Zeta\\Later", "x", 1);      // a new section, last in order
        setInt("Aardvark", "y", 2);         // a new section, first in order
        remove("Settings\\Ints", "I2");
        remove("Names\\a/b", "v");
    };
    {
        QSettings reference(QPath(File("reference.ini")), QSettings::IniFormat);
        change(
            [&](const char* s, const char* n, int v) { reference.setValue(EarlierKey(s, n), v); },
            [&](const char* s, const char* n) { reference.remove(EarlierKey(s, n)); });
    }
    {
        SettingsProfile profile(QPath(File()));
        change([&](const char* s, const char* n, int v) { profile.WriteInt(s, n, v); },
               [&](const char* s, const char* n) { profile.DeleteValue(s, n); });
        ASSERT_TRUE(profile.Flush());
    }
    EXPECT_EQ(Contents(File()), Contents(File("reference.ini"))) << "a file changed";
}

TEST_F(SettingsProfileFile, HandEditedListsReadAsText)
{
    Put(File(), "[Logins]\nNames=alpha, beta\nCount=3\nBad=3x\n");
    const SettingsProfile profile(QPath(File()));
    EXPECT_EQ(profile.GetString("logins", "names", ""), "alpha, beta");
    EXPECT_EQ(profile.GetInt("Logins", "Count", 0), 3);
    EXPECT_EQ(profile.GetInt("Logins", "Bad", -1), -1);
    std::vector<std::uint8_t> out;
    EXPECT_FALSE(profile.GetBinary("Logins", "Count", out));
}

// Start-up writes every general setting back at once; where the file holds them already, it
// is left as it is instead of being written again.
TEST_F(SettingsProfileFile, WritingWhatTheFileHoldsLeavesTheFileAlone)
{
    const std::string before =
        "[A]\nnumber=17\ntext=plain\nnumberAsText=5\nbytes=@ByteArray(ab)\nlist=x, y\n";
    const auto fileId = [this] {
        struct stat info = {};
        return ::stat(File().c_str(), &info) == 0 ? info.st_ino : 0;
    };
    const std::uint8_t ab[] = {'a', 'b'};
    const std::uint8_t ac[] = {'a', 'c'};
    struct Case
    {
        const char* what;
        std::function<bool(Profile&)> write;
        bool rewritten;
    };
    const Case cases[] = {
        {"the same number", [](Profile& p) { return p.WriteInt("a", "NUMBER", 17); }, false},
        {"the same text", [](Profile& p) { return p.WriteString("A", "text", "plain"); }, false},
        {"a number written as text", [](Profile& p) { return p.WriteInt("A", "numberAsText", 5); },
         false},
        {"the same bytes", [&](Profile& p) { return p.WriteBinary("A", "bytes", ab); }, false},
        {"another number", [](Profile& p) { return p.WriteInt("A", "number", 18); }, true},
        {"bytes over text", [&](Profile& p) { return p.WriteBinary("A", "text", ab); }, true},
        {"other bytes", [&](Profile& p) { return p.WriteBinary("A", "bytes", ac); }, true},
        {"text over a list", [](Profile& p) { return p.WriteString("A", "list", "x, y"); }, true},
        {"a new value", [](Profile& p) { return p.WriteInt("A", "new", 0); }, true},
    };
    for (const Case& c : cases) {
        Put(File(), before);
        const auto id = fileId();
        {
            SettingsProfile profile(QPath(File()));
            EXPECT_TRUE(c.write(profile)) << c.what;
            ASSERT_TRUE(profile.Flush());
        }
        EXPECT_EQ(fileId() != id, c.rewritten) << c.what;
    }
}

// The file is written at the next turn of the event loop after a change, once for all the
// changes made meanwhile, as QSettings wrote it.
TEST_F(SettingsProfileFile, ChangesAreWrittenAtTheNextTurnOfTheEventLoop)
{
    SettingsProfile profile(QPath(File()));
    profile.WriteInt("A", "x", 1);
    profile.WriteInt("A", "y", 2);
    EXPECT_FALSE(fs::exists(File())) << "not at once";
    QCoreApplication::sendPostedEvents();
    EXPECT_EQ(Contents(File()), "[A]\nx=1\ny=2\n");
}

// Another program may change the file while the program runs (a second copy for another user
// of the same home, a tool): what it wrote stays, with the profile's own changes on top.
TEST_F(SettingsProfileFile, WhatAnotherProgramWroteIsKeptWithTheOwnChangesOnTop)
{
    SettingsProfile profile(QPath(File()));
    profile.WriteInt("Own", "a", 1);
    ASSERT_TRUE(profile.Flush());
    EXPECT_EQ(profile.GetInt("Other", "x", -1), -1);

    Put(File(), "[Own]\na=1\n\n[other]\nX=5\n");
    profile.WriteInt("Own", "b", 2);
    QCoreApplication::sendPostedEvents();

    EXPECT_EQ(profile.GetInt("Other", "x", -1), 5);
    EXPECT_EQ(Contents(File()), "[Own]\na=1\nb=2\n\n[other]\nX=5\n");
}

// Times before which a look at the file could vouch for nothing are waited out, so that the
// profile's look at the file stands for it and another program's write shows in its times
// alone.
void WaitUntilALookIsSettled(const fs::path& path)
{
    const auto deadline = std::chrono::steady_clock::now() + test::kEventWait;
    while (!FileStamp::At(path.string()).value().Settled()) {
        ASSERT_LT(std::chrono::steady_clock::now(), deadline);
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
}

// Another program writes text of the same size, keeping the file's time of writing to the
// nanosecond: in place (the same file), or as a new file renamed over it.
void WriteKeepingTheTime(const fs::path& path, std::string_view text, bool inPlace)
{
    struct stat before = {};
    ASSERT_EQ(::stat(path.c_str(), &before), 0);
    ASSERT_EQ(static_cast<std::uintmax_t>(before.st_size), text.size());
    const fs::path written = inPlace ? path : fs::path(path.string() + ".other");
    Put(written, text);
    const timespec times[] = {before.st_atim, before.st_mtim};
    ASSERT_EQ(::utimensat(AT_FDCWD, written.c_str(), times, 0), 0);
    if (!inPlace)
        fs::rename(written, path);
    struct stat after = {};
    ASSERT_EQ(::stat(path.c_str(), &after), 0);
    ASSERT_EQ(after.st_size, before.st_size);
    ASSERT_EQ(after.st_mtim.tv_sec, before.st_mtim.tv_sec);
    ASSERT_EQ(after.st_mtim.tv_nsec, before.st_mtim.tv_nsec);
}

// Whatever another program keeps of the file (its size, its time of writing, the file itself),
// its values are taken: whether the profile last read the file long before, or has just
// written it itself.
TEST_F(SettingsProfileFile, AnotherProgramsWriteIsTakenWhateverItKeeps)
{
    const std::string ours = "[A]\nb=0\nc=0\n";
    const std::string theirs = "[A]\nb=7\nc=0\n";
    struct Case
    {
        const char* what;
        std::string_view written;
        bool inPlace;
    };
    const Case cases[] = {
        {"other values in place", theirs, true},
        {"other values renamed over it", theirs, false},
        {"the same text in place", ours, true},
        {"the same text renamed over it", ours, false},
    };
    for (const bool lastWritten : {false, true}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.what) +
                         (lastWritten ? ", just written by the profile" : ", read long before"));
            fs::remove(File());
            Put(File(), lastWritten ? "[A]\nb=0\n" : ours);
            ASSERT_NO_FATAL_FAILURE(WaitUntilALookIsSettled(File()));
            SettingsProfile profile(QPath(File()));
            if (lastWritten) {
                profile.WriteInt("A", "c", 0);
                ASSERT_TRUE(profile.Flush());
                ASSERT_EQ(Contents(File()), ours);
            }

            ASSERT_NO_FATAL_FAILURE(WriteKeepingTheTime(File(), c.written, c.inPlace));
            profile.WriteInt("Own", "x", 1);
            ASSERT_TRUE(profile.Flush());

            EXPECT_EQ(profile.GetInt("A", "b", -1), c.written == theirs ? 7 : 0);
            EXPECT_EQ(Contents(File()), std::string(c.written) + "\n[Own]\nx=1\n");
        }
    }
}

// A save whose text the file holds already writes nothing, where another program wrote it
// too; and a change of that program's after it is still seen.
TEST_F(SettingsProfileFile, WhatAnotherProgramWroteAlreadyIsNotWrittenAgain)
{
    Put(File(), "[A]\nb=0\n");
    ASSERT_NO_FATAL_FAILURE(WaitUntilALookIsSettled(File()));
    SettingsProfile profile(QPath(File()));
    ASSERT_NO_FATAL_FAILURE(WriteKeepingTheTime(File(), "[A]\nb=1\n", true));
    test::FileReplacements saves(File());
    ASSERT_TRUE(saves.Watching());
    profile.WriteInt("A", "b", 1);
    ASSERT_TRUE(profile.Flush());
    EXPECT_EQ(saves.Count(), 0u);

    ASSERT_NO_FATAL_FAILURE(WriteKeepingTheTime(File(), "[A]\nb=2\n", true));
    profile.WriteInt("A", "c", 3);
    ASSERT_TRUE(profile.Flush());
    EXPECT_EQ(Contents(File()), "[A]\nb=2\nc=3\n");
}

// A save does not read back a file that the system shows as the profile left it: the file the
// profile read long before, and one it has written and found unchanged since. It reads the
// file only where the system cannot tell.
TEST_F(SettingsProfileFile, ASaveReadsTheFileOnlyWhereTheSystemCannotTellItUnchanged)
{
    Put(File(), "[A]\nb=0\n");
    ASSERT_NO_FATAL_FAILURE(WaitUntilALookIsSettled(File()));
    SettingsProfile profile(QPath(File()));
    test::FileEvents reads(File(), IN_ACCESS);
    ASSERT_TRUE(reads.Watching());
    std::size_t seen = 0;
    const auto readSince = [&reads, &seen] {
        const std::size_t before = std::exchange(seen, reads.Count());
        return seen != before;
    };

    profile.WriteInt("A", "b", 1);
    ASSERT_TRUE(profile.Flush());
    EXPECT_FALSE(readSince()) << "read long before";
    EXPECT_EQ(Contents(File()), "[A]\nb=1\n");
    readSince();

    // Written just now: another program may have written within the same tick.
    ASSERT_NO_FATAL_FAILURE(WaitUntilALookIsSettled(File()));
    profile.WriteInt("A", "b", 2);
    profile.WriteInt("A", "b", 1);
    ASSERT_TRUE(profile.Flush());
    EXPECT_TRUE(readSince()) << "just written";

    profile.WriteInt("A", "b", 3);
    ASSERT_TRUE(profile.Flush());
    EXPECT_FALSE(readSince()) << "found unchanged since";
    EXPECT_EQ(Contents(File()), "[A]\nb=3\n");
}

struct Told
{
    std::string path;
    FileSaveFailure met;
    bool operator==(const Told&) const = default;
};

// A save writes the text as it is made, a piece at a time: with the stored logins of thousands
// of devices, the heap grows by far less than the file's size while the profile saves. (It held
// the text whole, and more while building it: in the running program each save then touched
// the memory of twice the file anew, page by page.)
TEST_F(SettingsProfileFile, ASaveHoldsNoCopyOfTheText)
{
#ifndef LUMO_HEAP_COUNTED
    GTEST_SKIP() << "the heap is counted through a sanitizer's allocator; this build has none";
#else
    constexpr int kStoredLogins = 10000;
    constexpr std::uint32_t kFirstAddress = 0x0A000001; // 10.0.0.1
    SettingsProfile profile(QPath(File()));
    for (int i = 0; i < kStoredLogins; ++i)
        test::StoreLogin(profile, kFirstAddress + static_cast<std::uint32_t>(i), "operator",
                         "secret");
    ASSERT_TRUE(profile.Flush());
    const auto size = static_cast<std::size_t>(fs::file_size(File()));

    profile.WriteInt("Windows\\NavBars", "Visible", 0);
    bool saved = false;
    const std::size_t peak = test::PeakGrowth([&] { saved = profile.Flush(); });
    ASSERT_TRUE(saved);
    EXPECT_LT(peak, size / 2) << "the heap grew by " << peak << " bytes saving a file of " << size;
    const SettingsProfile read(QPath(File()));
    EXPECT_EQ(read.GetInt("Windows\\NavBars", "Visible", -1), 0);
    CLoginEntry login;
    login.LoadFromRegistry(read, kFirstAddress + kStoredLogins - 1, kStoredLoginValueName);
    EXPECT_EQ(login.GetUser(), "operator");
#endif
}

// Changes that come back to what the file holds before the save (a value changed and changed
// back) leave the file as it is, with nothing made beside it; where the folder takes no new
// file, the save still has nothing to write and tells no failure.
TEST_F(SettingsProfileFile, ChangesTakenBackBeforeTheSaveLeaveTheFileAlone)
{
    const std::string held = "[A]\nb=1\n";
    Put(File(), held);
    SettingsProfile profile(QPath(File()));
    std::vector<Told> told;
    profile.SetFailureHandler([&told](const std::string& path, const FileSaveFailure& met) {
        told.push_back({path, met});
    });
    test::FileReplacements saves(File());
    ASSERT_TRUE(saves.Watching());
    for (const bool readOnly : {false, true}) {
        SCOPED_TRACE(readOnly ? "a read-only folder" : "a folder that takes files");
        std::optional<test::ReadOnlyFolder> folder;
        if (readOnly && !folder.emplace(dir_.Path()).Applied())
            GTEST_SKIP() << "a read-only folder cannot be made here";
        profile.WriteInt("A", "b", 2);
        profile.WriteInt("A", "b", 1);
        EXPECT_TRUE(profile.Flush());
        EXPECT_EQ(saves.Count(), 0u);
        EXPECT_EQ(told, std::vector<Told>{});
        EXPECT_EQ(Contents(File()), held);
        EXPECT_EQ(std::distance(fs::directory_iterator(dir_.Path()), {}), 1)
            << "nothing left beside";
    }
}

// What a failure told about a file that stood there before and keeps what it held.
FileSaveFailure OldFileKept(std::string reason)
{
    return {.reason = std::move(reason), .fileExisted = true};
}

// A write that fails is told with the path and the system's reason, once for as long as the
// same failure lasts; the file keeps what it held, the profile keeps its values, and the next
// write that works puts them all in the file.
TEST_F(SettingsProfileFile, AFailedWriteIsToldOnceAndTheFileKeepsWhatItHeld)
{
    struct Case
    {
        const char* what;
        // Makes writing fail; returns the failure expected (none: cannot be done here).
        std::function<std::optional<FileSaveFailure>(const fs::path&,
                                                     std::optional<test::FileSizeLimit>&,
                                                     std::optional<test::ReadOnlyFolder>&)>
            fail;
    };
    const Case cases[] = {
        {"the disk is full",
         [](const fs::path&, std::optional<test::FileSizeLimit>& full,
            std::optional<test::ReadOnlyFolder>&) -> std::optional<FileSaveFailure> {
             // Far below the file's size: the temporary runs out of room.
             if (!full.emplace(16).Applied())
                 return std::nullopt;
             return OldFileKept(std::system_category().message(EFBIG));
         }},
        {"the folder is read-only",
         [](const fs::path& file, std::optional<test::FileSizeLimit>&,
            std::optional<test::ReadOnlyFolder>& readOnly) -> std::optional<FileSaveFailure> {
             if (!readOnly.emplace(file.parent_path()).Applied())
                 return std::nullopt;
             return OldFileKept(std::system_category().message(readOnly->Error()));
         }},
        {"a folder took the file's place",
         [](const fs::path& file, std::optional<test::FileSizeLimit>&,
            std::optional<test::ReadOnlyFolder>&) -> std::optional<FileSaveFailure> {
             fs::rename(file, file.string() + ".away");
             fs::create_directory(file);
             // Told as what it is, not as a file that kept what it held.
             FileSaveFailure folder;
             folder.inTheWay = FileKind::Folder;
             return folder;
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        test::ScratchDirectory dir{"settings-fail"};
        const fs::path file = dir.Path() / "settings" / "LUMOedit.ini";
        fs::create_directory(file.parent_path());
        const std::string before = "[Windows]\nNavBars\\Visible=1\n";
        Put(file, before);
        SettingsProfile profile(QPath(file));
        std::vector<Told> told;
        profile.SetFailureHandler([&told](const std::string& path, const FileSaveFailure& met) {
            told.push_back({path, met});
        });
        {
            std::optional<test::FileSizeLimit> full;
            std::optional<test::ReadOnlyFolder> readOnly;
            const std::optional<FileSaveFailure> expected = c.fail(file, full, readOnly);
            if (!expected) {
                std::cout << "skipped here: " << c.what << "\n";
                continue;
            }
            profile.WriteInt("Windows\\NavBars", "Visible", 0);
            QCoreApplication::sendPostedEvents();
            ASSERT_EQ(told, (std::vector<Told>{{file.string(), *expected}}));
            profile.WriteInt("Windows\\NavBars", "Width", 200);
            EXPECT_FALSE(profile.Flush());
            EXPECT_FALSE(profile.WriteInt("Windows\\NavBars", "Height", 300))
                << "the writers say the file is not written";
            QCoreApplication::sendPostedEvents();
            EXPECT_EQ(told.size(), 1u) << "the same failure is told once";
            EXPECT_EQ(profile.GetInt("Windows\\NavBars", "Visible", -1), 0) << "kept in memory";
        }
        if (fs::is_directory(file)) {
            fs::remove(file);
            fs::rename(file.string() + ".away", file);
        }
        EXPECT_EQ(Contents(file), before);
        EXPECT_EQ(std::distance(fs::directory_iterator(file.parent_path()), {}), 1)
            << "nothing left beside";

        ASSERT_TRUE(profile.Flush()) << "the failure is over";
        EXPECT_EQ(Contents(file), "[Windows]\nNavBars\\Height=300\nNavBars\\Visible=0\n"
                                  "NavBars\\Width=200\n");
        // A failure after a write that worked is a new one.
        test::FileSizeLimit full(16);
        ASSERT_TRUE(full.Applied());
        profile.WriteInt("Windows\\NavBars", "Visible", 1);
        EXPECT_FALSE(profile.Flush());
        EXPECT_EQ(told.size(), 2u);
    }
}

// A settings file kept as a link into another folder (as dotfile managers lay it out) stays a
// link: the file it leads to takes the settings and keeps its permissions, and a failure to
// write it names that file.
TEST_F(SettingsProfileFile, ASettingsFileKeptAsALinkStaysALink)
{
    const fs::path dots = fs::canonical(dir_.Path()) / "dots";
    const fs::path target = dots / "LUMOedit.ini";
    fs::create_directory(dots);
    Put(target, "[A]\nb=0\n");
    fs::permissions(target, fs::perms::owner_read | fs::perms::owner_write);
    fs::create_symlink("dots/LUMOedit.ini", File());

    SettingsProfile profile(QPath(File()));
    std::vector<Told> told;
    profile.SetFailureHandler([&told](const std::string& path, const FileSaveFailure& met) {
        told.push_back({path, met});
    });
    EXPECT_EQ(profile.GetInt("A", "b", -1), 0);
    profile.WriteInt("A", "b", 1);
    ASSERT_TRUE(profile.Flush());
    EXPECT_TRUE(fs::is_symlink(File()));
    EXPECT_EQ(Contents(target), "[A]\nb=1\n");
    EXPECT_EQ(fs::status(target).permissions() & fs::perms::all,
              fs::perms::owner_read | fs::perms::owner_write);

    const test::ReadOnlyFolder readOnly(dots);
    if (!readOnly.Applied())
        GTEST_SKIP() << "a read-only folder cannot be made here";
    profile.WriteInt("A", "b", 2);
    EXPECT_FALSE(profile.Flush());
    FileSaveFailure expected = OldFileKept(std::system_category().message(readOnly.Error()));
    expected.linkedFile = target.string();
    EXPECT_EQ(told, (std::vector<Told>{{File().string(), expected}}));
    EXPECT_EQ(Contents(target), "[A]\nb=1\n");
    EXPECT_TRUE(fs::is_symlink(File()));
}

// A file names a section's parts below its first once for all its keys, where the written form
// names them on every key's line: a small file can have values whose file would be far larger
// than any the program reads. Such a write is refused as too large, naming the section, and the
// file stays.
TEST_F(SettingsProfileFile, AFileTooLargeToReadAgainIsNeverWritten)
{
    constexpr std::size_t kLongName = 512u << 10;
    constexpr int kKeys = 200; // each of them on a line of the long name once written
    std::string contents = "[a\\" + std::string(kLongName, 'L') + "]\n";
    for (int key = 0; key < kKeys; ++key)
        contents += "k" + std::to_string(key) + "=x\n";
    Put(File(), contents);
    SettingsProfile profile(QPath(File()));
    ASSERT_EQ(profile.Opened(), ReadFileResult::Done);
    std::vector<Told> told;
    profile.SetFailureHandler([&told](const std::string& path, const FileSaveFailure& met) {
        told.push_back({path, met});
    });
    profile.WriteInt("Other", "x", 1);
    EXPECT_FALSE(profile.Flush());
    // Told with the size the program reads and the section whose lines pass it, as the file
    // names it: what a user looks for to mend the file.
    FileSaveFailure expected = OldFileKept(std::system_category().message(EFBIG));
    expected.sizeLimit = SettingsProfile::kMaxFileSize;
    expected.tooLargeSection = "a\\" + std::string(kLongName, 'L');
    EXPECT_EQ(told, (std::vector<Told>{{File().string(), expected}}));
    EXPECT_EQ(Contents(File()), contents);
    EXPECT_EQ(profile.GetInt("Other", "x", 0), 1) << "kept in memory";
}

// A plain file where the settings folder was: writing fails with the system's reason, and the
// file in the way is left as it is.
TEST_F(SettingsProfileFile, AFileInThePlaceOfTheFolderIsToldWithTheReason)
{
    const fs::path folder = File("Rzmyzg");
    const fs::path file = folder / "LUMOedit.ini";
    fs::create_directory(folder);
    Put(file, "[A]\nb=0\n");
    SettingsProfile profile(QPath(file));
    std::vector<Told> told;
    profile.SetFailureHandler([&told](const std::string& path, const FileSaveFailure& met) {
        told.push_back({path, met});
    });
    fs::rename(folder, File("away"));
    Put(folder, "not a folder");

    profile.WriteInt("A", "b", 1);
    QCoreApplication::sendPostedEvents();
    EXPECT_EQ(told, (std::vector<Told>{{file.string(),
                                        {.reason = std::system_category().message(ENOTDIR),
                                         .folderFailed = true}}}));
    EXPECT_EQ(Contents(folder), "not a folder");
    EXPECT_EQ(Contents(File("away") / "LUMOedit.ini"), "[A]\nb=0\n");
}

// A first run where the settings folder cannot be made (a read-only home, say) tells that the
// folder is the step that failed and that nothing was written, never that a file kept anything.
TEST_F(SettingsProfileFile, AFolderThatCannotBeMadeIsToldAsTheStepThatFailed)
{
    const fs::path home = File("home");
    fs::create_directory(home);
    const fs::path file = home / "Rzmyzg" / "LUMOedit.ini";
    SettingsProfile profile(QPath(file));
    std::vector<Told> told;
    profile.SetFailureHandler([&told](const std::string& path, const FileSaveFailure& met) {
        told.push_back({path, met});
    });
    test::ReadOnlyFolder readOnly(home);
    if (!readOnly.Applied())
        GTEST_SKIP() << "a read-only folder cannot be made here";
    profile.WriteInt("A", "b", 1);
    EXPECT_FALSE(profile.Flush());
    EXPECT_EQ(told, (std::vector<Told>{{file.string(),
                                        {.reason = std::system_category().message(readOnly.Error()),
                                         .folderFailed = true}}}));
    EXPECT_FALSE(fs::exists(file.parent_path()));
}

// A save where no file was read, at the start or since, says what a save finds there: a loop of
// links holds no file to keep anything, and what stands at the end of a link and is no file is
// named; only a file that could not be read keeps what it held.
TEST_F(SettingsProfileFile, ASaveWhereNoFileWasReadSaysWhatIsThere)
{
    const fs::path dots = fs::canonical(dir_.Path());
    const std::string loop = std::system_category().message(ELOOP);
    struct Case
    {
        const char* what;
        std::function<void(const fs::path&)> make;
        bool sinceTheStart; // made before the profile reads the file
        FileSaveFailure expected;
    };
    const Case cases[] = {
        {"a loop of links",
         [](const fs::path& path) {
             fs::create_symlink("loop-b", path.parent_path() / "loop-a");
             fs::create_symlink("loop-a", path.parent_path() / "loop-b");
             fs::create_symlink("loop-a", path);
         },
         true,
         {.reason = loop}},
        {"a link to a pipe",
         [](const fs::path& path) {
             ASSERT_EQ(::mkfifo((path.parent_path() / "pipe").c_str(), 0600), 0);
             fs::create_symlink("pipe", path);
         },
         true,
         {.inTheWay = FileKind::Pipe, .linkedFile = (dots / "pipe").string()}},
        {"a link to a folder",
         [](const fs::path& path) {
             fs::create_directory(path.parent_path() / "folder");
             fs::create_symlink("folder", path);
         },
         true,
         {.inTheWay = FileKind::Folder, .linkedFile = (dots / "folder").string()}},
        {"a loop of links since the start",
         [](const fs::path& path) {
             fs::remove(path);
             fs::create_symlink("loop-b", path.parent_path() / "loop-a");
             fs::create_symlink("loop-a", path.parent_path() / "loop-b");
             fs::create_symlink("loop-a", path);
         },
         false,
         {.reason = loop}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        for (const char* name : {"LUMOedit.ini", "loop-a", "loop-b", "pipe", "folder"})
            fs::remove(File(name));
        if (c.sinceTheStart)
            c.make(File());
        else
            Put(File(), "[A]\nb=0\n");
        SettingsProfile profile(QPath(File()));
        std::vector<Told> told;
        profile.SetFailureHandler([&told](const std::string& path, const FileSaveFailure& met) {
            told.push_back({path, met});
        });
        if (!c.sinceTheStart)
            c.make(File());
        profile.WriteInt("A", "b", 1);
        EXPECT_FALSE(profile.Flush());
        EXPECT_EQ(told, (std::vector<Told>{{File().string(), c.expected}}));
        EXPECT_TRUE(fs::is_symlink(File()));
    }
}

// Reading a FIFO waits for a writer, and a folder or a device is no settings file: the profile
// is left without values and never writes there.
TEST_F(SettingsProfileFile, WhatIsNotARegularFileIsNeitherReadNorWritten)
{
    struct Case
    {
        const char* what;
        std::function<bool(const fs::path&)> make;
        std::function<bool(const fs::path&)> still;
    };
    std::optional<test::WatchedFifo> fifo;
    const Case cases[] = {
        {"a folder", [](const fs::path& path) { return fs::create_directory(path); },
         [](const fs::path& path) { return fs::is_directory(path) && fs::is_empty(path); }},
        {"a FIFO", [&fifo](const fs::path& path) { return fifo.emplace(path.string()).Made(); },
         [&fifo](const fs::path& path) { return fs::is_fifo(path) && !fifo->ReaderWaited(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        test::ScratchDirectory dir{"settings-special"};
        const fs::path path = dir.Path() / "LUMOedit.ini";
        ASSERT_TRUE(c.make(path));
        {
            SettingsProfile profile(QPath(path));
            EXPECT_EQ(profile.Opened(), ReadFileResult::Special);
            EXPECT_EQ(profile.OpenError(), LoadStr(IDS_NOT_A_REGULAR_FILE));
            profile.WriteInt("A", "b", 1);
            EXPECT_FALSE(profile.Flush());
        }
        EXPECT_TRUE(c.still(path));
        EXPECT_EQ(std::distance(fs::directory_iterator(dir.Path()), {}), 1);
        fifo.reset();
    }
}

} // namespace
} // namespace lumo::testing
