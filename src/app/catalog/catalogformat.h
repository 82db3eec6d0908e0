#pragma once
// The catalog file ("Catalog.lmc" in the catalog directory): names, comment texts and limits
// that files on disk hold and that both the writer and the reader use.
#include <cstddef>

namespace lumo::catalogfile {

inline constexpr char kFileName[] = "Catalog";
inline constexpr char kExtension[] = "lmc";

inline constexpr char kFileComment[] = "LUMOedit Device Catalog";
inline constexpr char kCatalogComment[] = "Device Catalog";
inline constexpr char kDeviceNodeComment[] = "Catalog Device Node";
inline constexpr char kFilterNodeComment[] = "Catalog Filter Node";

inline constexpr char kCatalog[] = "CATALOG";
inline constexpr char kNode[] = "NODE";
inline constexpr char kName[] = "NAME";
inline constexpr char kDescription[] = "DESCRIPTION";
inline constexpr char kKey[] = "KEY";
inline constexpr char kImage[] = "IMAGE";
inline constexpr char kVisible[] = "VISIBLE";
inline constexpr char kExpanded[] = "EXPANDED";
inline constexpr char kCapabilities[] = "CAPABILITIES";

// A device costs about 700 bytes for each node that shows it (under "All Devices", its type
// group and every collection holding it), so 100,000 devices in a collection or two stay below
// 300 MB. Only a file no catalog grows to is refused unread, before it fills memory.
inline constexpr std::size_t kMaxFileSize = std::size_t{512} << 20;
// NODE elements nest this deep at most: branch, group or collection, device, with room for
// collections inside collections. A deeper file is refused.
inline constexpr int kMaxNodeDepth = 16;

} // namespace lumo::catalogfile
