#pragma once
// The fake device's firmware side: TCP <address>:2082 served by a thread of its own. It reads
// the download header and the credentials, judges them against the device's state (type and
// user table), answers 0xACED0000 or a 0xDEAD000n reason, reads the image, checks its CRC-16
// and answers 0xACED0001 (or 0xDEAD0006), then closes the connection as a device that starts
// its new firmware would. Faults make it answer otherwise, stay silent or hang up.
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <string>
#include <vector>

#include "platform/socket.h"
#include "platform/workerthread.h"

namespace lumo::sim {

class SimDevice;

struct SimFirmwareFaults
{
    std::uint32_t headerAnswer = 0;         // non-zero: answered to the header instead of judging
    std::uint32_t imageAnswer = 0;          // non-zero: answered to the image instead of judging
    bool silentAfterHeader = false;         // no answer to the header
    bool silentAfterImage = false;          // no answer to the image
    bool closeAfterHeader = false;          // hang up instead of answering the header
    std::int64_t closeAfterImageBytes = -1; // hang up once this many image bytes arrived
    bool keepOpenAfterAnswer = false;       // the final answer does not end the connection
    // Accepts the header, then reads nothing more (with a small receive buffer, so the
    // engine's sends soon find no room); the connection stays until the engine ends it.
    bool deafAfterHeaderAnswer = false;
};

// One connection as the device saw it.
struct SimFirmwareUpload
{
    std::vector<std::uint8_t> header; // the 12 fixed bytes and the three texts
    std::uint16_t typeCode = 0;
    std::uint16_t modelCode = 0;
    std::uint8_t option = 0;
    std::uint32_t declaredSize = 0;
    std::string user, password, target; // 8-bit texts as sent
    std::vector<std::uint8_t> image;    // what arrived of the image, CRC included
    bool crcOk = false;
    std::vector<std::uint32_t> answers; // the words sent back
};

// The 4-byte word a device answers with (big-endian), as it goes on the wire.
std::vector<std::uint8_t> MakeSimFirmwareAnswer(std::uint32_t word);

class SimFirmwareServer
{
public:
    static constexpr std::uint16_t kPort = 2082;

    explicit SimFirmwareServer(SimDevice& device) : device_(device) {}
    ~SimFirmwareServer() { Stop(); }
    SimFirmwareServer(const SimFirmwareServer&) = delete;
    SimFirmwareServer& operator=(const SimFirmwareServer&) = delete;

    // Listens on <address>:2082 (127.0.0.2 and up).
    bool Start(std::uint32_t address);
    void Stop();

    void SetFaults(const SimFirmwareFaults& faults);
    // Every connection that has ended, oldest first.
    std::vector<SimFirmwareUpload> Uploads() const;
    // Waits until `count` connections have ended; false after timeoutMs.
    bool WaitForFinished(std::size_t count, int timeoutMs) const;

private:
    enum class Phase
    {
        Header,
        Image,
        Deaf,
        Done
    };

    void Run();
    void Serve(Socket& connection);
    // Takes what arrived; false when the connection must end.
    bool Take(Socket& connection, const std::uint8_t* data, std::size_t size);
    bool TakeHeader(Socket& connection);
    bool TakeImage(Socket& connection);
    std::uint32_t JudgeHeader(const SimFirmwareUpload& upload) const;
    void Answer(Socket& connection, std::uint32_t word);

    SimDevice& device_;
    Socket listener_;
    WorkerThread thread_;

    // Used by the server thread only.
    Phase phase_ = Phase::Header;
    std::vector<std::uint8_t> pending_;
    SimFirmwareFaults active_;
    SimFirmwareUpload current_;

    mutable std::mutex mutex_;
    mutable std::condition_variable finished_cv_;
    SimFirmwareFaults faults_;
    std::vector<SimFirmwareUpload> uploads_;
};

} // namespace lumo::sim
