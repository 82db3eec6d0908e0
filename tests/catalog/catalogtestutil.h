#pragma once
// Shared pieces of the catalog tests: a catalog with its own device list and profile, and
// node lookups by name.
#include <string>
#include <string_view>

#include "app/catalog/devicecatalog.h"
#include "app/catalog/lumonode.h"
#include "model/lumdevicelist.h"
#include "platform/profile.h"

namespace lumo::testing_catalog {

inline constexpr SetupFileStamp kStamp{"1.0.0", "Jun 29 2009"};

struct CatalogFixture
{
    CLUMDeviceList devices;
    MemoryProfile profile;

    CatalogLoadStatus Load(CDeviceCatalog& catalog, std::string_view text)
    {
        return catalog.LoadText(text, devices, profile);
    }
    std::string Format(const CDeviceCatalog& catalog) { return catalog.Format(kStamp, devices); }
};

inline CLUMONode* FindByName(CLUMONode& root, std::string_view name)
{
    return CLUMONode::Search(
        &root, [name](CLUMONode& node) { return node.GetName() == name; },
        CLUMONode::kDepthFirst | CLUMONode::kFirstMatch | CLUMONode::kSkipStart);
}

inline int CountNodes(CLUMONode& root)
{
    int count = 0;
    CLUMONode::Search(
        &root, [&count](CLUMONode&) { return ++count, false; }, CLUMONode::kSkipStart);
    return count;
}

} // namespace lumo::testing_catalog
