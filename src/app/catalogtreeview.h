#pragma once
// The catalog tree on the left of every main window: it owns that window's catalog, shows its
// visible nodes, marks the window's current device, colours devices with unsent changes and
// turns the user's clicks into requests to its main window (ICatalogFrame). It is the only
// place where nodes are added, moved and removed while the program runs.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <QIcon>
#include <QTreeWidget>

#include "app/appcommands.h"
#include "app/catalog/devicecatalog.h"
#include "platform/uwm.h"

class QTreeWidgetItem;

namespace lumo {

class CCatalogItemDelegate;
class CLUMDevice;
class CLUMDeviceList;
class CLUMDiscoveryInfo;
class CLumSettings;
class ICatalogFrame;
class Profile;
struct DeviceIdentity;

class CLumeditTreeView : public QTreeWidget
{
    Q_OBJECT

public:
    // Context-menu commands, as the menus and the main window know them.
    enum Command : std::uint32_t
    {
        kCommandRemoveFromCatalog = 32774,
        kCommandDownloadFirmware = 32790,
        kCommandSortDevices = 32791,
        kCommandTearDownChannels = 32814,
        kCommandRebootDevice = 32815,
        kCommandClearStatistics = 32816,
        kCommandManageLogins = 32855,
        kCommandNewWindow = ID_FILE_NEW_FRAME,
    };
    // The catalog tree's help context for the command help request.
    static constexpr std::uint32_t kHelpContext = 0x200CE;
    static constexpr std::int64_t kNoHelpHit = -1;

    // Row height from "DeviceSpacing" in "Settings\Catalog" (written back); devices: the list
    // whose devices the catalog's nodes refer to (the global device list in the program);
    // settings: the program's settings, which say which branches show and how devices are
    // named. Both outlive the view.
    CLumeditTreeView(Profile& profile, CLUMDeviceList& devices, const CLumSettings& settings,
                     QWidget* parent = nullptr);
    ~CLumeditTreeView() override;

    // Set by the main window after creating the view; while null the view sends no requests.
    void SetMainFrame(ICatalogFrame* frame) { frame_ = frame; }

    // Replaces the catalog with the one in the file (the default tree when it cannot be read:
    // an unreadable file is set aside, a file too large to read or a FIFO or device is left in
    // place unread, and the frame is told) and rebuilds the tree.
    CatalogLoadStatus LoadCatalog(const std::string& path);
    // False without a catalog, when the write failed, or for a file that was left in place
    // unread (too large, special, or unreadable and not set aside): it is never written over.
    // error, when given, receives what failed, and whether the file as it stands lacks a
    // device the catalog holds or still names one removed since the catalog was read or last
    // saved (changesLost).
    bool SaveCatalog(const std::string& path, FileSaveFailure* error = nullptr);
    CDeviceCatalog* GetCatalog() const { return catalog_.get(); }

    // UWM_DEVICE_ADDED: nodes under "All Devices" and the device's type group. added starts
    // false for the first window told; see CDeviceCatalog::AddDevice.
    void AddDevice(const CLUMDiscoveryInfo& record, bool& added);
    void AddDevice(const DeviceIdentity& record, bool& added);
    // UWM_DEVICE_REMOVED: every node of the address goes, and every branch left empty is
    // hidden. False without a catalog.
    bool RemoveDevice(std::uint32_t address);
    // UWM_DEVICE_REFRESH (0 for every device): pictures, labels and the mark of changes pending
    // follow the devices; a device whose type changed moves to its new group (queued). Every
    // road that changes a device's pending changes ends in one: UWM_DEVICE_CHANGED to every
    // window (edits, paste, Load, undo and redo) or Refresh in every window (Abort, after Send).
    void OnDeviceRefresh(std::uint32_t address);
    // Refills the tree from the catalog; the selection and the current device's mark survive.
    void Rebuild();

    // Selects the item of node (a handle that may be stale: unknown nodes select nothing);
    // quiet keeps the main window from being told.
    bool SelectNode(const CLUMONode* node, bool quiet);
    // Selects the first item whose node has the key and tells the main window.
    bool SelectKey(std::uint32_t address);
    CLUMONode* GetAllDevicesNode() const;
    // Adds to list a copy of the device of every item at and below node's item, each device
    // once. False for a node that is not (or no longer) in the catalog.
    bool CollectDevices(CLUMDeviceList& list, const CLUMONode* node) const;

