// The grid's cell store against a plain vector of strings doing the same work: 100,000 rows
// of 5 columns filled, read back top-down, sorted by one column and searched.
//
// The bare peer of each operation is a std::vector of rows of std::string doing it with the
// standard algorithms: the least a store of the same texts can do, with no cell formats,
// sort keys or row map. The QString vector shows what Qt's own strings cost for reading and
// sorting. The ratios printed at the end are the store against the plain vector.
#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include <QString>

#include <benchmark/benchmark.h>

#include "grid/gridcell.h"
#include "grid/gridmem.h"
#include "ratioreport.h"

namespace {

using lumo::CGridCell;
using lumo::CGridMem;

constexpr long kRows = 100000;
constexpr int kCols = 5;
constexpr int kKeyCol = 2;
constexpr long kTargetRow = kRows - 10;

// The same texts for both sides: row and column, and in the key column a value that repeats,
// so that the sort has equal keys to keep in order.
struct Texts
{
    std::vector<std::string> plain;
    std::vector<QString> grid;
    Texts()
    {
        plain.reserve(static_cast<std::size_t>(kRows * kCols));
        grid.reserve(static_cast<std::size_t>(kRows * kCols));
        for (long r = 0; r < kRows; ++r) {
            for (int c = 0; c < kCols; ++c) {
                std::string t;
                if (c == kKeyCol) {
                    t = "key ";
                    t += std::to_string((r * 7919) % 50000);
                } else {
                    t = "r";
                    t += std::to_string(r);
                    t += " c";
                    t += std::to_string(c);
                }
                grid.push_back(QString::fromStdString(t));
                plain.push_back(std::move(t));
            }
        }
    }
};

const Texts& TheTexts()
{
    static const Texts texts;
    return texts;
}

// The store with its grid's default comparison of texts (UTF-16, case-sensitive, cells
// without text last).
class BenchStore : public CGridMem
{
protected:
    long GridNumberRows() const override { return kRows; }
    int GridNumberCols() const override { return kCols; }
    int GridSortEvaluate(CGridCell* a, CGridCell* b, int flags) override
    {
        if (flags & 2)
            std::swap(a, b);
        const QString& ta = a->GetText();
        const QString& tb = b->GetText();
        if (ta.isNull())
            return 1;
        if (tb.isNull())
            return -1;
        const int r = ta.compare(tb);
        return r < 0 ? -1 : (r > 0 ? 1 : 0);
    }
};

void FillStore(CGridMem& store)
{
    const std::vector<QString>& texts = TheTexts().grid;
    CGridCell cell;
    std::size_t i = 0;
    for (long r = 0; r < kRows; ++r) {
        for (int c = 0; c < kCols; ++c) {
            cell.SetPropertyFlags(0);
            cell.SetText(texts[i++]);
            store.SetCell(c, r, &cell);
        }
    }
}

void FillVector(std::vector<std::string>& cells)
{
    for (const std::string& t : TheTexts().plain)
        cells.push_back(t);
}

void BM_Fill_Store(benchmark::State& state)
{
    TheTexts();
    for (auto _ : state) {
        BenchStore store;
        FillStore(store);
        benchmark::DoNotOptimize(store.GetNumRows());
    }
}

void BM_Fill_Vector(benchmark::State& state)
{
    TheTexts();
    for (auto _ : state) {
        std::vector<std::string> cells;
        FillVector(cells);
        benchmark::DoNotOptimize(cells.data());
    }
}

void BM_Read_Store(benchmark::State& state)
{
    BenchStore store;
    FillStore(store);
    CGridCell cell;
    for (auto _ : state) {
        std::size_t total = 0;
        for (long r = 0; r < kRows; ++r) {
            for (int c = 0; c < kCols; ++c) {
                cell.SetPropertyFlags(0);
                store.GetCell(c, r, &cell);
                const QString& text = cell.GetText();
                total += static_cast<std::size_t>(text.size());
            }
        }
        benchmark::DoNotOptimize(total);
    }
}

void BM_Read_Vector(benchmark::State& state)
{
    std::vector<std::string> cells;
    FillVector(cells);
    // Like the store's caller, the reader copies each text into storage of its own.
    std::string text;
    for (auto _ : state) {
        std::size_t total = 0;
        for (long r = 0; r < kRows; ++r) {
            for (int c = 0; c < kCols; ++c) {
                text = cells[static_cast<std::size_t>(r * kCols + c)];
                benchmark::DoNotOptimize(text.data());
                total += text.size();
            }
        }
        benchmark::DoNotOptimize(total);
    }
}

// For reference: the same reads and sort on a plain vector of the grid's text type, to tell
// what the store adds from what handing out shared UTF-16 strings costs.
void BM_Read_QStringVector(benchmark::State& state)
{
    const std::vector<QString>& cells = TheTexts().grid;
    QString text;
    for (auto _ : state) {
        std::size_t total = 0;
        for (long r = 0; r < kRows; ++r) {
            for (int c = 0; c < kCols; ++c) {
                text = cells[static_cast<std::size_t>(r * kCols + c)];
                benchmark::DoNotOptimize(text.constData());
                total += static_cast<std::size_t>(text.size());
            }
        }
        benchmark::DoNotOptimize(total);
    }
}

// What a plain table of cells does to sort by the key column: copy the keys with their rows,
// then sort those stably.
template <typename Text> void SortByKeyColumn(benchmark::State& state, const std::vector<Text>& cells)
{
    for (auto _ : state) {
        std::vector<std::pair<Text, std::size_t>> keys;
        keys.reserve(static_cast<std::size_t>(kRows));
        for (long r = 0; r < kRows; ++r)
            keys.emplace_back(cells[static_cast<std::size_t>(r * kCols + kKeyCol)],
                              static_cast<std::size_t>(r));
        std::stable_sort(keys.begin(), keys.end(),
                         [](const auto& a, const auto& b) { return a.first < b.first; });
        benchmark::DoNotOptimize(keys.data());
    }
}

void BM_Sort_QStringVector(benchmark::State& state)
{
    SortByKeyColumn(state, TheTexts().grid);
}

void BM_Sort_Store(benchmark::State& state)
{
    for (auto _ : state) {
        state.PauseTiming();
        auto store = std::make_unique<BenchStore>();
        FillStore(*store);
        state.ResumeTiming();
        benchmark::DoNotOptimize(store->SortBy(kKeyCol, 0));
        state.PauseTiming();
        store.reset();
        state.ResumeTiming();
    }
}

void BM_Sort_Vector(benchmark::State& state)
{
    std::vector<std::string> cells;
    FillVector(cells);
    SortByKeyColumn(state, cells);
}

void BM_Find_Store(benchmark::State& state)
{
    BenchStore store;
    FillStore(store);
    const QString target = TheTexts().grid[static_cast<std::size_t>(kTargetRow * kCols + 1)];
    for (auto _ : state) {
        QString text = target;
        int col = 1;
        long row = 0;
        const int result = store.FindFirst(&text, &col, &row, 0);
        if (result != 0 || row != kTargetRow)
            state.SkipWithError("not found");
        benchmark::DoNotOptimize(row);
    }
}

void BM_Find_Vector(benchmark::State& state)
{
    std::vector<std::string> cells;
    FillVector(cells);
    const std::string target = TheTexts().plain[static_cast<std::size_t>(kTargetRow * kCols + 1)];
    for (auto _ : state) {
        long found = -1;
        for (long r = 0; r < kRows; ++r) {
            if (cells[static_cast<std::size_t>(r * kCols + 1)] == target) {
                found = r;
                break;
            }
        }
        if (found != kTargetRow)
            state.SkipWithError("not found");
        benchmark::DoNotOptimize(found);
    }
}

} // namespace

BENCHMARK(BM_Fill_Store)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Fill_Vector)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Read_Store)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Read_Vector)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Read_QStringVector)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Sort_Store)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Sort_Vector)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Sort_QStringVector)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Find_Store)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Find_Vector)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    return lumo::bench::RunWithRatios(&argc, argv,
                                      {{"BM_Fill_Store", "BM_Fill_Vector"},
                                       {"BM_Read_Store", "BM_Read_Vector"},
                                       {"BM_Sort_Store", "BM_Sort_Vector"},
                                       {"BM_Find_Store", "BM_Find_Vector"}})
               ? 0
               : 1;
}
