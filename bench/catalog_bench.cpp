// Start-up of a catalog tree: reading a catalog file of 1,000 devices (each under "All
// Devices", its type group and one of 10 collections), making their devices and showing it,
// against the plain Qt way of showing the same file (catalog_baretree.h): both start from the
// file on disk and end with the same items shown and one paint of a window-sized viewport.
#include <memory>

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
#include "platform/profile.h"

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

} // namespace

int main(int argc, char** argv)
{
    lumo::bench::UseOffscreenPlatform();
    QApplication app(argc, argv);
    return lumo::bench::RunSelectedBenchmarks(&argc, argv) ? 0 : 1;
}
