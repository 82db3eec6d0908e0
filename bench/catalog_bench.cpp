// Start-up of a catalog tree: reading a catalog file of 1,000 devices (each under "All
// Devices", its type group and one of 10 collections), making their devices and showing it,
// against filling a plain QTreeWidget with the same 1,000 labels. Each ends with one paint of
// a window-sized viewport.
#include <filesystem>
#include <memory>
#include <string>

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <QApplication>
#include <QImage>
#include <QTreeWidget>

#include "app/catalog/catalogkeys.h"
#include "app/catalog/devicecatalog.h"
#include "app/catalogtreeview.h"
#include "benchmain.h"
#include "model/ipaddress.h"
#include "model/lumdevice_identity.h"
#include "model/lumdevicelist.h"
#include "model/lumsettings.h"
#include "platform/profile.h"

namespace {

using namespace lumo;

constexpr int kDevices = 1000;
constexpr int kCollections = 10;
constexpr int kWidth = 300;
constexpr int kHeight = 1000;

std::uint32_t DeviceAddress(int i)
{
    return ParseIPAddress(std::string_view("10.0.0.1")) + static_cast<std::uint32_t>(i);
}

std::string DeviceDescription(int i)
{
    return "Device " + std::to_string(i);
}

// The catalog file, written once per run into a directory of its own.
class CatalogFile
{
public:
    CatalogFile()
        : directory_(std::filesystem::temp_directory_path() /
                     ("catalog_bench_" + std::to_string(::getpid())))
    {
        std::filesystem::create_directories(directory_);
        path_ = CatalogFilePath(directory_.string());
        CLUMDeviceList devices;
        MemoryProfile profile;
        CDeviceCatalog catalog;
        catalog.BuildDefaultTree();
        CLUMONode* collections = catalog.FindByKey(kCollectionsKey);
        collections->SetVisible(true);
        collections->SetExpanded(true);
        CLUMONode* groups[kCollections] = {};
        for (int c = 0; c < kCollections; ++c) {
            auto group = std::make_unique<CLUMONode>();
            group->SetName("Collection " + std::to_string(c));
            group->SetKey(MakeFilterKey(kBranchCollections, 0));
            group->SetImage(kNodeImageCollections);
            groups[c] = collections->AddChild(std::move(group));
        }
        for (int i = 0; i < kDevices; ++i) {
            DeviceIdentity record;
            record.responderAddress = DeviceAddress(i);
            record.deviceType = static_cast<std::uint8_t>(i % 5);
            record.name = DeviceDescription(i);
            bool added = false;
            CDeviceCatalog::AddedDevice nodes;
            catalog.AddDevice(record, false, added, devices, profile, nodes);
            for (CLUMONode* branch : {nodes.allDevices, nodes.byDeviceType, nodes.group}) {
                branch->SetVisible(true);
                branch->SetExpanded(true);
            }
            auto member = std::make_unique<CLUMONode>();
            member->SetName(nodes.underAll->GetName());
            member->SetDescription(nodes.underAll->GetDescription());
            member->SetKey(record.responderAddress);
            member->SetDevice(nodes.underAll->GetDevice());
            groups[i % kCollections]->AddChild(std::move(member));
        }
        catalog.Save(path_, {"bench", "Jan 01 2000"}, devices);
    }
    ~CatalogFile() { std::filesystem::remove_all(directory_); }

    const std::string& Path() const { return path_; }

private:
    std::filesystem::path directory_;
    std::string path_;
};

void Paint(QWidget& viewport, QImage& image)
{
    viewport.render(&image);
    benchmark::DoNotOptimize(image.constBits());
}

void BM_CatalogTreeLoadAndShow(benchmark::State& state)
{
    static const CatalogFile file;
    AppSettings().SetShowByDeviceType(true);
    AppSettings().SetShowCollections(true);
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
        view = std::make_unique<CLumeditTreeView>(profile, *devices);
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
    CLumeditTreeView view(profile, devices);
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
    QStringList labels;
    for (int i = 0; i < kDevices; ++i)
        labels << QString::fromStdString(FormatIPAddress(DeviceAddress(i)));
    QImage image(kWidth, kHeight, QImage::Format_ARGB32_Premultiplied);
    std::unique_ptr<QTreeWidget> tree;
    for (auto _ : state) {
        state.PauseTiming();
        tree.reset();
        state.ResumeTiming();
        tree = std::make_unique<QTreeWidget>();
        tree->setHeaderHidden(true);
        tree->resize(kWidth, kHeight);
        for (const QString& label : labels)
            tree->addTopLevelItem(new QTreeWidgetItem(QStringList{label}));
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
