/*
 * Keeps an editable list of past entries, the latest added first, and a small tool bar to add,
 * delete and browse. The bar is a child of the combo's parent, not of the combo, so the combo
 * itself has to create, move, show, hide, enable and delete it. A button runs through OnCommand to
 * its operation, and changes of text or selection lead to OnToolbarNotify, which sets the buttons'
 * enabled state. SaveContents and RestoreContents pass the list through one profile string joined
 * with kSeparator, so IsStorable guards what enters it.
 */
#include "controls/historycombo.h"

#include <algorithm>

#include <QAction>
#include <QEvent>
#include <QKeyEvent>
#include <QLayout>
#include <QLineEdit>
#include <QPainter>
#include <QToolBar>

#include "controls/accessiblenames.h"
#include "controls/commandprompt.h"
#include "controls/dlgfilepicker.h"
#include "controls/editkeys.h"
#include "controls/focusmarkstyle.h"
#include "controls/pasterule.h"
#include "platform/profile.h"

namespace lumo {
namespace {

// The buttons of the tool-bar resource, in its order.
constexpr std::array<std::uint32_t, 5> kResourceCommands{
    CHistoryCombo::ID_HISTORY_ADD, CHistoryCombo::ID_HISTORY_DELETE,
    CHistoryCombo::ID_HISTORY_BROWSE, CHistoryCombo::ID_HISTORY_RESERVED_1,
    CHistoryCombo::ID_HISTORY_RESERVED_2};

constexpr QSize kButtonImageSize(16, 15);
constexpr int kToolbarId = 0xE800;
constexpr int kStrokeWidth = 2;

// The program's own picture of a button, used where the desktop theme has none.
QPixmap DrawButtonImage(std::uint32_t command)
{
    QPixmap pixmap(kButtonImageSize);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    // In the 16 by 15 image this leaves a 9 by 9 square from (3.5, 3) to (12.5, 12), so the plus
    // and the cross have arms of equal length.
    const QRectF box = QRectF(pixmap.rect()).adjusted(3.5, 3, -3.5, -3);
    switch (command) {
    case CHistoryCombo::ID_HISTORY_ADD:
        painter.setPen(QPen(QColor(0, 128, 0), kStrokeWidth));
        painter.drawLine(QPointF(box.center().x(), box.top()),
                         QPointF(box.center().x(), box.bottom()));
        painter.drawLine(QPointF(box.left(), box.center().y()),
                         QPointF(box.right(), box.center().y()));
        break;
    case CHistoryCombo::ID_HISTORY_DELETE:
        painter.setPen(QPen(QColor(192, 0, 0), kStrokeWidth));
        painter.drawLine(box.topLeft(), box.bottomRight());
        painter.drawLine(box.topRight(), box.bottomLeft());
        break;
    case CHistoryCombo::ID_HISTORY_BROWSE: {
        painter.setPen(QPen(QColor(128, 96, 0), 1));
        painter.setBrush(QColor(240, 200, 80));
        // The edges lie on half pixels, where a pen one pixel wide fills whole pixels and stays
        // sharp under antialiasing.
        const QRectF folder = QRectF(pixmap.rect()).adjusted(1.5, 3.5, -1.5, -2.5);
        painter.drawRect(folder);
        painter.drawRect(QRectF(folder.left(), folder.top() - 2, folder.width() / 2, 2));
        break;
    }
    default:
        painter.setPen(QPen(Qt::gray, 1));
        painter.drawRect(box);
        break;
    }
    return pixmap;
}

// The fallback goes into fromTheme(), which returns it when the theme lacks the name. Commands
// without a theme name get the drawn grey box.
QIcon ButtonIcon(std::uint32_t command)
{
    const QIcon fallback(DrawButtonImage(command));
    switch (command) {
    case CHistoryCombo::ID_HISTORY_ADD:
        return QIcon::fromTheme(QStringLiteral("list-add"), fallback);
    case CHistoryCombo::ID_HISTORY_DELETE:
        return QIcon::fromTheme(QStringLiteral("list-remove"), fallback);
    case CHistoryCombo::ID_HISTORY_BROWSE:
        return QIcon::fromTheme(QStringLiteral("document-open"), fallback);
    default:
        return fallback;
    }
}

} // namespace

CHistoryCombo::CHistoryCombo(int position, int borderFlag, std::uint32_t toolbarResource,
                             QWidget* parent)
    : QComboBox(parent), m_position(position), m_borderFlag(borderFlag),
      m_toolbarResource(toolbarResource)
{
    // Before the field and the first entry: a screen reader's view of the box is made as it
    // first changes.
    InstallAccessibleNames();
    setEditable(true);
    // Enter would otherwise insert the typed text by itself, past the checks and the limit of
    // AddHistoryItem().
    setInsertPolicy(QComboBox::NoInsert);
    setDuplicatesEnabled(true);
    // A path copied along with a line end, a NUL or another control character would show as
    // boxes and name no file; and its history could not keep it.
    UsePathPasteRule(lineEdit())->KeepStandardMenu();
    connect(this, &QComboBox::activated, this, &CHistoryCombo::historySelectionChanged);
    connect(lineEdit(), &QLineEdit::textEdited, this, &CHistoryCombo::historyEditChanged);
    // Add depends on the text and Delete on both text and index. Two entries may carry the same
    // text, so the index can change without a text change and each signal is needed.
    connect(this, &QComboBox::editTextChanged, this, [this] { OnToolbarNotify(0); });
    connect(this, &QComboBox::currentIndexChanged, this, [this] { OnToolbarNotify(0); });
    // Without a parent there is nothing to hold the bar; event() builds it once the combo is given
    // one.
    if (parent) {
        InitToolbar();
    }
}

CHistoryCombo::~CHistoryCombo()
{
    // The combo's parent owns the bar, so it would outlive a combo that is deleted alone.
    delete m_toolbar;
}

void CHistoryCombo::InitToolbar(QWidget* parent)
{
    if (!parent) {
        parent = parentWidget();
    }
    delete m_toolbar;
    if (!parent) {
        return;
    }
    m_toolbar = new QToolBar(parent);
    m_toolbar->setObjectName(QStringLiteral("ctl%1").arg(kToolbarId));
    m_toolbar->setMovable(false);
    m_toolbar->setFloatable(false);
    m_toolbar->setOrientation(Qt::Horizontal);
    m_toolbar->setIconSize(kButtonImageSize);
    m_toolbar->setToolButtonStyle(Qt::ToolButtonIconOnly);
    // The bar goes above its siblings and then the combo above the bar, so the combo stays on top
    // where the two overlap.
    m_toolbar->raise();
    raise();
    RefreshToolbar();
}

// Rebuilds the buttons from m_buttonVisible. The actions are new each time, so one obtained from
// GetButton() earlier is no longer on the bar afterwards.
void CHistoryCombo::RefreshToolbar()
{
    if (!m_toolbar) {
        return;
    }
    m_toolbar->clear();
    // Each button is chained behind the one before it, starting at the combo, so Tab visits them
    // in bar order.
    QWidget* previous = this;
    for (std::size_t index = 0; index < kResourceCommands.size(); ++index) {
        if (!m_buttonVisible[index]) {
            continue;
        }
        const std::uint32_t command = kResourceCommands[index];
        const CommandPrompt prompt = LoadCommandPrompt(command);
        QAction* action = m_toolbar->addAction(ButtonIcon(command), prompt.toolTip);
        // The command kept here is how GetButton() and OnToolbarNotify() recognize the action.
        action->setData(command);
        action->setToolTip(prompt.toolTip);
        action->setStatusTip(prompt.statusTip);
        connect(action, &QAction::triggered, this, [this, command] { OnCommand(command); });
        // A tool bar keeps its buttons out of the Tab order; these stand for the combo's own
        // commands and are reached from it, as the keyboard reaches every control of a dialog.
        if (QWidget* button = m_toolbar->widgetForAction(action)) {
            button->setFocusPolicy(Qt::TabFocus);
            ShowFocusMark(button);
            QWidget::setTabOrder(previous, button);
            previous = button;
        }
    }
    OnToolbarNotify(0);
    // Comes last because the bar's size depends on the buttons just added, and a bar left without
    // any is hidden.
    PositionToolbar(m_position, m_borderFlag);
}

QAction* CHistoryCombo::GetButton(std::uint32_t command) const
{
    if (!m_toolbar) {
        return nullptr;
    }
    for (QAction* action : m_toolbar->actions()) {
        if (action->data().toUInt() == command) {
            return action;
        }
    }
    return nullptr;
}

void CHistoryCombo::PositionToolbar(int position, int borderFlag)
{
    // Kept even when there is no bar yet, since RefreshToolbar() and showEvent() place it later
    // from these values.
    m_position = position;
    m_borderFlag = borderFlag;
    if (!m_toolbar) {
        return;
    }
    if (m_toolbar->actions().isEmpty() || position == HTB_HIDDEN || isHidden()) {
        m_toolbar->hide();
        return;
    }
    m_toolbar->adjustSize();
    const QSize size = m_toolbar->sizeHint();
    const QMargins borders =
        m_toolbar->layout() ? m_toolbar->layout()->contentsMargins() : QMargins();
    QWidget* barParent = m_toolbar->parentWidget();
    // The bar's parent may be a farther ancestor passed to InitToolbar(), so the combo's own pos()
    // would be in the wrong coordinates. mapTo() requires that parent to be an ancestor of the
    // combo.
    const QRect combo(barParent ? mapTo(barParent, QPoint(0, 0)) : pos(), this->size());
    m_toolbar->resize(size);
    m_toolbar->move(PlaceHistoryToolbar(position, size, borders, combo, borderFlag == 0));
    m_toolbar->show();
    m_toolbar->update();
}

// The index is a place in kResourceCommands: 0 is Add, 1 Delete, 2 Browse. Other values outside
// the array are ignored, and the bar shows the change at the next RefreshToolbar().
void CHistoryCombo::ShowButton(int index, bool shown)
{
    if (index >= 0 && index < kMaxButtons) {
        m_buttonVisible[static_cast<std::size_t>(index)] = shown;
    }
}

void CHistoryCombo::SetMaxHistoryCount(int count)
{
    // A negative count becomes 0, which empties the list. Entries go from the end, where
    // AddHistoryItem() has pushed the ones added longest ago.
    m_maxCount = std::max(count, 0);
    while (this->count() > m_maxCount) {
        removeItem(this->count() - 1);
    }
}

// Only stores the values; AskForFile() reads them each time it opens the dialog, and a null parent
// there means the combo's window.
void CHistoryCombo::SetFileDialogParams(bool openDialog, const QString& defaultExtension,
                                        const QString& fileName, std::uint32_t flags,
                                        const QString& filter, QWidget* parent,
                                        const QString& initialDirectory)
{
    m_dialogParams.openDialog = openDialog;
    m_dialogParams.defaultExtension = defaultExtension;
    m_dialogParams.fileName = fileName;
    m_dialogParams.flags = flags;
    m_dialogParams.filter = filter;
    m_dialogParams.parent = parent;
    m_dialogParams.initialDirectory = initialDirectory;
}

int CHistoryCombo::SelectedIndex() const
{
    // Typing over the selected entry leaves no entry selected.
    const int index = currentIndex();
    // QComboBox keeps its current index while the user types, so the index alone would let Delete
    // remove an entry the field no longer shows.
    return index >= 0 && itemText(index) == currentText() ? index : -1;
}

bool CHistoryCombo::CanAdd() const
{
    return isEnabled() && !currentText().isEmpty();
}

bool CHistoryCombo::CanDelete() const
{
    return isEnabled() && SelectedIndex() >= 0;
}

bool CHistoryCombo::CanBrowse() const
{
    return true;
}

bool CHistoryCombo::IsCommandEnabled(std::uint32_t command) const
{
    switch (command) {
    case ID_HISTORY_ADD:
        return CanAdd();
    case ID_HISTORY_DELETE:
        return CanDelete();
    case ID_HISTORY_BROWSE:
        return isEnabled() && CanBrowse();
    // The reserved commands end here, so their buttons stay disabled and OnCommand() does nothing
    // for them.
    default:
        return false;
    }
}

void CHistoryCombo::OnToolbarNotify(int argument)
{
    if (argument != 0 || !m_toolbar) {
        return;
    }
    for (QAction* action : m_toolbar->actions()) {
        action->setEnabled(IsCommandEnabled(action->data().toUInt()));
    }
}

void CHistoryCombo::OnCommand(std::uint32_t command)
{
    // Works out the state afresh instead of relying on the button, so a command that arrives by
    // another way meets the same conditions.
    if (!IsCommandEnabled(command)) {
        return;
    }
    switch (command) {
    case ID_HISTORY_ADD:
        AddHistoryItem();
        break;
    case ID_HISTORY_DELETE:
        DeleteHistoryItem(-1);
        break;
    case ID_HISTORY_BROWSE:
        BrowseForFile();
        break;
    default:
        break;
    }
}

// An entry holding the separator would come back from RestoreContents() as two.
bool CHistoryCombo::IsStorable(const QString& text)
{
    return !text.contains(kSeparator) && !HoldsControlCharacter(text);
}

// Moves an entry to the front or adds it there, and selects it. With a limit of 3 and the list A,
// B, C, adding "b" gives b, A, C and returns false; adding D gives D, A, B and returns true. False
// therefore means either refused or already present.
bool CHistoryCombo::AddHistoryItem(const std::optional<QString>& text)
{
    // Copied before the list changes, because removing the selected entry also changes the field's
    // text.
    const QString item = text ? *text : currentText();
    if (item.isEmpty() || !IsStorable(item)) {
        return false;
    }
    bool isNew = true;
    for (int index = 0; index < count(); ++index) {
        if (itemText(index).compare(item, Qt::CaseInsensitive) == 0) {
            removeItem(index);
            isNew = false;
            break;
        }
    }
    insertItem(0, item);
    setCurrentIndex(0);
    // With a limit of 0 this removes the new entry as well.
    while (count() > m_maxCount) {
        removeItem(count() - 1);
    }
    lineEdit()->selectAll();
    OnToolbarNotify(0);
    return isNew;
}

// An index of -1 means the selected entry; with none selected nothing is deleted and the result is
// false.
bool CHistoryCombo::DeleteHistoryItem(int index)
{
    if (index == -1) {
        index = SelectedIndex();
    }
    if (index < 0 || index >= count()) {
        return false;
    }
    removeItem(index);
    // The entry that moved up into the gap is selected: deleting B from A, B, C selects C, still
    // at index 1. After the last entry the one before it is selected.
    if (index < count()) {
        setCurrentIndex(index);
        emit historySelectionChanged(index);
    } else if (count() > 0) {
        setCurrentIndex(index - 1);
    }
    OnToolbarNotify(0);
    return true;
}

// On cancel path keeps the value the caller gave it.
bool CHistoryCombo::AskForFile(QString& path)
{
    const HistoryFileDialogParams& params = m_dialogParams;
    CDlgFilePicker dialog(params.openDialog, 0, QString(), params.fileName, params.defaultExtension,
                          params.flags, params.filter, params.parent ? params.parent : window());
    if (!params.initialDirectory.isEmpty()) {
        dialog.SetInitialDirectory(params.initialDirectory);
    }
    if (dialog.DoModal() != IDOK) {
        return false;
    }
    path = dialog.GetPathName();
    return true;
}

bool CHistoryCombo::BrowseForFile()
{
    QString path;
    if (!AskForFile(path)) {
        return false;
    }
    setEditText(path);
    // Setting the text from code does not raise the field's textEdited, so listeners are told
    // here. The path does not join the history until it is added.
    emit historyEditChanged(path);
    return true;
}

bool CHistoryCombo::SaveContents(Profile& profile, std::string_view name, bool addCurrentFirst)
{
    if (name.empty()) {
        return false;
    }
    if (addCurrentFirst) {
        AddHistoryItem();
    }
    // Written in list order, so the latest entry is again the first after RestoreContents().
    QStringList entries;
    for (int index = 0; index < count(); ++index) {
        entries.append(itemText(index));
    }
    const QString history = entries.join(kSeparator);
    if (!history.isEmpty()) {
        return profile.WriteString(kHistorySection, name, history.toStdString());
    }
    // An empty history has no value; one that was never stored is already so.
    return profile.DeleteValue(kHistorySection, name) || !profile.HasValue(kHistorySection, name);
}

// Replaces the whole list, so a name with no stored value leaves it empty and still returns true.
// An empty name changes nothing and returns false.
bool CHistoryCombo::RestoreContents(const Profile& profile, std::string_view name, bool selectFirst)
{
    if (name.empty()) {
        return false;
    }
    const QString history =
        QString::fromStdString(profile.GetString(kHistorySection, name, std::string_view()));
    clear();
    const QStringList entries = history.split(kSeparator, Qt::SkipEmptyParts);
    for (const QString& entry : entries) {
        if (count() >= m_maxCount) {
            break;
        }
        // Entries skipped here do not count towards the limit, which looks at the entries already
        // in the list.
        if (IsStorable(entry)) {
            addItem(entry);
        }
    }
    // QComboBox selects the first entry added to an empty list by itself; this undoes it, so the
    // field stays empty unless selectFirst asks for the entry.
    setCurrentIndex(-1);
    if (selectFirst && count() > 0) {
        setCurrentIndex(0);
        if (hasFocus() && isEnabled()) {
            lineEdit()->selectAll();
        }
    }
    OnToolbarNotify(0);
    return true;
}

bool CHistoryCombo::event(QEvent* event)
{
    const bool handled = QComboBox::event(event);
    // The bar still belongs to the former parent, so it is built anew under the present one. The
    // base class has handled the event by then.
    if (event->type() == QEvent::ParentChange &&
        (!m_toolbar || m_toolbar->parentWidget() != parentWidget())) {
        InitToolbar();
    }
    return handled;
}

// The bar is no child of the combo and does not move along with it.
void CHistoryCombo::moveEvent(QMoveEvent* event)
{
    QComboBox::moveEvent(event);
    if (m_toolbar) {
        PositionToolbar(m_position, 0);
    }
}

void CHistoryCombo::resizeEvent(QResizeEvent* event)
{
    QComboBox::resizeEvent(event);
    if (m_toolbar) {
        PositionToolbar(m_position, 0);
    }
}

void CHistoryCombo::changeEvent(QEvent* event)
{
    QComboBox::changeEvent(event);
    if (event->type() == QEvent::EnabledChange) {
        lineEdit()->deselect();
        if (m_toolbar) {
            // Disabling the combo does not reach the bar through the parent chain, so the state is
            // passed on by hand.
            m_toolbar->setEnabled(isEnabled());
        }
        OnToolbarNotify(0);
    }
}

void CHistoryCombo::keyPressEvent(QKeyEvent* event)
{
    // The combo box hands its keys to the field's own code, which on some desktops takes
    // Alt+Backspace and Alt+Shift+Backspace for Backspace and erases the selected path.
    if (TakeUndoKey(this, event)) {
        return;
    }
    QComboBox::keyPressEvent(event);
}

void CHistoryCombo::showEvent(QShowEvent* event)
{
    QComboBox::showEvent(event);
    // PositionToolbar() keeps the bar hidden while the combo is hidden, so the placing is done
    // again once it shows.
    PositionToolbar(m_position, m_borderFlag);
}

void CHistoryCombo::hideEvent(QHideEvent* event)
{
    QComboBox::hideEvent(event);
    if (m_toolbar) {
        // As a child of the parent the bar would otherwise stay on screen without its combo.
        m_toolbar->hide();
    }
}

} // namespace lumo
