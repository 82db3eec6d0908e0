// Start-up of a catalog tree: reading a catalog file of 1,000 devices (each under "All
// Devices", its type group and one of 10 collections), making their devices and showing it,
// against the plain Qt way of showing the same file (catalog_baretree.h): both start from the
// file on disk and end with the same items shown and one paint of a window-sized viewport.
// And a window's save of a catalog of 10,000 devices that fails again (a full disk), which also
// tells whether the file lacks any of the window's devices, against the least any failed save
// costs: the document formatted and its write failing. Both give their time and the most memory
// the process holds meanwhile.
#include <fstream>
#include <memory>
#include <string>

#include <malloc.h>

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QImage>
#include <QTreeWidget>

#include "app/catalogtreeview.h"
#include "benchmain.h"
#include "catalog_baretree.h"
#include "catalogfile.h"
#include "model/lumdevicelist.h"
#include "model/lumsettings.h"
#include "platform/atomicfile.h"
#include "platform/profile.h"
#include "processusage.h"
#include "support/filesizelimit.h"

namespace {

using namespace lumo;

constexpr int kWidth = 300;
constexpr int kHeight = 1000;

using lumo::bench::CatalogFile;

void Paint(QWidget& viewport, QImage& image)
{
    viewport.render(&image);
    benchmark::DoNotOptimize(image.constBits());
}

// Every branch of the catalog shown.
const CLumSettings& AllBranchesShown()
{
    static const CLumSettings settings = [] {
        CLumSettings all;
        all.SetShowByDeviceType(true);
        all.SetShowCollections(true);
        return all;
    }();
    return settings;
}

void BM_CatalogTreeLoadAndShow(benchmark::State& state)
{
    static const CatalogFile file;
    MemoryProfile profile;
    QImage image(kWidth, kHeight, QImage::Format_ARGB32_Premultiplied);
    std::unique_ptr<CLumeditTreeView> view;
    std::unique_ptr<CLUMDeviceList> devices;
    for (auto _ : state) {
        // A program starting: no device is known yet. Tearing the last one down is not timed.
        state.PauseTiming();
        view.reset();
        devices = std::make_unique<CLUMDeviceList>();
        state.ResumeTiming();
        view = std::make_unique<CLumeditTreeView>(profile, *devices, AllBranchesShown());
        view->resize(kWidth, kHeight);
        view->LoadCatalog(file.Path());
        Paint(*view->viewport(), image);
    }
    state.counters["items"] = static_cast<double>(view->topLevelItemCount());
}
BENCHMARK(BM_CatalogTreeLoadAndShow)->Unit(benchmark::kMillisecond);

// Showing alone: the tree refilled from a catalog already read (3,000 device items and their
// branches), as after a change of preferences.
void BM_CatalogTreeRebuild(benchmark::State& state)
{
    static const CatalogFile file;
    MemoryProfile profile;
    CLUMDeviceList devices;
    CLumeditTreeView view(profile, devices, AllBranchesShown());
    view.resize(kWidth, kHeight);
    view.LoadCatalog(file.Path());
    QImage image(kWidth, kHeight, QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) {
        view.Rebuild();
        Paint(*view.viewport(), image);
    }
}
BENCHMARK(BM_CatalogTreeRebuild)->Unit(benchmark::kMillisecond);

void BM_QTreeWidgetFill(benchmark::State& state)
{
    static const CatalogFile file;
    QImage image(kWidth, kHeight, QImage::Format_ARGB32_Premultiplied);
    std::unique_ptr<QTreeWidget> tree;
    for (auto _ : state) {
        state.PauseTiming();
        tree.reset();
        state.ResumeTiming();
        tree = std::make_unique<QTreeWidget>();
        tree->setHeaderHidden(true);
        tree->resize(kWidth, kHeight);
        if (!lumo::bench::FillTreeFromCatalogFile(*tree, file.Path())) {
            state.SkipWithError("the catalog file could not be read");
            break;
        }
        Paint(*tree->viewport(), image);
    }
}
BENCHMARK(BM_QTreeWidgetFill)->Unit(benchmark::kMillisecond);

// Far below any catalog file: a save of one runs out of room.
constexpr std::size_t kFullDisk = 256;
constexpr int kLargeCatalogDevices = 10000;
constexpr double kKiBPerMiB = 1024;
// Allocations up to the most the system's allocator takes from its heap stay there, and the heap
// is not given back below this.
constexpr int kLargestHeapAllocation = 32 << 20;
constexpr int kKeptHeap = 1 << 30;

// The peak of resident memory starts again from what the process holds now, which it reads
// until more is held.
bool ResetPeakResident()
{
    std::ofstream clear("/proc/self/clear_refs");
    clear << "5";
    clear.flush();
    return static_cast<bool>(clear);
}

// A window over a catalog of 10,000 devices whose saves fail: the first failure is met before
// the clock runs, so each timed one is a save failing again. save is what a failed save does:
// the window's whole save, or (the peer) only the document formatted and its write failing, the
// least any failed save costs. The counters give the most memory the process held during one
// more such save and how far that lies above what it held before it.
const CatalogFile& LargeCatalogFile()
{
    static const CatalogFile file(kLargeCatalogDevices);
    return file;
}

template <typename Save> void MeasureFailingSaves(benchmark::State& state, const Save& save)
{
    // Freed memory stays with the process between saves, as it does for a program that has run
    // a while: otherwise each save maps its memory afresh, and what that costs depends on what
    // ran before it in this process rather than on the save.
    ::mallopt(M_MMAP_THRESHOLD, kLargestHeapAllocation);
    ::mallopt(M_TRIM_THRESHOLD, kKeptHeap);
    const CatalogFile& file = LargeCatalogFile();
    MemoryProfile profile;
    CLUMDeviceList devices;
    CLumeditTreeView view(profile, devices, AllBranchesShown());
    view.LoadCatalog(file.Path());
    test::FileSizeLimit full(kFullDisk);
    if (!full.Applied() || save(view, devices, file.Path())) {
        state.SkipWithError("the save did not fail");
        return;
    }
    for (auto _ : state)
        benchmark::DoNotOptimize(save(view, devices, file.Path()));
    // One more save, after what earlier work freed went back to the system, so that the peak
    // tells what a failed save holds.
    ::malloc_trim(0);
    if (ResetPeakResident()) {
        const double before = lumo::bench::PeakResidentKiB();
        benchmark::DoNotOptimize(save(view, devices, file.Path()));
        const double peak = lumo::bench::PeakResidentKiB();
        state.counters["peak_MiB"] = peak / kKiBPerMiB;
        state.counters["peak_rise_MiB"] = (peak - before) / kKiBPerMiB;
    }
}

// The window's save: the file is written whole through a temporary, and when that fails, it
// tells whether the file lacks any of the window's devices.
void BM_CatalogSaveFailingAgain(benchmark::State& state)
{
    MeasureFailingSaves(state,
                        [](CLumeditTreeView& view, CLUMDeviceList&, const std::string& path) {
                            FileSaveFailure failure;
                            const bool saved = view.SaveCatalog(path, &failure);
                            benchmark::DoNotOptimize(failure.changesLost);
                            return saved;
                        });
}
BENCHMARK(BM_CatalogSaveFailingAgain)->Unit(benchmark::kMillisecond);

void BM_CatalogWriteFailingAgain(benchmark::State& state)
{
    MeasureFailingSaves(
        state, [](CLumeditTreeView& view, CLUMDeviceList& devices, const std::string& path) {
            FileSaveFailure failure;
            return view.GetCatalog()->Save(path, {"bench", "Jan 01 2000"}, devices, &failure);
        });
}
BENCHMARK(BM_CatalogWriteFailingAgain)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    lumo::bench::UseOffscreenPlatform();
    QApplication app(argc, argv);
    return lumo::bench::RunSelectedBenchmarks(
               &argc, argv, {{"BM_CatalogSaveFailingAgain", "BM_CatalogWriteFailingAgain"}})
               ? 0
               : 1;
}
