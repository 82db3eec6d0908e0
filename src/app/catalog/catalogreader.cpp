/*
 * Parses a whole catalog into an XML tree, then walks it recursively to build catalog nodes. Each
 * element derives a WalkState from its parent's, and text is applied to the node and field that
 * state names. Nodes grow under a temporary holder and move to the caller's root only once the
 * walk has succeeded. Device nodes are gathered on the way, as pointers into that same tree.
 */
#include "app/catalog/catalogreader.h"

#include <cstdint>
#include <memory>
#include <string>

#include <tinyxml2.h>

#include "app/catalog/catalogformat.h"
#include "app/catalog/catalogkeys.h"
#include "app/catalog/catalogtext.h"
#include "app/catalog/lumonode.h"
#include "model/devicetypes.h"
#include "model/ipaddress.h"
#include "platform/numtext.h"

namespace lumo {
namespace {

namespace cf = catalogfile;

enum class Field
{
    None,
    Name,
    Description,
    Key,
    Image,
    Visible,
    Expanded,
    Capability,
};

struct FieldName
{
    const char* name;
    Field field;
};

constexpr FieldName kFieldNames[] = {
    {cf::kName, Field::Name},       {cf::kDescription, Field::Description},
    {cf::kKey, Field::Key},         {cf::kImage, Field::Image},
    {cf::kVisible, Field::Visible}, {cf::kExpanded, Field::Expanded},
};

Field FieldOfElement(std::string_view name)
{
    for (const FieldName& entry : kFieldNames) {
        if (name == entry.name)
            return entry.field;
    }
    return Field::None;
}

// What an element passes to its content; each element's changes hold only inside it.
struct WalkState
{
    bool inCatalog = false;
    bool inNode = false;
    bool inCapabilities = false;
    Field field = Field::None;
    const char* capability = nullptr;
    CLUMONode* node = nullptr;
    int nodeDepth = 0;
};

// Good for one walk: deviceNodes_ gathers across it and is never cleared, and its pointers are
// owned by the tree under root_.
class CatalogWalker
{
public:
    explicit CatalogWalker(CLUMONode& root) : root_(root) {}

    bool Walk(const tinyxml2::XMLDocument& document)
    {
        WalkState state;
        state.node = &root_;
        return WalkChildren(document, state);
    }

    std::vector<CLUMONode*>& DeviceNodes() { return deviceNodes_; }

private:
    bool WalkChildren(const tinyxml2::XMLNode& parent, const WalkState& state)
    {
        for (const tinyxml2::XMLNode* child = parent.FirstChild(); child;
             child = child->NextSibling()) {
            if (const tinyxml2::XMLElement* element = child->ToElement()) {
                if (!WalkElement(*element, state))
                    return false;
            } else if (const tinyxml2::XMLText* text = child->ToText()) {
                // CDATA sections arrive here too, as tinyxml2 holds them as text nodes. An element
                // without text never gets here, so its field keeps the node's default.
                ApplyText(text->Value() ? text->Value() : "", state);
            }
            // Comments, declarations and unknown nodes are skipped with their content.
        }
        return true;
    }

    bool WalkElement(const tinyxml2::XMLElement& element, const WalkState& state)
    {
        const std::string_view name = element.Name() ? element.Name() : "";
        WalkState inner = state;
        // CATALOG is looked for at any depth, and a NODE outside it creates nothing.
        if (!state.inCatalog) {
            inner.inCatalog = name == cf::kCatalog;
            return WalkChildren(element, inner);
        }
        // A NODE inside a node starts a child node, but inside CAPABILITIES it is looked up as a
        // capability name like any other element. Other elements between CATALOG and its nodes are
        // walked through without effect.
        if (!state.inNode || (!state.inCapabilities && name == cf::kNode)) {
            if (name != cf::kNode)
                return WalkChildren(element, inner);
            return WalkNode(element, state);
        }
        if (state.inCapabilities) {
            // An unknown name gives null and Field::None, so ApplyText uses the capability pointer
            // only when it is set.
            inner.capability = FindCapabilityName(name);
            inner.field = inner.capability ? Field::Capability : Field::None;
            return WalkChildren(element, inner);
        }
        if (name == cf::kCapabilities) {
            inner.inCapabilities = true;
            inner.field = Field::None;
            return WalkChildren(element, inner);
        }
        // An unknown element resets the field to None, so in <NAME><B>x</B></NAME> the "x" is not
        // taken as the name.
        inner.field = FieldOfElement(name);
        return WalkChildren(element, inner);
    }

