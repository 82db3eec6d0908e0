/*
 * Builds the Paste Special dialog around a grid that edits the attribute selection inside the
 * dialog's own clipboard copy. The constructor wires the grid to the copies, sizes it, then fills
 * the selection from the clipboard or from the saved defaults. Each Options command changes that
 * same selection in place and refreshes the grid, so there is no separate dialog state to carry
 * back. accept marks the copy for the caller and closes the dialog.
 */
#include "editing/dlgpastespecial.h"

#include <algorithm>

#include <QGroupBox>
#include <QHBoxLayout>
#include <QMenu>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

#include "controls/controlid.h"
#include "controls/loadqstring.h"
#include "grid/gridinfo.h"
#include "res/stringids.h"

namespace lumo {
namespace {

// Frame and slack around the cells inside the grid window.
constexpr int kGridFrame = 4;

QAction* AddCommand(QMenu* menu, std::uint32_t textId, int command)
{
    QAction* action = menu->addAction(LoadQString(textId));
    action->setData(command);
    return action;
}

// The three command ids must be consecutive in the order select, clear, invert. ID_DEVICE_SELECT
// is 32841, so Clear gets 32842 and Invert 32843; renumbering one group's ids must keep that
// order.
void AddGroupMenu(QMenu* menu, std::uint32_t titleId, int select)
{
    QMenu* sub = menu->addMenu(LoadQString(titleId));
    AddCommand(sub, IDS_SELECT, select);
    AddCommand(sub, IDS_CLEAR, select + 1);
    AddCommand(sub, IDS_INVERT, select + 2);
}

} // namespace

CDlgPasteSpecial::CDlgPasteSpecial(const CLUMDevice& target, bool targetAdmin, Profile& profile,
                                   const CLumSettings& settings, QWidget* parent)
    : CHelpDialog(kTemplateId, parent), m_clipboard(theClipBoard), m_target(target),
      m_profile(profile)
{
    setWindowTitle(LoadQString(IDS_PASTE_SPECIAL));
    setWindowFlag(Qt::WindowMinMaxButtonsHint, false);

    auto* group = new QGroupBox(LoadQString(IDS_SELECT_ATTRIBUTES_TO_PASTE));
    SetControlId(group, IDC_GROUP);
    // Reserves the grid's place in the layout and carries the id that AttachGrid is given further
    // down.
    auto* placeholder = new QWidget;
    SetControlId(placeholder, IDC_GRID);
    auto* groupLayout = new QVBoxLayout(group);
    groupLayout->addWidget(placeholder);

    auto* paste = new QPushButton(LoadQString(IDS_PASTE_BUTTON));
    paste->setDefault(true);
    auto* cancel = new QPushButton(LoadQString(IDS_CANCEL));
    m_options = new QPushButton(LoadQString(IDS_OPTIONS_BUTTON));
    SetControlId(m_options, IDC_OPTIONS);
    auto* buttons = new QVBoxLayout;
    buttons->addWidget(paste);
    buttons->addWidget(cancel);
    buttons->addStretch();
    buttons->addWidget(m_options);

    auto* top = new QHBoxLayout(this);
    top->addWidget(group, 1);
    top->addLayout(buttons);
    top->setSizeConstraint(QLayout::SetFixedSize);

    connect(paste, &QPushButton::clicked, this, &CDlgPasteSpecial::accept);
    connect(cancel, &QPushButton::clicked, this, &CDlgPasteSpecial::reject);
    connect(m_options, &QPushButton::clicked, this, &CDlgPasteSpecial::OnOptions);

    // The grid gets its clipboard, device, rights and settings before it is attached, and the row
    // and channel counts used for its size are asked of it after that.
    m_grid.SetClipboard(&m_clipboard);
    m_grid.SetDevice(&m_target);
    m_grid.SetAdmin(targetAdmin);
    m_grid.SetSettings(&settings);
    m_grid.AttachGrid(group, IDC_GRID);

    // As wide as the caption column and the target's channel columns; as high as the longer
    // sheet.
    const std::size_t rows = std::max(m_grid.RowIds(CPasteGrid::kDeviceSheet).size(),
                                      m_grid.RowIds(CPasteGrid::kChannelSheet).size());
    const int tabs = style()->pixelMetric(QStyle::PM_ScrollBarExtent);
    m_grid.setFixedSize(CPasteGrid::CaptionColumnWidth() +
                            static_cast<int>(ChannelCount()) * CPasteGrid::ChannelColumnWidth() +
                            kGridFrame,
                        CCheckGrid::HeadingHeight() +
                            static_cast<int>(rows) * CCheckGrid::RowHeight() + tabs + kGridFrame);

    // Kept before the defaults may overwrite the selection, as ID_SHOW_CLIPBOARD restores it from
    // here.
    m_clipboardSelection = m_clipboard.Selection();
    m_defaults.LoadFromProfile(m_profile, kDefaultsPrefix, ChannelCount());
    // A clipboard marked as all attributes opens with the saved defaults; otherwise its own
    // selection stays. Exactly one of the two showing flags becomes 1.
    if (m_clipboard.IsAllAttributes()) {
        *m_clipboard.GetSelection() = m_defaults;
        m_showingDefaults = 1;
    } else {
        m_showingClipboard = 1;
    }
    m_grid.Refresh();
    m_grid.SetTabSelected(m_grid.GetStartSheet());
}

CDlgPasteSpecial::~CDlgPasteSpecial() = default;

std::size_t CDlgPasteSpecial::ChannelCount() const
{
    return static_cast<std::size_t>(m_grid.GetChannelCount());
}

void CDlgPasteSpecial::accept()
{
    // The paste maps channel i onto channel i, whatever column is current in the grid view.
    m_clipboard.SetAllAttributes(true);
    CHelpDialog::accept();
}

void CDlgPasteSpecial::BuildOptionsMenu(QMenu* menu)
{
    QAction* clipboard = AddCommand(menu, IDS_SHOW_CLIPBOARD_SELECTIONS, ID_SHOW_CLIPBOARD);
    clipboard->setCheckable(true);
    clipboard->setChecked(m_showingClipboard != 0);
    QAction* defaults = AddCommand(menu, IDS_SHOW_PASTE_SPECIAL_DEFAULTS, ID_SHOW_DEFAULTS);
    defaults->setCheckable(true);
    defaults->setChecked(m_showingDefaults != 0);
    AddCommand(menu, IDS_SAVE_PASTE_SPECIAL_DEFAULTS, ID_SAVE_DEFAULTS);
    menu->addSeparator();
    AddGroupMenu(menu, IDS_ALL_ATTRIBUTES, ID_ALL_SELECT);
    AddGroupMenu(menu, IDS_DEVICE_ATTRIBUTES, ID_DEVICE_SELECT);
    AddGroupMenu(menu, IDS_CHANNEL_ATTRIBUTES, ID_CHANNEL_SELECT);
}

void CDlgPasteSpecial::RunOptionsCommand(int command)
{
    // A reference into the clipboard copy, so each assignment below already changes what will be
    // pasted. In the setters 1 selects, 0 clears and -1 inverts. The group commands leave the
    // showing flags alone: these tell which set was loaded last, not whether the boxes still match
    // it.
    CLUMAttributeFlags& selection = *m_clipboard.GetSelection();
    const std::size_t n = ChannelCount();
    switch (command) {
    case ID_ALL_SELECT:
        selection.SetDevice(1);
        selection.SetChannels(1, n);
        break;
    case ID_ALL_CLEAR:
        selection.SetAll(0);
        break;
    case ID_ALL_INVERT:
        selection.SetAll(-1);
        break;
    case ID_DEVICE_SELECT:
    case ID_DEVICE_CLEAR:
    case ID_DEVICE_INVERT:
        selection.SetDevice(command == ID_DEVICE_SELECT ? 1
                                                        : (command == ID_DEVICE_CLEAR ? 0 : -1));
        break;
    case ID_CHANNEL_SELECT:
    case ID_CHANNEL_CLEAR:
    case ID_CHANNEL_INVERT:
        selection.SetChannels(
            command == ID_CHANNEL_SELECT ? 1 : (command == ID_CHANNEL_CLEAR ? 0 : -1), n);
        break;
    case ID_SHOW_CLIPBOARD:
        selection = m_clipboardSelection;
        m_showingClipboard = 1;
        m_showingDefaults = 0;
        break;
    case ID_SHOW_DEFAULTS:
        selection = m_defaults;
        m_showingDefaults = 1;
        m_showingClipboard = 0;
        break;
    case ID_SAVE_DEFAULTS:
        selection.SaveToProfile(m_profile, kDefaultsPrefix, n);
        // Read back from the profile instead of copied from the selection, so m_defaults equals
        // what the next dialog would load.
        m_defaults.LoadFromProfile(m_profile, kDefaultsPrefix, n);
        break;
    default:
        break;
    }
    m_grid.Refresh();
}

void CDlgPasteSpecial::OnOptions()
{
    QMenu menu(this);
    BuildOptionsMenu(&menu);
    // The menu must be filled before its height is asked. With a height of 200 it opens 200 pixels
    // above the button's top edge and so ends at the button.
    const QPoint above = m_options->mapToGlobal(QPoint(0, -menu.sizeHint().height()));
    const QAction* chosen = menu.exec(above);
    // exec gives null when the menu is closed without a choice.
    if (chosen != nullptr)
        RunOptionsCommand(chosen->data().toInt());
    else
        m_grid.Refresh();
}

} // namespace lumo
