/*
 * Shows a device catalog as a tree widget and turns clicks, menu choices and selection into calls
 * on the frame. Each item stores its node's address and each shown node stores its item, so both
 * sides must be updated together. Changes reach the catalog first, then the items, either by small
 * edits as in RemoveDevice or by Rebuild, which makes all items anew. A selected device goes
 * through OnCurrentItemChanged to SetCurrentNode, which moves the bold font and login overlay.
 * Where a method here holds both locks, it takes the catalog's before the device list's.
 */
#include "app/catalogtreeview.h"

#include <algorithm>
#include <deque>
#include <utility>

#include <QContextMenuEvent>
#include <QFileInfo>
#include <QHeaderView>
#include <QLocale>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>

#include "app/catalog/catalogformat.h"
#include "app/catalog/catalogkeys.h"
#include "app/catalog/cataloglabels.h"
#include "app/catalog/catalogsetaside.h"
#include "app/catalogframe.h"
#include "app/catalogitemdelegate.h"
#include "app/savefailuretext.h"
#include "app/versioninfo.h"
#include "comm/enginecommand.h"
#include "comm/lumdiscoveryinfo.h"
#include "controls/accessiblenames.h"
#include "controls/appimages.h"
#include "controls/helpcontext.h"
#include "controls/helpservice.h"
#include "controls/loadqstring.h"
#include "model/authentry.h"
#include "model/lumdevice.h"
#include "model/lumdevicelist.h"
#include "model/lumsettings.h"
#include "platform/atomicfile.h"
#include "platform/autolock.h"
#include "platform/profile.h"
#include "platform/specialfile.h"
#include "res/stringids.h"
#include "res/stringtable.h"

