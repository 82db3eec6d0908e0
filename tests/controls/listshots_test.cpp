// Windows to look at: a quick list with check boxes, images, progress bars and an open editor,
// and a sortable list sorted by each sort type. LUMO_SHOTS_DIR=<directory> keeps the pictures.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

#include "controls/historycombo.h"
#include "controls/listctrlex.h"
#include "controls/listheader.h"
#include "controls/listsorttype.h"
#include "controls/quickedit.h"
#include "controls/themehelper.h"
#include "platform/colorref.h"
#include "quicklist_fixture.h"

namespace lumo {
namespace {

// Does nothing unless the variable is set, so an ordinary run writes no files. The directory is
// created when needed, and the suffix of the name decides the picture format.
void Keep(QWidget& widget, const QString& name)
{
    const QByteArray dir = qgetenv("LUMO_SHOTS_DIR");
    if (!dir.isEmpty()) {
        QDir().mkpath(QString::fromLocal8Bit(dir));
        widget.grab().save(QString::fromLocal8Bit(dir) + QLatin1Char('/') + name);
    }
}

QPixmap Dot(const QColor& color)
{
    QPixmap pixmap(16, 16);
    // A new pixmap has undefined contents, so it must be cleared before the dot is drawn.
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setBrush(color);
    painter.setPen(color.darker());
    // The half-pixel offsets put the one-pixel outline exactly on whole pixels, with two clear
    // pixels left on each side of the 16.
    painter.drawEllipse(QRectF(2.5, 2.5, 11, 11));
    return pixmap;
}

// Lets the table owner fill in each cell first and then adds the looks by column and by row, so
// that one small table shows many kinds of cell.
class DeviceOwner : public test::TableOwner
{
public:
    void OnGetCellInfo(CQuickList& list, QuickListCellInfo& cell) override
    {
        TableOwner::OnGetCellInfo(list, cell);
        // The looks are tied to the row's id and not to its position in the list.
        const int row = list.GetRowId(cell.row);
        switch (cell.column) {
        case 0:
            // Picks one of the three images given to the list: rows 0 to 4 get 0, 1, 2, 0, 1.
            cell.image = row % 3;
            cell.editable = true;
            cell.bold = row == 0;
            break;
        case 2:
            cell.progressMaximum = 100;
            // Five rows in steps of 25 cover the bar from empty to full; row 3 gets 75 of 100 and
            // the text "75 %", which replaces the empty text from the table.
            cell.progressValue = row * 25;
            cell.text = QStringLiteral("%1 %").arg(row * 25);
            break;
        case 3:
        case 4:
            cell.hasCheckBox = true;
            cell.checkBoxCentred = true;
            // Alternates like a chessboard: in row 0 column 3 is checked and column 4 is not, in
            // row 1 the other way round.
            cell.checkBoxState = (row + cell.column) % 2 ? DFCS_CHECKED : 0;
            break;
        case 5:
            cell.password = true;
            cell.editable = true;
            break;
        default:
            break;
        }
        // Stands after the switch so that it applies to the whole row, whatever the column.
        if (row == 3) {
            cell.background = RGB(255, 255, 192);
        }
        if (row == 4 && cell.column == 1) {
            cell.italic = true;
            cell.textColor = RGB(160, 0, 0);
        }
    }
};

TEST(ListShotsTest, QuickListWithEveryKindOfCellAndAnOpenEditor)
{
    QWidget window;
    auto* layout = new QVBoxLayout(&window);
    DeviceOwner owner;
    auto* list = new CQuickList(&owner);
    layout->addWidget(new QLabel(QStringLiteral("Devices")));
    layout->addWidget(list);
    const char* headings[] = {"Device", "Status", "Progress", "Admin", "Read", "Password"};
    for (int c = 0; c < 6; ++c) {
        list->InsertColumn(c, QString::fromLatin1(headings[c]),
                           c >= 3 && c <= 4 ? LVCFMT_CENTER : LVCFMT_LEFT);
    }
    list->InsertColumn(6, QString(), LVCFMT_LEFT);
    owner.texts = {
        {"192.168.1.10", "Finished", "", "", "", "secret"},
        {"192.168.1.11", "Downloading...", "", "", "", "pass"},
        {"192.168.1.12", "Authenticating...", "", "", "", "x"},
        {"192.168.1.13 (changed)", "Waiting", "", "", "", ""},
        {"192.168.1.14", "Failed: login refused", "", "", "", "abc"},
    };
    list->SetImageList({Dot(Qt::darkGreen), Dot(QColor(0, 90, 200)), Dot(Qt::darkRed)});
    list->SetFullRowSelect(true);
    CThemeHelper theme;
    theme.Init(list);
    list->SetThemeHelper(&theme);
    // Must match the rows in owner.texts, since the owner is asked for the cells of each row
    // counted here.
    list->SetItemCount(5);
    window.resize(760, 260);
    test::ShowAndFocus(window, *list);
    for (int c = 0; c < 6; ++c) {
        list->FitColumn(c, false, false, false);
    }
    list->FitColumn(6, false, false, false);
    list->SelectOnly(2);
    list->SetFocusColumn(1);
    list->SetRowSelected(4, true);
    // Column 0 is one of the two columns the owner marks as editable. The pointer is checked
    // before use, so a refused edit ends the test there.
    CQuickEdit* editor = list->EditSubItem(1, 0);
    ASSERT_NE(editor, nullptr);
    editor->setText(QStringLiteral("192.168.1.111"));
    list->SetRowSelected(2, true);
    QApplication::processEvents();
    EXPECT_TRUE(editor->isVisible());
    Keep(window, QStringLiteral("quicklist.png"));

    // The editor has to be closed before the second picture, which expects the focus to be back on
    // the list.
    list->StopEditHelper(false);
    list->SelectOnly(2);
    list->SetRowSelected(4, true);
    list->SetFocusColumn(1);
    QApplication::processEvents();
    EXPECT_TRUE(list->hasFocus());
    Keep(window, QStringLiteral("quicklist_focus.png"));

    list->SetItemCount(0);
    list->SetEmptyText(QStringLiteral("<no items in list>"));
    Keep(window, QStringLiteral("quicklist_empty.png"));
}

// Answers with the column number plus one, so columns 0 to 7 use sort types 1 to 8. The headings
// and cell texts depend on that order; moving a column would change its sort type.
class ColumnTypeOwner : public CListCtrlExOwner
{
public:
    int OnGetSortType(CListCtrlEx&, int column, bool) override { return column + 1; }
};

TEST(ListShotsTest, SortableListSortedByEachType)
{
    QWidget window;
    auto* layout = new QVBoxLayout(&window);
    auto* caption = new QLabel;
    ColumnTypeOwner owner;
    auto* list = new CListCtrlEx;
    list->SetOwner(&owner);
    list->SetFullRowSelect(true);
    layout->addWidget(caption);
    layout->addWidget(list);
    const char* headings[] = {"Integer", "None",       "Real",      "Text",
                              "No case", "Empty last", "Date/time", "Item data"};
    for (int c = 0; c < 8; ++c) {
        list->InsertColumn(c, QString::fromLatin1(headings[c]));
    }
    list->InsertColumn(8, QString());
    const char* rows[][8] = {
        {"10", "b", "1.7", "beta", "beta", "", "2021-03-04", "0x80000000"},
        {"9", "a", "1.2", "Alpha", "Alpha", "zulu", "2019-12-31", "5"},
        {"", "d", "-2.5", "alpha", "alpha", "", "2020-06-01T08:30:00", "0xFFFFFFFF"},
        {"-3", "c", "12", "Gamma", "Gamma", "echo", "not a date", "7"},
        {"100", "e", "2.3", "delta", "delta", "alpha", "2020-06-01T08:00:00", "0"},
    };
    // Column 7 only displays these values; its sort reads the item data. Keep the two in step, or
    // the picture will show an order that its texts contradict.
    const std::uint32_t data[] = {0x80000000U, 5, 0xFFFFFFFFU, 7, 0};
    for (int r = 0; r < 5; ++r) {
        list->InsertItem(r, QString::fromLatin1(rows[r][0]));
        list->SetItemData(r, data[r]);
        // Starts at 1 because InsertItem has already set the text of column 0.
        for (int c = 1; c < 8; ++c) {
            list->SetItemText(r, c, QString::fromLatin1(rows[r][c]));
        }
    }
    window.resize(860, 230);
    window.show();
    QApplication::processEvents();
    for (int c = 0; c < 8; ++c) {
        list->FitColumn(c, false, false, false);
    }
    // Comes after the other columns because the last one fills the width they leave.
    list->FitColumn(8, false, false, false);
    list->SelectOnly(1);
    // Some entries depend on the sort before. "None" moves nothing, so "c" is just the row with -3
    // that the integer sort put on top. Without case "Alpha" and "alpha" are equal, and "Alpha"
    // stays first because the text sort had placed it there.
    const std::vector<QString> firstRows = {"-3",    "c",     "-2.5",       "Alpha",
                                            "Alpha", "alpha", "2019-12-31", "100"};
    for (int c = 0; c < 8; ++c) {
        list->SortByColumn(c);
        caption->setText(QStringLiteral("Sorted by %1 (type %2), ascending")
                             .arg(QString::fromLatin1(headings[c]))
                             .arg(c + 1));
        QApplication::processEvents();
        // For item data the check reads column 0 instead: the row with the smallest data, 0, has
        // "100" there.
        EXPECT_EQ(list->GetItemText(0, c == 7 ? 0 : c), firstRows[static_cast<std::size_t>(c)])
            << headings[c];
        Keep(window, QStringLiteral("sorted_type%1.png").arg(c + 1));
    }
    // The loop ended on column 7, so the first call sorts column 5 ascending and the second turns
    // it round. Two of its five texts are empty, and the last row must still be one of them.
    list->SortByColumn(5);
    list->SortByColumn(5);
    EXPECT_FALSE(list->IsSortAscending());
    caption->setText(QStringLiteral("Empty last, descending: empty texts stay at the end"));
    EXPECT_EQ(list->GetItemText(4, 5), QString());
    Keep(window, QStringLiteral("sorted_type6_descending.png"));

    list->DeleteAllItems();
    caption->setText(QStringLiteral("Empty list"));
    Keep(window, QStringLiteral("sortable_empty.png"));
}

TEST(ListShotsTest, HistoryComboWithItsBar)
{
    QWidget window;
    auto* layout = new QHBoxLayout(&window);
    auto* combo = new CHistoryCombo(HTB_RIGHT_CENTRE, 0);
    layout->addWidget(new QLabel(QStringLiteral("Image file:")));
    layout->addWidget(combo, 1);
    // The combo takes all the stretch, so without this spacing it would fill the row and leave no
    // room beside it.
    layout->addSpacing(90);
    combo->AddHistoryItem(QStringLiteral("/home/user/firmware/panel-2.4.1.bib"));
    combo->AddHistoryItem(QStringLiteral("/home/user/firmware/panel-2.5.0.bib"));
    window.resize(520, 60);
    window.show();
    QApplication::processEvents();
    ASSERT_NE(combo->GetToolbar(), nullptr);
    // A child counts as visible only once its window is shown, so this check has to follow
    // window.show().
    EXPECT_TRUE(combo->GetToolbar()->isVisible());
    Keep(window, QStringLiteral("historycombo.png"));
}

} // namespace
} // namespace lumo
