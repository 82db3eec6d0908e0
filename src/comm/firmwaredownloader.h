#pragma once
// Sends a firmware image to one device at a time over TCP port 2082: a header with the model
// code, the credentials and the target file name, the device's authentication answer, the
// image with its CRC and the device's final answer. A non-blocking state machine without a
// thread of its own; the download dialog's worker drives it.
#include <array>
#include <cstdint>
#include <deque>
#include <string>

#include "comm/firmwareimage.h"
#include "comm/tcpengine.h"
#include "model/loginentry.h"
#include "res/stringids.h"

namespace lumo {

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
    kDownloadCannotConnect = IDS_COULD_NOT_CONNECT_TO_DEVICE,
    kDownloadConnectionTerminated = IDS_CONNECTION_TERMINATED,
    kDownloadAuthenticationSendFailed = IDS_FAILED_DURING_AUTHENTICATION,
    kDownloadAuthenticationTimeout = IDS_FAILED_WAITING_FOR_AUTHENTICATION,
    kDownloadImageSendFailed = IDS_FAILED_DURING_FILE_SEND,
    kDownloadAcknowledgeTimeout = IDS_FAILED_WAITING_FOR_ACKNOWLEDGEMENT,
    kDownloadAborted = IDS_ABORTED_BY_USER,
    kDownloadInvalidState = IDS_INVALID_STATE,
    kDownloadReceiveError = IDS_ERROR_RECEIVING_FROM_DEVICE,
    kDownloadSendError = IDS_ERROR_SENDING_TO_DEVICE,
    kDownloadStalled = IDS_TIMED_OUT_SENDING_TO_DEVICE,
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

class CFirmwareDownloader final : public CTcpEngine
{
public:
    // A device that takes no data for this long while the header or the image is under way
    // fails: it stopped reading, and the room to send that the engine waits for never comes.
    static constexpr std::uint32_t kStallLimitMs = 30000;
    // The image is read and sent one piece (a hundredth) per tick of this many milliseconds.
    static constexpr std::uint32_t kPieceTickMs = 1;

    // progress: not owned; every report of the engine goes there.
    explicit CFirmwareDownloader(CLUMProgressInfo* progress);
    ~CFirmwareDownloader() override;

    // The login the next header carries. The worker reads it while it builds a header; the
    // engine keeps its own copy under its lock, so the UI thread may change it at any time.
    void SetLogin(const CLoginEntry& login);

    // Further parameters of the dialog's call (boot image, alternate type, option) are not
    // used by this engine.
    void SetFile(const std::string& path);
    void SetTarget(std::uint32_t deviceType, std::uint32_t address, std::uint32_t row);
    // False once the whole image is sent: the device then finishes on its own and must not be
    // interrupted. The caller queues the abort command only on true.
    bool RequestAbort();

    DownloadEngineState GetState();

    // Reset keeps the loaded image for the next device; Close releases it.
    void Close() override;

    // For tests: whether the image for the current path is in memory.
    bool IsImageLoaded();

private:
    // CTcpEngine.
    EnginePhase Phase() const override;
    bool IsConnecting() const override { return state_ == kDownloadConnecting; }
    void RunCommand(const EngineCommand& command) override;
    void Step() override;
    void OnConnected() override;
    bool OnReadable() override;
    void EnterFailed() override { state_ = kDownloadFailed; }
    void ResetState() override;
    void OnSocketClosed() override { imageBytesSent_ = 0; }

    bool MayAbort() const;
    void LoadStep();
    void PrepareImage();
    void HeaderStep();
    void ImageStep();
    // A tick of a sending state while the socket has no room.
    void WaitForRoom();
    // The device took data: the stall limit counts from now.
    void MarkProgress() { lastProgress_ = GetTickCount64(); }
    void FailAnswer(std::uint32_t word);

    CLoginEntry login_;
    std::uint32_t deviceType_ = 0;
    CFirmwareImage image_;
    DownloadEngineState state_ = kDownloadIdle;
    std::uint32_t headerLength_ = 0;
    std::uint32_t headerBytesSent_ = 0;
    std::uint32_t imageBytesSent_ = 0;
    std::uint32_t replyBytes_ = 0;
    TickMs lastProgress_ = 0;
    std::array<std::uint8_t, kFirmwareHeaderSize> header_{};
    std::array<std::uint8_t, 4> reply_{};
};

} // namespace lumo
