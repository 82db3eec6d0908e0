#pragma once
// The attribute grid of a main window's grid view: one row per channel attribute in five
// collapsible sections, one column per visible channel of the window's current device. It
// fills itself from the device, edits the channel configuration over every selected column as
// one undo step, and offers menus to hide and show channels and attributes, size columns, tear
// down channels and clear statistics. Its shape is fixed when it is set up: a change of shape
// asks the owner (UWM_GRID_REFRESH) to build a new grid. The main window's Copy takes its
// selection and Paste writes at its current column (through the grid view).
#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include <QPixmap>

#include "editing/editgridlayout.h"
#include "editing/editgridsizes.h"
#include "editing/mygrid.h"
#include "grid/griddroplistctrl.h"
#include "grid/gridspin.h"

class QMenu;

namespace lumo {

class CLUMAttributeFlags;
class CLUMChannel;
class CLUMDevice;
class IFrameContext;

class CEditGrid : public MyGrid
{
    Q_OBJECT

public:
    // The grid view's child identifier of the grid.
    static constexpr int kGridId = 1011;

    // Context-menu commands; Expand and Collapse are ID_EXPAND_SECTION and ID_COLLAPSE_SECTION.
    static constexpr int ID_TEAR_DOWN_CHANNEL = 32813;
    static constexpr int ID_TEAR_DOWN_ALL_CHANNELS = 32814;
    static constexpr int ID_CLEAR_ALL_STATISTICS = 32816;
    static constexpr int ID_CLEAR_CONNECTION_STATISTICS = 32817;
    static constexpr int ID_CLEAR_VOIP_STATISTICS = 32818;
    static constexpr int ID_CLEAR_NETWORK_STATISTICS = 32819;
    static constexpr int ID_CLEAR_ERROR_COUNTERS = 32820;
    static constexpr int ID_CLEAR_ALL_STATISTICS_CHANNEL = 32821;
    static constexpr int ID_CLEAR_CONNECTION_STATISTICS_CHANNEL = 32822;
    static constexpr int ID_CLEAR_VOIP_STATISTICS_CHANNEL = 32823;
    static constexpr int ID_CLEAR_NETWORK_STATISTICS_CHANNEL = 32824;
    static constexpr int ID_CLEAR_ERROR_COUNTERS_CHANNEL = 32825;
    static constexpr int ID_HIDE_ATTRIBUTE = 32828;
    static constexpr int ID_HIDE_CHANNEL = 32830;
    static constexpr int ID_SHOW_ALL_CHANNELS = 32831;
    static constexpr int ID_SHOW_ALL_ATTRIBUTES = 32832;
    static constexpr int ID_AUTO_SIZE_COLUMN = 32833;
    static constexpr int ID_AUTO_SIZE_ALL_COLUMNS = 32834;
    static constexpr int ID_SAME_SIZE_ALL_COLUMNS = 32835;
    static constexpr int ID_FIT_COLUMNS_TO_WINDOW = 32850;
    // "Show Channel" items: the first plus the column; "Show Attribute" items: the first plus
    // the row's position in its section's table.
    static constexpr int ID_SHOW_CHANNEL_FIRST = 20001;
    static constexpr int kMaxShowChannelItems = 32;
    static constexpr int ID_SHOW_ATTRIBUTE_FIRST = 20101;
    // The help identifier of a grid part: the base plus the section and the attribute.
    static constexpr std::uint32_t kHelpIdBase = 0x80CF0000;
    static constexpr std::uint32_t kNoHelp = 0xFFFFFFFF;

    explicit CEditGrid(QWidget* parent = nullptr);
    // Saves the layout first.
    ~CEditGrid() override;

    // The main window whose current device the grid shows; set before the grid window is
    // created. Without one the grid uses the default layout, stores nothing and posts nothing.
    void SetOwner(IFrameContext* owner) { m_owner = owner; }
    IFrameContext* GetOwner() const { return m_owner; }

