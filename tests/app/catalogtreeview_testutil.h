/*
 * Lets a test drive a real tree view without a main window. The fixture builds views over one
 * shared profile, device list, settings object and catalog path, so a second view sees the devices
 * and the saved file of the first. What a view asks of its frame ends up in the frame's public
 * lists, and what it reads from the frame comes from plain fields the test sets. Nothing posted is
 * delivered, so a test must itself call whatever the request would have led to.
 */
#pragma once
// The catalog tree view's tests: a main-frame stand-in that records what the view asks of it,
// and a view over a catalog file in a directory of its own, with a device list, profile and
// settings of its own.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <QTreeWidgetItem>
#include <gtest/gtest.h>

#include "app/catalog/lumonode.h"
#include "app/catalogframe.h"
#include "app/catalogtreeview.h"
#include "model/ipaddress.h"
#include "model/lumdevice_identity.h"
#include "model/lumdevicelist.h"
#include "model/lumsettings.h"
#include "platform/profile.h"
#include "support/scratchdirectory.h"

namespace lumo::testing_tree {

struct Request
{
    std::uint32_t message;
    WPARAM wParam;
    LPARAM lParam;

    bool operator==(const Request&) const = default;
};

// Navigation does not update currentDevice: a test that needs the two to agree sets the field
// itself. The lists grow until a test clears them, and the node pointers in navigated are not
// owned.
class RecordingFrame : public ICatalogFrame
{
public:
    void NavigateTo(CLUMONode* node) override { navigated.push_back(node); }
    CLUMDevice* GetCurrentDevice() const override { return currentDevice; }
    bool IsLoggedIn() const override { return loggedIn; }
    std::uint16_t GetLoginRights() const override { return rights; }
    void PostToFrame(std::uint32_t message, WPARAM wParam, LPARAM lParam) override
    {
        requests.push_back({message, wParam, lParam});
    }
    void PostToAllFrames(std::uint32_t message, WPARAM wParam, LPARAM lParam) override
    {
        toAllFrames.push_back({message, wParam, lParam});
    }
    void PostCommand(std::uint32_t commandId) override { commands.push_back(commandId); }
    void SetNewWindowDevice(std::uint32_t key) override { newWindowDevice = key; }
    void ReportCatalogProblem(const QString& text) override { problems.push_back(text); }

    CLUMDevice* currentDevice = nullptr;
    bool loggedIn = false;
    std::uint16_t rights = 0;
    std::vector<CLUMONode*> navigated;
    std::vector<Request> requests;
    std::vector<Request> toAllFrames;
    std::vector<std::uint32_t> commands;
    std::uint32_t newWindowDevice = 0;
    std::vector<QString> problems;
};

inline std::uint32_t Ip(const char* text)
{
    return ParseIPAddress(std::string_view(text));
}

// The channel count is fixed at 4, and a type above 255 would be cut to its low eight bits.
inline DeviceIdentity Identity(const char* address, unsigned type, const char* name)
{
    DeviceIdentity record;
    record.responderAddress = Ip(address);
    record.deviceType = static_cast<std::uint8_t>(type);
    record.name = name;
    record.channelCount = 4;
    return record;
}

class TreeViewTest : public testing::Test
{
protected:
    // Runs before the members and constructor of a derived fixture, so views made there already
    // find these settings.
    TreeViewTest()
    {
        settings_.SetUseDescriptions(false);
        settings_.SetShowAllDevices(true);
        settings_.SetShowByDeviceType(true);
        settings_.SetShowCollections(true);
    }

    // The frame is set before loading so that a problem met while reading the catalog can be
    // reported to it. The frame must outlive the returned view.
    std::unique_ptr<CLumeditTreeView> MakeView(RecordingFrame* frame)
    {
        auto view = std::make_unique<CLumeditTreeView>(profile_, devices_, settings_);
        view->SetMainFrame(frame);
        view->resize(300, 400);
        view->LoadCatalog(path_);
        return view;
    }

    // A device can be shown in several branches under the same text. The walk is depth first and
    // stops at the first match, so it finds the one under All Devices when that branch is shown.
    static QTreeWidgetItem* ItemOf(const CLumeditTreeView& view, const char* text)
    {
        return view.ForEachItem(
            nullptr, [text](QTreeWidgetItem* item) { return item->text(0) == text; },
            CLUMONode::kDepthFirst | CLUMONode::kFirstMatch);
    }

    // The shown tree as text: one line per item, indented by level, "*" for the current
    // device's item.
    static std::string Outline(const CLumeditTreeView& view)
    {
        std::string outline;
        view.ForEachItem(
            nullptr,
            [&](QTreeWidgetItem* item) {
                // Counts the parents: a device in a type group has two, so its line starts with
                // four spaces.
                int level = 0;
                for (QTreeWidgetItem* up = item->parent(); up; up = up->parent())
                    ++level;
                outline += std::string(static_cast<std::size_t>(level) * 2, ' ') +
                           item->text(0).toStdString() +
                           (item == view.GetCurrentDeviceItem() ? "*" : "") + "\n";
                // False means no match, which keeps the walk going through the whole tree.
                return false;
            },
            CLUMONode::kDepthFirst);
        return outline;
    }

    // Must stay above path_, whose initialiser reads it.
    test::ScratchDirectory directory_{"tree-test"};
    std::string path_ = (directory_.Path() / "Catalog.lmc").string();
    MemoryProfile profile_;
    CLUMDeviceList devices_;
    CLumSettings settings_;
};

} // namespace lumo::testing_tree
