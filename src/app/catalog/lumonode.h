#pragma once
// One node of the device catalog tree: a filter node (a branch or group) or a device node that
// stands for one device of the global device list. A node owns its first child and its next
// sibling; devices are never owned.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

namespace lumo {

class CLUMDevice;

class CLUMONode
{
public:
    // The item that shows the node in its catalog's tree view; the catalog never looks inside.
    using TreeItemHandle = void*;
    using Predicate = std::function<bool(CLUMONode& node)>;

    enum SearchFlags : unsigned
    {
        kSkipStart = 1,
        kDepthFirst = 2,
        kFirstMatch = 4,
    };

    CLUMONode() = default;
    // Destroys the subtree and the siblings that follow, without recursing once per node.
    virtual ~CLUMONode();
    CLUMONode(const CLUMONode&) = delete;
    CLUMONode& operator=(const CLUMONode&) = delete;

    CLUMONode* GetParent() const { return parent_; }
    CLUMONode* GetNextSibling() const { return nextSibling_.get(); }
    CLUMONode* GetPrevSibling() const { return prevSibling_; }
    CLUMONode* GetFirstChild() const { return firstChild_.get(); }
    CLUMONode* GetLastChild() const { return lastChild_; }
    bool HasChildren() const { return firstChild_ != nullptr; }
    bool HasSeveralChildren() const { return firstChild_ && firstChild_->nextSibling_; }

    // Appends child as the last child of this node; returns it.
    CLUMONode* AddChild(std::unique_ptr<CLUMONode> child);
    // Takes the node out of its parent and siblings; its own subtree stays attached. The caller
    // gets the node; null for a node that is not linked into a tree.
    [[nodiscard]] std::unique_ptr<CLUMONode> Unlink();

    // Flags kSkipStart, kDepthFirst (pre-order) and kFirstMatch (else every node reached is
    // visited and the result is null). Without kDepthFirst the walk goes sibling run by
    // sibling run, each node's first child queued until the run ends.
    static CLUMONode* Search(CLUMONode* start, const Predicate& predicate, unsigned flags);
    // Whether node is this node or lies below it.
    bool Contains(const CLUMONode* node) const;

    // Orders the direct children: by key with useDescriptions off or when both names are
    // bracketed addresses, else by name (UTF-16 code units). Stable.
    void SortChildren(bool useDescriptions);

    TreeItemHandle GetTreeItem() const { return treeItem_; }
    void SetTreeItem(TreeItemHandle item) { treeItem_ = item; }

    CLUMDevice* GetDevice() const { return device_; }
    // Links the node to its device and takes the device's picture. Call under the device-list
    // lock.
    void SetDevice(CLUMDevice* device);
    // Takes the linked device's picture again (after a presence or type change).
    void RefreshImage();

    std::uint32_t GetKey() const { return key_; }
    void SetKey(std::uint32_t key) { key_ = key; }
    bool IsDeviceNode() const;

    // The device's picture once linked (kept current by SetDevice and RefreshImage), else the
    // node's own.
    std::uint32_t GetImage() const { return image_; }
    void SetImage(std::uint32_t image) { image_ = image; }
    // The device's capabilities when linked, else those remembered for it.
    std::uint32_t GetCapabilities() const;
    std::uint32_t GetOwnCapabilities() const { return capabilities_; }
    void SetCapabilities(std::uint32_t capabilities) { capabilities_ = capabilities; }

    const std::string& GetName() const { return name_; }
    void SetName(std::string_view name) { name_ = name; }
    const std::string& GetDescription() const { return description_; }
    // Trailing white space is cut.
    void SetDescription(std::string_view description);

    bool IsVisible() const { return visible_ != 0; }
    void SetVisible(bool visible) { visible_ = visible ? 1 : 0; }
    bool IsExpanded() const { return expanded_ != 0; }
    void SetExpanded(bool expanded) { expanded_ = expanded ? 1 : 0; }

private:
    CLUMONode* parent_ = nullptr;
    std::unique_ptr<CLUMONode> nextSibling_;
    CLUMONode* prevSibling_ = nullptr;
    std::unique_ptr<CLUMONode> firstChild_;
    CLUMONode* lastChild_ = nullptr;
    TreeItemHandle treeItem_ = nullptr;
    CLUMDevice* device_ = nullptr;
    std::uint32_t key_ = 0;
    std::uint32_t image_ = 0;
    std::uint32_t capabilities_ = 0;
    std::string name_;
    std::string description_;
    std::uint32_t visible_ = 1;
    std::uint32_t expanded_ = 1;
};

} // namespace lumo
