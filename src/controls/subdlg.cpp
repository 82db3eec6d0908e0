/*
 * Builds the frame, strip and button around one page and moves, shows or hides them together. The
 * collapsed and hidden flags only record a wish; Place turns them into visible widgets, so a
 * changed flag shows nothing until the next Place. GetSize tells the caller how much room to leave
 * before it places the next page. The id counters and the button size are shared by all instances.
 */
#include "controls/subdlg.h"

#include <algorithm>
#include <optional>

#include <QFontMetrics>
#include <QGroupBox>
#include <QPushButton>
#include <QStyle>
#include <QStyleOptionGroupBox>

#include "res/stringids.h"
#include "res/stringtable.h"

namespace lumo {
namespace {

constexpr int kFirstButtonId = 5000;
constexpr int kFirstTitleId = 5020;
// The average character width of a font is measured over the letters, as dialog units are.
const QString kAverageSample =
    QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz");

int nextButtonId = kFirstButtonId;
int nextTitleId = kFirstTitleId;
std::optional<QSize> buttonSize;

QString ControlName(int id)
{
    return QStringLiteral("ctl%1").arg(id);
}

QGroupBox* MakeTitle(const QString& title, QWidget* parent, int id)
{
    auto* box = new QGroupBox(title, parent);
    box->setObjectName(ControlName(id));
    box->setFont(parent->font());
    return box;
}

} // namespace

QSize DialogUnitsToPixels(const QWidget* widget, QSize dialogUnits)
{
    // The sample has 52 letters, so dividing by 26 gives twice the average width, and adding 1
    // before halving rounds it. An advance of 338 pixels gives 13, then 7; with a font height of
    // 16, a size of 12 by 12 units becomes 21 by 24 pixels.
    const QFontMetrics metrics(widget->font());
    const int averageWidth =
        (metrics.horizontalAdvance(kAverageSample) / 26 + 1) / 2; // rounded, per character
    return {dialogUnits.width() * averageWidth / 4, dialogUnits.height() * metrics.height() / 8};
}

CSubDlg::CSubDlg(QWidget* page, const QString& title, QWidget* parent, std::string section,
                 bool firstPage)
    : parent_(parent), page_(page), section_(std::move(section))
{
    if (firstPage) {
        nextButtonId = kFirstButtonId;
        nextTitleId = kFirstTitleId;
    }
    // Measured once and then kept, so later pages with another font still get buttons of the same
    // size.
    if (!buttonSize)
        buttonSize = DialogUnitsToPixels(page, QSize(kButtonDialogUnits, kButtonDialogUnits));

    // Qt hides a widget when its parent changes; the page stays out of sight until Place shows it.
    page_->setParent(parent_);
    page_->setWindowTitle(title);
    pageRect_ = QRect(page_->pos(), PageSize());

    expanded_ = MakeTitle(title, parent_, nextTitleId);
    expanded_->setGeometry(pageRect_);
    // The strip carries the same object name as the frame, so the counter moves on only after both
    // are made. StripHeight reads the strip's font and can be called only once the strip exists.
    collapsedStrip_ = MakeTitle(title, parent_, nextTitleId);
    collapsedStrip_->setGeometry(pageRect_.x(), pageRect_.y(), pageRect_.width(), StripHeight());
    ++nextTitleId;

    button_ = new QPushButton(QStringLiteral("-"), parent_);
    button_->setObjectName(ControlName(nextButtonId++));
    button_->setFont(parent_->font());
    button_->setFixedSize(*buttonSize);
    // Tab reaches the button, but a mouse click leaves the focus where it was.
    button_->setFocusPolicy(Qt::TabFocus);
    NameButton();

    // The frames go to the bottom and the button to the top, because all of them are siblings that
    // overlap: a frame above the page would take its mouse clicks.
    expanded_->lower();
    collapsedStrip_->lower();
    page_->raise();
    button_->raise();
}

CSubDlg::~CSubDlg()
{
    // The three widgets are children of parent_ and would otherwise stay there after this object.
    // It has to go before parent_, whose destruction deletes its children.
    delete button_;
    delete collapsedStrip_;
    delete expanded_;
}

QSize CSubDlg::ButtonSize()
{
    return buttonSize.value_or(QSize());
}

QSize CSubDlg::PageSize() const
{
    // A page without a layout has no valid size hint and keeps its present size.
    const QSize hint = page_->sizeHint();
    return hint.isValid() ? hint.expandedTo(page_->minimumSize()) : page_->size();
}

int CSubDlg::StripHeight() const
{
    // Never so thin that the title text is cut.
    return std::max(kStripHeight, QFontMetrics(collapsedStrip_->font()).height() + 4);
}

QSize CSubDlg::GetSize() const
{
    if (hidden_)
        return {0, 0};
    const QSize button = ButtonSize();
    const QSize page = PageSize();
    // Half the button sticks out to the right of the frame. The width is the same collapsed or
    // expanded, so collapsing a page does not narrow the stack. With a 21 by 24 button, a page of
    // 200 by 100 takes 230 by 136.
    const int width = page.width() + kInsetLeft + kInsetRight + button.width() / 2;
    const int height = collapsed_ ? std::max(button.height(), StripHeight())
                                  : page.height() + kInsetTop + kInsetBottom + button.height() / 2;
    return {width, height};
}

void CSubDlg::Place(int x, int y, int right)
{
    const QSize button = ButtonSize();
    const QSize page = PageSize();
    // Recorded for hidden and collapsed pages too, so NeedsPlacing turns false after each Place
    // and a size request is answered once.
    placedSize_ = page;
    // With right at 400 and a button 21 wide, the frame ends at 390 and the button covers 379 to
    // 400, astride the frame's edge.
    const int frameRight = right - button.width() / 2;
    const int expandedHeight = page.height() + kInsetTop + kInsetBottom;
    expanded_->setGeometry(x, y, frameRight - x, expandedHeight);
    collapsedStrip_->setGeometry(x, y, frameRight - x, StripHeight());
    page_->setGeometry(x + kInsetLeft, y + kInsetTop + button.height() / 2, page.width(),
                       page.height());
    button_->move(right - button.width(), y);

    // Hidden wins over collapsed, but the collapsed flag is kept for when the page returns.
    if (hidden_) {
        expanded_->hide();
        collapsedStrip_->hide();
        button_->hide();
        page_->setEnabled(false);
        page_->hide();
    } else {
        const bool collapsed = collapsed_;
        expanded_->setVisible(!collapsed);
        collapsedStrip_->setVisible(collapsed);
        button_->setText(collapsed ? QStringLiteral("+") : QStringLiteral("-"));
        NameButton();
        button_->show();
        page_->setEnabled(!collapsed);
        page_->setVisible(!collapsed);
    }
    pageRect_ = page_->geometry();
    expandedRect_ = expanded_->geometry();
    collapsedRect_ = collapsedStrip_->geometry();
    buttonRect_ = button_->geometry();
}

void CSubDlg::SetTitle(const QString& title)
{
    bool changed = false;
    for (QGroupBox* box : {collapsedStrip_, expanded_}) {
        if (box->title() != title) {
            box->setTitle(title);
            changed = true;
        }
    }
    if (changed) {
        button_->update();
        // The name is built from the title stored in the frame, so this must follow setTitle.
        NameButton();
    }
    page_->setWindowTitle(title);
}

void CSubDlg::NameButton()
{
    // The name depends on both the state and the title, which is why Place and SetTitle each
    // refresh it.
    const std::uint32_t pattern = collapsed_ ? IDS_EXPAND_SECTION_S : IDS_COLLAPSE_SECTION_S;
    const QString name =
        QString::fromStdString(FillIn(LoadStr(pattern), "%s", GetTitle().toStdString()));
    if (button_->accessibleName() != name)
        button_->setAccessibleName(name);
}

QString CSubDlg::GetTitle() const
{
    return expanded_->title();
}

bool CSubDlg::IsOnTitle(QPoint globalPoint) const
{
    const QGroupBox* box = collapsed_ ? collapsedStrip_ : expanded_;
    if (hidden_ || !box->isVisible())
        return false;
    // The style is asked where it draws the title, using the box's own text and alignment, so that
    // clicks on the rest of the frame do not count. The rectangle is in the box's coordinates,
    // hence the mapping of the point.
    QStyleOptionGroupBox option;
    option.initFrom(box);
    option.text = box->title();
    option.subControls = QStyle::SC_GroupBoxLabel | QStyle::SC_GroupBoxFrame;
    option.lineWidth = 1;
    option.textAlignment = box->alignment();
    const QRect label =
        box->style()->subControlRect(QStyle::CC_GroupBox, &option, QStyle::SC_GroupBoxLabel, box);
    return label.contains(box->mapFromGlobal(globalPoint));
}

bool CSubDlg::IsTitleControl(const QObject* object) const
{
    return object == expanded_ || object == collapsedStrip_;
}

} // namespace lumo