    // Writes the value cells of the attribute groups (DeviceChangeGroup bits) and channels
    // (bit c for column c) named. When the device's visible channel count no longer matches
    // the columns, it asks the owner to rebuild the grid instead.
    void RefreshFromDevice(std::uint16_t groups, std::uint16_t channels);
    // Stores heading height, row height and column widths under the owner's profile section.
    void SaveLayout();

    // The owner's current device, or null; use it under the device-list lock.
    CLUMDevice* GetDevice() const;
    bool IsOwnerLoggedIn() const;
    bool CanOwnerWrite() const;
    // The attribute of a cell's row (the section caption on a section row), 0 when none.
    std::uint32_t GetCellAttributeId(CGridCell* cell) const;
    std::uint32_t GetRowAttributeId(long row) const;
    const EditGridRowInfo* GetRowInfo(long row) const;
    // Sets, for every selected copyable value cell, the channel's flag of its attribute; the
    // number of such cells.
    int GetSelectionFlags(CLUMAttributeFlags* flags);
    // Posts UWM_DEVICE_CHANGED for the owner's current device to every main window.
    void NotifyMainWnd(std::uint16_t groups, std::uint16_t channels);

    // What the user typed in the cell editor and has not committed yet. It is the device's
    // that the grid showed when the edit began, and goes to no other.
    bool HoldsTyping() const;
    // Commits it to its device; false when the text was refused (the grid says why).
    bool CommitTyping();
    // Before the grid goes or shows another device: text the cell takes goes to its device,
    // text it refuses is taken back without a word of the grid's. False when taken back.
    bool SettleTyping();
    // Takes it back, committing nothing; the cell shows the device's value again.
    void TakeBackTyping();
    // Grid notifications.
    void OnSetup() override;
    bool OnCanSizeCol(int col) override;
    bool OnCanSizeRow(long row) override;
    void OnRowSizing(long row, int* height) override;
    bool OnCanSizeTopHdg() override;
    bool OnCanSizeSideHdg() override;
    bool OnTopHdgSizing(int* height) override;
    void OnCellChange(int oldCol, int newCol, long oldRow, long newRow) override;
    void OnDClicked(int col, long row, GridRect* rect, QPoint* point, int processed) override;
    void OnSH_DClicked(int col, long row, GridRect* rect, QPoint* point, int processed) override;
    void OnCB_LClicked(int updn, GridRect* rect, QPoint* point, int processed) override;
    void OnKeyDown(unsigned* key, int processed) override;
    void OnCharDown(unsigned* key, int processed) override;
    bool OnCellTypeNotify(long typeId, int col, long row, long message, long param) override;
    bool OnEditStart(int col, long row, QWidget** editor) override;
    bool OnEditVerify(int col, long row, QWidget* editor, unsigned* key) override;
    EditPaste OnEditPaste(int col, long row, QWidget* editor, QString* text) override;
    bool OnEditFinish(int col, long row, QWidget* editor, const QString& text,
                      bool cancelled) override;
    bool OnEditContinue(int oldCol, long oldRow, int* newCol, long* newRow) override;
    bool OnMenuStart(int col, long row, int section) override;
    void OnMenuCommand(int col, long row, int section, int item) override;
    void OnPassOnCommand(int id) override;
    std::uint32_t OnGetContextHelpID(int col, long row, int section) override;
    int OnDragEnter(const QMimeData* data) override;
    int OnDragOver(const QMimeData* data, int col, long row) override;
    int OnDragDrop(const QMimeData* data, int col, long row) override;

    int GetSpinTypeIndex() const { return m_spinIndex; }
    int GetDropListTypeIndex() const { return m_dropListIndex; }
    CGridDropListCtrlType* GetDropListType() { return &m_dropListType; }

private:
    // What a change did to one column.
    enum class ColumnResult
    {
        kChanged,
        kUnchanged,
        kRefused,
    };
    using ColumnChange =
        std::function<ColumnResult(CLUMDevice& device, CLUMChannel& channel, int col)>;

