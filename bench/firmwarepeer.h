#pragma once
// The firmware benchmarks' shared parts: fake firmware devices on leased loopback addresses,
// the largest image file, and the bare peer of a download.
//
// The bare peer does what the engine is designed to do and nothing else: it reads the file one
// hundredth per millisecond, appends the CRC, and for each device connects, sends the same
// header, waits for the answer, sends the same pieces one per millisecond on deadlines of the
// steady clock and waits for the final answer, with blocking sockets and no worker, events
// or progress records. It talks to the same fake devices, so the device's own work (reading,
// checking the CRC, answering) weighs the same on both sides: what the engine takes beyond the
// peer is the cost of its machinery and of any drift in its pacing.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "blockingsocket.h"
#include "comm/firmwaredownloader.h"
#include "comm/firmwareimage.h"
#include "model/byteorder.h"
#include "model/crc16.h"
#include "sim/simdevice.h"
#include "sim/simfirmware.h"
#include "sim/simfirmwareimage.h"
#include "support/loopbacklease.h"

namespace lumo::bench {

inline constexpr std::size_t kLargestImageFile = kFirmwareMaxFileSize;

// Fake devices of type 0 taking firmware, each on its own leased address.
class FirmwareFleet
{
public:
    explicit FirmwareFleet(int count)
    {
        for (int i = 0; i < count; ++i) {
            auto member = std::make_unique<Member>();
            member->lease = test::AllocateLoopbackAddress(
                [&](std::uint32_t address) { return member->server.Start(address); });
            if (!member->lease) {
                std::fprintf(stderr, "no loopback address for a fake device\n");
                std::exit(1);
            }
            members_.push_back(std::move(member));
        }
    }
    int Count() const { return static_cast<int>(members_.size()); }
    std::uint32_t Address(int i) const { return members_[static_cast<std::size_t>(i)]->lease.Address(); }
    const sim::SimFirmwareServer& Server(int i) const
    {
        return members_[static_cast<std::size_t>(i)]->server;
    }

private:
    struct Member
    {
        sim::SimDevice device{sim::MakeSampleState(0)};
        sim::SimFirmwareServer server{device};
        test::LoopbackLease lease;
    };
    std::vector<std::unique_ptr<Member>> members_;
};

// The largest valid image in a file of its own, removed again with the object.
class ImageFile
{
public:
    ImageFile()
    {
        std::string pattern = (std::filesystem::temp_directory_path() / "lumo-fwbench-XXXXXX");
        if (!mkdtemp(pattern.data()))
            std::abort();
        dir_ = pattern;
        path_ = (dir_ / "lumoheron.bib").string();
        if (!sim::WriteFirmwareFile(path_, sim::MakeFirmwareImage(kLargestImageFile)))
            std::abort();
    }
    ~ImageFile() { std::filesystem::remove_all(dir_); }
    ImageFile(const ImageFile&) = delete;
    ImageFile& operator=(const ImageFile&) = delete;
    const std::string& Path() const { return path_; }

private:
    std::filesystem::path dir_;
    std::string path_;
};

// Waits for the deadline, then moves it on by one piece tick.
inline void NextPieceTick(std::chrono::steady_clock::time_point& deadline)
{
    std::this_thread::sleep_until(deadline);
    deadline += std::chrono::milliseconds(CFirmwareDownloader::kPieceTickMs);
}

// The file read in hundredths at the designed pace, with its CRC appended; empty on failure.
inline std::vector<std::uint8_t> BarePacedLoad(const std::string& path)
{
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (file == nullptr)
        return {};
    std::fseek(file, 0, SEEK_END);
    const auto size = static_cast<std::uint32_t>(std::ftell(file));
    std::fseek(file, 0, SEEK_SET);
    std::vector<std::uint8_t> image(size + 2);
    auto deadline = std::chrono::steady_clock::now();
    for (std::uint32_t done = 0; done < size;) {
        NextPieceTick(deadline);
        const std::uint32_t piece = FirmwarePieceSize(size, done);
        if (std::fread(image.data() + done, 1, piece, file) != piece)
            break;
        done += piece;
    }
    std::fclose(file);
    const std::uint16_t crc = Crc16Register(image.data(), size);
    image[size] = static_cast<std::uint8_t>(crc);
    image[size + 1] = static_cast<std::uint8_t>(crc >> 8);
    return image;
}

inline bool ReceiveWord(int fd, std::uint32_t* word)
{
    std::uint8_t bytes[4];
    if (!ReceiveAll(fd, bytes, sizeof bytes))
        return false;
    *word = GetU32BE(bytes);
    return true;
}

// One device's download at the designed pace; true when the device stored the image.
inline bool BarePacedDownload(std::uint32_t address, const std::vector<std::uint8_t>& image,
                              const std::string& path)
{
    std::vector<std::uint8_t> header(kFirmwareHeaderSize);
    const std::size_t headerLength =
        BuildFirmwareHeader(header.data(), 0, static_cast<std::uint32_t>(image.size()), "admin",
                            "secret", GetFirmwareTargetPath(path), nullptr);
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in sa{};
    sa.sin_family = AF_INET;
    sa.sin_addr.s_addr = htonl(address);
    sa.sin_port = htons(kFirmwarePort);
    std::uint32_t word = 0;
    bool ok = ::connect(fd, reinterpret_cast<const sockaddr*>(&sa), sizeof sa) == 0 &&
              SendAll(fd, header.data(), headerLength) && ReceiveWord(fd, &word) &&
              word == kFirmwareAuthenticated;
    const auto total = static_cast<std::uint32_t>(image.size());
    auto deadline = std::chrono::steady_clock::now();
    for (std::uint32_t done = 0; ok && done < total;) {
        // The engine sends its first piece at once and each further one a tick later.
        if (done > 0)
            NextPieceTick(deadline);
        else
            deadline += std::chrono::milliseconds(CFirmwareDownloader::kPieceTickMs);
        const std::uint32_t piece = FirmwarePieceSize(total, done);
        ok = SendAll(fd, image.data() + done, piece);
        done += piece;
    }
    ok = ok && ReceiveWord(fd, &word) && word == kFirmwareStored;
    ::close(fd);
    return ok;
}

} // namespace lumo::bench
