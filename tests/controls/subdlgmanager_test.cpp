/*
 * Drives a page manager over three pages in a scroll area and checks the positions, visibility and
 * stored state that result. The fixture attaches the view before it adds pages, because a manager
 * without a view refuses them. Stacking checks are relative: the gap is measured between the first
 * two pages and then expected further down. Synthetic mouse events play the user, and an event
 * filter counts resizes and layout requests to catch needless layouts.
 */
#include "controls/subdlgmanager.h"

#include <algorithm>
#include <initializer_list>
#include <map>
#include <memory>
#include <utility>
#include <vector>

#include <QApplication>
#include <QCheckBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOptionGroupBox>

#include <gtest/gtest.h>

#include "platform/profile.h"
#include "qtplatform/qtmessagesink.h"

namespace lumo {
namespace {

// A device page stand-in: a few labelled fields, sized by its layout.
class StandInPage final : public QWidget
{
public:
    // The row count sets the height the layout asks for: one line edit per row plus the check box.
    explicit StandInPage(int rows)
    {
        auto* layout = new QFormLayout(this);
        for (int row = 0; row < rows; ++row)
            layout->addRow(QStringLiteral("Field %1").arg(row + 1), new QLineEdit);
        layout->addRow(new QCheckBox(QStringLiteral("Enabled")));
    }

    // wParam and lParam of the context menu messages, in order of arrival.
    std::vector<std::pair<WPARAM, LPARAM>> contextMenus;

protected:
    bool event(QEvent* event) override
    {
        // A true result ends the handling here. Whatever is not claimed must go on to
        // QWidget::event, or the page would lose its ordinary show, layout and paint handling.
        if (DispatchMessageEvent(event, [this](std::uint32_t message, WPARAM w, LPARAM l) {
                if (message == UWM_PAGE_CONTEXT_MENU)
                    contextMenus.emplace_back(w, l);
            }))
            return true;
        return QWidget::event(event);
    }
};

class SubDlgManagerTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        view.resize(500, 400);
        manager.Attach(&view);
        for (int i = 0; i < 3; ++i) {
            // With 2, 3 and 4 rows the pages differ in height, so a mix-up of two pages shows in
            // the positions. The vector holds plain pointers and the fixture deletes none of them.
            pages.push_back(new StandInPage(2 + i));
            // The sections Windows\Page0 to Windows\Page2 hold the collapsed state; tests below
            // read and write them directly in the profile.
            ASSERT_TRUE(manager.AddPage(pages.back(), QStringLiteral("Page number %1").arg(i + 1),
                                        "Windows\\Page" + std::to_string(i), i == 0));
        }
        // isVisible() is true only when the ancestors are shown too, so the visibility checks need
        // the view shown.
        view.show();
    }

    // Asks the style where the title text lies, in the box's own coordinates. The option is filled
    // by hand because QGroupBox keeps its initStyleOption protected.
    static QRect TitleText(QGroupBox* box)
    {
        QStyleOptionGroupBox option;
        option.initFrom(box);
        option.text = box->title();
        option.subControls = QStyle::SC_GroupBoxLabel | QStyle::SC_GroupBoxFrame;
        option.lineWidth = 1;
        return box->style()->subControlRect(QStyle::CC_GroupBox, &option, QStyle::SC_GroupBoxLabel,
                                            box);
    }

    // sendEvent delivers synchronously, so the target has handled the event when this returns. The
    // global position is mapped from the same point, so both positions agree.
    static void Mouse(QWidget* target, QEvent::Type type, Qt::MouseButton button, QPoint at)
    {
        QMouseEvent event(type, QPointF(at), QPointF(target->mapToGlobal(at)), button, button,
                          Qt::NoModifier);
        QApplication::sendEvent(target, &event);
    }

    // The result is dereferenced unchecked, so i must be the index of an added page.
    CSubDlg& Page(int i) { return *manager.GetSubDlg(i); }

    MemoryProfile profile;
    QScrollArea view;
    // Built from profile and therefore declared after it. Members are destroyed in reverse order,
    // which ends the manager before the view and the profile.
    CSubDlgManager manager{profile};
    std::vector<StandInPage*> pages;
};

