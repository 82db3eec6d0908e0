// Construction, creation, the registries and the sheets of the grid control.
#include "grid/gridctrl.h"

#include <algorithm>
#include <cstring>
#include <new>
#include <stdexcept>

#include <QFont>
#include <QLayout>
#include <QMenu>
#include <QPixmap>

#include "grid/gridarea.h"
#include "grid/gridbuiltintypes.h"
#include "grid/gridcnrbtn.h"
#include "grid/griddatasource.h"
#include "grid/griddroptarget.h"
#include "grid/gridedit.h"
#include "grid/gridfont.h"
#include "grid/gridheadings.h"
#include "grid/gridhint.h"
#include "grid/gridinfo.h"
#include "grid/gridmem.h"
#include "grid/gridmultiselect.h"
#include "grid/gridscroll.h"
#include "grid/gridsyscolors.h"
#include "grid/gridtab.h"
#include "grid/gridthemes.h"

namespace lumo {

// One registered font. GetFont hands out the address of the font member, and GetFontLogicalHeight
// finds the entry again by that address.
struct CGridCtrl::FontEntry
{
    QFont font;
    // The logical font the caller asked for followed by the face name: equal keys share a font.
    QByteArray key;
    // Starts at 1 and grows by one each time AddFontKeyed meets the same key again.
    int useCount = 1;
};

namespace {

// Appends the object and returns its index, or -1 when the list cannot grow.
template <typename T>
int AppendOwned(std::vector<std::unique_ptr<T>>& list, std::unique_ptr<T> item)
{
    // If push_back throws, the list is unchanged and the item is destroyed with the parameter, so
    // nothing leaks and earlier indexes stay good.
    try {
        list.push_back(std::move(item));
    } catch (const std::bad_alloc&) {
        return -1;
    } catch (const std::length_error&) {
        return -1;
    }
    return static_cast<int>(list.size()) - 1;
}

template <typename T> bool Valid(const std::vector<std::unique_ptr<T>>& list, int index)
{
    return index >= 0 && index < static_cast<int>(list.size());
}

} // namespace

CGridCtrl::CGridCtrl(QWidget* parent) : QWidget(parent)
{
    // Qt no longer clears the background before a paint, so the painting has to cover the whole
    // widget itself.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setFocusPolicy(Qt::StrongFocus);

    // The part objects exist from the start, so that every sheet can point them at its
    // settings; they are shown and placed only when the grid is created.
    m_CUGGrid = new CGridArea(this);
    m_CUGTopHdg = new CGridTopHdg(this);
    m_CUGSideHdg = new CGridSideHdg(this);
    m_CUGCnrBtn = new CGridCnrBtn(this);
    m_CUGVScroll = new CGridVScroll(this);
    m_CUGHScroll = new CGridHScroll(this);
    m_CUGTab = new CGridTab(this);
    m_CUGHint = new CGridHint(this);
    m_defEdit = new CGridEdit(this);
    m_maskedEdit = new CGridMaskedEdit(this);
    m_dropTarget = std::make_unique<CGridDropTarget>(this);
    for (QWidget* w :
         std::initializer_list<QWidget*>{m_CUGGrid, m_CUGTopHdg, m_CUGSideHdg, m_CUGCnrBtn,
                                         m_CUGVScroll, m_CUGHScroll, m_CUGTab})
        w->hide();

    // Must follow the creation of the parts, because MakeSheet stores the two editors and
    // PointPartsAt links the parts. A virtual call during construction reaches only CGridCtrl's
    // own OnSheetSetup, which is why CreateGrid and AttachGrid raise it again for sheet 0.
    SetNumberSheets(1);
    SetSheetNumber(0, 1);
    MakePens();
    m_menu = new QMenu(this);
    // Every item, also those of sub-menus, reports here with the id it carries.
    connect(m_menu, &QMenu::triggered, this, [this](QAction* action) {
        // An action whose data does not convert to a number carries no id and is passed over,
        // rather than being run as command 0.
        bool isId = false;
        const int id = action->data().toInt(&isId);
        if (isId)
            OnCommand(id);
    });

    m_normalType = std::make_unique<CGridCellType>();
    m_dropListType = std::make_unique<CGridDropListType>();
    m_checkBoxType = std::make_unique<CGridCheckBoxType>();
    m_arrowType = std::make_unique<CGridArrowType>();
    // The order of these four calls has to agree with kNormalType to kArrowType, 0 to 3.
    AddCellType(m_normalType.get());
    AddCellType(m_dropListType.get());
    AddCellType(m_checkBoxType.get());
    AddCellType(m_arrowType.get());
    m_paintMode = 1;
}

CGridCtrl::~CGridCtrl()
{
    m_dropTarget.reset();
    // The parts go first, while the settings and cell types they read are still alive.
    for (QWidget* part : std::initializer_list<QWidget*>{
             m_CUGGrid, m_CUGTopHdg, m_CUGSideHdg, m_CUGCnrBtn, m_CUGVScroll, m_CUGHScroll,
             m_CUGTab, m_CUGHint, m_defEdit, m_maskedEdit, m_menu})
        delete part;
    // Each deleted part has taken itself off Qt's child list, so the QWidget destructor does not
    // free it again. The cleared pointers keep the rest of the teardown from reaching a dead part.
    m_CUGGrid = nullptr;
    m_CUGTopHdg = nullptr;
    m_CUGSideHdg = nullptr;
    m_CUGCnrBtn = nullptr;
    m_CUGVScroll = nullptr;
    m_CUGHScroll = nullptr;
    m_CUGTab = nullptr;
    m_CUGHint = nullptr;
    m_defEdit = nullptr;
    m_maskedEdit = nullptr;
    m_menu = nullptr;
    // Emptied while the built-in types still exist; their unique_ptr members delete them only
    // after this body ends.
    m_cellTypeList.EmptyList();
}

void CGridCtrl::MakePens()
{
    // A width of 0 makes a cosmetic pen, one pixel wide whatever the painter's scale.
    m_hiPen = QPen(ToQColor(GridSysBtnHighlight()), 0, Qt::SolidLine);
    m_shadowPen = QPen(ToQColor(GridSysBtnShadow()), 0, Qt::SolidLine);
}

void CGridCtrl::CreateParts()
{
    for (QWidget* w :
         std::initializer_list<QWidget*>{m_CUGGrid, m_CUGTopHdg, m_CUGSideHdg, m_CUGCnrBtn,
                                         m_CUGTab, m_CUGVScroll, m_CUGHScroll}) {
        // The parts start without any area; AdjustComponentSizes gives them their places once the
        // owner's setup is done.
        w->setGeometry(QRect());
        w->show();
    }
    m_defEdit->hide();
    m_maskedEdit->hide();
    // From here on a sheet change moves the focus to the cell area, and a replaced heading is
    // shown at once.
    m_created = true;
}

bool CGridCtrl::CreateGrid(QWidget* parent, int id, const QRect& rect)
{
    if (parent)
        setParent(parent);
    setObjectName(QStringLiteral("ctl%1").arg(id));
    // The default QRect() is not valid and leaves the present geometry alone.
    if (rect.isValid())
        setGeometry(rect);
    CreateParts();
    // The owner's setup runs after the parts exist and before the layout, so the sizes and modes
    // it sets are in place for the first arrangement.
    OnSetup();
    OnSheetSetup(0);
    m_GI->layoutEnabled = 1;
    AdjustComponentSizes();
    // setParent hides a widget, so it has to be shown again; without a parent that is left to the
    // caller.
    if (parent)
        show();
    return true;
}

bool CGridCtrl::AttachGrid(QWidget* parent, int id)
{
    if (!parent)
        return false;
    // Only direct children count, so a widget of the same name inside a nested group is not taken.
    // After a successful attach the grid itself bears this name, and the test against this stops a
    // second call from deleting it.
    QWidget* placeholder =
        parent->findChild<QWidget*>(QStringLiteral("ctl%1").arg(id), Qt::FindDirectChildrenOnly);
    if (!placeholder || placeholder == this)
        return false;
    setParent(parent);
    setGeometry(placeholder->geometry());
    // replaceWidget hands the old layout item to the caller, who must delete it. It returns null
    // when the layout does not hold the placeholder, and deleting null does nothing.
    if (QLayout* layout = parent->layout())
        delete layout->replaceWidget(placeholder, this);
    // Read now, because the placeholder is gone by the time SetGridLayout needs the answer.
    const bool rightToLeft = placeholder->layoutDirection() == Qt::RightToLeft;
    delete placeholder;
    setObjectName(QStringLiteral("ctl%1").arg(id));

    // Comes before OnSetup, so fonts the owner chooses there replace these.
    HeadingSetupFont(parent->font());
    CreateParts();
    if (rightToLeft)
        SetGridLayout(1);
    OnSetup();
    OnSheetSetup(0);
    m_GI->layoutEnabled = 1;
    AdjustComponentSizes();
    show();
    return true;
}

// Gives the current sheet the parent's font for its cells and a heavier one for its headings;
// other sheets are not touched.
int CGridCtrl::HeadingSetupFont(const QFont& parentFont)
{
    const int index = AddFont(parentFont);
    SetDefFont(index);
    QFont bold(parentFont);
    // Adds 200 to the weight within Qt's limit of 1000: 400 becomes 600, and 900 becomes 1000
    // instead of 1100.
    bold.setWeight(static_cast<QFont::Weight>(std::min(1000, parentFont.weight() + 200)));
    const int boldIndex = AddFont(bold);
    if (QFont* f = GetFont(boldIndex))
        m_GI->headingDefault->SetFont(f);
    return 0;
}

// ---- registries ----

int CGridCtrl::AddCellType(CGridCellType* type)
{
    if (!type)
        return -1;
    const int index = m_cellTypeList.AddPointer(type, 0);
    if (index < 0)
        return -1;
    // The type learns its grid and index only once the list has accepted it; a refused type is
    // left unchanged.
    type->SetGrid(this);
    type->SetTypeIndex(index);
    return index;
}

CGridCellType* CGridCtrl::GetCellType(int index)
{
    // Index 0, a negative index and an index without a type all end at the normal type, so callers
    // can use the result without a null test once construction is complete.
    if (index >= 1) {
        if (auto* type = static_cast<CGridCellType*>(m_cellTypeList.GetPointer(index)))
            return type;
    }
    return m_normalType.get();
}

int CGridCtrl::AddDataSource(CGridDataSource* source)
{
    if (!source)
        return -1;
    source->SetGridCtrl(this);
    // 63 sources take the indexes 1 to 63, which just fills four blocks of 16 slots with slot 0
    // left out.
    if (m_dataSourceCount >= kMaxDataSources)
        return -1;
    if (m_dataSources.empty())
        m_dataSources.assign(kDataSourceGrowBy, nullptr);
    // The search starts at slot 1, so the first source gets index 1. The first 16 slots hold 15
    // sources; the next one finds none free, the array grows to 32 and the source lands at 16, the
    // old size.
    auto freeSlot = std::find(m_dataSources.begin() + 1, m_dataSources.end(), nullptr);
    if (freeSlot == m_dataSources.end()) {
        const std::size_t old = m_dataSources.size();
        m_dataSources.resize(old + kDataSourceGrowBy, nullptr);
        freeSlot = m_dataSources.begin() + static_cast<std::ptrdiff_t>(old);
    }
    *freeSlot = source;
    ++m_dataSourceCount;
    const int index = static_cast<int>(freeSlot - m_dataSources.begin());
    source->SetID(index);
    return index;
}

CGridDataSource* CGridCtrl::GetDataSource(int index) const
{
    // Index 0 is refused like one past the end, and a slot not yet filled also gives null.
    if (index < 1 || index >= static_cast<int>(m_dataSources.size()))
        return nullptr;
    return m_dataSources[static_cast<std::size_t>(index)];
}

namespace {

struct LogFont
{
    std::int32_t height, width, escapement, orientation, weight;
    std::uint8_t italic, underline, strikeout, charset, outPrecision, clipPrecision, quality,
        pitchAndFamily;
};
// Five 4-byte and eight 1-byte fields make 28 bytes without padding. Padding would put undefined
// bytes into the keys, and equal fonts could then compare as different.
static_assert(sizeof(LogFont) == 28);

// The fixed-size record comes first, so the height can be read back from the front of the key
// whatever the length of the face name.
QByteArray FontKey(const LogFont& lf, const QString& face)
{
    return QByteArray(reinterpret_cast<const char*>(&lf), sizeof lf) + face.toUtf8();
}

} // namespace

int CGridCtrl::AddFontKeyed(const QFont& font, const QByteArray& key)
{
    // A key already in the list gives its old index, and the font passed in is dropped: adding the
    // same font twice yields one entry with a use count of 2.
    for (std::size_t i = 0; i < m_fonts.size(); ++i) {
        if (m_fonts[i]->key == key) {
            ++m_fonts[i]->useCount;
            return static_cast<int>(i);
        }
    }
    return AppendOwned(m_fonts, std::make_unique<FontEntry>(FontEntry{font, key, 1}));
}

int CGridCtrl::GetFontUseCount(int index) const
{
    return Valid(m_fonts, index) ? m_fonts[static_cast<std::size_t>(index)]->useCount : 0;
}

int CGridCtrl::AddFont(int height, int width, int escapement, int orientation, int weight,
                       int italic, int underline, int strikeout, int charset, int outPrecision,
                       int clipPrecision, int quality, int pitchAndFamily, const QString& faceName)
{
    // A name of 32 characters or more is dropped, not cut, and the font then keeps Qt's default
    // family.
    const QString face = faceName.size() >= kMaxFaceNameLength ? QString() : faceName;
    // The key takes the numbers as passed, while the font only asks whether a style is non-zero:
    // underline 1 and underline 2 look alike but make two entries.
    const LogFont lf{height,
                     width,
                     escapement,
                     orientation,
                     weight,
                     static_cast<std::uint8_t>(italic),
                     static_cast<std::uint8_t>(underline),
                     static_cast<std::uint8_t>(strikeout),
                     static_cast<std::uint8_t>(charset),
                     static_cast<std::uint8_t>(outPrecision),
                     static_cast<std::uint8_t>(clipPrecision),
                     static_cast<std::uint8_t>(quality),
                     static_cast<std::uint8_t>(pitchAndFamily)};
    QFont font;
    if (!face.isEmpty())
        font.setFamily(face);
    // A weight of 0 or less leaves Qt's default weight in the font; the key still records the
    // number given.
    if (weight > 0)
        font.setWeight(static_cast<QFont::Weight>(std::clamp(weight, 1, 1000)));
    font.setItalic(italic != 0);
    font.setUnderline(underline != 0);
    font.setStrikeOut(strikeout != 0);
    // After the face and weight: a cell height is fitted to the font's own line height.
    SetLogicalFontHeight(&font, height);
    return AddFontKeyed(font, FontKey(lf, face));
}

int CGridCtrl::AddFont(const QFont& font)
{
    // Fields a QFont has no value for here stay 0, so that equal fonts always give equal keys.
    LogFont lf{};
    // pixelSize() is -1 for a font set in points, which is then converted at 96 dots per inch: 12
    // points give 16 and are stored as -16, the same as a font of 16 pixels. The minus sign marks
    // a character height.
    lf.height = font.pixelSize() > 0
                    ? -font.pixelSize()
                    : -static_cast<std::int32_t>(font.pointSizeF() * 96 / 72 + 0.5);
    lf.weight = font.weight();
    lf.italic = font.italic();
    lf.underline = font.underline();
    lf.strikeout = font.strikeOut();
    QString face = font.family();
    if (face.size() >= kMaxFaceNameLength)
        face.clear();
    return AddFontKeyed(font, FontKey(lf, face));
}

QFont* CGridCtrl::GetFont(int index) const
{
    return Valid(m_fonts, index) ? &m_fonts[static_cast<std::size_t>(index)]->font : nullptr;
}

int CGridCtrl::GetFontLogicalHeight(const QFont* font) const
{
    // Compares addresses, not contents, so a copy of a listed font gives 0.
    for (const auto& entry : m_fonts) {
        if (&entry->font != font)
            continue;
        LogFont lf{};
        // FontKey put a whole LogFont at the front of every key, so these bytes are there; copying
        // them avoids reading the struct from unaligned memory.
        std::memcpy(&lf, entry->key.constData(), sizeof lf);
        return lf.height;
    }
    return 0;
}

int CGridCtrl::SetDefFont(int index)
{
    QFont* font = GetFont(index);
    if (!font)
        return GRID_ERROR;
    m_GI->defFont = font;
    return GRID_SUCCESS;
}

int CGridCtrl::SetDefFont(const QFont* font)
{
    if (!font)
        return GRID_ERROR;
    // Only the pointer is kept, so the caller's font must outlive its use by this sheet.
    m_GI->defFont = font;
    return GRID_SUCCESS;
}

int CGridCtrl::AddBitmap(int resourceId, const QString& resourceName)
{
    auto bitmap = std::make_unique<QPixmap>();
    // A failed load leaves an empty picture in the list, as callers do not check.
    bitmap->load(resourceName.isEmpty() ? QStringLiteral(":/bitmaps/%1.png").arg(resourceId)
                                        : resourceName);
    // The result is -1 only when the list cannot grow; a picture that failed to load still takes
    // an index.
    return AppendOwned(m_bitmaps, std::move(bitmap));
}

QPixmap* CGridCtrl::GetBitmap(int index) const
{
    return Valid(m_bitmaps, index) ? m_bitmaps[static_cast<std::size_t>(index)].get() : nullptr;
}

bool CGridCtrl::UseThemes() const
{
    return GridThemes::UseThemes(m_themeChoice);
}

// ---- sheets ----

std::unique_ptr<CGridInfo> CGridCtrl::MakeSheet()
{
    auto info = std::make_unique<CGridInfo>();
    info->multiSelect->Link(this, info.get());
    info->ownStore->SetGridCtrl(this);
    // The sheets share the control's two editors as their defaults; no sheet gets editors of its
    // own.
    info->editCtrl = m_defEdit;
    info->maskedEditCtrl = m_maskedEdit;
    return info;
}

void CGridCtrl::PointPartsAt(CGridInfo* info)
{
    // The control's pointer and those of the parts change together; a part left out would go on
    // reading another sheet's settings.
    m_GI = info;
    for (CGridPartLink* part :
         std::initializer_list<CGridPartLink*>{m_CUGGrid, m_CUGTopHdg, m_CUGSideHdg, m_CUGCnrBtn,
                                               m_CUGVScroll, m_CUGHScroll, m_CUGTab, m_CUGHint}) {
        if (part)
            part->SetGridInfo(this, info);
    }
}

int CGridCtrl::SetNumberSheets(int number)
{
    if (number < 1 || number > kMaxSheets)
        return GRID_ERROR;
    const int old = static_cast<int>(m_sheets.size());
    // The current settings must not be among those dropped: switch first, free afterwards.
    if (m_currentSheet >= number && old > 0)
        SetSheetNumber(number - 1, 1);
    if (number < old)
        m_sheets.resize(static_cast<std::size_t>(number));
    // Taken after the switch above, so it cannot be a dropped sheet. With three sheets and the
    // last one current, asking for two first selects sheet 1. It is null on the constructor's
    // first call, and sheet 0 is used instead.
    CGridInfo* previous = m_GI;
    for (int i = old; i < number; ++i) {
        m_sheets.push_back(MakeSheet());
        CGridInfo* info = m_sheets.back().get();
        // The new sheet is made current while the owner sets it up, so the settings calls in
        // OnSheetSetup land on it. m_currentSheet does not change, and the old settings return
        // after the loop.
        PointPartsAt(info);
        OnSheetSetup(i);
        info->layoutEnabled = 1;
    }
    PointPartsAt(previous ? previous : m_sheets.front().get());
    return GRID_SUCCESS;
}

int CGridCtrl::SetSheetNumber(int number, int redraw)
{
    if (number < 0 || number >= GetNumberSheets())
        return GRID_ERROR;
    const int oldPaintMode = m_paintMode;
    // Painting is switched off for the whole change, and the earlier mode comes back at the end
    // even if it was already off.
    if (!redraw)
        m_paintMode = 0;
    // Moving the focus first means that an editor losing it does so while the old sheet is still
    // current.
    if (m_created && m_CUGGrid)
        m_CUGGrid->setFocus();
    CGridInfo* next = m_sheets[static_cast<std::size_t>(number)].get();
    // The tab strip is common to the sheets, so its width is carried over and does not jump with
    // the change.
    if (m_GI && m_GI != next)
        next->tabWidth = m_GI->tabWidth;
    PointPartsAt(next);
    m_currentSheet = number;
    // Drops the view position remembered from the last time this sheet was current.
    m_GI->lastTopRow = -1;
    m_GI->lastLeftCol = -1;
    AdjustComponentSizes();
    m_paintMode = oldPaintMode;
    return GRID_SUCCESS;
}

int CGridCtrl::AddTab(const QString& label, long id)
{
    return m_CUGTab->AddTab(label, id);
}

int CGridCtrl::SetTabSelected(long id)
{
    // The owner hears of the selection only after the tab strip has accepted the id.
    if (m_CUGTab->SetCurrentTab(id) != 0)
        return GRID_ERROR;
    OnTabSelected(id);
    return GRID_SUCCESS;
}

int CGridCtrl::SetTabWidth(int width)
{
    // Only stored; no layout is run here.
    m_GI->tabWidth = width;
    return GRID_SUCCESS;
}

void CGridCtrl::TakeOverHeading(QWidget* heading, QWidget* old)
{
    if (heading->parentWidget() != this)
        heading->setParent(this);
    // The new heading may have been built without a parent, so the reading direction and the
    // tooltip setting are copied to it.
    heading->setLayoutDirection(layoutDirection());
    heading->setAttribute(Qt::WA_AlwaysShowToolTips, m_GI && m_GI->hintsEnabled);
    // An edit open on a heading cell goes on over the same cell of the new heading.
    if (old && m_editParent == old)
        m_editParent = heading;
    // Safe to delete only now: the caller has already put the new heading in the member, and an
    // open edit no longer names the old one.
    delete old;
    if (m_created) {
        heading->show();
        AdjustComponentSizes();
    } else {
        heading->hide();
    }
}

int CGridCtrl::SetNewTopHdg(CGridTopHdg* heading)
{
    if (!heading)
        return GRID_ERROR;
    // Without this early return, TakeOverHeading would delete the very heading it is meant to
    // install.
    if (heading == m_CUGTopHdg)
        return GRID_SUCCESS;
    CGridTopHdg* old = m_CUGTopHdg;
    m_CUGTopHdg = heading;
    // Linked before TakeOverHeading can show it, since a heading on screen needs its control and
    // settings to paint.
    heading->SetGridInfo(this, m_GI);
    TakeOverHeading(heading, old);
    return GRID_SUCCESS;
}

int CGridCtrl::SetNewSideHdg(CGridSideHdg* heading)
{
    if (!heading)
        return GRID_ERROR;
    // As for the top heading, installing the present one again must not reach the delete.
    if (heading == m_CUGSideHdg)
        return GRID_SUCCESS;
    CGridSideHdg* old = m_CUGSideHdg;
    m_CUGSideHdg = heading;
    heading->SetGridInfo(this, m_GI);
    TakeOverHeading(heading, old);
    return GRID_SUCCESS;
}

long CGridCtrl::SendCellTypeMessage(int typeIndex, long param)
{
    // An unknown index does not fail: the message then goes to the normal type.
    return GetCellType(typeIndex)->OnMessage(param);
}

} // namespace lumo
