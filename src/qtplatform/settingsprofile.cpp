#include "qtplatform/settingsprofile.h"

#include <cerrno>
#include <optional>
#include <string_view>
#include <system_error>

#include <QCoreApplication>
#include <QEvent>
#include <QFile>
#include <QObject>

#include "platform/atomicfile.h"
#include "platform/specialfile.h"
#include "res/stringids.h"
#include "res/stringtable.h"

namespace lumo {

namespace {

QEvent::Type WriteEventType()
{
    static const auto type = static_cast<QEvent::Type>(QEvent::registerEventType());
    return type;
}

std::string TooLargeReason()
{
    return std::system_category().message(EFBIG);
}

// Takes the file's text as it is made, a piece at a time: its fingerprint, and the new file
// beside the old one, which it replaces at Commit. The new file (and, as QSettings did, the
// folders on the way) is made at the first piece: a text found too large before any of it is
// made makes nothing.
class TextToFile final : public IniFileSink
{
public:
    explicit TextToFile(const std::string& path) : path_(path) {}

    void Put(std::string_view piece) override
    {
        fingerprint_.Add(piece);
        File().Write(piece);
    }
    FileFingerprint Fingerprint() const { return fingerprint_.Result(); }
    // The file holds the text now; false with what failed. Without it, the file stays as it was.
    bool Commit(FileSaveFailure& failure)
    {
        if (File().Commit())
            return true;
        failure = File().Failure();
        return false;
    }

private:
    AtomicFileWriter& File()
    {
        if (!file_)
            file_.emplace(path_, MissingFolder::Make);
        return *file_;
    }