TEST_F(SubDlgManagerTest, ExpandedPagesStackBelowEachOtherInsideTheirFrames)
{
    // Expanding the pages explicitly keeps the geometry below independent of the state they open
    // in.
    for (int i = 0; i < 3; ++i)
        manager.SetCollapsed(pages[i], false);
    const QSize button = CSubDlg::ButtonSize();
    ASSERT_GT(button.width(), 0);

    // The space between the bottom of page 0 and the top of page 1: tops of 10 and 110 with a
    // height of 90 give a gap of 10.
    const int gap = Page(1).GetExpandedRect().top() - Page(0).GetExpandedRect().top() -
                    Page(0).GetSize().height();
    EXPECT_GT(gap, 0);
    int width = 0;
    int heights = 0;
    int y = Page(0).GetExpandedRect().top();
    for (int i = 0; i < 3; ++i) {
        const CSubDlg& page = Page(i);
        const QRect frame = page.GetExpandedRect();
        EXPECT_EQ(frame.top(), y) << i;
        // Beyond the top inset the page is lowered by half a button, the same half that counts in
        // the page's height below.
        EXPECT_EQ(page.GetPageRect().topLeft(),
                  frame.topLeft() +
                      QPoint(CSubDlg::kInsetLeft, CSubDlg::kInsetTop + button.height() / 2));
        // QRect::right() is left + width - 1, hence the + 1 on both sides. A button 20 wide that
        // ends at 210 needs a frame that ends at 200.
        EXPECT_EQ(page.GetButtonRect().right() + 1 - button.width() / 2, frame.right() + 1)
            << "the button sits on the frame's top right corner";
        EXPECT_EQ(page.GetButton()->text(), QStringLiteral("-"));
        EXPECT_TRUE(pages[i]->isVisible());
        EXPECT_TRUE(pages[i]->isEnabled());
        const QSize size = page.GetSize();
        EXPECT_EQ(size.height(), pages[i]->sizeHint().height() + CSubDlg::kInsetTop +
                                     CSubDlg::kInsetBottom + button.height() / 2);
        width = std::max(width, size.width());
        heights += size.height();
        // The expected top of the next page, carried along so that an error in one page also shows
        // in those below it.
        y += size.height() + gap;
    }
    const int left = Page(0).GetExpandedRect().left();
    const int top = Page(0).GetExpandedRect().top();
    EXPECT_GT(left, 0);
    EXPECT_GT(top, 0);
    // The total is the top margin, three heights, two gaps and the bottom margin. With a total of
    // 340, heights of 300, gaps of 10 and a top of 10, the bottom margin is 10.
    const int bottom = manager.GetTotalSize().height() - heights - 2 * gap - top;
    EXPECT_GT(bottom, 0) << "the bottom margin";
    EXPECT_GT(manager.GetTotalSize().width(), width + left);
    // The area may be larger than the stack but not smaller, or the last page could not be
    // scrolled into view.
    EXPECT_GE(manager.GetPageArea()->height(), manager.GetTotalSize().height());
}

TEST_F(SubDlgManagerTest, StoredCollapsedStateShowsOnlyTheStripWithPlusAndDisablesThePage)
{
    // The value has to be in the profile before LoadCollapsed reads it; positions are read after
    // Layout.
    profile.WriteInt("Windows\\Page1", "Collapsed", 1);
    manager.LoadCollapsed();
    manager.Layout();
    const CSubDlg& collapsed = Page(1);
    EXPECT_TRUE(collapsed.IsCollapsed());
    EXPECT_FALSE(Page(0).IsCollapsed());
    EXPECT_TRUE(collapsed.GetCollapsedStrip()->isVisible());
    EXPECT_FALSE(collapsed.GetExpandedFrame()->isVisible());
    EXPECT_EQ(collapsed.GetButton()->text(), QStringLiteral("+"));
    EXPECT_FALSE(pages[1]->isVisible());
    EXPECT_FALSE(pages[1]->isEnabled());
    EXPECT_GE(collapsed.GetCollapsedRect().height(), CSubDlg::kStripHeight);
    // The taller of button and strip counts: a button of 18 beside a strip of 15 makes the page 18
    // high.
    EXPECT_EQ(collapsed.GetSize().height(),
              std::max(CSubDlg::ButtonSize().height(), collapsed.GetCollapsedRect().height()));
    // The page below follows right after the strip.
    const int gap = Page(1).GetExpandedRect().top() - Page(0).GetExpandedRect().top() -
                    Page(0).GetSize().height();
    // The expanded rectangle of a collapsed page still tells where the page starts in the stack,
    // so its top serves for the sum.
    EXPECT_EQ(Page(2).GetExpandedRect().top(),
              collapsed.GetExpandedRect().top() + collapsed.GetSize().height() + gap);
}

