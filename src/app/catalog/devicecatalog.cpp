/*
 * Keeps one window's tree of filter and device nodes and ties its device nodes to the shared
 * device list. A tree comes either from BuildDefaultTree or from Load, which reads the file,
 * parses it into nodes and then links each device node by address to a listed or newly made
 * device. AddDevice and MoveNode change the tree later, and Save writes it out. The removed
 * addresses noted in between let FileLacksDevices judge the file after a failed save. Tree work
 * runs under the recursive catalog lock, and where the device-list lock is needed too, it is taken
 * second.
 */
#include "app/catalog/devicecatalog.h"

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "app/catalog/catalogformat.h"
#include "app/catalog/cataloglabels.h"
#include "app/catalog/catalogreader.h"
#include "app/catalog/catalogscan.h"
#include "app/catalog/catalogwriter.h"
#include "model/devicetypes.h"
#include "model/lumdevice.h"
#include "model/lumdevice_identity.h"
#include "model/lumdevicelist.h"
#include "model/storedlogin.h"
#include "model/textutil.h"
#include "platform/profile.h"
#include "platform/readfile.h"
#include "res/stringids.h"
#include "res/stringtable.h"

namespace lumo {
namespace {

namespace cf = catalogfile;

// The fixed parts of a filter node; the text is held as string ids and loaded when a node is given
// it.
struct FilterNodeText
{
    std::uint32_t key;
    std::uint32_t nameId;
    std::uint32_t descriptionId;
    std::uint32_t image;
};

constexpr FilterNodeText kAllDevicesText{kAllDevicesKey, IDS_ALL_DEVICES,
                                         IDS_ALL_KNOWN_LUMO_DEVICES, kNodeImageAllDevices};
constexpr FilterNodeText kByDeviceTypeText{
    kByDeviceTypeKey, IDS_BY_DEVICE_TYPE, IDS_LUMO_DEVICES_GROUPED_BY_TYPE, kNodeImageByDeviceType};
constexpr FilterNodeText kCollectionsText{kCollectionsKey, IDS_COLLECTIONS, IDS_USER_DEFINED_GROUPS,
                                          kNodeImageCollections};
// This group and the next stand apart from the array because LoadText needs them by themselves.
constexpr FilterNodeText kKeypanelGroupText{TypeGroupKey(1), IDS_LUMO_KEYPANEL, IDS_LUMO_KEYPANELS,
                                            kNodeImageTypeGroupFirst + 1};
constexpr FilterNodeText kOspreyGroupText{TypeGroupKey(4), IDS_LUMO_OSPREY, IDS_LUMO_OSPREY_DEVICES,
                                          kNodeImageTypeGroupFirst + 4};
// The groups below "By Device Type", in type order, then unknown types.
constexpr FilterNodeText kTypeGroupTexts[] = {
    {TypeGroupKey(0), IDS_LUMO_ROOK, IDS_LUMO_ROOK_DEVICES, kNodeImageTypeGroupFirst},
    kKeypanelGroupText,
    {TypeGroupKey(2), IDS_LUMO_FINCH, IDS_LUMO_FINCH_DEVICES, kNodeImageTypeGroupFirst + 2},
    {TypeGroupKey(3), IDS_LUMO_HERON, IDS_LUMO_HERON_DEVICES, kNodeImageTypeGroupFirst + 3},
    kOspreyGroupText,
    {kUnknownTypeGroupKey, IDS_UNKNOWN, IDS_UNKNOWN_DEVICES, kNodeImageUnknownGroup},
};

void SetFilterText(CLUMONode& node, const FilterNodeText& text)
{
    node.SetName(LoadStr(text.nameId));
    node.SetDescription(LoadStr(text.descriptionId));
}

// A filter node that stays hidden and collapsed until a device is added under it.
CLUMONode* AddHiddenFilterNode(CLUMONode& parent, const FilterNodeText& text)
{
    auto node = std::make_unique<CLUMONode>();
    SetFilterText(*node, text);
    node->SetKey(text.key);
    node->SetImage(text.image);
    node->SetVisible(false);
    node->SetExpanded(false);
    return parent.AddChild(std::move(node));
}

// Links the device nodes read from a file to their devices: the listed device of each address,
// else a new one made from what the node remembers (with its stored login). Called under the
// device-list lock; the list is indexed once, since a catalog names every device several times.
void LinkDevices(const std::vector<CLUMONode*>& nodes, CLUMDeviceList& devices,
                 const Profile& profile)
{
    std::unordered_map<std::uint32_t, CLUMDevice*> known;
    // Runs from the back so that the lowest index is stored last: with one address at 0 and 3, the
    // device at 0 replaces the one at 3.
    for (std::size_t i = devices.GetCount(); i-- > 0;) {
        CLUMDevice* device = devices.GetAt(i);
        known[device->GetIPAddress()] = device; // the first of an address wins, as in FindByKey
    }
    for (CLUMONode* node : nodes) {
        const std::uint32_t address = node->GetKey();
        // A reference into the map: an unknown address gets a null entry here, and the device made
        // below fills it, so the next node with that address shares the device.
        CLUMDevice*& device = known[address];
        if (!device) {
            auto made = std::make_unique<CLUMDevice>();
            made->SetIPAddress(address);
            made->SetConfigIPAddress(address, false);
            made->SetDescription(
                DeviceDescriptionOfLabel(address, node->GetName(), node->GetDescription()), false);
            made->SetType(DeviceTypeOfImage(node->GetImage()));
            // Reads the type back from the device, so it must follow SetType.
            made->SetChannelCount(GetDefaultChannelCount(made->GetType()));
            made->SetCapabilities(node->GetOwnCapabilities());
            made->GetLogin()->LoadFromRegistry(profile, address, kStoredLoginValueName);
            device = made.get();
            devices.Add(std::move(made));
        }
        node->SetDevice(device);
    }
}

std::unique_ptr<CLUMONode> MakeDeviceNode(CLUMDevice& device, const CatalogLabel& label)
{
    auto node = std::make_unique<CLUMONode>();
    node->SetName(label.name);
    node->SetDescription(label.description);
    node->SetKey(device.GetIPAddress());
    node->SetDevice(&device);
    node->SetVisible(true);
    return node;
}

} // namespace

std::string CatalogFilePath(std::string_view directory)
{
    return MakePath(directory, cf::kFileName, cf::kExtension);
}

// The lock taken here ends with the call, so a caller that goes on to use the returned node must
// hold the catalog lock itself.
CLUMONode* CDeviceCatalog::FindByKey(std::uint32_t key)
{
    CAutoLock hold(lock_);
    return Search(
        this, [key](CLUMONode& node) { return node.GetKey() == key; },
        kSkipStart | kDepthFirst | kFirstMatch);
}

bool CDeviceCatalog::HasNode(const CLUMONode* node)
{
    if (!node)
        return false;
    CAutoLock hold(lock_);
    return Search(
               this, [node](CLUMONode& candidate) { return &candidate == node; },
               kSkipStart | kDepthFirst | kFirstMatch) != nullptr;
}

CLUMONode* CDeviceCatalog::FindTypeGroup(unsigned type)
{
    return FindByKey(TypeGroupKey(type));
}

void CDeviceCatalog::BuildDefaultTree()
{
    CAutoLock hold(lock_);
    AddHiddenFilterNode(*this, kAllDevicesText);
    CLUMONode* byType = AddHiddenFilterNode(*this, kByDeviceTypeText);
    for (const FilterNodeText& group : kTypeGroupTexts)
        AddHiddenFilterNode(*byType, group);
    AddHiddenFilterNode(*this, kCollectionsText);
}

CatalogLoadStatus CDeviceCatalog::Load(const std::string& path, CLUMDeviceList& devices,
                                       const Profile& profile, std::string* error)
{
    std::string contents;
    // No lock is taken here during the file access; LoadText takes the catalog lock once the
    // contents are in memory.
    const CatalogLoadStatus status = ReadCatalogFile(path, contents, error);
    return status == CatalogLoadStatus::Read ? LoadText(contents, devices, profile) : status;
}

CatalogLoadStatus CDeviceCatalog::ReadCatalogFile(const std::string& path, std::string& contents,
                                                  std::string* error)
{
    switch (ReadWholeFile(path, cf::kMaxFileSize, contents, error)) {
    case ReadFileResult::Done:
        return CatalogLoadStatus::Read;
    case ReadFileResult::Missing:
        return CatalogLoadStatus::Missing;
    case ReadFileResult::Special:
        return CatalogLoadStatus::Special;
    case ReadFileResult::TooLarge:
        return CatalogLoadStatus::TooLarge;
    case ReadFileResult::Failed:
        break;
    }
    return CatalogLoadStatus::Unreadable;
}

CatalogLoadStatus CDeviceCatalog::LoadText(std::string_view text, CLUMDeviceList& devices,
                                           const Profile& profile)
{
    CAutoLock hold(lock_);
    const CatalogReadResult read = ReadCatalogNodes(text, *this);
    if (!read.wellFormed)
        return CatalogLoadStatus::Malformed;
    {
        // Held only for the linking; the group repairs below touch nodes alone.
        CAutoLock holdDevices(devices.GetLock());
        LinkDevices(read.deviceNodes, devices, profile);
    }
    // Catalogs written before the fifth device type existed gain its group, hidden.
    if (!FindByKey(kOspreyGroupText.key)) {
        CLUMONode* byType = FindByKey(kByDeviceTypeKey);
        if (!byType)
            return CatalogLoadStatus::NoTypeBranch;
        AddHiddenFilterNode(*byType, kOspreyGroupText);
    }
    // The file's name and description for this group give way to the built-in ones.
    if (CLUMONode* keypanels = FindByKey(kKeypanelGroupText.key))
        SetFilterText(*keypanels, kKeypanelGroupText);
    return CatalogLoadStatus::Read;
}

std::string CDeviceCatalog::Format(const SetupFileStamp& stamp, CLUMDeviceList& devices) const
{
    CAutoLock hold(lock_);
    CAutoLock holdDevices(devices.GetLock());
    return FormatCatalog(*this, stamp);
}

bool CDeviceCatalog::Save(const std::string& path, const SetupFileStamp& stamp,
                          CLUMDeviceList& devices, FileSaveFailure* error)
{
    // Held from formatting to the clearing of removed_, so that no removal can be noted in between
    // and lost. Format takes the lock again, which works because it is recursive, and has let go
    // of its hold on the device-list lock by the time the file is written.
    CAutoLock hold(lock_);
    if (!SaveFileMakingFolder(path, Format(stamp, devices), error))
        return false;
    // Reached only once the file is written; after a failure the addresses stay for
    // FileLacksDevices.
    removed_.clear();
    return true;
}

void CDeviceCatalog::NoteDeviceRemoved(std::uint32_t address)
{
    CAutoLock hold(lock_);
    removed_.insert(address);
}

// Copies the held and removed addresses under the lock, then scans the file after letting it go,
// so a large file does not hold up the tree.
bool CDeviceCatalog::FileLacksDevices(const std::string& path, bool read)
{
    std::unordered_set<std::uint32_t> held;
    std::unordered_set<std::uint32_t> removed;
    {
        CAutoLock hold(lock_);
        Search(
            this,
            [&held](CLUMONode& node) {
                if (node.IsDeviceNode())
                    held.insert(node.GetKey());
                // Never a match, so the search goes through the whole tree.
                return false;
            },
            kSkipStart);
        // A device removed and added again is held.
        for (const std::uint32_t address : removed_) {
            if (!held.contains(address))
                removed.insert(address);
        }
    }
    // Nothing can be lacking, so the file need not be opened.
    if (held.empty() && removed.empty())
        return false;
    std::unordered_set<std::uint32_t> found;
    bool removedThere = false;
    const auto look = [&](std::uint32_t address) {
        if (held.contains(address))
            found.insert(address);
        else if (removed.contains(address))
            removedThere = true;
    };
    // A file not read holds nothing: what the catalog removed is not in it either.
    if (!read || !ScanCatalogFile(path, look))
        return !held.empty();
    // The sets count an address once however many nodes name it: with 1 and 2 held and a file
    // naming 1, 1 and 3, found has one entry against two held, so the file lacks a device.
    return found.size() != held.size() || removedThere;
}

bool CDeviceCatalog::AddDevice(const DeviceIdentity& record, bool useDescriptions, bool& added,
                               CLUMDeviceList& devices, const Profile& profile, AddedDevice& nodes)
{
    CAutoLock hold(lock_);
    CLUMONode* allDevices = FindByKey(kAllDevicesKey);
    CLUMONode* byDeviceType = FindByKey(kByDeviceTypeKey);
    CLUMONode* group = FindTypeGroup(record.deviceType);
    if (!group)
        group = FindByKey(kUnknownTypeGroupKey);
    // Checked before anything is made, so a tree without its branches leaves the device list and
    // nodes untouched.
    if (!allDevices || !byDeviceType || !group)
        return false;

    const std::uint32_t address = record.responderAddress;
    CAutoLock holdDevices(devices.GetLock());
    CLUMDevice* device = devices.FindByKey(address);
    // For a new device, the first catalog comes with added false, makes the device and sets added;
    // the second then finds the device listed but added true, and goes on to add its nodes only.
    if (device && !added)
        return false;
    if (!device) {
        auto made = std::make_unique<CLUMDevice>();
        made->ApplyIdentity(record);
        made->GetLogin()->LoadFromRegistry(profile, address, kStoredLoginValueName);
        device = made.get();
        devices.Add(std::move(made));
    }
    added = true;

    const CatalogLabel label = MakeDeviceLabel(address, record.name, useDescriptions);
    nodes.allDevices = allDevices;
    nodes.byDeviceType = byDeviceType;
    nodes.group = group;
    // A node has one parent, so each branch gets a node of its own for the same device.
    nodes.underAll = allDevices->AddChild(MakeDeviceNode(*device, label));
    nodes.underGroup = group->AddChild(MakeDeviceNode(*device, label));
    return true;
}

bool CDeviceCatalog::MoveNode(CLUMONode* node, CLUMONode* target)
{
    CAutoLock hold(lock_);
    // HasNode compares addresses without following the pointers it is given, so it has to pass
    // before Contains may use them. It skips the root, which therefore cannot be a target.
    if (!node || !target || node == this || !HasNode(node) || !HasNode(target) ||
        node->Contains(target))
        return false;
    // Read before Unlink takes the node out of its parent.
    CLUMONode* oldParent = node->GetParent();
    std::unique_ptr<CLUMONode> moving = node->Unlink();
    for (CLUMONode* ancestor = oldParent; ancestor && ancestor != this && !ancestor->HasChildren();
         ancestor = ancestor->GetParent())
        ancestor->SetVisible(false);
    target->AddChild(std::move(moving));
    // Comes after the loop, so that a target just hidden as the emptied old parent is shown again.
    target->SetVisible(true);
    return true;
}

} // namespace lumo
