#include "comm/firmwaredownloader.h"

#include <charconv>
#include <cstring>

#include "comm/lumprogressinfo.h"
#include "model/byteorder.h"
#include "model/loginentry.h"
#include "platform/textcodec.h"
#include "res/stringtable.h"

namespace lumo {
namespace {

// Texts both TCP engines show.
enum : std::uint32_t
{
    kTextFailed = 2086, // "Failed: %s"
    kTextConnecting = 2087,
    kTextAuthenticating = 2088,
    kTextFinishing = 2089,
    kTextComplete = 2090,
};

// Texts of the download alone.
enum : std::uint32_t
{
    kTextLoading = 61001,
    kTextSending = 61004,
    kTextReasonBase = 61010, // + the low half of a refusal word, up to 0xF
    kTextUnexpectedReason = 61012,
    kTextReasonUnknown = 61026,
};

// Internal inconsistencies, shown as "invalid state: %u".
enum : std::uint32_t
{
    kCodeNoSocket = 264,
    kCodeNoEventMask = 273,
    kCodeNoFile = 527,
    kCodeNoBuffer = 535,
    kCodeReceiveOutOfState = 606,
    kCodeConnectOutOfState = 298,
    kCodeAnswerOutOfState = 655,
    kCodeFieldTooLong = 856,
    kCodeUnknownType = 888,
};

constexpr std::uint32_t kIdleTickMs = 10000;
constexpr std::uint32_t kConnectTimeoutMs = 10000;
constexpr std::uint32_t kAuthenticationTimeoutMs = 10000;
constexpr std::uint32_t kCompletionTimeoutMs = 30000;
constexpr std::uint32_t kStepMs = 100;

constexpr std::uint16_t kModelCodes[] = {0x0112, 0x3501, 0x4525, 0x5013, 0x2354};

// The text with its first occurrence of marker replaced by value.
std::string Substitute(std::string_view text, std::string_view marker, std::string_view value)
{
    std::string out(text);
    const auto at = out.find(marker);
    if (at != std::string::npos)
        out.replace(at, marker.size(), value);
    return out;
}

std::string Hex(std::uint32_t value)
{
    char digits[8];
    const auto end = std::to_chars(digits, digits + sizeof digits, value, 16).ptr;
    return std::string(digits, end);
}

std::string Decimal(std::uint32_t value)
{
    char digits[10];
    const auto end = std::to_chars(digits, digits + sizeof digits, value).ptr;
    return std::string(digits, end);
}

} // namespace

std::uint16_t GetFirmwareModelCode(std::uint32_t deviceType)
{
    return deviceType < std::size(kModelCodes) ? kModelCodes[deviceType] : 0;
}

std::string GetFirmwareReasonText(std::uint32_t word)
{
    if ((word & 0xFFFF0000u) == kFirmwareRefusalBase && (word & 0xFFFF) <= 0xF) {
        const std::uint32_t reason = word & 0xFFFF;
        if (reason != 2 && reason != 3 && reason != 0xA)
            return std::string(LoadStr(kTextReasonBase + reason));
        return Substitute(LoadStr(kTextUnexpectedReason), "%x", Hex(word));
    }
    return Substitute(LoadStr(kTextReasonUnknown), "%x", Hex(word));
}

std::size_t BuildFirmwareHeader(std::uint8_t* header, std::uint32_t deviceType,
                                std::uint32_t imageSize, const std::string& user8,
                                const std::string& password8, const std::string& target8,
                                bool* tooLong)
{
    const bool longText = user8.size() > 255 || password8.size() > 255 || target8.size() > 255;
    if (tooLong)
        *tooLong = longText;
    if (longText || GetFirmwareModelCode(deviceType) == 0)
        return 0;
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
    const auto slash = path.find_last_of('/');
    const std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    return "/bin/" + Utf8ToCp1252(name);
}

CFirmwareDownloader::CFirmwareDownloader(const CLoginEntry* login, CLUMProgressInfo* progress)
    : progress_(progress), login_(login), nextTick_(GetTickCount64())
{
}

CFirmwareDownloader::~CFirmwareDownloader()
{
    Close();
}

void CFirmwareDownloader::SetSocketEvent(std::uint32_t eventMask)
{
    CAutoLock hold(lock_);
    eventMask_ = eventMask;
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
    address_ = address;
    row_ = row;
    if (progress_) {
        CAutoLock record(progress_->GetLock());
        progress_->SetDeviceId(address);
        ProgressData data = progress_->GetData();
        data.deviceIndex = row;
        progress_->SetData(data);
    }
}

void CFirmwareDownloader::PostCommand(const EngineCommand& command)
{
    CAutoLock hold(lock_);
    commands_.push_back(command);
}

bool CFirmwareDownloader::RequestAbort()
{
    CAutoLock hold(lock_);
    return state_ != kDownloadAwaitingCompletion && state_ != kDownloadComplete &&
           state_ != kDownloadFailed;
}

void CFirmwareDownloader::Resume()
{
    CAutoLock hold(lock_);
    nextTick_ = GetTickCount64();
}

std::uint32_t CFirmwareDownloader::GetTimeToNextTick()
{
    CAutoLock hold(lock_);
    const TickMs now = GetTickCount64();
    return nextTick_ > now ? static_cast<std::uint32_t>(nextTick_ - now) : 0;
}

DownloadEngineState CFirmwareDownloader::GetState()
{
    CAutoLock hold(lock_);
    return state_;
}

EnginePhase CFirmwareDownloader::GetPhase()
{
    CAutoLock hold(lock_);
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

EngineTarget CFirmwareDownloader::GetTarget()
{
    CAutoLock hold(lock_);
    return EngineTarget{row_, address_};
}

bool CFirmwareDownloader::IsImageLoaded()
{
    CAutoLock hold(lock_);
    return image_.IsLoaded();
}

void CFirmwareDownloader::Reset()
{
    CAutoLock hold(lock_);
    if (progress_)
        progress_->TakeUpdate(nullptr);
    deviceType_ = 0;
    address_ = 0;
    commands_.clear();
    state_ = kDownloadIdle;
    nextTick_ = GetTickCount64();
    waitCounter_ = 0;
    writable_ = 0;
    CloseSocket();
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

void CFirmwareDownloader::SetNextTick(std::uint32_t delayMs)
{
    nextTick_ = GetTickCount64() + delayMs;
}

void CFirmwareDownloader::OnTick()
{
    CAutoLock hold(lock_);
    if (!commands_.empty()) {
        const EngineCommand command = commands_.front();
        commands_.pop_front();
        SetNextTick(0);
        RunCommand(command);
        return;
    }
    switch (state_) {
    case kDownloadStarting:
        SetNextTick(0);
        if (image_.IsLoaded()) {
            state_ = kDownloadConnecting;
        } else {
            image_.Release();
            state_ = kDownloadLoading;
        }
        break;
    case kDownloadLoading:
        SetNextTick(1);
        LoadStep();
        break;
    case kDownloadConnecting:
        ConnectStep();
        break;
    case kDownloadSendingHeader:
        if (writable_)
            HeaderStep();
        else
            SetNextTick(kIdleTickMs);
        break;
    case kDownloadAwaitingAuthentication:
    case kDownloadAwaitingCompletion: {
        const bool authenticating = state_ == kDownloadAwaitingAuthentication;
        SetNextTick(kStepMs);
        waitCounter_ += kStepMs;
        if (waitCounter_ > (authenticating ? kAuthenticationTimeoutMs : kCompletionTimeoutMs))
            Fail(authenticating ? kDownloadAuthenticationTimeout : kDownloadAcknowledgeTimeout);
        else
            ReportProgress(waitCounter_);
        break;
    }
    case kDownloadSendingImage:
        if (writable_)
            ImageStep();
        else
            SetNextTick(kIdleTickMs);
        break;
    default:
        SetNextTick(kIdleTickMs);
        break;
    }
}

void CFirmwareDownloader::RunCommand(const EngineCommand& command)
{
    switch (command.kind) {
    case kEngineStart:
        if (state_ == kDownloadIdle)
            state_ = kDownloadStarting;
        break;
    case kEngineAbort:
        // Once the device holds the whole image it finishes on its own; interrupting it then
        // could leave it without a usable firmware.
        if (state_ != kDownloadAwaitingCompletion && state_ != kDownloadComplete &&
            state_ != kDownloadFailed)
            Fail(kDownloadAborted);
        break;
    default:
        break;
    }
}

void CFirmwareDownloader::LoadStep()
{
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
        ReportProgress(image_.GetBytesLoaded());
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
    SetNextTick(0);
}

void CFirmwareDownloader::ConnectStep()
{
    if (!socket_.IsOpen()) {
        if (!socket_.Create(Socket::Type::Tcp)) {
            Fail(kDownloadCannotConnect);
            return;
        }
        socket_.SelectEvents(eventMask_);
        if (!socket_.Connect(address_, kFirmwarePort)) {
            Fail(kDownloadCannotConnect);
            return;
        }
        waitCounter_ = 0;
        ReportPhase(kTextConnecting, kConnectTimeoutMs);
    } else {
        waitCounter_ += kStepMs;
        if (waitCounter_ > kConnectTimeoutMs) {
            Fail(kDownloadCannotConnect);
            return;
        }
    }
    SetNextTick(kStepMs);
    ReportProgress(waitCounter_);
}

void CFirmwareDownloader::HeaderStep()
{
    if (headerBytesSent_ == 0) {
        ReportPhase(kTextAuthenticating, kAuthenticationTimeoutMs);
        const std::string user = login_ ? Utf8ToCp1252(login_->GetUser()) : std::string();
        // An encoded password reads as empty: the device then sees no password.
        const std::string password = login_ ? Utf8ToCp1252(login_->GetPassword()) : std::string();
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
    const auto sent =
        socket_.Send(header_.data() + headerBytesSent_, headerLength_ - headerBytesSent_);
    if (sent < 0) {
        if (socket_.WouldBlock()) {
            writable_ = 0;
            SetNextTick(kIdleTickMs);
        } else {
            Fail(kDownloadAuthenticationSendFailed);
        }
        return;
    }
    headerBytesSent_ += static_cast<std::uint32_t>(sent);
    if (headerBytesSent_ < headerLength_) {
        SetNextTick(0);
        return;
    }
    SetNextTick(kStepMs);
    replyBytes_ = 0;
    waitCounter_ = 0;
    state_ = kDownloadAwaitingAuthentication;
    ReportProgress(0);
}

void CFirmwareDownloader::ImageStep()
{
    const std::uint32_t total = image_.GetSize();
    const std::uint32_t piece = FirmwarePieceSize(total, imageBytesSent_);
    if (piece > 0) {
        const auto sent = socket_.Send(image_.GetData() + imageBytesSent_, piece);
        if (sent < 0) {
            if (socket_.WouldBlock()) {
                writable_ = 0;
                SetNextTick(kIdleTickMs);
            } else {
                Fail(kDownloadImageSendFailed);
            }
            return;
        }
        imageBytesSent_ += static_cast<std::uint32_t>(sent);
    }
    if (imageBytesSent_ >= total) {
        replyBytes_ = 0;
        waitCounter_ = 0;
        state_ = kDownloadAwaitingCompletion;
        SetNextTick(kStepMs);
        ReportPhase(kTextFinishing, kCompletionTimeoutMs);
    } else {
        SetNextTick(1);
        ReportProgress(imageBytesSent_);
    }
}

void CFirmwareDownloader::OnNetworkEvents()
{
    CAutoLock hold(lock_);
    if (state_ == kDownloadComplete || state_ == kDownloadFailed)
        return;
    if (!socket_.IsOpen()) {
        Fail(kDownloadInvalidState, kCodeNoSocket);
        return;
    }
    if (eventMask_ == 0) {
        Fail(kDownloadInvalidState, kCodeNoEventMask);
        return;
    }
    const NetworkEvents events = socket_.EnumNetworkEvents();
    if (events.Has(FD_CONNECT)) {
        if (state_ != kDownloadConnecting) {
            Fail(kDownloadInvalidState, kCodeConnectOutOfState);
            return;
        }
        if (events.Error(FD_CONNECT) != 0) {
            Fail(kDownloadCannotConnect);
            return;
        }
        SetNextTick(0);
        state_ = kDownloadSendingHeader;
    }
    if (events.Has(FD_READ)) {
        if (events.Error(FD_READ) != 0) {
            Fail(kDownloadReceiveError);
            return;
        }
        if (!ReadReply())
            return;
    }
    if (events.Has(FD_CLOSE)) {
        if (state_ != kDownloadComplete || events.Error(FD_CLOSE) != 0)
            Fail(kDownloadConnectionTerminated);
        return;
    }
    if (events.Has(FD_WRITE)) {
        if (events.Error(FD_WRITE) != 0) {
            Fail(kDownloadSendError);
            return;
        }
        writable_ = 1;
        SetNextTick(0);
    }
}

bool CFirmwareDownloader::ReadReply()
{
    if (state_ == kDownloadComplete || state_ == kDownloadFailed)
        return false;
    const auto got = socket_.Receive(reply_.data() + replyBytes_, reply_.size() - replyBytes_);
    if (got < 0) {
        if (socket_.WouldBlock())
            return true;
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
        SetNextTick(0);
        state_ = kDownloadSendingImage;
        ReportPhase(kTextSending, image_.GetSize());
        return true;
    }
    if (state_ == kDownloadAwaitingCompletion) {
        if (word != kFirmwareStored) {
            FailAnswer(word);
            return false;
        }
        SetNextTick(0);
        state_ = kDownloadComplete;
        ReportEnd(std::string(LoadStr(kTextComplete)), 0);
        return true;
    }
    Fail(kDownloadInvalidState, kCodeAnswerOutOfState);
    return false;
}

void CFirmwareDownloader::CloseSocket()
{
    imageBytesSent_ = 0;
    waitCounter_ = 0;
    if (socket_.IsOpen()) {
        socket_.EnumNetworkEvents();
        socket_.SelectEvents(0);
        socket_.Close();
    }
}

void CFirmwareDownloader::Fail(std::uint32_t stringId, std::uint32_t value)
{
    state_ = kDownloadFailed;
    CloseSocket();
    std::string inner;
    if (stringId == kDownloadInvalidState)
        inner = Substitute(LoadStr(kDownloadInvalidState), "%u", Decimal(value));
    else
        inner = std::string(LoadStr(stringId));
    ReportEnd(Substitute(LoadStr(kTextFailed), "%s", inner), stringId);
}

void CFirmwareDownloader::FailAnswer(std::uint32_t word)
{
    state_ = kDownloadFailed;
    CloseSocket();
    ReportEnd(Substitute(LoadStr(kTextFailed), "%s", GetFirmwareReasonText(word)), word);
}

void CFirmwareDownloader::ReportPhase(std::uint32_t textId, std::uint32_t range)
{
    if (progress_)
        progress_->Report(1, std::string(LoadStr(textId)), 0, range, row_, 0);
}

void CFirmwareDownloader::ReportProgress(std::uint32_t position)
{
    if (!progress_)
        return;
    CAutoLock record(progress_->GetLock());
    ProgressData data = progress_->GetData();
    progress_->Report(1, data.text, position, data.value2, data.deviceIndex, data.value3);
}

void CFirmwareDownloader::ReportEnd(const std::string& text, std::uint32_t result)
{
    if (progress_)
        progress_->Report(0, text, 0, 0xFFFFFFFF, row_, result);
}

} // namespace lumo
