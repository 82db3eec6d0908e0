// A quick list of 10,000 rows x 6 columns scrolled page by page to the end, each page drawn
// offscreen, against a QTableView over a QStandardItemModel holding the same texts, with the
// same size, column widths and row height. The quick list asks its owner for every cell it
// draws; the table view reads its items. Both report milliseconds per page.
//
// The bare peer is Qt's own table view over a standard item model: the stock way to show the
// same rows, drawing the same pages at the same size, so the ratio printed at the end (time
// per run of all pages, each side timed in its own run) is what the quick list's owner-drawn
// cells cost against Qt's.
#include <benchmark/benchmark.h>

#include <vector>

#include <QApplication>
#include <QElapsedTimer>
#include <QHeaderView>
#include <QImage>
#include <QScrollBar>
#include <QStandardItemModel>
#include <QTableView>

#include "benchmain.h"
#include "controls/quicklist.h"
#include "controls/quicklistowner.h"

namespace {

constexpr int kRows = 10000;
constexpr int kCols = 6;
constexpr int kWidth = 800;
constexpr int kHeight = 600;
constexpr int kColWidth = 120;


QString CellText(int row, int col)
{
    return QStringLiteral("Row %1 column %2").arg(row).arg(col);
}

class TextOwner : public lumo::QuickListOwner
{
public:
    TextOwner()
    {
        texts.reserve(static_cast<std::size_t>(kRows) * kCols);
        for (int r = 0; r < kRows; ++r) {
            for (int c = 0; c < kCols; ++c) {
                texts.push_back(CellText(r, c));
            }
        }
    }
    void OnGetCellInfo(lumo::CQuickList&, lumo::QuickListCellInfo& cell) override
    {
        if (cell.column < kCols) {
            cell.text = texts[static_cast<std::size_t>(cell.row) * kCols +
                              static_cast<std::size_t>(cell.column)];
        }
    }
    std::vector<QString> texts;
};

// Scrolls view to the top, then draws every page down to the end; returns the pages drawn.
int DrawAllPages(QAbstractItemView& view, QImage& image)
{
    QScrollBar* bar = view.verticalScrollBar();
    bar->setValue(0);
    int pages = 0;
    for (;;) {
        view.viewport()->render(&image);
        benchmark::DoNotOptimize(image.constBits());
        ++pages;
        if (bar->value() >= bar->maximum()) {
            break;
        }
        bar->setValue(bar->value() + bar->pageStep());
    }
    return pages;
}

// Milliseconds per page over the whole run, also shown as a counter.
double Report(benchmark::State& state, int pagesPerRun, const QElapsedTimer& timer)
{
    const double pages = static_cast<double>(pagesPerRun) * static_cast<double>(state.iterations());
    const double msPerPage = static_cast<double>(timer.nsecsElapsed()) / 1e6 / pages;
    state.counters["pages"] = pagesPerRun;
    state.counters["ms_per_page"] = msPerPage;
    return msPerPage;
}

void BM_QuickListPaging(benchmark::State& state)
{
    TextOwner owner;
    lumo::CQuickList list(&owner);
    for (int c = 0; c < kCols; ++c) {
        list.InsertColumn(c, QStringLiteral("Column %1").arg(c), lumo::LVCFMT_LEFT, kColWidth);
    }
    list.InsertColumn(kCols, QString(), lumo::LVCFMT_LEFT, kColWidth);
    list.SetFullRowSelect(true);
    list.SetItemCount(kRows);
    list.resize(kWidth, kHeight);
    list.show();
    QApplication::processEvents();
    QImage image(list.viewport()->size(), QImage::Format_ARGB32_Premultiplied);
    int pages = 0;
    QElapsedTimer timer;
    timer.start();
    for (auto _ : state) {
        pages = DrawAllPages(list, image);
    }
    Report(state, pages, timer);
}
BENCHMARK(BM_QuickListPaging)->Unit(benchmark::kMillisecond);

void BM_QTableViewPaging(benchmark::State& state)
{
    QStandardItemModel model(kRows, kCols + 1);
    for (int r = 0; r < kRows; ++r) {
        for (int c = 0; c < kCols; ++c) {
            model.setItem(r, c, new QStandardItem(CellText(r, c)));
        }
    }
    QTableView view;
    view.setModel(&model);
    view.setShowGrid(false);
    view.verticalHeader()->hide();
    view.setSelectionBehavior(QAbstractItemView::SelectRows);
    view.horizontalHeader()->setDefaultSectionSize(kColWidth);
    view.verticalHeader()->setMinimumSectionSize(1);
    view.verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    view.setVerticalScrollMode(QAbstractItemView::ScrollPerItem);
    // The same row height as the quick list.
    lumo::CQuickList probe(nullptr);
    view.verticalHeader()->setDefaultSectionSize(probe.verticalHeader()->defaultSectionSize());
    view.resize(kWidth, kHeight);
    view.show();
    QApplication::processEvents();
    QImage image(view.viewport()->size(), QImage::Format_ARGB32_Premultiplied);
    int pages = 0;
    QElapsedTimer timer;
    timer.start();
    for (auto _ : state) {
        pages = DrawAllPages(view, image);
    }
    Report(state, pages, timer);
}
BENCHMARK(BM_QTableViewPaging)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    lumo::bench::UseOffscreenPlatform();
    QApplication app(argc, argv);
    return lumo::bench::RunSelectedBenchmarks(&argc, argv,
                                              {{"BM_QuickListPaging", "BM_QTableViewPaging"}})
               ? 0
               : 1;
}
