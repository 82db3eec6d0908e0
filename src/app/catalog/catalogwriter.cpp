/*
 * Builds the catalog as an XML document in memory and prints it to a string. FormatCatalog lays
 * down the declaration, the comments and the root element, then WriteNode goes depth first through
 * the tree, so the nesting of the elements mirrors that of the nodes. The document owns each
 * element, text and comment from its creation, and inserting one only links it into place.
 */
#include "app/catalog/catalogwriter.h"

#include <cstddef>
#include <string>

#include <tinyxml2.h>

#include "app/catalog/catalogformat.h"
#include "app/catalog/lumonode.h"
#include "model/devicetypes.h"
#include "model/ipaddress.h"
#include "model/setupfileformat.h"
#include "platform/numtext.h"

namespace lumo {
namespace {

namespace cf = catalogfile;
using tinyxml2::XMLDocument;
using tinyxml2::XMLElement;
using tinyxml2::XMLNode;

void AppendTextElement(XMLNode& parent, const char* name, const std::string& text)
{
    // The element must come from the same document as its parent, hence the call through
    // parent.GetDocument().
    XMLElement* element = parent.GetDocument()->NewElement(name);
    element->InsertEndChild(parent.GetDocument()->NewText(text.c_str()));
    parent.InsertEndChild(element);
}

// Writes a node's own fields before its children, and recurses once for each level of the tree.
void WriteNode(XMLNode& parent, const CLUMONode& node)
{
    XMLDocument& document = *parent.GetDocument();
    XMLElement* element = document.NewElement(cf::kNode);
    parent.InsertEndChild(element);
    const bool hasDevice = node.GetDevice() != nullptr;
    element->InsertEndChild(
        document.NewComment(hasDevice ? cf::kDeviceNodeComment : cf::kFilterNodeComment));
    AppendTextElement(*element, cf::kName, node.GetName());
    AppendTextElement(*element, cf::kDescription, node.GetDescription());
    AppendTextElement(*element, cf::kKey, FormatIPAddress(node.GetKey()));
    AppendTextElement(*element, cf::kImage, FormatUInt(node.GetImage()));
    AppendTextElement(*element, cf::kVisible, node.IsVisible() ? "1" : "0");
    AppendTextElement(*element, cf::kExpanded, node.IsExpanded() ? "1" : "0");
    // Only a node linked to a device has capabilities to write.
    if (hasDevice)
        WriteCapabilitiesXml(element, node.GetCapabilities());
    for (const CLUMONode* child = node.GetFirstChild(); child; child = child->GetNextSibling())
        WriteNode(*element, *child);
}

} // namespace

std::string FormatCatalog(const CLUMONode& root, const SetupFileStamp& stamp)
{
    namespace sf = setupfile;
    XMLDocument document;
    document.InsertEndChild(document.NewDeclaration(sf::kDeclaration));
    document.InsertEndChild(document.NewComment(cf::kFileComment));
    document.InsertEndChild(document.NewComment(
        (std::string(sf::kCreatedWithPrefix) + std::string(stamp.versionText)).c_str()));
    document.InsertEndChild(document.NewComment(
        (std::string(sf::kBuildDatePrefix) + std::string(stamp.buildDate)).c_str()));
    XMLElement* catalog = document.NewElement(cf::kCatalog);
    document.InsertEndChild(catalog);
    catalog->InsertEndChild(document.NewComment(cf::kCatalogComment));
    for (const CLUMONode* child = root.GetFirstChild(); child; child = child->GetNextSibling())
        WriteNode(*catalog, *child);

    tinyxml2::XMLPrinter printer;
    document.Print(&printer);
    // CStrSize counts the closing null, which must stay out of the text.
    return std::string(printer.CStr(), static_cast<std::size_t>(printer.CStrSize() - 1));
}

} // namespace lumo
