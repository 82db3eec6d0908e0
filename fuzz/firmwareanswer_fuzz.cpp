// What a device sends back to the firmware download engine: the input is a script of the
// device's side of the download (answerscript.h), played against the engine on a loopback
// connection while it sends a small image.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <span>
#include <string>

#include "answerdevice.h"
#include "comm/firmwaredownloader.h"
#include "comm/lumprogressinfo.h"
#include "model/loginentry.h"
#include "sim/simfirmwareimage.h"

namespace {

using namespace lumo;

// An image big enough to go in more than one piece.
constexpr std::size_t kImageSize = 300;

// The image file, made once for the process and removed at its end.
class ImageFile
{
public:
    ImageFile()
    {
        std::string pattern = (std::filesystem::temp_directory_path() / "lumo-fwfuzz-XXXXXX");
        if (!mkdtemp(pattern.data()))
            std::abort();
        dir_ = pattern;
        path_ = (dir_ / "lumoheron.bib").string();
        if (!sim::WriteFirmwareFile(path_, sim::MakeFirmwareImage(kImageSize)))
            std::abort();
    }
    ~ImageFile() { std::filesystem::remove_all(dir_); }
    const std::string& Path() const { return path_; }

private:
    std::filesystem::path dir_;
    std::string path_;
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static fuzz::AnswerDevice peer(kFirmwarePort);
    static const ImageFile image;
    static const CLoginEntry login = [] {
        CLoginEntry entry;
        entry.SetUser("admin", false);
        entry.SetPassword("secret", false);
        return entry;
    }();

    CLUMProgressInfo progress;
    CFirmwareDownloader engine(&progress);
    engine.SetLogin(login);
    fuzz::EngineUnderTest subject{
        .engine = engine,
        .progress = progress,
        .start =
            [&] {
                engine.SetFile(image.Path());
                engine.SetTarget(0, peer.Address(), 0);
                engine.PostCommand(EngineCommand(kEngineStart));
                engine.Resume(); // the worker's answer to the command event
            },
        .abort = fuzz::StopAsTheDialogDoes(engine),
        .ownPace =
            [&] {
                const DownloadEngineState state = engine.GetState();
                return state == kDownloadStarting || state == kDownloadLoading ||
                       state == kDownloadConnecting || state == kDownloadSendingHeader ||
                       state == kDownloadSendingImage;
            },
    };
    peer.Play(subject, std::span<const std::uint8_t>(data, size));
    return 0;
}