TEST_F(SubDlgManagerTest, ButtonAndDoubleClickOnTheTitleToggleAndSaveEveryPage)
{
    manager.LoadCollapsed();
    manager.Layout();
    ASSERT_FALSE(Page(0).IsCollapsed()) << "a page without a stored state opens expanded";

    Page(0).GetButton()->click();
    EXPECT_TRUE(Page(0).IsCollapsed());
    EXPECT_EQ(Page(0).GetButton()->text(), QStringLiteral("+"));
    // The default of -1 tells a missing key from a stored 0. Page2 reading 0 shows that one click
    // also saves a page that was not touched.
    EXPECT_EQ(profile.GetInt("Windows\\Page0", "Collapsed", -1), 1);
    EXPECT_EQ(profile.GetInt("Windows\\Page2", "Collapsed", -1), 0);

    manager.SetCollapsed(pages[2], true);

    QGroupBox* strip = Page(2).GetCollapsedStrip();
    const QRect text = TitleText(strip);
    ASSERT_FALSE(text.isEmpty());
    // Level with the title but 20 pixels past its end, so only the horizontal position can rule
    // the click out.
    Mouse(strip, QEvent::MouseButtonDblClick, Qt::LeftButton,
          QPoint(text.right() + 20, text.center().y()));
    EXPECT_TRUE(Page(2).IsCollapsed()) << "beyond the title text nothing happens";
    Mouse(strip, QEvent::MouseButtonDblClick, Qt::LeftButton, text.center());
    EXPECT_FALSE(Page(2).IsCollapsed());
    EXPECT_TRUE(Page(2).GetExpandedFrame()->isVisible());
    EXPECT_EQ(profile.GetInt("Windows\\Page2", "Collapsed", -1), 0);
}

TEST_F(SubDlgManagerTest, RightClickOnATitlePostsTheContextMenuToThatPageOnly)
{
    manager.SetCollapsed(pages[1], false);
    QGroupBox* frame = Page(1).GetExpandedFrame();
    const QPoint at = TitleText(frame).center();
    Mouse(frame, QEvent::MouseButtonRelease, Qt::RightButton, at);
    // The message is posted, so it reaches the page's event() only when the queue is worked off.
    QApplication::processEvents();
    ASSERT_EQ(pages[1]->contextMenus.size(), 1u);
    EXPECT_TRUE(pages[0]->contextMenus.empty());
    EXPECT_TRUE(pages[2]->contextMenus.empty());
    const auto [wParam, lParam] = pages[1]->contextMenus.front();
    EXPECT_EQ(wParam, reinterpret_cast<WPARAM>(pages[1]));
    const QPoint global = frame->mapToGlobal(at);
    // lParam carries x in its low and y in its high 16 bits. Both sides are masked so that
    // negative screen positions compare too: -10 becomes 0xFFF6.
    EXPECT_EQ(lParam & 0xFFFF, global.x() & 0xFFFF);
    EXPECT_EQ((lParam >> 16) & 0xFFFF, global.y() & 0xFFFF);
}