    // Set-up pieces.
    void SetupDefaults();
    void SetupColumns();
    void SetupRows();
    std::string ProfilePrefix() const;
    int AddDeviceTypeBitmap(unsigned type);

    // Filling (editgrid_refresh.cpp).
    void FillValueCell(CGridCell* cell, std::uint32_t attributeId, const CLUMDevice& device,
                       const CLUMChannel& channel, bool editable);
    void MakeDropList(CGridCell* cell, std::uint32_t attributeId, const CLUMDevice& device,
                      const CLUMChannel& channel);
    void MakeCheckBox(CGridCell* cell, bool checked);
    const QPixmap* DeviceTypePicture(unsigned type) const;

    // Editing (editgrid_edit.cpp).
    // Applies change to every selected column of row and to col itself, under the device-list
    // lock, as one undo step; announces the changed columns (every column with a channel when
    // maskEveryColumn). Refused columns do not stop the others; they are named afterwards.
    bool ApplyToSelection(int col, long row, bool maskEveryColumn, const ColumnChange& change);
    bool ApplyToColumns(const std::vector<int>& columns, int col, long row, bool maskEveryColumn,
                        const ColumnChange& change);
    std::vector<int> SelectedColumns(int col, long row);
    bool ApplyText(int col, long row, std::uint32_t attributeId, const QString& text);
    bool ApplyTextTo(const std::vector<int>& columns, int col, long row, std::uint32_t attributeId,
                     const QString& text);
    bool ApplyKey(int col, long row, std::uint32_t attributeId, unsigned ch);
    bool ApplySpin(int col, long row, std::uint32_t attributeId, bool up);
    bool ApplyDropList(int col, long row, std::uint32_t attributeId, long value);
    bool ApplyCheckBox(int col, long row, std::uint32_t attributeId, long state);
    void StartTextEdit(int col, long row, bool empty);
    // The address of the device the grid shows, 0 for none: whom the editor's typing is for.
    std::uint64_t ShownDeviceKey() const;
    // Whether the cell of that row takes the text as typed.
    bool IsAcceptedText(long row, const QString& text) const;
    bool IsEditableCell(int col, long row);
    void ShowRefused(const std::vector<int>& refused, long row);
    void ShowInvalidAddress();
    // The text a dropped or pasted value may become, or a null text when the cell refuses it.
    QString AcceptableText(std::uint32_t attributeId, const QString& text) const;

    // Menus and commands (editgrid_menu.cpp).
    void AddItem(int id, const QString& text);
    void AddSeparatorIfNeeded();
    QMenu* AddSubMenu(const QString& title);
    void AddSubMenuItem(QMenu* menu, int id, const QString& text);
    void AppendShowChannelMenu();
    void AppendSectionMenu(long row);
    void AppendColumnSizeMenu();
    bool IsAllowed() const;
    std::uint16_t AllChannelsMask(int col) const;
    void PostToOwner(std::uint32_t message, std::uintptr_t wParam, std::intptr_t lParam);
    void RequestRebuild();
    void HideColumn(int col);
    bool ShowColumn(int col);
    void RunRowHeadingCommand(long row, int item);

    IFrameContext* m_owner = nullptr;
    bool m_layoutLoaded = false;
    CGridSpinButtonType m_spinType;
    int m_spinIndex = -1;
    CGridDropListCtrlType m_dropListType;
    int m_dropListIndex = -1;
    // Registered pictures: the unknown device, then device types 0 to 4.
    std::array<int, 6> m_bitmapIndex{};
    std::vector<QPixmap> m_typeImages;
    int m_boldFont = -1;
    int m_normalFont = -1;
    CEditGridLayout m_layout;
    CEditGridSizes m_sizes;
    int m_menuItems = 0;
    // Whom the edit under way is for, and its row.
    std::uint64_t m_editDevice = 0;
    long m_editedRow = -1;
    bool m_takingBack = false;
};

} // namespace lumo
