// The grid's popup menu and the corner button: menu items and separators, who may open the
// menu and which item reaches the owner, and the corner's clicks and heading sizing.
#include <string>
#include <vector>

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QMouseEvent>

#include <gtest/gtest.h>

#include "grid/gridcnrbtn.h"
#include "grid/gridctrl.h"
#include "grid/gridheadings.h"
#include "grid/gridinfo.h"
#include "grid/gridscroll.h"
#include "gridsized_fixture.h"

namespace lumo {
namespace {

// Owner that builds its menu on request and logs what comes back. Its fields decide whether the
// menu may open, what it holds and which headings may be sized.
class MenuGrid : public CGridCtrl
{
public:
    std::vector<std::string> log;
    bool allowMenu = true;
    bool withSubMenu = false;
    bool canSizeTop = true;
    bool canSizeSide = true;

    bool OnMenuStart(int col, long row, int section) override
    {
        log.push_back("start " + std::to_string(col) + "," + std::to_string(row) + "," +
                      std::to_string(section));
        if (allowMenu) {
            // The menu is rebuilt at each start, so the old items must go first or they would pile
            // up from one opening to the next.
            EmptyMenu();
            AddMenuItem(1000, QStringLiteral("First"));
            // The id -1 adds a separator and its text is dropped, so the open menu has First, a
            // line and Second.
            AddMenuItem(-1, QStringLiteral("ignored"));
            AddMenuItem(1001, QStringLiteral("Second"));
            if (withSubMenu) {
                // The sub-menu is built with Qt directly, so each action must carry its id in its
                // data, which is where Pick looks for the ids of ordinary items as well.
                QMenu* sub = GetPopupMenu()->addMenu(QStringLiteral("Show Channel"));
                sub->addAction(QStringLiteral("Channel 1"))->setData(1010);
                sub->addAction(QStringLiteral("Channel 2"))->setData(1011);
            }
        }
        return allowMenu;
    }
    void OnMenuCommand(int col, long row, int section, int item) override
    {
        log.push_back("command " + std::to_string(col) + "," + std::to_string(row) + "," +
                      std::to_string(section) + "," + std::to_string(item));
    }
    void OnPassOnCommand(int id) override { log.push_back("pass on " + std::to_string(id)); }
    void OnCB_LClicked(int updn, GridRect*, QPoint*, int processed) override
    {
        log.push_back("cb left " + std::to_string(updn) + "," + std::to_string(processed));
    }
    void OnCB_RClicked(int updn, GridRect*, QPoint*, int) override
    {
        log.push_back("cb right " + std::to_string(updn));
    }
    // Stands for an owner with the last word on the heading height: a settledTop of 0 or more
    // replaces the height being reported, and -1 accepts it.
    bool OnTopHdgSized(int* height) override
    {
        if (settledTop >= 0)
            *height = settledTop;
        return true;
    }
    int settledTop = -1;
    bool OnCanSizeTopHdg() override { return canSizeTop; }
    bool OnCanSizeSideHdg() override { return canSizeSide; }
};

class GridPopup : public ::testing::Test
{
protected:
    void SetUp() override
    {
        CreateSizedGrid(grid, 400, 300, 4, 6);
        grid.show();
        corner = grid.GetCornerButton();
    }
    // Sends the event straight to the corner button, so positions outside it, such as y = -5 or y
    // = 60 during a drag, still arrive there.
    void Mouse(QEvent::Type type, QPoint p, Qt::MouseButton button, Qt::MouseButtons buttons)
    {
        QMouseEvent ev(type, p, corner->mapToGlobal(p), button, buttons, Qt::NoModifier);
        QApplication::sendEvent(corner, &ev);
    }
    // The user picks the item with this id from the open menu.
    void Pick(int id)
    {
        // The menu must already be open, which means that StartMenu returns while it is showing
        // instead of waiting for a choice. Only top-level items are searched, not those in
        // sub-menus.
        QMenu* menu = grid.GetPopupMenu();
        EXPECT_TRUE(menu->isVisible());
        for (QAction* a : menu->actions()) {
            // Separators are skipped because an action without data reads as id 0.
            if (!a->isSeparator() && a->data().toInt() == id)
                a->trigger();
        }
        // Triggering an action from code does not close the menu as a real click would, so it is
        // closed here before the next step.
        menu->close();
    }