TEST_F(SubDlgManagerTest, AHiddenPageLeavesTheStackButItsGapStillCounts)
{
    for (int i = 0; i < 3; ++i)
        manager.SetCollapsed(pages[i], false);
    const int heightBefore = manager.GetTotalSize().height();
    const int thirdTopBefore = Page(2).GetExpandedRect().top();
    const int secondTop = Page(1).GetExpandedRect().top();
    const int secondHeight = Page(1).GetSize().height();

    EXPECT_TRUE(manager.SetHidden(pages[1], true));
    EXPECT_FALSE(manager.SetHidden(pages[1], true)) << "no change";
    manager.Layout();
    // The old top of page 1 already includes the gap after page 0, so page 2 moves exactly there.
    EXPECT_EQ(Page(2).GetExpandedRect().top(), secondTop);
    EXPECT_LT(Page(2).GetExpandedRect().top(), thirdTopBefore);
    // The height goes but the gap stays: a total of 340 less a page of 100 must give 240, not 230
    // with a gap of 10.
    EXPECT_EQ(manager.GetTotalSize().height(), heightBefore - secondHeight);
    EXPECT_FALSE(Page(1).GetButton()->isVisible());
    EXPECT_FALSE(Page(1).GetExpandedFrame()->isVisible());
    EXPECT_FALSE(pages[1]->isVisible());
    EXPECT_FALSE(pages[1]->isEnabled());
    EXPECT_FALSE(manager.SetHidden(nullptr, true));
}

TEST_F(SubDlgManagerTest, ScrolledViewKeepsThePagesInTheScrolledArea)
{
    for (int i = 0; i < 3; ++i)
        manager.SetCollapsed(pages[i], false);
    view.resize(300, 150);
    manager.Layout();
    // The scroll bar must learn its new range first, since setValue limits the 60 to the range it
    // knows.
    QApplication::processEvents();
    view.verticalScrollBar()->setValue(60);
    const QPoint areaBefore = manager.GetPageArea()->pos();
    EXPECT_EQ(areaBefore.y(), -60);
    manager.SetCollapsed(pages[0], true);
    // Collapsing shortens the content and may lower the scroll value, so the position is compared
    // with the bar's present value and not with 60.
    EXPECT_EQ(manager.GetPageArea()->pos().y(), -view.verticalScrollBar()->value());
    EXPECT_EQ(Page(1).GetExpandedRect().top(),
              Page(0).GetExpandedRect().top() + Page(0).GetSize().height() +
                  (Page(2).GetExpandedRect().top() - Page(1).GetExpandedRect().top() -
                   Page(1).GetSize().height()));
    EXPECT_EQ(view.verticalScrollBar()->singleStep(), CSubDlgManager::kScrollLine);
}

// Counts the events of some types that reach the objects it watches.
class EventCounter final : public QObject
{
public:
    explicit EventCounter(std::initializer_list<QEvent::Type> types) : types_(types) {}
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (std::find(types_.begin(), types_.end(), event->type()) != types_.end())
            ++counts[{watched, event->type()}];
        // False lets the event go on to its object, so counting does not disturb the layout.
        return false;
    }
    int Count(QObject* watched, QEvent::Type type) const
    {
        // find() leaves the map as it is; operator[] would add zero entries and spoil the later
        // check that counts is empty.
        const auto found = counts.find({watched, type});
        return found == counts.end() ? 0 : found->second;
    }
    std::map<std::pair<QObject*, QEvent::Type>, int> counts;

private:
    std::vector<QEvent::Type> types_;
};

