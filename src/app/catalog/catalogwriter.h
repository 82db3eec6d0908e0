#pragma once
// Writes catalog nodes as the catalog document. The caller holds the catalog lock and the
// device-list lock (device nodes write their device's picture and capabilities).
#include <string>

#include "model/setupfileoptions.h"

namespace lumo {

class CLUMONode;

// The whole document with one NODE element for each child of root (root itself is not
// written).
std::string FormatCatalog(const CLUMONode& root, const SetupFileStamp& stamp);

} // namespace lumo