namespace lumo {
namespace {

// ImageIcon uses a node's picture number directly as an index into the image list, so the two
// numberings must agree; a shift in either one stops the build here instead of showing wrong
// icons.
static_assert(kNodeImageTypeGroupFirst == kImageFirstTypeGroup);
static_assert(kNodeImageUnknownGroup == kImageUnknownTypeGroup);
static_assert(kNodeImageAllDevices == kImageAllDevices);
static_assert(kNodeImageByDeviceType == kImageByDeviceType);
static_assert(kNodeImageCollections == kImageCollections);
static_assert(kNodeImageUnknownAbsent == kImageNoDevice);
static_assert(kNodeImageCount == kImageCount);

// Holds the address of the item's CLUMONode as a quintptr. It is a bare pointer, so an item must
// not outlive its node.
constexpr int kNodeRole = Qt::UserRole;
// What an item's icon shows (image and overlay), kept so that a refresh repaints an item only
// when it changes; and whether its device has unsent changes, which the delegate paints from
// (painting takes no lock: a thread holding the device-list lock never stalls a repaint).
constexpr int kPictureRole = Qt::UserRole + 1;
constexpr int kPendingRole = Qt::UserRole + 2;

constexpr char kDeviceSpacingName[] = "DeviceSpacing";
constexpr int kDefaultDeviceSpacing = 22;
constexpr int kMinDeviceSpacing = 18;
// Taller rows come only from a damaged profile: a row of millions of pixels leaves no list.
constexpr int kMaxDeviceSpacing = 256;

// Where "<no devices>" stands: this far down, this far in from the left edge.
constexpr int kEmptyTextTop = 10;
constexpr int kEmptyTextLeft = 4;

// What's This codes on top of the tree's base.
constexpr std::int64_t kHelpHitBase = 0x80CE0000;
constexpr std::int64_t kHelpExpandButton = 0;
constexpr std::int64_t kHelpDeviceNode = 1;
constexpr std::int64_t kHelpAllDevicesKind = 2;
constexpr std::int64_t kHelpByTypeKind = 3;
constexpr std::int64_t kHelpCollectionsKind = 4;

QString Utf8(const std::string& text)
{
    return QString::fromStdString(text);
}

// Each command that ContextMenuCommands can offer needs a case here; one without it would get
// string id 0 for its menu text.
std::uint32_t ContextCommandText(std::uint32_t command)
{
    switch (command) {
    case CLumeditTreeView::kCommandClearStatistics:
        return IDS_CATALOG_CLEAR_ALL_STATISTICS;
    case CLumeditTreeView::kCommandTearDownChannels:
        return IDS_CATALOG_TEAR_DOWN_ALL_CHANNELS;
    case CLumeditTreeView::kCommandRebootDevice:
        return IDS_CATALOG_REBOOT_DEVICE;
    case CLumeditTreeView::kCommandDownloadFirmware:
        return IDS_DOWNLOAD_FIRMWARE;
    case CLumeditTreeView::kCommandRemoveFromCatalog:
        return IDS_REMOVE_FROM_CATALOG;
    case CLumeditTreeView::kCommandSortDevices:
        return IDS_CATALOG_SORT_DEVICES;
    case CLumeditTreeView::kCommandManageLogins:
        return IDS_MANAGE_LOGINS;
    case CLumeditTreeView::kCommandNewWindow:
        return IDS_OPEN_IN_A_NEW_WINDOW;
    default:
        return 0;
    }
}

// The device type a node's picture shows, 255 for unknown.
unsigned ShownDeviceType(std::uint32_t image)
{
    return ToDeviceType(DeviceTypeOfImage(image));
}

} // namespace

CLumeditTreeView::CLumeditTreeView(Profile& profile, CLUMDeviceList& devices,
                                   const CLumSettings& settings, QWidget* parent)
    : QTreeWidget(parent), profile_(profile), devices_(devices), settings_(settings)
{
    setColumnCount(1);
    setHeaderHidden(true);
    header()->setStretchLastSection(true);
    setRootIsDecorated(true);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setUniformRowHeights(true);
    setDragEnabled(false);
    setIconSize(DeviceImageList().ImageSize());
    // A screen reader names the pane as the View menu does.
    setAccessibleName(LabelName(LoadQString(IDS_MENU_DEVICE_CATALOG)));

    int spacing =
        profile_.GetInt(kSettingsCatalogSection, kDeviceSpacingName, kDefaultDeviceSpacing);
    // A value out of range falls back to the default instead of the nearest limit: 17 and 300 both
    // become 22.
    if (spacing < kMinDeviceSpacing || spacing > kMaxDeviceSpacing)
        spacing = kDefaultDeviceSpacing;
    // Written back at once, so the profile holds the value in use even when the entry was absent
    // or out of range.
    profile_.WriteInt(kSettingsCatalogSection, kDeviceSpacingName, spacing);
    delegate_ = new CCatalogItemDelegate(this);
    delegate_->SetRowHeight(spacing);
    setItemDelegate(delegate_);

    // Read before UpdateSelectionColor first changes the palette. Later colours are all worked out
    // from this one, so repeated focus changes do not fade it further.
    focusedSelection_ = palette().color(QPalette::Active, QPalette::Highlight);
    UpdateSelectionColor(false);

    connect(this, &QTreeWidget::currentItemChanged, this,
            [this](QTreeWidgetItem* current) { OnCurrentItemChanged(current); });
    // The node remembers whether it is open, since items are thrown away by each Rebuild, which
    // opens the new ones from this flag.
    connect(this, &QTreeWidget::itemExpanded, this, [](QTreeWidgetItem* item) {
        if (CLUMONode* node = NodeOfItem(item))
            node->SetExpanded(true);
    });
    connect(this, &QTreeWidget::itemCollapsed, this, [](QTreeWidgetItem* item) {
        if (CLUMONode* node = NodeOfItem(item))
            node->SetExpanded(false);
    });
}

CLumeditTreeView::~CLumeditTreeView()
{
    // Clears the items while the catalog and the other members still exist; by the time the base
    // class destructor runs they are gone.
    ForgetItems();
}

CLUMONode* CLumeditTreeView::NodeOfItem(const QTreeWidgetItem* item)
{
    // An item without the role yields 0 and so a null node. The address is not checked against the
    // catalog; that takes HasNode.
    return item ? reinterpret_cast<CLUMONode*>(item->data(0, kNodeRole).value<quintptr>())
                : nullptr;
}

CLUMONode* CLumeditTreeView::NodeOfIndex(const QModelIndex& index)
{
    return reinterpret_cast<CLUMONode*>(index.data(kNodeRole).value<quintptr>());
}

bool CLumeditTreeView::HasUnsentChanges(const QModelIndex& index)
{
    return index.data(kPendingRole).toBool();
}

QTreeWidgetItem* CLumeditTreeView::GetCurrentDeviceItem() const
{
    // Null also when the current node is not shown, as below a hidden branch, because ForgetItems
    // cleared its item pointer and Rebuild made no new one.
    return currentNode_ ? static_cast<QTreeWidgetItem*>(currentNode_->GetTreeItem()) : nullptr;
}

void CLumeditTreeView::ForgetItems()
{
    // Clearing the tree changes the current item; unblocked, that would reach OnCurrentItemChanged
    // as if the user had chosen something.
    const QSignalBlocker block(this);
    if (catalog_) {
        // Flags 0 and a callback that returns false make this a visit to every node. The pointers
        // are reset before clear() deletes the items, so no node is left pointing to a deleted
        // one.
        CLUMONode::Search(
            catalog_.get(),
            [](CLUMONode& node) {
                node.SetTreeItem(nullptr);
                return false;
            },
            0);
    }
    clear();
}

CatalogLoadStatus CLumeditTreeView::LoadCatalog(const std::string& path)
{
    // Must come before catalog_ is replaced, since the items hold addresses of nodes that die with
    // the old catalog. currentNode_ is such an address too and is reset for the same reason.
    ForgetItems();
    currentNode_ = nullptr;
    blockedPath_.clear();
    catalog_ = std::make_unique<CDeviceCatalog>();
    bool listWasEmpty = false;
    {
        // Asked before Load, which can add devices to the list and so change the answer.
        CAutoLock hold(devices_.GetLock());
        listWasEmpty = devices_.GetCount() == 0;
    }
    std::string readError;
    const CatalogLoadStatus status = catalog_->Load(path, devices_, profile_, &readError);
    // Whatever the failure, the view goes on with a default tree, so the code below and later
    // calls find a catalog to work on.
    if (status != CatalogLoadStatus::Read)
        catalog_->BuildDefaultTree();
    if (status == CatalogLoadStatus::TooLarge) {
        // Not damaged, only more than this program reads: the file stays where the user keeps
        // it, and the empty tree shown instead never replaces it.
        blockedPath_ = path;
        if (frame_)
            frame_->ReportCatalogProblem(
                LoadQString(IDS_CATALOG_TOO_LARGE)
                    .arg(Utf8(path), QLocale().toString(QFileInfo(Utf8(path)).size()),
                         QLocale().toString(static_cast<qulonglong>(catalogfile::kMaxFileSize))));
    } else if (status == CatalogLoadStatus::Unreadable || status == CatalogLoadStatus::Malformed) {
        std::string setAsideError;
        const std::string setAside = SetAsideCatalogFile(path, &setAsideError);
        QString text;
        // Once the file is put aside, blockedPath_ stays empty and a later save may write a new
        // file at path. When that fails, the path is blocked, so SaveCatalog does not replace the
        // file that could not be read.
        if (setAside.empty()) {
            blockedPath_ = path;
            // Why it could not be put aside; for a loop of links, the same as why it was not read.
            text = LoadQString(IDS_CATALOG_NOT_READ_NOT_SAVED)
                       .arg(Utf8(path), Utf8(setAsideError.empty() ? readError : setAsideError));
        } else {
            text = LoadQString(IDS_CATALOG_NOT_READ_KEPT).arg(Utf8(path), Utf8(setAside));
        }
        if (frame_)
            frame_->ReportCatalogProblem(text);
    } else if (status == CatalogLoadStatus::Special) {
        // Not a catalog that went bad: it stays where it is, unopened and never replaced.
        blockedPath_ = path;
        if (frame_)
            frame_->ReportCatalogProblem(LoadQString(IDS_CATALOG_NOT_REGULAR)
                                             .arg(Utf8(path), FileKindText(KindOfFile(path))));
    }
    // Every device of a list that was empty is one the load made: none holds changes.
    devicesFresh_ = listWasEmpty;
    Rebuild();
    // Switched on for this one Rebuild only. Left on, it would keep MakeDetachedItem from marking
    // devices that have gained unsent changes since.
    devicesFresh_ = false;
    return status;
}

// Returns true only when the catalog wrote the file. Without a catalog it returns false and leaves
// error untouched; every other failure fills it in when the caller passed one.
bool CLumeditTreeView::SaveCatalog(const std::string& path, FileSaveFailure* error)
{
    if (!catalog_)
        return false;
    const std::string version = GetProductVersion().toStdString();
    const std::string buildDate = GetBuildDate().toStdString();
    FileSaveFailure met;
    // False for the path the last load left blocked. It also tells FileLacksDevices whether the
    // file there was read.
    const bool read = path != blockedPath_;
    if (!read) {
        // Never written over; what stands there now is told as a save finds it.
        if (LookBeforeSaving(path, met))
            met.reason = LoadStr(IDS_CATALOG_KEPT_UNREAD);
    } else if (catalog_->Save(path, {version, buildDate}, devices_, &met)) {
        return true;
    }
    // The file as it stands now, whoever wrote it last (another window, another program) or
    // removed it: only the devices added or removed count, not how the tree looks.
    met.changesLost = catalog_->FileLacksDevices(path, read);
    if (error)
        *error = std::move(met);
    return false;
}

bool CLumeditTreeView::IsBranchShown(const CLUMONode& node) const
{
    // Answers for this node alone, not for its ancestors. Rebuild gets the rest by not queuing the
    // children of a node that is not shown. The three fixed branches need both their own flag and
    // the user's setting.
    if (!node.IsVisible())
        return false;
    switch (node.GetKey()) {
    case kAllDevicesKey:
        return settings_.IsShowAllDevices();
    case kByDeviceTypeKey:
        return settings_.IsShowByDeviceType();
    case kCollectionsKey:
        return settings_.IsShowCollections();
    default:
        return true;
    }
}

QIcon CLumeditTreeView::ImageIcon(std::uint32_t image, int overlay) const
{
    // Icons are made on first use and kept per image and overlay, so thousands of rows with the
    // same picture share one. An image number past the list becomes index -1 and cannot select a
    // wrong entry.
    const auto key = std::make_pair(image, overlay);
    auto found = icons_.find(key);
    if (found == icons_.end()) {
        const int index = image < kNodeImageCount ? static_cast<int>(image) : -1;
        found = icons_.emplace(key, DeviceImageList().Icon(index, overlay)).first;
    }
    return found->second;
}

void CLumeditTreeView::UpdateItem(QTreeWidgetItem* item, const CLUMONode& node, int overlay)
{
    const QString text = Utf8(node.GetName());
    // Text and tooltip are set only when they differ, because each set sends the view a change
    // notice, and OnDeviceRefresh comes through here for every shown device.
    if (item->text(0) != text)
        item->setText(0, text);
    SetItemPicture(item, node.GetImage(), overlay);
    const QString tip = Utf8(node.GetDescription());
    if (item->toolTip(0) != tip)
        item->setToolTip(0, tip);
}

void CLumeditTreeView::SetItemPicture(QTreeWidgetItem* item, std::uint32_t image, int overlay)
{
    // Packs both numbers into one comparable value: image 5 with overlay 2 gives 0x500000002. The
    // cast to 32 bits keeps a negative overlay from spilling its sign into the image half.
    const QVariant picture(static_cast<qulonglong>(image) << 32 |
                           static_cast<std::uint32_t>(overlay));
    if (item->data(0, kPictureRole) == picture)
        return;
    item->setData(0, kPictureRole, picture);
    item->setIcon(0, ImageIcon(image, overlay));
}

// Call under the device-list lock, as both callers do: IsAnyChanged reads the live device.
void CLumeditTreeView::SetItemPending(QTreeWidgetItem* item, const CLUMDevice& device)
{
    // An item never marked was drawn without pending changes: marking it so now would only
    // cost the model a notice per item when every device is refreshed.
    const bool pending = device.IsAnyChanged();
    if (item->data(0, kPendingRole).toBool() != pending)
        item->setData(0, kPendingRole, pending);
}

QTreeWidgetItem* CLumeditTreeView::MakeItem(CLUMONode& node, QTreeWidgetItem* parent)
{
    QTreeWidgetItem* item = MakeDetachedItem(node);
    if (parent)
        parent->addChild(item);
    else
        addTopLevelItem(item);
    return item;
}

// Makes an item that belongs to no tree yet; the caller must add it to a parent or the widget,
// which then owns it. The node already points to it on return, so dropping the item would leave
// that pointer dangling.
QTreeWidgetItem* CLumeditTreeView::MakeDetachedItem(CLUMONode& node)
{
    auto* item = new QTreeWidgetItem();
    item->setData(0, kNodeRole, QVariant::fromValue(reinterpret_cast<quintptr>(&node)));
    UpdateItem(item, node);
    if (const CLUMDevice* device = node.GetDevice(); device && !devicesFresh_) {
        CAutoLock holdDevices(devices_.GetLock());
        SetItemPending(item, *device);
    }
    node.SetTreeItem(item);
    return item;
}

void CLumeditTreeView::Rebuild()
{
    setUpdatesEnabled(false);
    // The selection is remembered as a node because ForgetItems deletes the item. After
    // LoadCatalog the tree is already empty, so this is null and no node of the old catalog is
    // used.
    CLUMONode* selected = NodeOfItem(currentItem());
    ForgetItems();
    if (catalog_) {
        CAutoLock hold(catalog_->GetLock());
        // Opening the items below would otherwise come back through itemExpanded. The block ends
        // with this scope, so the selection made afterwards is heard.
        const QSignalBlocker block(this);
        std::vector<QTreeWidgetItem*> expanded;
        // The items are put together outside the tree and handed to it at once at the end: an
        // item added to the tree one by one costs the view a notice each, thousands of them
        // for a large catalog.
        QList<QTreeWidgetItem*> topLevel;
        // Sibling run by sibling run, as the catalog is walked everywhere: a run is shown under
        // its parent's item, and nothing below a node that is not shown is shown.
        std::deque<CLUMONode*> runs;
        if (catalog_->GetFirstChild())
            runs.push_back(catalog_->GetFirstChild());
        while (!runs.empty()) {
            CLUMONode* node = runs.front();
            runs.pop_front();
            CLUMONode* parent = node->GetParent();
            // One lookup serves the whole run, since siblings share a parent. Parents are handled
            // before their children are queued, so the parent's item exists by now; null stands
            // for the top level.
            auto* parentItem = parent == catalog_.get()
                                   ? nullptr
                                   : static_cast<QTreeWidgetItem*>(parent->GetTreeItem());
            for (; node; node = node->GetNextSibling()) {
                if (!IsBranchShown(*node))
                    continue;
                QTreeWidgetItem* item = MakeDetachedItem(*node);
                if (parentItem)
                    parentItem->addChild(item);
                else
                    topLevel.append(item);
                if (node->IsExpanded())
                    expanded.push_back(item);
                if (node->GetFirstChild())
                    runs.push_back(node->GetFirstChild());
            }
        }
        addTopLevelItems(topLevel);
        // Done last because setExpanded has no effect on an item that is not yet in a tree.
        for (QTreeWidgetItem* item : expanded)
            item->setExpanded(true);
    }
    // The node may now lie under a hidden branch and have no item; then nothing is selected. The
    // quiet form keeps the frame from recording a second visit to the same device.
    if (selected && selected->GetTreeItem())
        SelectQuietly(static_cast<QTreeWidgetItem*>(selected->GetTreeItem()));
    UpdateCurrentMark();
    setUpdatesEnabled(true);
    viewport()->update();
}

void CLumeditTreeView::SelectQuietly(QTreeWidgetItem* item)
{
    // Puts back the earlier value instead of true, so a quiet selection inside another one does
    // not switch notices on too soon.
    const bool notice = selectionNotice_;
    selectionNotice_ = false;
    setCurrentItem(item);
    selectionNotice_ = notice;
}

void CLumeditTreeView::OnCurrentItemChanged(QTreeWidgetItem* current)
{
    CLUMONode* node = NodeOfItem(current);
    // Selecting a filter node changes neither the frame's device nor the marked node; the last
    // device stays bold while the user looks around the tree.
    if (!frame_ || !node || !node->IsDeviceNode())
        return;
    // The frame is told first, so that CurrentOverlay, which SetCurrentNode leads to, asks for the
    // login state after the frame has changed device.
    if (selectionNotice_)
        frame_->NavigateTo(node);
    SetCurrentNode(node);
}

void CLumeditTreeView::SetCurrentNode(CLUMONode* node)
{
    // The old mark is removed while currentNode_ still names the old node, whose image is needed
    // to redraw it without overlay. A null node just leaves no device marked.
    if (QTreeWidgetItem* previous = GetCurrentDeviceItem()) {
        SetItemBold(previous, false);
        SetItemPicture(previous, currentNode_->GetImage(), kNoOverlay);
    }
    currentNode_ = node;
    UpdateCurrentMark();
}

int CLumeditTreeView::CurrentOverlay() const
{
    // Without a frame there is no login to ask about, so the mark shows not logged in.
    return frame_ && frame_->IsLoggedIn() ? kOverlayLoggedIn : kOverlayNotLoggedIn;
}

void CLumeditTreeView::SetItemBold(QTreeWidgetItem* item, bool bold)
{
    QFont font = item->font(0);
    if (font.bold() == bold)
        return;
    font.setBold(bold);
    item->setFont(0, font);
}

void CLumeditTreeView::UpdateCurrentMark()
{
    QTreeWidgetItem* item = GetCurrentDeviceItem();
    if (!item)
        return;
    // Harmless to repeat: both setters return early when nothing changes, so callers use this
    // after any step that may have altered the item.
    SetItemBold(item, true);
    SetItemPicture(item, currentNode_->GetImage(), CurrentOverlay());
}

void CLumeditTreeView::AddDevice(const CLUMDiscoveryInfo& record, bool& added)
{
    AddDevice(record.GetData(), added);
}

void CLumeditTreeView::AddDevice(const DeviceIdentity& record, bool& added)
{
    if (!catalog_)
        return;
    // Rebuild and MakeItem below run with this lock held, and Rebuild takes it again, so the
    // catalog's lock must be one that its owner can re-enter.
    CAutoLock hold(catalog_->GetLock());
    CDeviceCatalog::AddedDevice nodes;
    if (!catalog_->AddDevice(record, settings_.IsUseDescriptions(), added, devices_, profile_,
                             nodes))
        return;
    auto* allItem = static_cast<QTreeWidgetItem*>(nodes.allDevices->GetTreeItem());
    auto* groupItem = static_cast<QTreeWidgetItem*>(nodes.group->GetTreeItem());
    // A missing item means that branch is not shown, so there is nothing to hang the new items on.
    // All three branches are made visible and open, and Rebuild creates the items, the new
    // device's included. A branch switched off in the settings still stays out.
    if (!allItem || !groupItem || !nodes.byDeviceType->GetTreeItem()) {
        for (CLUMONode* branch : {nodes.allDevices, nodes.byDeviceType, nodes.group}) {
            branch->SetVisible(true);
            branch->SetExpanded(true);
        }
        Rebuild();
        return;
    }
    QTreeWidgetItem* underGroup = MakeItem(*nodes.underGroup, groupItem);
    QTreeWidgetItem* underAll = MakeItem(*nodes.underAll, allItem);
    // Both places are scrolled to, the one under all devices last, so that is the one sure to be
    // in view.
    scrollToItem(underGroup);
    scrollToItem(underAll);
}

bool CLumeditTreeView::RemoveDevice(std::uint32_t address)
{
    if (!catalog_)
        return false;
    CAutoLock hold(catalog_->GetLock());
    // Qt picks another current item when the current one goes; that is no choice of the user,
    // so nothing hears of it.
    const QSignalBlocker block(this);
    const CLUMONode* selected = NodeOfItem(currentItem());
    bool selectedGone = false;
    // Noted once and before the loop, while the address can still be found; an address the catalog
    // does not hold is not noted.
    if (catalog_->FindByKey(address))
        catalog_->NoteDeviceRemoved(address);
    // A device has a node in more than one branch, at least under all devices and under its type
    // group, so the search repeats until no node with this key is left.
    while (CLUMONode* node = catalog_->FindByKey(address)) {
        auto* item = static_cast<QTreeWidgetItem*>(node->GetTreeItem());
        // Contains covers the node itself and anything below it. The test must come before the
        // node is destroyed, as it climbs parent pointers from the selected node.
        if (node->Contains(selected)) {
            selectedGone = true;
            selected = nullptr; // it is destroyed below
        }
        if (node->Contains(currentNode_))
            currentNode_ = nullptr;
        node->Unlink().reset();
        if (!item)
            continue; // the node was not shown
        QTreeWidgetItem* parentItem = item->parent();
        delete item;
        // Takes away parents that have just lost their last item. When the only device of a type
        // goes, its group goes, and the branch above it too if that was its only group. The nodes
        // stay in the catalog, marked invisible so that a later Rebuild does not bring them back.
        while (parentItem && parentItem->childCount() == 0) {
            if (CLUMONode* parentNode = NodeOfItem(parentItem)) {
                selectedGone |= parentNode == selected;
                parentNode->SetVisible(false);
                parentNode->SetTreeItem(nullptr);
            }
            // Read before the delete, which destroys the item it comes from.
            QTreeWidgetItem* next = parentItem->parent();
            delete parentItem;
            parentItem = next;
        }
    }
    // Clears the neighbour Qt picked in place of the removed item, so no device looks chosen that
    // the user did not choose.
    if (selectedGone) {
        setCurrentItem(nullptr);
        clearSelection();
    }
    viewport()->update();
    return true;
}

// Address 0 refreshes every device node, any other value just the nodes with that key. Names,
// pictures and pending marks are updated in place; nodes in the wrong type group are collected and
// moved later.
void CLumeditTreeView::OnDeviceRefresh(std::uint32_t address)
{
    if (!catalog_)
        return;
    const bool useDescriptions = settings_.IsUseDescriptions();
    std::vector<CLUMONode*> moves;
    {
        CAutoLock hold(catalog_->GetLock());
        CAutoLock holdDevices(devices_.GetLock());
        CLUMONode::Search(
            catalog_.get(),
            [&](CLUMONode& node) {
                CLUMDevice* device = node.GetDevice();
                if (!device || (address != 0 && node.GetKey() != address))
                    return false;
                // Taken before RefreshImage replaces the picture, as it tells which type the node
                // was last shown with.
                const unsigned shownType = ShownDeviceType(node.GetImage());
                const CLUMONode* parent = node.GetParent();
                // A node stays only if its group, its old picture and its device agree on the
                // type. In the group for type 3 with a type 3 picture, a device that now reports 7
                // is put on the list.
                if (parent && IsTypeGroupKey(parent->GetKey()) &&
                    (shownType != FilterTypeByte(parent->GetKey()) ||
                     shownType != device->GetType()))
                    moves.push_back(&node);
                node.RefreshImage();
                const CatalogLabel label = MakeDeviceLabel(
                    device->GetIPAddress(), device->GetDescription(), useDescriptions);
                node.SetName(label.name);
                node.SetDescription(label.description);
                node.SetKey(device->GetIPAddress());
                if (auto* item = static_cast<QTreeWidgetItem*>(node.GetTreeItem())) {
                    UpdateItem(item, node, &node == currentNode_ ? CurrentOverlay() : kNoOverlay);
                    SetItemPending(item, *device);
                }
                return false;
            },
            CLUMONode::kSkipStart | CLUMONode::kDepthFirst);
    }
    UpdateCurrentMark();
    // Queued instead of done here because a move changes the tree and rebuilds the items, which a
    // caller still working with them may not expect. Other events can run first, so
    // MoveToTypeGroup checks the node again. Qt drops the calls if this view is destroyed.
    for (CLUMONode* node : moves) {
        QMetaObject::invokeMethod(
            this, [this, node] { MoveToTypeGroup(node); }, Qt::QueuedConnection);
    }
}

void CLumeditTreeView::MoveToTypeGroup(const CLUMONode* node, const CLUMONode* target)
{
    // The node was handed round by address; only a node still in the catalog is touched.
    if (!catalog_ || !catalog_->HasNode(node))
        return;
    auto* moving = const_cast<CLUMONode*>(node);
    CLUMONode* group = const_cast<CLUMONode*>(target);
    // Without a target the group follows from the device's type at this moment, not from the type
    // seen when the move was queued.
    if (!group) {
        if (!moving->GetDevice())
            return;
        unsigned type = 0;
        {
            CAutoLock holdDevices(devices_.GetLock());
            type = moving->GetDevice()->GetType();
        }
        group = catalog_->FindTypeGroup(type);
    }
    // Ends a move that is already done: when two refreshes queue the same node, the second call
    // finds it in its group and skips the Rebuild.
    if (group == moving->GetParent() || !catalog_->MoveNode(moving, group))
        return;
    Rebuild();
}

bool CLumeditTreeView::SelectNode(const CLUMONode* node, bool quiet)
{
    if (!node)
        return false;
    // Searches the items, so a node that is not shown gives false. The node's address is only
    // compared, not followed, which lets a caller pass one that may be gone.
    QTreeWidgetItem* item = ForEachItem(
        nullptr, [node](QTreeWidgetItem* candidate) { return NodeOfItem(candidate) == node; },
        CLUMONode::kDepthFirst | CLUMONode::kFirstMatch);
    if (!item)
        return false;
    if (quiet)
        SelectQuietly(item);
    else
        setCurrentItem(item);
    scrollToItem(item);
    return true;
}

// Takes the first match from the top of the tree, so a device listed in several branches is
// selected in the uppermost shown one. Unlike a quiet SelectNode, this tells the frame.
bool CLumeditTreeView::SelectKey(std::uint32_t address)
{
    QTreeWidgetItem* item = ForEachItem(
        nullptr,
        [address](QTreeWidgetItem* candidate) {
            const CLUMONode* node = NodeOfItem(candidate);
            return node && node->GetKey() == address;
        },
        CLUMONode::kDepthFirst | CLUMONode::kFirstMatch);
    if (!item)
        return false;
    setCurrentItem(item);
    scrollToItem(item);
    return true;
}

CLUMONode* CLumeditTreeView::GetAllDevicesNode() const
{
    return catalog_ ? catalog_->GetAllDevicesNode() : nullptr;
}

bool CLumeditTreeView::CollectDevices(CLUMDeviceList& list, const CLUMONode* node) const
{
    // False means just that the node is no longer in the catalog; it is tested before the node is
    // read. A node that exists but is not shown gives true and adds nothing.
    if (!catalog_ || !catalog_->HasNode(node))
        return false;
    auto* item = static_cast<QTreeWidgetItem*>(node->GetTreeItem());
    if (!item)
        return true;
    CAutoLock hold(catalog_->GetLock());
    CAutoLock holdDevices(devices_.GetLock());
    ForEachItem(
        item,
        [&list](QTreeWidgetItem* candidate) {
            const CLUMONode* shown = NodeOfItem(candidate);
            const CLUMDevice* device = shown ? shown->GetDevice() : nullptr;
            // The same device can appear in several branches below node, so its address is looked
            // up first. The list receives copies, which stay valid after the locks are released.
            if (device && !list.FindByKey(device->GetIPAddress()))
                list.Add(std::make_unique<CLUMDevice>(*device));
            return false;
        },
        CLUMONode::kDepthFirst);
    return true;
}

// Walks the items with the same flags as CLUMONode::Search, but sees just what is shown. A null
// start means the whole tree; its invisible root is not passed to the callback. The callback must
// not add or delete items, as the loops go by child index.
QTreeWidgetItem*
CLumeditTreeView::ForEachItem(QTreeWidgetItem* start,
                              const std::function<bool(QTreeWidgetItem*)>& callback,
                              unsigned flags) const
{
    if (!callback)
        return nullptr;
    const bool firstMatch = (flags & CLUMONode::kFirstMatch) != 0;
    QTreeWidgetItem* root = start ? start : invisibleRootItem();
    if (start && !(flags & CLUMONode::kSkipStart) && callback(start) && firstMatch)
        return start;
    if (flags & CLUMONode::kDepthFirst) {
        // A std::function, because the lambda has to call itself by name.
        const std::function<QTreeWidgetItem*(QTreeWidgetItem*)> below =
            [&](QTreeWidgetItem* parent) -> QTreeWidgetItem* {
            for (int i = 0; i < parent->childCount(); ++i) {
                QTreeWidgetItem* child = parent->child(i);
                if (callback(child) && firstMatch)
                    return child;
                if (QTreeWidgetItem* found = below(child))
                    return found;
            }
            return nullptr;
        };
        return below(root);
    }
    // Goes level by level: the queue holds items whose children are still to be visited, so the
    // callback meets a parent's children together before any grandchild.
    std::deque<QTreeWidgetItem*> parents{root};
    while (!parents.empty()) {
        QTreeWidgetItem* parent = parents.front();
        parents.pop_front();
        for (int i = 0; i < parent->childCount(); ++i) {
            QTreeWidgetItem* child = parent->child(i);
            if (callback(child) && firstMatch)
                return child;
            if (child->childCount() > 0)
                parents.push_back(child);
        }
    }
    return nullptr;
}

bool CLumeditTreeView::IsFrameCurrentDevice(const CLUMONode& node) const
{
    // The middle test matters: a filter node has no device, and a frame that shows none returns
    // null, so the two would otherwise count as equal.
    return frame_ && node.GetDevice() && node.GetDevice() == frame_->GetCurrentDevice();
}

std::vector<std::uint32_t> CLumeditTreeView::ContextMenuCommands(const CLUMONode* node) const
{
    std::vector<std::uint32_t> commands;
    if (!node)
        return commands;
    const bool mayWrite =
        frame_ && frame_->IsLoggedIn() && (frame_->GetLoginRights() & ACCESS_ANY_WRITE) != 0;
    // These commands act on the device under the frame's own login, so they are offered for the
    // device this frame shows and not for others in the tree.
    if (mayWrite && IsFrameCurrentDevice(*node)) {
        commands.insert(commands.end(),
                        {kCommandClearStatistics, kCommandTearDownChannels, kCommandRebootDevice});
    }
    if (node->GetDevice())
        commands.insert(commands.end(), {kCommandDownloadFirmware, kCommandRemoveFromCatalog});
    // Sorting needs at least two children to have any effect.
    if (node->HasSeveralChildren())
        commands.push_back(kCommandSortDevices);
    commands.insert(commands.end(), {kCommandManageLogins, kCommandNewWindow});
    return commands;
}

std::uint32_t CLumeditTreeView::ChannelMaskOf(const CLUMONode& node) const
{
    CAutoLock holdDevices(devices_.GetLock());
    const unsigned count = node.GetDevice() ? node.GetDevice()->GetChannelCount() : 0;
    // One bit per channel: 4 channels give 0xF, none gives 0. From 32 up the full mask is returned
    // directly, since shifting a 32-bit value by 32 is undefined.
    return count >= 32 ? 0xFFFFFFFFu : (1u << count) - 1;
}

void CLumeditTreeView::PostRequest(std::uint32_t message, WPARAM wParam, LPARAM lParam)
{
    if (frame_)
        frame_->PostToFrame(message, wParam, lParam);
}

bool CLumeditTreeView::RunContextCommand(const CLUMONode* node, std::uint32_t command)
{
    // The menu ran an event loop: the node may have been removed meanwhile.
    if (!frame_ || !catalog_ || !catalog_->HasNode(node))
        return false;
    // The list is worked out again because login, rights or the frame's device may have changed
    // while the menu was open; a command no longer offered is refused.
    const std::vector<std::uint32_t> offered = ContextMenuCommands(node);
    if (std::find(offered.begin(), offered.end(), command) == offered.end())
        return false;
    CLUMONode& target = *const_cast<CLUMONode*>(node);
    const WPARAM key = target.GetKey();
    switch (command) {
    case kCommandClearStatistics:
        PostRequest(UWM_CLEAR_STATISTICS, ChannelMaskOf(target), kStatsAll);
        break;
    case kCommandTearDownChannels:
        PostRequest(UWM_TEAR_DOWN_CHANNELS, ChannelMaskOf(target), 0);
        break;
    case kCommandRebootDevice:
        PostRequest(UWM_REBOOT_DEVICE, key, 0);
        break;
    case kCommandDownloadFirmware:
        PostRequest(UWM_DOWNLOAD_FIRMWARE, key, 0);
        break;
    case kCommandRemoveFromCatalog:
        PostRequest(UWM_REMOVE_DEVICE, key, 0);
        break;
    case kCommandSortDevices:
        // Orders the nodes only. The items keep their old order until Rebuild runs, here and in
        // other windows, which is why all frames are notified.
        target.SortChildren(settings_.IsUseDescriptions());
        frame_->PostToAllFrames(UWM_PREFS_CHANGED, 1, 0);
        break;
    case kCommandManageLogins:
        // The address travels as a plain number and may be stale on arrival; CollectDevices tests
        // it with HasNode before use.
        PostRequest(UWM_MANAGE_LOGINS, reinterpret_cast<WPARAM>(node), 0);
        break;
    case kCommandNewWindow:
        frame_->SetNewWindowDevice(target.GetKey());
        frame_->PostCommand(kCommandNewWindow);
        break;
    default:
        return false;
    }
    return true;
}

bool CLumeditTreeView::IsOnItemLabel(QTreeWidgetItem* item, QPoint position) const
{
    if (!item)
        return false;
    // The item's rectangle runs on to the right of its text, so the width is estimated from icon,
    // text and margins. With a 16 pixel icon, margin 3 and 50 pixels of text it is 16 + 6 + 50 + 6
    // = 78.
    const QRect rect = visualItemRect(item);
    const QFontMetrics metrics(item->font(0));
    const int margin = style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, this) + 1;
    const int width =
        iconSize().width() + 2 * margin + metrics.horizontalAdvance(item->text(0)) + 2 * margin;
    return rect.contains(position) && position.x() < rect.left() + width;
}

