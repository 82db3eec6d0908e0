#pragma once
// Writes catalog nodes as the catalog document. The caller holds the catalog lock and the
// device-list lock (device nodes write their device's picture and capabilities).
#include <string>

#include "model/setupfileoptions.h"

namespace lumo {

class CLUMONode;

// The stamp of files this program writes: its version and build date.
inline SetupFileStamp ProgramFileStamp()
{
    return {LUMO_VERSION_TEXT, LUMO_BUILD_DATE};
}

// The whole document with one NODE element for each child of root (root itself is not
// written).
std::string FormatCatalog(const CLUMONode& root, const SetupFileStamp& stamp);

} // namespace lumo
