/*
 * Plays the receiving end of a firmware download over TCP, on one thread and for one connection at
 * a time. Run accepts a connection and gives it to Serve, which passes the bytes that arrive to
 * Take; the phase decides whether they are header, image or surplus. What is learned gathers in
 * current_, which belongs to the server thread until Run moves it into uploads_ under the mutex.
 * Faults are copied when a connection begins, so a change made during one applies from the next.
 */
#include "simfirmware.h"

#include <algorithm>
#include <chrono>

#include <sys/socket.h>

#include "model/byteorder.h"
#include "model/crc16.h"
#include "platform/wait.h"
#include "simdevice.h"

namespace lumo::sim {
namespace {

// Type code at 0, model code at 2, three one-byte text lengths at 4 to 6, the option at 7 and the
// image size at 8.
constexpr std::size_t kFixedHeader = 12;
// Comes to 0x3FFFFF, one byte short of 4 MiB.
constexpr std::uint32_t kLargestImage = 0x3FFFFD + 2;
constexpr std::uint16_t kTypeCode = 0xAAAA;
// Indexed by the device type; a type past the end is refused in JudgeHeader.
constexpr std::uint16_t kModelCodes[] = {0x0112, 0x3501, 0x4525, 0x5013, 0x2354};
constexpr std::uint16_t kRightsToDownload = 0x0014; // download or admin
// What a device that stopped reading leaves room for; the kernel rounds it up a little.
constexpr int kDeafReceiveBuffer = 4096;

} // namespace

std::vector<std::uint8_t> MakeSimFirmwareAnswer(std::uint32_t word)
{
    std::vector<std::uint8_t> bytes(4);
    PutU32BE(bytes.data(), word);
    return bytes;
}

bool SimFirmwareServer::Start(std::uint32_t address)
{
    // Address reuse lets a test bind the port again while connections of an earlier server linger
    // in TIME_WAIT. If a step fails, the thread is not started.
    if (!listener_.Create(Socket::Type::Tcp) || !listener_.SetReuseAddress(true) ||
        !listener_.Bind(address, kPort) || !listener_.Listen())
        return false;
    listener_.SelectEvents(FD_ACCEPT);
    return thread_.Start([this] { Run(); });
}

void SimFirmwareServer::Stop()
{
    // The thread goes first because Run still waits on the listener and accepts from it.
    thread_.Stop();
    listener_.Close();
}

void SimFirmwareServer::SetFaults(const SimFirmwareFaults& faults)
{
    std::lock_guard lock(mutex_);
    faults_ = faults;
}

std::vector<SimFirmwareUpload> SimFirmwareServer::Uploads() const
{
    std::lock_guard lock(mutex_);
    return uploads_;
}

// Counts the connections ended since the server was built, not since the call, so a second wait
// needs a higher count. The wait gives up the mutex, which Run needs to add an upload.
bool SimFirmwareServer::WaitForFinished(std::size_t count, int timeoutMs) const
{
    std::unique_lock lock(mutex_);
    return finished_cv_.wait_for(lock, std::chrono::milliseconds(timeoutMs),
                                 [&] { return uploads_.size() >= count; });
}

void SimFirmwareServer::Run()
{
    while (!thread_.StopRequested()) {
        const WaitResult woke = WaitForObjects({&thread_.WakeEvent()}, {&listener_}, kInfinite);
        if (woke.status != WaitStatus::Socket)
            continue;
        listener_.EnumNetworkEvents();
        Socket connection;
        if (!listener_.Accept(connection))
            continue;
        Serve(connection);
        // Closed before the upload is published, so a test released by WaitForFinished finds the
        // device's side already hung up.
        connection.Close();
        {
            // A connection cut short by a fault, an error or a stop is recorded too, with whatever
            // it had gathered.
            std::lock_guard lock(mutex_);
            uploads_.push_back(std::move(current_));
        }
        finished_cv_.notify_all();
    }
}

void SimFirmwareServer::Serve(Socket& connection)
{
    {
        std::lock_guard lock(mutex_);
        // One copy under the lock lets the rest of the connection read active_ without it.
        active_ = faults_;
    }
    current_ = SimFirmwareUpload{};
    phase_ = Phase::Header;
    pending_.clear();
    if (active_.deafAfterHeaderAnswer) {
        const int small = kDeafReceiveBuffer;
        (void)::setsockopt(connection.Fd(), SOL_SOCKET, SO_RCVBUF, &small, sizeof small);
    }
    connection.SelectEvents(FD_READ | FD_CLOSE);
    std::vector<std::uint8_t> buffer(256 * 1024);
    while (!thread_.StopRequested()) {
        const WaitResult woke = WaitForObjects({&thread_.WakeEvent()}, {&connection}, kInfinite);
        if (woke.status != WaitStatus::Socket)
            continue;
        const NetworkEvents events = connection.EnumNetworkEvents();
        if (events.Has(FD_READ)) {
            // Reads until the socket is empty, since one event can stand for more than one buffer
            // of data. A result of 0 is the peer's orderly close.
            for (;;) {
                const auto got = connection.Receive(buffer.data(), buffer.size());
                if (got == 0)
                    return;
                if (got < 0) {
                    if (connection.WouldBlock())
                        break;
                    return;
                }
                if (!Take(connection, buffer.data(), static_cast<std::size_t>(got)))
                    return;
                if (phase_ == Phase::Deaf) {
                    // Only the engine's hang-up is noticed from now on.
                    connection.SelectEvents(FD_CLOSE);
                    break;
                }
            }
        }
        // Tested after the reads, so bytes sent just before the hang-up still reach Take.
        if (events.Has(FD_CLOSE))
            return;
    }
}

bool SimFirmwareServer::Take(Socket& connection, const std::uint8_t* data, std::size_t size)
{
    switch (phase_) {
    case Phase::Header:
        pending_.insert(pending_.end(), data, data + size);
        return TakeHeader(connection);
    case Phase::Image: {
        // The image never grows past its declared size, so this cannot wrap, and surplus bytes are
        // dropped.
        const std::size_t room = current_.declaredSize - current_.image.size();
        // With a limit of 1000, 900 bytes held and 500 arriving, 100 are kept and the connection
        // ends. This path skips TakeImage, so there is no CRC check and no answer.
        if (active_.closeAfterImageBytes >= 0) {
            const auto limit = static_cast<std::size_t>(active_.closeAfterImageBytes);
            const std::size_t upTo =
                limit > current_.image.size() ? limit - current_.image.size() : 0;
            const std::size_t take = std::min({size, room, upTo});
            current_.image.insert(current_.image.end(), data, data + take);
            if (current_.image.size() >= limit)
                return false;
            return true;
        }
        const std::size_t take = std::min(size, room);
        current_.image.insert(current_.image.end(), data, data + take);
        return TakeImage(connection);
    }
    case Phase::Deaf:
        return true;
    // Also reached after a silent fault: the connection then waits, and the next bytes end it
    // unless keepOpenAfterAnswer is set.
    case Phase::Done:
        return active_.keepOpenAfterAnswer;
    }
    return false;
}

// TCP may split the header anywhere, so pending_ keeps all bytes so far and each call parses again
// from the start. Returning true with the phase unchanged means more is needed.
bool SimFirmwareServer::TakeHeader(Socket& connection)
{
    if (pending_.size() < kFixedHeader)
        return true;
    SimFirmwareUpload& up = current_;
    up.typeCode = GetU16BE(pending_.data());
    up.modelCode = GetU16BE(pending_.data() + 2);
    up.option = pending_[7];
    up.declaredSize = GetU32BE(pending_.data() + 8);
    const std::size_t u = pending_[4], p = pending_[5], f = pending_[6];
    // User "admin", password "secret" and an 8-character target make 12 + 5 + 6 + 8 = 31 bytes.
    // One-byte lengths cap the header at 777.
    const std::size_t length = kFixedHeader + u + p + f;
    // A wrong type code means the rest cannot be trusted: answer at once.
    if (up.typeCode == kTypeCode && pending_.size() < length)
        return true;
    const std::size_t used = up.typeCode == kTypeCode ? length : kFixedHeader;
    up.header.assign(pending_.begin(), pending_.begin() + static_cast<std::ptrdiff_t>(used));
    if (up.typeCode == kTypeCode) {
        const auto* text = reinterpret_cast<const char*>(pending_.data() + kFixedHeader);
        up.user.assign(text, u);
        up.password.assign(text + u, p);
        up.target.assign(text + u + p, f);
    }
    if (active_.closeAfterHeader)
        return false;
    // A forced 0xACED0000 lets the image phase begin even for a header that JudgeHeader would
    // refuse.
    const std::uint32_t verdict = active_.headerAnswer ? active_.headerAnswer : JudgeHeader(up);
    if (active_.silentAfterHeader) {
        phase_ = Phase::Done;
        return true;
    }
    Answer(connection, verdict);
    if (verdict != 0xACED0000) {
        phase_ = Phase::Done;
        return active_.keepOpenAfterAnswer;
    }
    if (active_.deafAfterHeaderAnswer) {
        phase_ = Phase::Deaf;
        return true;
    }
    phase_ = Phase::Image;
    // Capped because a forced acceptance skips the size check, and the declared size can be any
    // 32-bit number.
    current_.image.reserve(std::min(up.declaredSize, kLargestImage));
    // Image bytes can arrive together with the header: of 100 bytes with a 31-byte header, 69 go
    // on to Take, now in the image phase. They are copied out before pending_ is cleared.
    std::vector<std::uint8_t> rest(pending_.begin() + static_cast<std::ptrdiff_t>(used),
                                   pending_.end());
    pending_.clear();
    return rest.empty() || Take(connection, rest.data(), rest.size());
}

bool SimFirmwareServer::TakeImage(Socket& connection)
{
    if (current_.image.size() < current_.declaredSize)
        return true;
    // Runs over the image with its CRC included, where 0 means intact. The result is stored before
    // the silent fault returns, so a test can still read it.
    current_.crcOk =
        Crc16Check(std::span<std::uint8_t>(current_.image), current_.image.size(), false) == 0;
    phase_ = Phase::Done;
    if (active_.silentAfterImage)
        return true;
    const std::uint32_t verdict =
        active_.imageAnswer ? active_.imageAnswer : (current_.crcOk ? 0xACED0001 : 0xDEAD0006);
    Answer(connection, verdict);
    return active_.keepOpenAfterAnswer;
}

// The first failed check picks the reason, in the order type code, model, size, target,
// credentials. A header with several mistakes reports only the earliest.
std::uint32_t SimFirmwareServer::JudgeHeader(const SimFirmwareUpload& upload) const
{
    if (upload.typeCode != kTypeCode)
        return 0xDEAD0000;
    const SimDeviceState state = device_.GetState();
    if (state.type >= std::size(kModelCodes) || upload.modelCode != kModelCodes[state.type])
        return 0xDEAD0001;
    if (upload.declaredSize > kLargestImage)
        return 0xDEAD0004;
    // "/bin/" alone is five characters and is refused; a name must follow it.
    if (upload.target.size() <= 5 || upload.target.compare(0, 5, "/bin/") != 0)
        return 0xDEAD000E;
    for (const SimAccount& account : state.accounts) {
        // Accounts without a user name are empty slots, so an upload with an empty name matches
        // none. Either bit of kRightsToDownload is enough.
        if (!account.user.empty() && account.user == upload.user &&
            account.password == upload.password && (account.rights & kRightsToDownload))
            return 0xACED0000;
    }
    return 0xDEAD000F;
}

void SimFirmwareServer::Answer(Socket& connection, std::uint32_t word)
{
    const std::vector<std::uint8_t> bytes = MakeSimFirmwareAnswer(word);
    // Four bytes always fit in an empty send buffer of a fresh connection.
    connection.Send(bytes.data(), bytes.size());
    // A complete download leaves 0xACED0000 and then 0xACED0001 here.
    current_.answers.push_back(word);
}

} // namespace lumo::sim