void CLumeditTreeView::contextMenuEvent(QContextMenuEvent* event)
{
    QTreeWidgetItem* item = nullptr;
    // A menu opened by key belongs to the current item wherever the mouse is, and is placed under
    // that item's row further down.
    if (event->reason() == QContextMenuEvent::Keyboard) {
        item = currentItem();
    } else {
        item = itemAt(event->pos());
        if (!IsOnItemLabel(item, event->pos()))
            item = nullptr;
    }
    const CLUMONode* node = NodeOfItem(item);
    if (!node)
        return;
    QMenu menu(this);
    for (std::uint32_t command : ContextMenuCommands(node)) {
        if (!menu.actions().isEmpty())
            menu.addSeparator();
        // The command travels in the action's data, so the choice does not depend on the text or
        // the position in the menu.
        menu.addAction(LoadQString(ContextCommandText(command)))->setData(command);
    }
    const QPoint where = event->reason() == QContextMenuEvent::Keyboard
                             ? viewport()->mapToGlobal(visualItemRect(item).bottomLeft())
                             : event->globalPos();
    // A menu closed without a choice returns null and nothing runs.
    if (QAction* chosen = menu.exec(where))
        RunContextCommand(node, chosen->data().toUInt());
}

void CLumeditTreeView::mousePressEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton && (event->modifiers() & Qt::ShiftModifier)) {
        // Shift-click opens the device in a new window; this window keeps its selection.
        if (const CLUMONode* node = NodeOfItem(itemAt(event->position().toPoint()))) {
            if (frame_) {
                frame_->SetNewWindowDevice(node->GetKey());
                frame_->PostCommand(kCommandNewWindow);
            }
            event->accept();
            return;
        }
    }
    QTreeWidget::mousePressEvent(event);
}

