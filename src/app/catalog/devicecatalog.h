#pragma once
// One catalog: the root of a node tree with the lock that guards the whole tree. Every main
// window's tree view owns one, read from the same catalog file; all of them refer to the
// devices of the global device list. Lock order: the catalog lock before the device-list lock.
#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_set>

#include "app/catalog/catalogkeys.h"
#include "app/catalog/lumonode.h"
#include "model/setupfileoptions.h"
#include "platform/autolock.h"
#include "platform/folders.h"

namespace lumo {

class CLUMDeviceList;
class Profile;
struct DeviceIdentity;

enum class CatalogLoadStatus
{
    Read,         // the tree is usable
    Missing,      // no file: the catalog stays empty
    Unreadable,   // the file exists but could not be read
    TooLarge,     // larger than any catalog grows: left unread, and where it is
    Malformed,    // not well-formed XML, or nested deeper than the catalog can be
    NoTypeBranch, // well-formed, but without "By Device Type": the nodes read are kept
    Special,      // a folder, FIFO, socket or device: refused, never waited on
};

// "Catalog.lmc" in the catalog directory.
std::string CatalogFilePath(std::string_view directory);

class CDeviceCatalog : public CLUMONode
{
public:
    CDeviceCatalog() = default;

    // The catalog lock: recursive; take it before the device-list lock.
    CCriticalSection& GetLock() const { return lock_; }

    // Under the catalog lock: the first node below the root, depth first, whose key is key.
    CLUMONode* FindByKey(std::uint32_t key);
    // Whether node is still one of this catalog's nodes. Compares addresses only, so a handle
    // to a node destroyed meanwhile is safe to ask about.
    bool HasNode(const CLUMONode* node);
    CLUMONode* GetAllDevicesNode() { return FindByKey(kAllDevicesKey); }
    // The group of a held device type, or of unknown types for 5 or more.
    CLUMONode* FindTypeGroup(unsigned type);

    // Appends the three branches with their groups, all hidden and collapsed.
    void BuildDefaultTree();

    // Reads the catalog file into this (empty) catalog, making the devices it names in
    // devices with their stored logins from profile. 1 for Read, else 0 in the old terms.
    // error, when given, receives the system's reason for Unreadable.
    CatalogLoadStatus Load(const std::string& path, CLUMDeviceList& devices, const Profile& profile,
                           std::string* error = nullptr);
    CatalogLoadStatus LoadText(std::string_view text, CLUMDeviceList& devices,
                               const Profile& profile);
    // The document (under the catalog lock and then the device-list lock of devices).
    std::string Format(const SetupFileStamp& stamp, CLUMDeviceList& devices) const;
    // Makes the file's folder when it is missing and writes the document through a temporary
    // file; false when nothing was written, with what failed in error when given.
    bool Save(const std::string& path, const SetupFileStamp& stamp, CLUMDeviceList& devices,
              FileSaveFailure* error = nullptr);

    // The nodes of a device were removed: until this catalog is saved, a file that still names
    // the device lacks that change.
    void NoteDeviceRemoved(std::uint32_t address);
    // Whether the catalog file at path, as it stands, lacks a device this catalog holds, or
    // still names one removed from it since it was read or last saved: compared by address, in
    // one pass over the file (catalogscan.h) that keeps none of it. A file a window would not
    // read holds no device; so does one the program leaves unread (read false), which is not
    // opened. For a save that failed, to tell whether the user's changes are not in the file.
    bool FileLacksDevices(const std::string& path, bool read);

    // The nodes a new device got from AddDevice.
    struct AddedDevice
    {
        CLUMONode* allDevices = nullptr;
        CLUMONode* byDeviceType = nullptr;
        CLUMONode* group = nullptr;
        CLUMONode* underAll = nullptr;
        CLUMONode* underGroup = nullptr;
    };
    // A device found by discovery or by address: makes its device when devices has none (with
    // its stored login) and gives it a node under "All Devices" and one under its type group.
    // added starts false for the first catalog told and is set once a device was made; a
    // device that already existed gets nodes only when added is already set (another catalog
    // made it). Returns false, adding nothing, when a branch is missing or the device is
    // known already.
    bool AddDevice(const DeviceIdentity& record, bool useDescriptions, bool& added,
                   CLUMDeviceList& devices, const Profile& profile, AddedDevice& nodes);

    // Moves node under target: the old parent and every ancestor left without children are
    // hidden, the target is shown. Nothing happens for a node or target outside this catalog,
    // or a target inside the node.
    bool MoveNode(CLUMONode* node, CLUMONode* target);

private:
    // The file's bytes in contents (Read), or what a load makes of a file it does not read.
    static CatalogLoadStatus ReadCatalogFile(const std::string& path, std::string& contents,
                                             std::string* error = nullptr);

    mutable CCriticalSection lock_;
    // Addresses whose nodes went since the catalog was read or last saved (under lock_).
    std::unordered_set<std::uint32_t> removed_;
};

} // namespace lumo