    const std::string& path_;
    FingerprintBuilder fingerprint_;
    std::optional<AtomicFileWriter> file_;
};

} // namespace

// Receives the profile's requests to write, posted from whichever thread made a change, on the
// thread that made the profile.
class SettingsProfile::WriteRequests final : public QObject
{
public:
    explicit WriteRequests(SettingsProfile& profile) : profile_(profile) {}

protected:
    bool event(QEvent* event) override
    {
        if (event->type() != WriteEventType())
            return QObject::event(event);
        profile_.writeRequested_ = false;
        profile_.WriteAndTell();
        return true;
    }

private:
    SettingsProfile& profile_;
};

SettingsProfile::SettingsProfile(const QString& path)
    : fileName_(path), path_(QFile::encodeName(path).toStdString()),
      requests_(std::make_unique<WriteRequests>(*this))
{
    // Looked at before it is read: a change after the look shows in the next one.
    std::optional<FileStamp> look = FileStamp::At(path_);
    std::string contents;
    opened_ = ReadWholeFile(path_, kMaxFileSize, contents, &openError_);
    if (opened_ == ReadFileResult::TooLarge)
        openError_ = TooLargeReason();
    else if (opened_ == ReadFileResult::Special)
        openError_ = LoadStr(IDS_NOT_A_REGULAR_FILE);
    if (opened_ == ReadFileResult::Done) {
        values_.Reload(contents);
        known_ = FileFingerprint::Of(contents);
        knownLook_ = std::move(look);
    }
    values_.SetChangeHandler([this] { RequestWrite(); });
}

SettingsProfile::~SettingsProfile()
{
    // Posted requests go with their receiver.
    requests_.reset();
    FileSaveFailure unused;
    Write(unused);
}

void SettingsProfile::RequestWrite()
{
    // Without an event loop to come (a tool, a test without an application), Flush and the end
    // write the file.
    if (QCoreApplication::instance() == nullptr || !requests_)
        return;
    if (!writeRequested_.exchange(true))
        QCoreApplication::postEvent(requests_.get(), new QEvent(WriteEventType()));
}

bool SettingsProfile::Flush()
{
    return WriteAndTell();
}

void SettingsProfile::SetFailureHandler(FailureHandler handler)
{
    std::lock_guard lock(tellMutex_);
    failureHandler_ = std::move(handler);
}

bool SettingsProfile::WriteAndTell()
{
    Failure failure{fileName_.toStdString(), {}};
    const bool written = Write(failure.met);
    failing_ = !written;
    FailureHandler tell;
    {
        std::lock_guard lock(tellMutex_);
        if (written) {
            told_.reset();
        } else if (told_ != failure) {
            told_ = failure;
            tell = failureHandler_;
        }
    }
    if (tell)
        tell(failure.path, failure.met);
    return written;
}

bool SettingsProfile::Write(FileSaveFailure& failure)
{
    std::lock_guard lock(writeMutex_);
    if (opened_ != ReadFileResult::Done && opened_ != ReadFileResult::Missing) {
        // Never written over: what is there was not read. What stands there now is told as a
        // save finds it (a loop of links, a pipe), a file as keeping what it held.
        TellWhatStandsThere(openError_, failure);
        return false;
    }
    if (values_.Revision() == savedRevision_)
        return true;

    std::string onDisk;
    bool held = false;
    std::string reason;
    const ReadFileResult read = ReadIfChanged(onDisk, held, reason);
    // What the file holds now.
    FileFingerprint there = known_;
    switch (read) {
    case ReadFileResult::Done:
        if (!held) {
            values_.Reload(onDisk);
            there = FileFingerprint::Of(onDisk);
            // Its values are held now: its text goes before the new one is made.
            std::string().swap(onDisk);
        }
        break;
    case ReadFileResult::Missing:
        break;
    case ReadFileResult::Special:
        // Put there since the start (a folder, a pipe): the save names it and leaves it alone.
        break;
    case ReadFileResult::TooLarge:
        failure = {.reason = TooLargeReason(), .fileExisted = true};
        return false;
    case ReadFileResult::Failed:
        // A file that cannot be read is not written over.
        TellWhatStandsThere(reason, failure);
        return false;
    }

    // The text goes to the new file as it is made, never held whole: a save of settings many
    // megabytes long touches no more memory than a piece of them. Never a file that the next
    // start would refuse to read.
    TextToFile text(path_);
    const IniProfile::Written written = values_.WriteTo(text, kMaxFileSize, &failure);
    if (written.tooLarge) {
        failure.reason = TooLargeReason();
        failure.sizeLimit = kMaxFileSize;
        failure.fileExisted = read == ReadFileResult::Done;
        return false;
    }
    const FileFingerprint saved = text.Fingerprint();
    // A text that the file holds already leaves it as it is: the new file is dropped unused.
    if (read != ReadFileResult::Done || saved != there) {
        if (!text.Commit(failure))
            return false;
        // A look now may fall within the tick of the write, and another program may write in
        // that tick too: the next save hashes the file instead.
        knownLook_.reset();
    }
    values_.MarkSaved(written.revision);
    savedRevision_ = written.revision;
    known_ = saved;
    return true;
}

ReadFileResult SettingsProfile::ReadIfChanged(std::string& contents, bool& held,
                                              std::string& reason)
{
    held = false;
    FileDescriptor file;
    std::optional<FileStamp> look;
    if (OpenRegularFile(path_, file) == OpenFileResult::Opened)
        look = FileStamp::Of(file.Get());
    if (look && knownLook_ && knownLook_->VouchesFor(*look)) {
        held = true;
        return ReadFileResult::Done;
    }
    // Of another size, it is another text; of the same size, its hash tells.
    FileFingerprint now;
    if (look && look->Size() == known_.size &&
        FingerprintOfFile(file.Get(), kMaxFileSize, now) == ReadFileResult::Done && now == known_) {
        held = true;
        knownLook_ = std::move(look);
        return ReadFileResult::Done;
    }
    // Anything else (another text, nothing, what is no file, a file that cannot be read) is
    // read whole, as at the start, which tells what stands there.
    knownLook_.reset();
    return ReadWholeFile(path_, kMaxFileSize, contents, &reason);
}

void SettingsProfile::TellWhatStandsThere(const std::string& unread, FileSaveFailure& failure) const
{
    if (LookBeforeSaving(path_, failure))
        failure.reason = unread;
}

int SettingsProfile::GetInt(std::string_view section, std::string_view name, int defaultValue) const
{
    return values_.GetInt(section, name, defaultValue);
}

bool SettingsProfile::WriteInt(std::string_view section, std::string_view name, int value)
{
    return values_.WriteInt(section, name, value) && Writable();
}

std::string SettingsProfile::GetString(std::string_view section, std::string_view name,
                                       std::string_view defaultValue) const
{
    return values_.GetString(section, name, defaultValue);
}

bool SettingsProfile::WriteString(std::string_view section, std::string_view name,
                                  std::string_view value)
{
    return values_.WriteString(section, name, value) && Writable();
}

bool SettingsProfile::GetBinary(std::string_view section, std::string_view name,
                                std::vector<std::uint8_t>& out) const
{
    return values_.GetBinary(section, name, out);
}

bool SettingsProfile::WriteBinary(std::string_view section, std::string_view name,
                                  std::span<const std::uint8_t> value)
{
    return values_.WriteBinary(section, name, value) && Writable();
}

bool SettingsProfile::HasValue(std::string_view section, std::string_view name) const
{
    return values_.HasValue(section, name);
}

bool SettingsProfile::DeleteValue(std::string_view section, std::string_view name)
{
    return values_.DeleteValue(section, name) && Writable();
}

bool SettingsProfile::DeleteSection(std::string_view section)
{
    return values_.DeleteSection(section) && Writable();
}

std::vector<std::string> SettingsProfile::SubSections(std::string_view section) const
{
    return values_.SubSections(section);
}

} // namespace lumo