void CLumeditTreeView::paintEvent(QPaintEvent* event)
{
    // The base class paints as soon as there is one item; the text below replaces its painting
    // only for an empty tree.
    if (topLevelItemCount() > 0) {
        QTreeWidget::paintEvent(event);
        return;
    }
    QPainter painter(viewport());
    painter.fillRect(viewport()->rect(), palette().color(QPalette::Base));
    painter.setPen(palette().color(QPalette::Text));
    QRect area = viewport()->rect().adjusted(0, kEmptyTextTop, 0, kEmptyTextTop);
    // Subtracting the scroll position makes the text move with the content when the view is
    // scrolled sideways.
    area.setLeft(kEmptyTextLeft - horizontalScrollBar()->value());
    painter.drawText(area, Qt::AlignHCenter | Qt::AlignTop | Qt::TextWordWrap,
                     LoadQString(IDS_NO_DEVICES));
}

std::int64_t CLumeditTreeView::HelpHitTest(QPoint position) const
{
    QTreeWidgetItem* item = itemAt(position);
    const CLUMONode* node = NodeOfItem(item);
    if (!node)
        return kNoHelpHit;
    const QRect rect = visualItemRect(item);
    // Left of the item lies the indentation, and just the last step of it holds the expand button.
    // With the item at 40 and an indentation of 20, x from 20 to 39 is the button, provided the
    // item has children.
    if (position.x() < rect.left()) {
        const bool onButton = item->childCount() > 0 && position.x() >= rect.left() - indentation();
        return onButton ? kHelpHitBase + kHelpExpandButton : kNoHelpHit;
    }
    const std::uint32_t key = node->GetKey();
    if (IsDeviceKey(key))
        return kHelpHitBase + kHelpDeviceNode;
    switch (FilterKind(key)) {
    case kBranchAllDevices:
        return kHelpHitBase + kHelpAllDevicesKind;
    case kBranchByType:
        // The type goes into the second byte, above the kind: type 0x12 gives 0x80CE0000 + 0x1200
        // + 3 = 0x80CE1203. Collections use the same layout with the key's third byte.
        return kHelpHitBase + (static_cast<std::int64_t>(FilterTypeByte(key)) << 8) +
               kHelpByTypeKind;
    case kBranchCollections:
        return kHelpHitBase + (static_cast<std::int64_t>(FilterThirdByte(key)) << 8) +
               kHelpCollectionsKind;
    default:
        return kNoHelpHit;
    }
}

