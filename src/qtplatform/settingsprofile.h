#pragma once
// The program's profile in its settings file: an INI file as Qt's QSettings reads and writes it
// (platform/inifile.h), held in memory (platform/iniprofile.h).
//
// The file is read once, when the profile is made, without waiting on what the path names: a
// folder, a pipe, a socket or a device there, or a file that cannot be read, leaves the profile
// with no values and the path untouched for good. Otherwise the profile writes the whole file
// anew soon after its values change (once per turn of the event loop, however many changed in
// it), when asked to (Flush), and when it goes. Each write goes through a temporary file that
// replaces the old one, the text written to it as it is made and never held whole, so a write
// that fails leaves the file as it was; the failure is told to the failure handler with the
// path and the system's reason, once for as long as the same failure lasts, and the profile
// keeps its values in memory and tries again at the next change. A text that the file holds
// already is not put in its place.
// Where another program has changed the file since the profile last read or wrote it, the
// profile takes that program's values and puts its own changes on top before it writes. What the
// file held then is known by its fingerprint, never by a copy of its text: a save reads the file
// only where the system cannot vouch that it is the file the profile left (filestamp.h), and
// then hashes it in pieces, taking its text whole only where it changed.
//
// QSettings itself no longer fits: it writes from the event loop and from its destructor and
// says no more than "access error" (the system's reason is lost), and it opens the file by its
// name whenever it likes, so a FIFO put there later would stall the program.
#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>

#include <QString>

#include "platform/folders.h"
#include "platform/iniprofile.h"
#include "platform/readfile.h"
#include "qtplatform/filefingerprint.h"
#include "qtplatform/filestamp.h"

class QObject;

namespace lumo {

class SettingsProfile final : public Profile
{
public:
    using FailureHandler = std::function<void(const std::string& path, const FileSaveFailure&)>;
    // Far beyond the settings of tens of thousands of devices with their stored logins; anything
    // larger is no file the program wrote, and none larger is written.
    static constexpr std::size_t kMaxFileSize = 64u << 20;

    // Reads the INI file at path.
    explicit SettingsProfile(const QString& path);
    // Writes what the file does not hold yet; a failure here is told to no one, so the owner
    // flushes first.
    ~SettingsProfile() override;
    SettingsProfile(const SettingsProfile&) = delete;
    SettingsProfile& operator=(const SettingsProfile&) = delete;

    // How reading the file went: Done or Missing, the profile keeps the file; anything else, it
    // never writes there, and OpenError says why.
    ReadFileResult Opened() const { return opened_; }
    const std::string& OpenError() const { return openError_; }

    int GetInt(std::string_view section, std::string_view name, int defaultValue) const override;
    // Writers: false while the file could not be written the last time the profile tried.
    bool WriteInt(std::string_view section, std::string_view name, int value) override;
    std::string GetString(std::string_view section, std::string_view name,
                          std::string_view defaultValue) const override;
    bool WriteString(std::string_view section, std::string_view name,
                     std::string_view value) override;
    bool GetBinary(std::string_view section, std::string_view name,
                   std::vector<std::uint8_t>& out) const override;
    bool WriteBinary(std::string_view section, std::string_view name,
                     std::span<const std::uint8_t> value) override;
    bool HasValue(std::string_view section, std::string_view name) const override;
    bool DeleteValue(std::string_view section, std::string_view name) override;
    bool DeleteSection(std::string_view section) override;
    std::vector<std::string> SubSections(std::string_view section) const override;

    // Writes the changes the file does not hold yet, now; false (and told) when it could not.
    bool Flush();
    // Told of each new failure to write the file, on the thread that tried: the one that made
    // the profile, or Flush's caller. Called without the profile's locks.
    void SetFailureHandler(FailureHandler handler);
    QString FileName() const { return fileName_; }

private:
    class WriteRequests;
    struct Failure
    {
        std::string path;
        FileSaveFailure met;
        bool operator==(const Failure&) const = default;
    };

    // A change was made: a write is due at the next turn of the event loop.
    void RequestWrite();
    bool WriteAndTell();
    // Writes the file if it lacks changes; false with what failed when it could not.
    bool Write(FileSaveFailure& failure);
    bool Writable() const { return !failing_.load(); }
    // What stands at the path now. Done with held set where the file holds what the profile
    // last read or wrote, with its text in contents where it holds something else; Failed with
    // the system's reason.
    ReadFileResult ReadIfChanged(std::string& contents, bool& held, std::string& reason);
    // A save that found a file it could not read (unread the reason): failure says what a save
    // would meet at the path, a file as keeping what it held.
    void TellWhatStandsThere(const std::string& unread, FileSaveFailure& failure) const;

    QString fileName_;
    std::string path_; // as the system names the file
    ReadFileResult opened_ = ReadFileResult::Missing;
    std::string openError_;
    IniProfile values_;

    std::mutex writeMutex_; // one write at a time; taken before the values' own lock
    // What the file held when the profile last read or wrote it, and the system's look at it
    // then where that look can vouch for it.
    FileFingerprint known_ = FileFingerprint::Of({});
    std::optional<FileStamp> knownLook_;
    std::uint64_t savedRevision_ = 0;

    std::mutex tellMutex_;
    std::optional<Failure> told_;
    FailureHandler failureHandler_;
    std::atomic<bool> failing_{false};

    std::atomic<bool> writeRequested_{false};
    std::unique_ptr<QObject> requests_;
};

} // namespace lumo
