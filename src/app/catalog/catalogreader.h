#pragma once
// Reads the nodes of a catalog document. Devices are not touched here: the nodes come back
// with their keys, pictures and capabilities, and the caller links the device nodes once the
// whole document has been read, so a refused document changes nothing.
#include <string_view>
#include <vector>

namespace lumo {

class CLUMONode;

struct CatalogReadResult
{
    bool wellFormed = false;
    // Nodes whose key names a device, in the order the reader finished them.
    std::vector<CLUMONode*> deviceNodes;
};

// Appends the document's nodes to root. A text that is not well-formed XML, or whose NODE
// elements nest deeper than the catalog allows, leaves root untouched and gives wellFormed
// false. Names and descriptions are cleaned and cut (CleanCatalogText).
CatalogReadResult ReadCatalogNodes(std::string_view text, CLUMONode& root);

} // namespace lumo