void CLumeditTreeView::UpdateSelectionColor(bool focused)
{
    QColor color = focusedSelection_;
    if (!focused) {
        const QColor gray(Qt::gray);
        // Halfway between the focused colour and Qt's gray (160, 160, 164): a highlight of (0,
        // 120, 215) becomes (80, 140, 189).
        color = QColor((color.red() + gray.red()) / 2, (color.green() + gray.green()) / 2,
                       (color.blue() + gray.blue()) / 2);
    }
    QPalette colors = palette();
    // Both groups get the same colour, so the highlight depends on this tree having the focus and
    // not on whether its window is active.
    for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive})
        colors.setColor(group, QPalette::Highlight, color);
    setPalette(colors);
}

void CLumeditTreeView::focusInEvent(QFocusEvent* event)
{
    UpdateSelectionColor(true);
    QTreeWidget::focusInEvent(event);
}

void CLumeditTreeView::focusOutEvent(QFocusEvent* event)
{
    UpdateSelectionColor(false);
    QTreeWidget::focusOutEvent(event);
}

bool CLumeditTreeView::viewportEvent(QEvent* event)
{
    const auto hitTest = [this](const QPoint& position) {
        const std::int64_t hit = HelpHitTest(position);
        // Hits are 64-bit because the base 0x80CE0000 does not fit a signed 32-bit number; they
        // are narrowed here, with no hit turned into the help service's own value for it.
        return hit == kNoHelpHit ? kNoHelpContext : static_cast<std::uint32_t>(hit);
    };
    if (AnswerWhatsThis(event, hitTest))
        return true;
    return QTreeWidget::viewportEvent(event);
}

bool CLumeditTreeView::OnCommandHelp()
{
    // Opens the topic of the whole pane, whichever item is selected; topics for single items come
    // from HelpHitTest.
    AppWinHelp(kHelpContext, HELP_CONTEXT);
    return true;
}

} // namespace lumo