    bool WalkNode(const tinyxml2::XMLElement& element, const WalkState& state)
    {
        // The holder counts as depth 0, so with a limit of 16 the sixteenth nested NODE passes and
        // the seventeenth ends the whole walk.
        if (state.nodeDepth >= cf::kMaxNodeDepth)
            return false;
        WalkState inner = state;
        inner.inNode = true;
        inner.inCapabilities = false;
        inner.field = Field::None;
        inner.nodeDepth = state.nodeDepth + 1;
        // The parent takes ownership; the plain pointer returned is what the content fills in.
        inner.node = state.node->AddChild(std::make_unique<CLUMONode>());
        if (!WalkChildren(element, inner))
            return false;
        // The key is known only after the content has been walked, as it comes from a KEY element
        // inside. A device nested in another is therefore listed before the one around it.
        if (IsDeviceKey(inner.node->GetKey()))
            deviceNodes_.push_back(inner.node);
        return true;
    }

    // Runs once for each text node, not once for each element: where a comment splits a name into
    // "a" and "b", the setter is called twice, last with "b".
    static void ApplyText(std::string_view text, const WalkState& state)
    {
        if (!state.inNode || !state.node)
            return;
        CLUMONode& node = *state.node;
        switch (state.field) {
        case Field::None:
            break;
        case Field::Name:
            node.SetName(CleanCatalogText(text));
            break;
        case Field::Description:
            node.SetDescription(CleanCatalogText(text));
            break;
        case Field::Key:
            node.SetKey(ParseIPAddress(text));
            break;
        case Field::Image: {
            const int image = TextToInt(text);
            // The sign is tested before the cast. With 29 pictures, 28 is kept, while 29 and -1
            // both become kNodeImageUnknownAbsent.
            node.SetImage(image >= 0 && static_cast<std::uint32_t>(image) < kNodeImageCount
                              ? static_cast<std::uint32_t>(image)
                              : kNodeImageUnknownAbsent);
            break;
        }
        case Field::Visible:
            node.SetVisible(TextToInt(text) != 0);
            break;
        case Field::Expanded:
            node.SetExpanded(TextToInt(text) != 0);
            break;
        case Field::Capability: {
            // Starts from the flags the node already has, so that one capability element does not
            // wipe out those read before it.
            std::uint32_t capabilities = node.GetOwnCapabilities();
            SetCapabilityFlag(std::string_view(state.capability), text, capabilities);
            node.SetCapabilities(capabilities);
            break;
        }
        }
    }

    CLUMONode& root_;
    std::vector<CLUMONode*> deviceNodes_;
};

} // namespace

CatalogReadResult ReadCatalogNodes(std::string_view text, CLUMONode& root)
{
    CatalogReadResult result;
    if (text.size() > cf::kMaxFileSize)
        return result;
    tinyxml2::XMLDocument document(true, tinyxml2::COLLAPSE_WHITESPACE);
    if (document.Parse(text.data(), text.size()) != tinyxml2::XML_SUCCESS)
        return result;
    // Read into a holder of its own, so a refused document adds nothing to root.
    CLUMONode holder;
    // The depth limit can stop the walk after many nodes exist; those are freed with the holder.
    CatalogWalker walker(holder);
    if (!walker.Walk(document))
        return result;
    // Unlinking takes each first child out of the holder, which ends the loop and keeps document
    // order. The nodes themselves move, so the pointers in deviceNodes still hold under root.
    while (CLUMONode* child = holder.GetFirstChild())
        root.AddChild(child->Unlink());
    result.wellFormed = true;
    result.deviceNodes = std::move(walker.DeviceNodes());
    return result;
}

} // namespace lumo
