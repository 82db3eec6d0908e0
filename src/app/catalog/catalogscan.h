#pragma once
// Which devices a catalog file names, learnt without reading it into a tree: one pass over the
// document, a piece at a time, that follows the XML reader and the catalog's reader
// (catalogreader.h) as far as they decide whether the document is read at all and which NODE
// elements stand for devices, and keeps nothing of the file but the elements it stands in. It
// costs a fraction of a load and little memory however large the file: it serves a save that
// failed, to tell whether the file lacks devices.
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

namespace lumo {

using CatalogDeviceVisitor = std::function<void(std::uint32_t address)>;

// Calls onDevice with the key of every device node that a window reading the file would make
// (an address once for each node that names it). False where a window reads no node from the
// file: none there, not a regular file, unreadable, larger than the reader takes, not
// well-formed or nested deeper than the reader allows; and for the rare document beyond what
// the pass follows (a name or a KEY text with character references longer than any catalog
// holds). onDevice may have been called before the pass learns that; those calls then count
// for nothing.
bool ScanCatalogFile(const std::string& path, const CatalogDeviceVisitor& onDevice);
// The same over a document in memory.
bool ScanCatalogText(std::string_view text, const CatalogDeviceVisitor& onDevice);

} // namespace lumo
