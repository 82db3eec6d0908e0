/*
 * Drives a firmware download as a state machine: load the image unless it is already in memory,
 * connect, send the header, wait for the answer, send the image piece by piece, and wait for the
 * final answer. Commands and ticks move it through RunCommand and Step, while incoming bytes go to
 * OnReadable, which alone moves it past the two waiting states to success. The public setters and
 * queries take the lock because another thread may call them. After success or failure the engine
 * must be reset before it accepts another start.
 */
#include "comm/firmwaredownloader.h"

#include <algorithm>
#include <charconv>
#include <cstring>

#include "comm/lumprogressinfo.h"
#include "model/byteorder.h"
#include "platform/textcodec.h"
#include "res/stringtable.h"

namespace lumo {
namespace {

// Texts of the download alone.
enum : std::uint32_t
{
    kTextLoading = IDS_LOADING,
    kTextSending = IDS_SENDING,
    kTextReasonBase =
        IDS_HEADER_NOT_RECEIVED_CORRECTLY, // + the low half of a refusal word, up to 0xF
    kTextUnexpectedReason = IDS_UNEXPECTED_REASON,
    kTextReasonUnknown = IDS_REASON_UNKNOWN,
};

// Internal inconsistencies, shown as "invalid state: %u"; the shared steps' codes are given to
// the base.
enum : std::uint32_t
{
    kCodeNoFile = 527,
    kCodeNoBuffer = 535,
    kCodeReceiveOutOfState = 606,
    kCodeAnswerOutOfState = 655,
    kCodeFieldTooLong = 856,
    kCodeUnknownType = 888,
};

constexpr std::uint32_t kAuthenticationTimeoutMs = 10000;
constexpr std::uint32_t kCompletionTimeoutMs = 30000;

// Indexed by device type, so types 0 to 4 are known. Type 5 and above give 0, which
// BuildFirmwareHeader refuses.
constexpr std::uint16_t kModelCodes[] = {0x0112, 0x3501, 0x4525, 0x5013, 0x2354};

std::string Hex(std::uint32_t value)
{
    // Eight digits hold any 32-bit value. to_chars writes no terminator, so the string is built
    // from the end pointer it returns.
    char digits[8];
    const auto end = std::to_chars(digits, digits + sizeof digits, value, 16).ptr;
    return std::string(digits, end);
}

} // namespace

std::uint16_t GetFirmwareModelCode(std::uint32_t deviceType)
{
    return deviceType < std::size(kModelCodes) ? kModelCodes[deviceType] : 0;
}

std::string GetFirmwareReasonText(std::uint32_t word)
{
    // The low half selects the text: 0xDEAD000F gives kTextReasonBase + 15. Reasons 2, 3 and 0xA
    // get the general text with the whole word in hex, as 0xDEAD0002 gives "dead0002".
    if ((word & 0xFFFF0000u) == kFirmwareRefusalBase && (word & 0xFFFF) <= 0xF) {
        const std::uint32_t reason = word & 0xFFFF;
        if (reason != 2 && reason != 3 && reason != 0xA)
            return std::string(LoadStr(kTextReasonBase + reason));
        return FillIn(LoadStr(kTextUnexpectedReason), "%x", Hex(word));
    }
    return FillIn(LoadStr(kTextReasonUnknown), "%x", Hex(word));
}

std::size_t BuildFirmwareHeader(std::uint8_t* header, std::uint32_t deviceType,
                                std::uint32_t imageSize, const std::string& user8,
                                const std::string& password8, const std::string& target8,
                                bool* tooLong)
{
    // Each length travels in a single byte, hence the limit of 255. The flag is set on success
    // too, so the caller can tell the two causes of a 0 result apart.
    const bool longText = user8.size() > 255 || password8.size() > 255 || target8.size() > 255;
    if (tooLong)
        *tooLong = longText;
    if (longText || GetFirmwareModelCode(deviceType) == 0)
        return 0;
    // The fixed part takes 12 bytes and the three texts at most 765, so the longest header is 777
    // bytes and fits kFirmwareHeaderSize. A user of 5 bytes, an empty password and a target of 12
    // make 29.
    std::uint8_t* position = PutU16BE(header, kFirmwareTypeCode);
    position = PutU16BE(position, GetFirmwareModelCode(deviceType));
    *position++ = static_cast<std::uint8_t>(user8.size());
    *position++ = static_cast<std::uint8_t>(password8.size());
    *position++ = static_cast<std::uint8_t>(target8.size());
    *position++ = 0;
    position = PutU32BE(position, imageSize);
    for (const std::string* text : {&user8, &password8, &target8}) {
        std::memcpy(position, text->data(), text->size());
        position += text->size();
    }
    return static_cast<std::size_t>(position - header);
}

std::string GetFirmwareTargetPath(const std::string& path)
{
    // Only '/' separates directories: "/tmp/a.bin" becomes "/bin/a.bin", and a path without a
    // slash is used whole.
    const auto slash = path.find_last_of('/');
    const std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    return "/bin/" + Utf8ToCp1252(name);
}

CFirmwareDownloader::CFirmwareDownloader(CLUMProgressInfo* progress)
    : CTcpEngine(progress, kFirmwarePort,
                 {.noSocket = 264, .noEventMask = 273, .connectOutOfState = 298})
{
}

CFirmwareDownloader::~CFirmwareDownloader()
{
    Close();
}

void CFirmwareDownloader::SetLogin(const CLoginEntry& login)
{
    CAutoLock hold(lock_);
    login_ = login;
}

void CFirmwareDownloader::SetFile(const std::string& path)
{
    CAutoLock hold(lock_);
    image_.SetPath(path);
}

void CFirmwareDownloader::SetTarget(std::uint32_t deviceType, std::uint32_t address,
                                    std::uint32_t row)
{
    CAutoLock hold(lock_);
    deviceType_ = deviceType;
    SetTargetDevice(address, row);
}

bool CFirmwareDownloader::MayAbort() const
{
    // Once the device holds the whole image it finishes on its own; interrupting it then
    // could leave it without a usable firmware.
    return state_ != kDownloadAwaitingCompletion && state_ != kDownloadComplete &&
           state_ != kDownloadFailed;
}

bool CFirmwareDownloader::RequestAbort()
{
    CAutoLock hold(lock_);
    // The state can change before the queued command runs, so RunCommand asks MayAbort again.
    return MayAbort();
}

DownloadEngineState CFirmwareDownloader::GetState()
{
    CAutoLock hold(lock_);
    return state_;
}

EnginePhase CFirmwareDownloader::Phase() const
{
    switch (state_) {
    case kDownloadAwaitingCompletion:
        return EnginePhase::Finishing;
    case kDownloadComplete:
        return EnginePhase::Complete;
    case kDownloadFailed:
        return EnginePhase::Failed;
    default:
        return EnginePhase::Working;
    }
}

bool CFirmwareDownloader::IsImageLoaded()
{
    CAutoLock hold(lock_);
    return image_.IsLoaded();
}

void CFirmwareDownloader::ResetState()
{
    // The image and the login are deliberately not cleared here, so the next device can use them
    // without another load.
    deviceType_ = 0;
    state_ = kDownloadIdle;
    headerLength_ = 0;
    headerBytesSent_ = 0;
    imageBytesSent_ = 0;
    replyBytes_ = 0;
}

void CFirmwareDownloader::Close()
{
    CAutoLock hold(lock_);
    image_.Release();
    CloseSocket();
}

void CFirmwareDownloader::Step()
{
    switch (state_) {
    case kDownloadStarting:
        DueIn(0);
        // A loaded image goes straight to connecting. Otherwise remains of an unfinished load are
        // released first, because LoadStep opens the file only when there is neither an open file
        // nor a buffer.
        if (image_.IsLoaded()) {
            state_ = kDownloadConnecting;
        } else {
            image_.Release();
            state_ = kDownloadLoading;
        }
        break;
    case kDownloadLoading:
        DuePaced(kPieceTickMs);
        LoadStep();
        break;
    case kDownloadConnecting:
        ConnectStep();
        break;
    case kDownloadSendingHeader:
        if (writable_)
            HeaderStep();
        else
            WaitForRoom();
        break;
    case kDownloadAwaitingAuthentication:
        // The answer itself arrives through OnReadable; the ticks in this state serve the time
        // limit.
        WaitStep(kAuthenticationTimeoutMs, kDownloadAuthenticationTimeout);
        break;
    case kDownloadAwaitingCompletion:
        WaitStep(kCompletionTimeoutMs, kDownloadAcknowledgeTimeout);
        break;
    case kDownloadSendingImage:
        if (writable_)
            ImageStep();
        else
            WaitForRoom();
        break;
    default:
        DueIn(kIdleTickMs);
        break;
    }
}

void CFirmwareDownloader::RunCommand(const EngineCommand& command)
{
    switch (command.kind) {
    case kEngineStart:
        // A start in any other state is ignored, so a running download can't be restarted halfway.
        if (state_ == kDownloadIdle)
            state_ = kDownloadStarting;
        break;
    case kEngineAbort:
        if (MayAbort())
            Fail(kDownloadAborted);
        break;
    default:
        break;
    }
}

void CFirmwareDownloader::LoadStep()
{
    // True on the first pass only. That pass goes on to read the first piece as well; later passes
    // must find both the file and the buffer in place.
    if (!image_.IsOpen() && !image_.HasBuffer()) {
        if (const std::uint32_t refusal = image_.Open()) {
            Fail(refusal);
            return;
        }
        ReportPhase(kTextLoading, image_.GetSize());
    }
    if (!image_.IsOpen()) {
        Fail(kDownloadInvalidState, kCodeNoFile);
        return;
    }
    if (!image_.HasBuffer()) {
        Fail(kDownloadInvalidState, kCodeNoBuffer);
        return;
    }
    if (const std::uint32_t refusal = image_.ReadPiece()) {
        Fail(refusal);
        return;
    }
    if (!image_.IsFullyRead())
        ReportPosition(image_.GetBytesLoaded());
    else
        PrepareImage();
}

void CFirmwareDownloader::PrepareImage()
{
    if (const std::uint32_t refusal = image_.Prepare()) {
        Fail(refusal);
        return;
    }
    state_ = kDownloadConnecting;
    DueIn(0);
}

void CFirmwareDownloader::HeaderStep()
{
    // Until a byte has gone out, the header is built anew on each step, so a login changed
    // meanwhile still counts. After that it must stay as it is, since the rest is sent from the
    // same buffer.
    if (headerBytesSent_ == 0) {
        ReportPhase(IDS_AUTHENTICATING, kAuthenticationTimeoutMs);
        const std::string user = Utf8ToCp1252(login_.GetUser());
        // An encoded password reads as empty: the device then sees no password.
        const std::string password = Utf8ToCp1252(login_.GetPassword());
        const std::string target = GetFirmwareTargetPath(image_.GetPath());
        bool tooLong = false;
        const std::size_t length = BuildFirmwareHeader(
            header_.data(), deviceType_, image_.GetSize(), user, password, target, &tooLong);
        if (tooLong) {
            Fail(kDownloadInvalidState, kCodeFieldTooLong);
            return;
        }
        if (length == 0) {
            Fail(kDownloadInvalidState, kCodeUnknownType);
            return;
        }
        headerLength_ = static_cast<std::uint32_t>(length);
    }
    const auto sent = SendSome(header_.data() + headerBytesSent_, headerLength_ - headerBytesSent_,
                               kDownloadAuthenticationSendFailed);
    if (sent < 0)
        return;
    if (sent > 0)
        MarkProgress();
    headerBytesSent_ += static_cast<std::uint32_t>(sent);
    // The socket may take only part of the header. With 29 bytes to send and 20 taken, the next
    // step sends the 9 that remain.
    if (headerBytesSent_ < headerLength_) {
        DueIn(0);
        return;
    }
    DueIn(kTickMs);
    // The answer must be collected from byte 0 and the wait counted from zero, whatever an earlier
    // exchange left behind.
    replyBytes_ = 0;
    waitCounter_ = 0;
    state_ = kDownloadAwaitingAuthentication;
    ReportPosition(0);
}

void CFirmwareDownloader::ImageStep()
{
    const std::uint32_t total = image_.GetSize();
    // The piece is worked out from what was really sent, so after a short send the next one
    // continues at the first byte not taken.
    const std::uint32_t piece = FirmwarePieceSize(total, imageBytesSent_);
    if (piece > 0) {
        const auto sent =
            SendSome(image_.GetData() + imageBytesSent_, piece, kDownloadImageSendFailed);
        if (sent < 0)
            return;
        if (sent > 0)
            MarkProgress();
        imageBytesSent_ += static_cast<std::uint32_t>(sent);
    }
    // Tested after the send, so the step that sends the last byte also starts the wait for the
    // final answer.
    if (imageBytesSent_ >= total) {
        replyBytes_ = 0;
        waitCounter_ = 0;
        state_ = kDownloadAwaitingCompletion;
        DueIn(kTickMs);
        ReportPhase(IDS_FINISHING, kCompletionTimeoutMs);
    } else {
        DuePaced(kPieceTickMs);
        ReportPosition(imageBytesSent_);
    }
}

void CFirmwareDownloader::WaitForRoom()
{
    // The time runs from the last byte the device took, not from the start of the state. At 29990
    // ms idle the next tick is due in at most 10 ms, so the limit is met on time.
    const TickMs idle = GetTickCount64() - lastProgress_;
    if (idle >= kStallLimitMs) {
        Fail(kDownloadStalled);
        return;
    }
    // The room, when it comes, resumes the engine at once; until then only the limit matters.
    DueIn(static_cast<std::uint32_t>(std::min<TickMs>(kIdleTickMs, kStallLimitMs - idle)));
}

void CFirmwareDownloader::OnConnected()
{
    state_ = kDownloadSendingHeader;
    // Starts the stall clock for this connection. Without it the first WaitForRoom would measure
    // from an earlier download, or from 0, and could fail at once.
    MarkProgress();
}

bool CFirmwareDownloader::OnReadable()
{
    // Late data must not turn a finished download into a failed one.
    if (state_ == kDownloadComplete || state_ == kDownloadFailed)
        return false;
    // The answer is four bytes and may come in parts: after 3 bytes only 1 more is asked for, so
    // the buffer can't overflow.
    const auto got = socket_.Receive(reply_.data() + replyBytes_, reply_.size() - replyBytes_);
    if (got < 0) {
        if (socket_.WouldBlock())
            return true;
        // A receive error while an answer is due is reported with the same text as a timeout in
        // that state.
        if (state_ == kDownloadAwaitingAuthentication)
            Fail(kDownloadAuthenticationTimeout);
        else if (state_ == kDownloadAwaitingCompletion)
            Fail(kDownloadAcknowledgeTimeout);
        else
            Fail(kDownloadInvalidState, kCodeReceiveOutOfState);
        return false;
    }
    // 0: the peer closed; the close event that follows says so.
    replyBytes_ += static_cast<std::uint32_t>(got);
    if (replyBytes_ < reply_.size())
        return true;
    // The word is consumed here, so a later receive always has room.
    replyBytes_ = 0;
    const std::uint32_t word = GetU32BE(reply_.data());
    if (state_ == kDownloadAwaitingAuthentication) {
        if (word != kFirmwareAuthenticated) {
            FailAnswer(word);
            return false;
        }
        DueIn(0);
        state_ = kDownloadSendingImage;
        // Nothing was sent while the answer was awaited, so the stall clock restarts here;
        // otherwise that wait would count against the image.
        MarkProgress();
        ReportPhase(kTextSending, image_.GetSize());
        return true;
    }
    if (state_ == kDownloadAwaitingCompletion) {
        if (word != kFirmwareStored) {
            FailAnswer(word);
            return false;
        }
        DueIn(0);
        state_ = kDownloadComplete;
        ReportEnd(std::string(LoadStr(IDS_COMPLETE)), 0);
        return true;
    }
    // A complete word in any other state, for example while the image is still being sent, ends
    // the download whatever its value.
    Fail(kDownloadInvalidState, kCodeAnswerOutOfState);
    return false;
}

void CFirmwareDownloader::FailAnswer(std::uint32_t word)
{
    // The raw word goes along with the text, so the exact answer is kept beside its wording.
    FailWith(GetFirmwareReasonText(word), word);
}

} // namespace lumo