    MenuGrid grid;
    CGridCnrBtn* corner = nullptr;
};

TEST_F(GridPopup, ItemsAndSeparators)
{
    EXPECT_EQ(grid.AddMenuItem(5, QStringLiteral("Five")), 0);
    EXPECT_EQ(grid.AddMenuItem(-1, QStringLiteral("text")), 0);
    // Missing text makes a separator too, even with an ordinary id such as 7.
    EXPECT_EQ(grid.AddMenuItem(7, QString()), 0);
    const QList<QAction*> actions = grid.GetPopupMenu()->actions();
    ASSERT_EQ(actions.size(), 3);
    EXPECT_FALSE(actions[0]->isSeparator());
    EXPECT_TRUE(actions[1]->isSeparator());
    EXPECT_TRUE(actions[2]->isSeparator());
    EXPECT_EQ(grid.EmptyMenu(), 0);
    EXPECT_TRUE(grid.GetPopupMenu()->actions().isEmpty());
}

TEST_F(GridPopup, MenuNeedsEnablingAndTheOwnersConsent)
{
    const QPoint at(10, 10);
    // Gives 1 while menus are not enabled, and the owner is not even asked, as the empty log
    // shows. Once enabled, 2 means the owner refused and 0 means the menu opened.
    EXPECT_EQ(grid.StartMenu(1, 1, &at, 1), 1);
    EXPECT_TRUE(grid.log.empty());
    grid.EnableMenu(1);
    grid.allowMenu = false;
    EXPECT_EQ(grid.StartMenu(1, 1, &at, 1), 2);
    grid.allowMenu = true;
    EXPECT_EQ(grid.StartMenu(2, 3, &at, 1), 0);
    Pick(1001);
    EXPECT_EQ(grid.log.back(), "command 2,3,1,1001");
    // Lower ids are ordinary commands, not the owner's menu items: they are handed on.
    grid.log.clear();
    EXPECT_EQ(grid.StartMenu(2, 3, &at, 1), 0);
    // Added after the menu has opened, because OnMenuStart empties it at each start and would
    // remove the item again.
    grid.GetPopupMenu()->addAction(QStringLiteral("Ordinary"))->setData(999);
    Pick(999);
    // The item 999 appears only as passed on, with no command entry, whereas 1000 and above reach
    // OnMenuCommand.
    EXPECT_EQ(grid.log, (std::vector<std::string>{"start 2,3,1", "pass on 999"}));
}

// The owner's sub-menus (the attribute grid's "Show Channel" and the like): their items reach
// OnMenuCommand like the others, and emptying the menu takes the sub-menus away too.
TEST_F(GridPopup, SubMenuItemsReachTheOwner)
{
    grid.EnableMenu(1);
    grid.withSubMenu = true;
    const QPoint at(10, 10);
    // Several rounds are needed, since a sub-menu left behind by one opening shows only at the
    // next.
    for (int round = 0; round < 3; ++round) {
        ASSERT_EQ(grid.StartMenu(2, 1, &at, 1), 0);
        QMenu* sub = grid.GetPopupMenu()->findChild<QMenu*>(QString(), Qt::FindDirectChildrenOnly);
        ASSERT_NE(sub, nullptr);
        ASSERT_EQ(sub->actions().size(), 2);
        sub->actions().at(1)->trigger();
        grid.GetPopupMenu()->close();
        EXPECT_EQ(grid.log.back(), "command 2,1,1,1011");
    }
    // A sub-menu made by addMenu is a child of the menu, so one that outlived the emptying would
    // still be counted here, giving 3 after three rounds.
    EXPECT_EQ(grid.GetPopupMenu()->findChildren<QMenu*>().size(), 1) << "one sub-menu, not three";
    grid.EmptyMenu();
    EXPECT_TRUE(grid.GetPopupMenu()->findChildren<QMenu*>().isEmpty());
}

TEST_F(GridPopup, JoinedCellsOpenTheMenuOfTheirStart)
{
    grid.EnableMenu(1);
    // Joins the block from 1,1 to 2,2. The menu is then asked for at its far end, yet both the
    // question and the command name the start, 1,1.
    ASSERT_EQ(grid.JoinCells(1, 1, 2, 2), 0);
    const QPoint at(10, 10);
    EXPECT_EQ(grid.StartMenu(2, 2, &at, 1), 0);
    Pick(1000);
    EXPECT_EQ(grid.log.front(), "start 1,1,1");
    EXPECT_EQ(grid.log.back(), "command 1,1,1,1000");
}

TEST_F(GridPopup, CornerRightClickOpensTheMenuWhenEnabled)
{
    Mouse(QEvent::MouseButtonPress, QPoint(5, 5), Qt::RightButton, Qt::RightButton);
    Mouse(QEvent::MouseButtonRelease, QPoint(5, 5), Qt::RightButton, Qt::NoButton);
    // The first number of a click is 1 for the press and 0 for the release. With menus disabled,
    // both are reported and nothing opens.
    EXPECT_EQ(grid.log, (std::vector<std::string>{"cb right 1", "cb right 0"}));
    grid.log.clear();
    grid.EnableMenu(1);
    Mouse(QEvent::MouseButtonPress, QPoint(5, 5), Qt::RightButton, Qt::RightButton);
    Pick(1001);
    // The click is reported before the menu starts. The corner has no cell, so it gives -1,-1 with
    // its section number, 4.
    EXPECT_EQ(grid.log,
              (std::vector<std::string>{"cb right 1", "start -1,-1,4", "command -1,-1,4,1001"}));
}

TEST_F(GridPopup, EveryPartsMenuReportsItsOwnContext)
{
    grid.EnableMenu(1);
    struct Case
    {
        QWidget* part;
        QPoint at;
        const char* command;
    };
    // The third number is the section: 6 for the vertical scroll bar, 5 for the horizontal one and
    // 2 for the top heading. The heading also gives its real column with row -1.
    const Case cases[] = {
        {grid.GetVScroll(), QPoint(2, 20), "command 0,0,6,1001"},
        {grid.GetHScroll(), QPoint(20, 2), "command 0,0,5,1001"},
        {grid.GetTopHdg(), QPoint(5, 5), "command 0,-1,2,1001"},
    };
    for (const Case& c : cases) {
        grid.log.clear();
        QMouseEvent press(QEvent::MouseButtonPress, c.at, c.part->mapToGlobal(c.at),
                          Qt::RightButton, Qt::RightButton, Qt::NoModifier);
        QApplication::sendEvent(c.part, &press);
        Pick(1001);
        // Stops the test here if nothing was logged, as back() on an empty vector is undefined.
        ASSERT_FALSE(grid.log.empty());
        EXPECT_EQ(grid.log.back(), c.command) << c.part->objectName().toStdString();
    }
}

TEST_F(GridPopup, CornerSizesTheTopHeadingFromItsBottomEdge)
{
    CGridInfo* gi = grid.GetGridInfo();
    const int h = corner->height();
    // Two pixels above the bottom is close enough to count as the edge, and the cursor changes on
    // hovering, before any button is down.
    Mouse(QEvent::MouseMove, QPoint(5, h - 2), Qt::NoButton, Qt::NoButton);
    EXPECT_EQ(corner->cursor().shape(), gi->sizeNSCursor);
    Mouse(QEvent::MouseButtonPress, QPoint(5, h - 2), Qt::LeftButton, Qt::LeftButton);
    // Dragging above the corner's top would make the height negative; it stops at 0 instead. The
    // sizing goes on from there, and y = 33 then gives a height of 33.
    Mouse(QEvent::MouseMove, QPoint(5, -5), Qt::NoButton, Qt::LeftButton);
    EXPECT_EQ(gi->topHdgHeight, 0);
    Mouse(QEvent::MouseMove, QPoint(5, 33), Qt::NoButton, Qt::LeftButton);
    EXPECT_EQ(gi->topHdgHeight, 33);
    Mouse(QEvent::MouseButtonRelease, QPoint(5, 33), Qt::LeftButton, Qt::NoButton);
    EXPECT_EQ(grid.log.back(), "cb left 0,1") << "a click that ended a sizing says so";
}

TEST_F(GridPopup, CornerLaysOutTheHeightTheOwnerSettlesOn)
{
    CGridInfo* gi = grid.GetGridInfo();
    grid.settledTop = 24;
    const int h = corner->height();
    Mouse(QEvent::MouseMove, QPoint(5, h - 2), Qt::NoButton, Qt::NoButton);
    Mouse(QEvent::MouseButtonPress, QPoint(5, h - 2), Qt::LeftButton, Qt::LeftButton);
    // The drag asks for 50, but the owner answers 24 when the sizing ends. Both the stored height
    // and the laid-out corner must follow the 24.
    Mouse(QEvent::MouseMove, QPoint(5, 50), Qt::NoButton, Qt::LeftButton);
    Mouse(QEvent::MouseButtonRelease, QPoint(5, 50), Qt::LeftButton, Qt::NoButton);
    EXPECT_EQ(gi->topHdgHeight, 24);
    EXPECT_EQ(corner->height(), 24);
}

TEST_F(GridPopup, CornerWithoutUserSizingOnlyClicks)
{
    CGridInfo* gi = grid.GetGridInfo();
    // Turns off sizing by the user for the whole grid. The same drag from the edge then leaves the
    // height alone, and both clicks are reported with 0, not as part of a sizing.
    gi->userSizing = 0;
    const int before = gi->topHdgHeight;
    const int h = corner->height();
    Mouse(QEvent::MouseMove, QPoint(5, h - 1), Qt::NoButton, Qt::NoButton);
    EXPECT_EQ(corner->cursor().shape(), Qt::ArrowCursor);
    Mouse(QEvent::MouseButtonPress, QPoint(5, h - 1), Qt::LeftButton, Qt::LeftButton);
    Mouse(QEvent::MouseMove, QPoint(5, 60), Qt::NoButton, Qt::LeftButton);
    Mouse(QEvent::MouseButtonRelease, QPoint(5, 60), Qt::LeftButton, Qt::NoButton);
    EXPECT_EQ(gi->topHdgHeight, before);
    EXPECT_EQ(grid.log, (std::vector<std::string>{"cb left 1,0", "cb left 0,0"}));
}

// The right edge of the corner sizes the side heading. The owner is asked again on the next move,
// so changing canSizeSide takes effect without recreating anything, and the cursor goes from an
// arrow to the sizing shape at the same spot.
TEST_F(GridPopup, CornerAsksBeforeOfferingAnEdge)
{
    grid.canSizeSide = false;
    const int w = corner->width();
    Mouse(QEvent::MouseMove, QPoint(w - 1, 2), Qt::NoButton, Qt::NoButton);
    EXPECT_EQ(corner->cursor().shape(), Qt::ArrowCursor);
    grid.canSizeSide = true;
    Mouse(QEvent::MouseMove, QPoint(w - 1, 2), Qt::NoButton, Qt::NoButton);
    EXPECT_EQ(corner->cursor().shape(), grid.GetGridInfo()->sizeWECursor);
}

} // namespace
} // namespace lumo
