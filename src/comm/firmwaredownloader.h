#pragma once
// Sends a firmware image to one device at a time over TCP port 2082: a header with the model
// code, the credentials and the target file name, the device's authentication answer, the
// image with its CRC and the device's final answer. A non-blocking state machine without a
// thread of its own; the download dialog's worker drives it.
#include <array>
#include <cstdint>
#include <deque>
#include <string>

#include "comm/enginecommand.h"
#include "comm/engineworker.h"
#include "comm/firmwareimage.h"
#include "platform/autolock.h"
#include "platform/clock.h"
#include "platform/socket.h"

namespace lumo {

class CLoginEntry;
class CLUMProgressInfo;

enum DownloadEngineState : std::uint16_t
{
    kDownloadIdle = 0,
    kDownloadStarting = 1,
    kDownloadLoading = 2,
    kDownloadConnecting = 3,
    kDownloadSendingHeader = 4,
    kDownloadAwaitingAuthentication = 5,
    kDownloadSendingImage = 6,
    kDownloadAwaitingCompletion = 7,
    kDownloadComplete = 8,
    kDownloadFailed = 9,
};

// Failures of the download itself, as string ids (the image refusals are in firmwareimage.h).
enum DownloadError : std::uint32_t
{
    kDownloadCannotConnect = 2096,
    kDownloadConnectionTerminated = 2097,
    kDownloadAuthenticationSendFailed = 2109,
    kDownloadAuthenticationTimeout = 2110,
    kDownloadImageSendFailed = 2111,
    kDownloadAcknowledgeTimeout = 2112,
    kDownloadAborted = 2113,
    kDownloadInvalidState = 2114,
    kDownloadReceiveError = 2129,
    kDownloadSendError = 2130,
};

// The device's answers.
inline constexpr std::uint32_t kFirmwareAuthenticated = 0xACED0000;
inline constexpr std::uint32_t kFirmwareStored = 0xACED0001;
inline constexpr std::uint32_t kFirmwareRefusalBase = 0xDEAD0000;
inline constexpr std::uint32_t kFirmwareBadLogin = 0xDEAD000F;

inline constexpr std::uint16_t kFirmwarePort = 2082;
inline constexpr std::size_t kFirmwareHeaderSize = 1024;

// The model code a device type announces in the header; 0 for a type beyond the table.
std::uint16_t GetFirmwareModelCode(std::uint32_t deviceType);
// The text of a refusal word from the device ("reason unknown:%x" for words not in the table).
std::string GetFirmwareReasonText(std::uint32_t word);
// The download header for these values into header (kFirmwareHeaderSize bytes); returns its
// length, or 0 when a text is longer than 255 bytes (*tooLong set) or the type is unknown.
std::size_t BuildFirmwareHeader(std::uint8_t* header, std::uint32_t deviceType,
                                std::uint32_t imageSize, const std::string& user8,
                                const std::string& password8, const std::string& target8,
                                bool* tooLong);
// "/bin/" and the file name of path (directories stripped), as 8-bit text.
std::string GetFirmwareTargetPath(const std::string& path);

class CFirmwareDownloader final : public IEngine
{
public:
    // Neither is owned; both must outlive the engine. The login is read on the worker thread
    // when a header is built.
    CFirmwareDownloader(const CLoginEntry* login, CLUMProgressInfo* progress);
    ~CFirmwareDownloader() override;
    CFirmwareDownloader(const CFirmwareDownloader&) = delete;
    CFirmwareDownloader& operator=(const CFirmwareDownloader&) = delete;

    // Further parameters of the dialog's call (boot image, alternate type, option) are not
    // used by this engine.
    void SetFile(const std::string& path);
    void SetTarget(std::uint32_t deviceType, std::uint32_t address, std::uint32_t row);
    void PostCommand(const EngineCommand& command);
    // False once the whole image is sent: the device then finishes on its own and must not be
    // interrupted. The caller queues the abort command only on true.
    bool RequestAbort();

    DownloadEngineState GetState();

    // IEngine. Reset keeps the loaded image for the next device; Close releases it.
    void SetSocketEvent(std::uint32_t eventMask) override;
    Socket* GetSocket() override { return &socket_; }
    void Resume() override;
    std::uint32_t GetTimeToNextTick() override;
    void OnNetworkEvents() override;
    void OnTick() override;
    EnginePhase GetPhase() override;
    EngineTarget GetTarget() override;
    void Reset() override;
    void Close() override;

    // For tests: whether the image for the current path is in memory.
    bool IsImageLoaded();

private:
    void SetNextTick(std::uint32_t delayMs);
    void RunCommand(const EngineCommand& command);
    void LoadStep();
    void PrepareImage();
    void ConnectStep();
    void HeaderStep();
    void ImageStep();
    bool ReadReply();
    void CloseSocket();

    void Fail(std::uint32_t stringId, std::uint32_t value = 0);
    void FailAnswer(std::uint32_t word);
    void ReportPhase(std::uint32_t textId, std::uint32_t range);
    void ReportProgress(std::uint32_t position);
    void ReportEnd(const std::string& text, std::uint32_t result);

    CLUMProgressInfo* progress_;
    const CLoginEntry* login_;
    std::uint32_t deviceType_ = 0;
    std::uint32_t address_ = 0;
    std::uint32_t row_ = 0xFFFFFFFF;
    CFirmwareImage image_;
    std::deque<EngineCommand> commands_;
    DownloadEngineState state_ = kDownloadIdle;
    TickMs nextTick_ = 0;
    std::uint32_t waitCounter_ = 0;
    std::uint32_t writable_ = 0;
    Socket socket_;
    std::uint32_t eventMask_ = 0;
    std::uint32_t headerLength_ = 0;
    std::uint32_t headerBytesSent_ = 0;
    std::uint32_t imageBytesSent_ = 0;
    std::uint32_t replyBytes_ = 0;
    std::array<std::uint8_t, kFirmwareHeaderSize> header_{};
    std::array<std::uint8_t, 4> reply_{};
    CCriticalSection lock_;
};

} // namespace lumo