TEST_F(SubDlgManagerTest, APageThatComesToNeedAnotherSizeIsLaidOutAgainOnceInPlace)
{
    for (int i = 0; i < 3; ++i)
        manager.SetCollapsed(pages[i], false);
    view.resize(300, 150);
    QApplication::processEvents();
    constexpr int kScrolled = 40;
    view.verticalScrollBar()->setValue(kScrolled);
    auto* field = pages[1]->findChild<QLineEdit*>();
    ASSERT_NE(field, nullptr);
    const QSize before = pages[1]->size();
    const QSize totalBefore = manager.GetTotalSize();

    struct Case
    {
        const char* name;
        QSize fieldMinimum;
        int wider;  // the sign of the page's change of width
        int higher; // and of height
    };
    // The cases build on one another, but each is compared with the size before the first. The
    // last drops the minimum again and must end where the test began.
    const Case cases[] = {
        {"wider", QSize(700, 0), 1, 0},
        {"higher as well", QSize(700, 200), 1, 1},
        {"back to its own size", QSize(0, 0), 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EventCounter counter{QEvent::Resize, QEvent::LayoutRequest};
        for (QWidget* page : pages)
            page->installEventFilter(&counter);
        // The new minimum reaches the page through posted layout requests, so the sizes change
        // only while events are processed.
        field->setMinimumSize(c.fieldMinimum);
        QApplication::processEvents();

        const QSize now = pages[1]->size();
        EXPECT_EQ(now, pages[1]->sizeHint()) << "the page has the size it asks for";
        // The difference of the two comparisons is the sign of the change: from 200 to 720 it is 1
        // - 0 = 1, and equal widths give 0.
        EXPECT_EQ((now.width() > before.width()) - (now.width() < before.width()), c.wider);
        EXPECT_EQ((now.height() > before.height()) - (now.height() < before.height()), c.higher);
        EXPECT_TRUE(Page(1).GetExpandedRect().contains(Page(1).GetPageRect()));
        const int gap = Page(1).GetExpandedRect().top() - Page(0).GetExpandedRect().top() -
                        Page(0).GetSize().height();
        EXPECT_EQ(Page(2).GetExpandedRect().top(),
                  Page(1).GetExpandedRect().top() + Page(1).GetSize().height() + gap)
            << "the page below moved with it";
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(Page(i).GetExpandedRect().right(), Page(0).GetExpandedRect().right())
                << "every frame ends where the widest page needs";
        EXPECT_GE(manager.GetPageArea()->width(), manager.GetTotalSize().width());
        EXPECT_GE(manager.GetPageArea()->height(), manager.GetTotalSize().height());
        EXPECT_EQ(view.verticalScrollBar()->value(), kScrolled) << "the view stays where it was";
        EXPECT_EQ(manager.GetPageArea()->pos().y(), -kScrolled);
        EXPECT_EQ(counter.Count(pages[1], QEvent::Resize), 1) << "once, straight to its size";
        EXPECT_EQ(counter.Count(pages[0], QEvent::Resize), 0);
        EXPECT_EQ(counter.Count(pages[2], QEvent::Resize), 0);

        // After clearing, only new events count; a layout that set itself off again would show up
        // in this second round.
        counter.counts.clear();
        QApplication::processEvents();
        EXPECT_TRUE(counter.counts.empty()) << "and nothing asks for a layout again";
    }
    EXPECT_EQ(manager.GetTotalSize(), totalBefore);
}

TEST_F(SubDlgManagerTest, TitlesAndRefusedPages)
{
    manager.SetPageTitle(pages[0], QStringLiteral("Device Information"));
    EXPECT_EQ(Page(0).GetExpandedFrame()->title(), QStringLiteral("Device Information"));
    EXPECT_EQ(Page(0).GetCollapsedStrip()->title(), QStringLiteral("Device Information"));
    EXPECT_EQ(pages[0]->windowTitle(), QStringLiteral("Device Information"));
    EXPECT_EQ(Page(0).GetButton()->objectName(), QStringLiteral("ctl5000"));
    EXPECT_EQ(Page(2).GetExpandedFrame()->objectName(), QStringLiteral("ctl5022"));

    EXPECT_FALSE(manager.AddPage(nullptr, QStringLiteral("x"), "S"));
    // The stray widget has the view as its parent, which deletes it.
    EXPECT_FALSE(manager.SetCollapsed(new QWidget(&view), true)) << "not managed";
    // Starts from the three pages of the fixture, so a limit of 20 leaves room for 17 more.
    for (int i = manager.GetPageCount(); i < CSubDlgManager::kMaxPages; ++i)
        EXPECT_TRUE(manager.AddPage(new StandInPage(1), QStringLiteral("p"), "S"));
    // The unique_ptr frees the page at the end, which relies on a refused page staying with the
    // caller.
    auto extra = std::make_unique<StandInPage>(1);
    EXPECT_FALSE(manager.AddPage(extra.get(), QStringLiteral("p"), "S")) << "at most 20 pages";

    CSubDlgManager detached(profile);
    EXPECT_FALSE(detached.AddPage(extra.get(), QStringLiteral("p"), "S"));
}

} // namespace
} // namespace lumo
