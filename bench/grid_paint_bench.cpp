// A full repaint of a grid control filling 1920x1080 with text in every visible cell, against
// a QTableView showing the same texts in the same area with the same column widths and row
// heights. Both render offscreen into an image of the same size.
//
// The bare peer is Qt's own table view: the stock widget a window would use instead, drawing
// the same cells into the same pixels through the same painter, so the ratio printed at the
// end is what the grid control's own drawing costs against Qt's.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QHeaderView>
#include <QImage>
#include <QStandardItemModel>
#include <QTableView>

#include "benchmain.h"
#include "grid/gridarea.h"
#include "grid/gridctrl.h"

namespace {

constexpr int kWidth = 1920;
constexpr int kHeight = 1080;
constexpr int kCols = 60;
constexpr int kRows = 200;
constexpr int kColWidth = 75;
constexpr int kRowHeight = 20;

QString CellText(int col, int row)
{
    return QStringLiteral("R%1 C%2").arg(row).arg(col);
}

void BM_GridControlRepaint(benchmark::State& state)
{
    lumo::CGridCtrl grid;
    grid.CreateGrid(nullptr, 1, QRect(0, 0, kWidth, kHeight));
    grid.SetNumberCols(kCols);
    grid.SetNumberRows(kRows);
    grid.SetDefRowHeight(kRowHeight);
    for (int c = 0; c < kCols; ++c) {
        grid.SetColWidth(c, kColWidth);
        grid.QuickSetText(c, -1, QStringLiteral("Col %1").arg(c));
    }
    for (int r = 0; r < kRows; ++r) {
        grid.SetRowHeight(r, kRowHeight);
        grid.QuickSetText(-1, r, QString::number(r));
        for (int c = 0; c < kCols; ++c)
            grid.QuickSetText(c, r, CellText(c, r));
    }
    grid.AdjustComponentSizes();
    QImage image(kWidth, kHeight, QImage::Format_ARGB32_Premultiplied);
    const bool areaOnly = state.range(0) != 0;
    QWidget* target = areaOnly ? static_cast<QWidget*>(grid.GetArea()) : &grid;
    for (auto _ : state) {
        target->render(&image);
        benchmark::DoNotOptimize(image.constBits());
    }
    // LUMO_GRID_PAINT_DUMP=<directory> keeps the last pictures for a look.
    if (const QByteArray dir = qgetenv("LUMO_GRID_PAINT_DUMP"); !dir.isEmpty())
        image.save(QString::fromLocal8Bit(dir) + (areaOnly ? "/grid_area.png" : "/grid.png"));
    state.SetLabel(areaOnly ? "cell area" : "whole control");
}
BENCHMARK(BM_GridControlRepaint)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void BM_QTableViewRepaint(benchmark::State& state)
{
    QStandardItemModel model(kRows, kCols);
    for (int c = 0; c < kCols; ++c)
        model.setHorizontalHeaderItem(c, new QStandardItem(QStringLiteral("Col %1").arg(c)));
    for (int r = 0; r < kRows; ++r) {
        for (int c = 0; c < kCols; ++c)
            model.setItem(r, c, new QStandardItem(CellText(c, r)));
    }
    QTableView view;
    view.setModel(&model);
    view.horizontalHeader()->setDefaultSectionSize(kColWidth);
    view.horizontalHeader()->setMinimumSectionSize(1);
    view.verticalHeader()->setMinimumSectionSize(1);
    view.verticalHeader()->setDefaultSectionSize(kRowHeight);
    view.resize(kWidth, kHeight);
    QImage image(kWidth, kHeight, QImage::Format_ARGB32_Premultiplied);
    const bool areaOnly = state.range(0) != 0;
    QWidget* target = areaOnly ? view.viewport() : static_cast<QWidget*>(&view);
    for (auto _ : state) {
        target->render(&image);
        benchmark::DoNotOptimize(image.constBits());
    }
    if (const QByteArray dir = qgetenv("LUMO_GRID_PAINT_DUMP"); !dir.isEmpty())
        image.save(QString::fromLocal8Bit(dir) + (areaOnly ? "/table_area.png" : "/table.png"));
    state.SetLabel(areaOnly ? "viewport" : "whole view");
}
BENCHMARK(BM_QTableViewRepaint)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    lumo::bench::UseOffscreenPlatform();
    QApplication app(argc, argv);
    return lumo::bench::RunSelectedBenchmarks(&argc, argv,
                                              {{"BM_GridControlRepaint", "BM_QTableViewRepaint"}})
               ? 0
               : 1;
}