    // Walks items the way CLUMONode::Search walks nodes (null start: the top level); the
    // callback's result only counts with kFirstMatch.
    QTreeWidgetItem* ForEachItem(QTreeWidgetItem* start,
                                 const std::function<bool(QTreeWidgetItem*)>& callback,
                                 unsigned flags) const;

    // The node an item or model index shows.
    static CLUMONode* NodeOfItem(const QTreeWidgetItem* item);
    static CLUMONode* NodeOfIndex(const QModelIndex& index);
    // Whether the item's device had unsent changes when the view last read it: when its item
    // was made and at every UWM_DEVICE_REFRESH since. Painting reads this, never the device.
    static bool HasUnsentChanges(const QModelIndex& index);
    // The item of the window's current device, or null.
    QTreeWidgetItem* GetCurrentDeviceItem() const;

    // The context menu's commands for a node, in menu order.
    std::vector<std::uint32_t> ContextMenuCommands(const CLUMONode* node) const;
    // Carries out a context-menu command for a node that may have gone while the menu was
    // open; false when nothing was done.
    bool RunContextCommand(const CLUMONode* node, std::uint32_t command);
    // Moves a device node to the group of its device's present type (or target) and
    // rebuilds; nothing for a node no longer in the catalog.
    void MoveToTypeGroup(const CLUMONode* node, const CLUMONode* target = nullptr);

    // What's This at a point of the viewport: 0x80CE0000 plus the code of what lies there, or
    // kNoHelpHit.
    std::int64_t HelpHitTest(QPoint position) const;
    // The command help request (F1 while the tree is active): the tree's help topic.
    bool OnCommandHelp();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    bool viewportEvent(QEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    void OnCurrentItemChanged(QTreeWidgetItem* current);
    void SetCurrentNode(CLUMONode* node);
    void UpdateCurrentMark();
    void ForgetItems();
    bool IsBranchShown(const CLUMONode& node) const;
    QTreeWidgetItem* MakeItem(CLUMONode& node, QTreeWidgetItem* parent);
    // An item showing node, not yet in the tree.
    QTreeWidgetItem* MakeDetachedItem(CLUMONode& node);
    // Each setter touches the item only where it differs, so an unchanged item is not repainted.
    void UpdateItem(QTreeWidgetItem* item, const CLUMONode& node, int overlay = 0);
    void SetItemPicture(QTreeWidgetItem* item, std::uint32_t image, int overlay);
    // Under the device-list lock.
    void SetItemPending(QTreeWidgetItem* item, const CLUMDevice& device);
    static void SetItemBold(QTreeWidgetItem* item, bool bold);
    // The overlay of the current device's item: logged in or not.
    int CurrentOverlay() const;
    QIcon ImageIcon(std::uint32_t image, int overlay) const;
    // Whether position lies on the icon or label of item (not on the indentation or the
    // empty part of the row).
    bool IsOnItemLabel(QTreeWidgetItem* item, QPoint position) const;
    void PostRequest(std::uint32_t message, WPARAM wParam, LPARAM lParam);
    std::uint32_t ChannelMaskOf(const CLUMONode& node) const;
    bool IsFrameCurrentDevice(const CLUMONode& node) const;
    // The selection stands out while the tree has the focus and is quieter without it.
    void UpdateSelectionColor(bool focused);
    // Selects an item without telling the main window.
    void SelectQuietly(QTreeWidgetItem* item);

    Profile& profile_;
    CLUMDeviceList& devices_;
    const CLumSettings& settings_;
    CCatalogItemDelegate* delegate_ = nullptr;
    ICatalogFrame* frame_ = nullptr;
    std::unique_ptr<CDeviceCatalog> catalog_;
    // 0 while the view itself changes the selection, so that the main window is not told.
    bool selectionNotice_ = true;
    // The node of the window's current device; its item is found again after every rebuild.
    CLUMONode* currentNode_ = nullptr;
    // A file left in place unread (too large, or unreadable and not set aside) is never
    // written over.
    std::string blockedPath_;
    // While the tree is built over devices that a catalog load has just made: they hold no
    // changes, and asking each one walks all its change flags, a tenth of the start-up of a
    // large catalog.
    bool devicesFresh_ = false;
    mutable std::map<std::pair<std::uint32_t, int>, QIcon> icons_;
    QColor focusedSelection_;
};

} // namespace lumo
