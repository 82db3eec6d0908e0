// Feeds arbitrary bytes to the catalog reader, then writes what it read and reads that again:
// whatever a file leaves in the tree must write out as a document that reads back to the same
// document. Sorting and moves run over the read tree too, since they walk what the file made.
// The pass that only learns which devices a file names (catalogscan.h) must take the bytes
// where the reader takes them, and find the device nodes the reader makes.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "app/catalog/catalogkeys.h"
#include "app/catalog/catalogscan.h"
#include "app/catalog/devicecatalog.h"
#include "model/lumdevicelist.h"
#include "platform/profile.h"

namespace {

// Shorter documents never hold what the pass gives up on: more than 64 attributes on one
// element take more room, a name or a key text beyond it far more.
constexpr std::size_t kAlwaysFollowed = 256;

// The keys of the device nodes below root, sorted.
std::vector<std::uint32_t> DeviceKeys(lumo::CLUMONode& root)
{
    std::vector<std::uint32_t> keys;
    lumo::CLUMONode::Search(
        &root,
        [&keys](lumo::CLUMONode& node) {
            if (node.IsDeviceNode())
                keys.push_back(node.GetKey());
            return false;
        },
        lumo::CLUMONode::kSkipStart);
    std::sort(keys.begin(), keys.end());
    return keys;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using namespace lumo;
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const SetupFileStamp stamp{"fuzz", "Jan 01 2000"};
    CLUMDeviceList devices;
    MemoryProfile profile;

    CDeviceCatalog catalog;
    const CatalogLoadStatus status = catalog.LoadText(text, devices, profile);
    const bool read =
        status == CatalogLoadStatus::Read || status == CatalogLoadStatus::NoTypeBranch;
    std::vector<std::uint32_t> scanned;
    if (ScanCatalogText(text, [&scanned](std::uint32_t key) { scanned.push_back(key); })) {
        std::sort(scanned.begin(), scanned.end());
        if (!read || scanned != DeviceKeys(catalog))
            __builtin_trap(); // the pass must never take what the reader refuses, nor differ
    } else if (read && size < kAlwaysFollowed) {
        __builtin_trap();
    }
    if (!read)
        return 0;
    const std::string written = catalog.Format(stamp, devices);

    CDeviceCatalog again;
    if (again.LoadText(written, devices, profile) != status)
        __builtin_trap(); // the writer's document must read as the first one did
    if (again.Format(stamp, devices) != written)
        __builtin_trap();

    // Sorting every node's children and moving device nodes to their type group must keep the
    // tree whole.
    const bool useDescriptions = (size & 1) != 0;
    CLUMONode::Search(
        &again,
        [useDescriptions](CLUMONode& node) {
            node.SortChildren(useDescriptions);
            return false;
        },
        CLUMONode::kDepthFirst);
    if (CLUMONode* node = again.FindByKey(kAllDevicesKey); node && node->GetFirstChild()) {
        if (CLUMONode* group = again.FindTypeGroup(0))
            again.MoveNode(node->GetFirstChild(), group);
    }
    CDeviceCatalog third;
    third.LoadText(again.Format(stamp, devices), devices, profile);
    return 0;
}
