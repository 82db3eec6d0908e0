// Feeds arbitrary bytes to the catalog reader, then writes what it read and reads that again:
// whatever a file leaves in the tree must write out as a document that reads back to the same
// document. Sorting and moves run over the read tree too, since they walk what the file made.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "app/catalog/catalogkeys.h"
#include "app/catalog/devicecatalog.h"
#include "model/lumdevicelist.h"
#include "platform/profile.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using namespace lumo;
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const SetupFileStamp stamp{"fuzz", "Jan 01 2000"};
    CLUMDeviceList devices;
    MemoryProfile profile;

    CDeviceCatalog catalog;
    const CatalogLoadStatus status = catalog.LoadText(text, devices, profile);
    if (status != CatalogLoadStatus::Read && status != CatalogLoadStatus::NoTypeBranch)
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
