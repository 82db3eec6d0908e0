#pragma once
// Add Devices over main windows and fake devices on leased loopback addresses that answer the
// loopback broadcast, which discovery is sent to here. Replies can also be played by hand from
// a leased address, well-formed or not.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "app/catalog/lumonode.h"
#include "app/catalogtreeview.h"
#include "app/mainframe_fixture.h"
#include "app/ppadddevice.h"
#include "app/ppfinddevices.h"
#include "app/psadddevices.h"
#include "comm/lumsessionbase.h"
#include "comm/udpprotocol.h"
#include "controls/listctrlex.h"
#include "platform/socket.h"
#include "sim/simcatalog.h"
#include "sim/simreplies.h"
#include "sim/simwire.h"
#include "support/leasedsims.h"

namespace lumo::testing_frame {

using test::kLoopbackBroadcast;

// Sends datagrams to the sheet from an address of its own.
class ReplyPeer
{
public:
    ReplyPeer()
    {
        lease_ = test::AllocateLoopbackAddress([this](std::uint32_t address) {
            return socket_.Create(Socket::Type::Udp) && socket_.Bind(address, 0);
        });
    }
    std::uint32_t Address() const { return lease_.Address(); }
    bool Send(const std::vector<std::uint8_t>& datagram, std::uint16_t port)
    {
        return socket_.SendTo(datagram.data(), datagram.size(), kLoopbackAddress, port) ==
               static_cast<std::ptrdiff_t>(datagram.size());
    }
    // A well-formed identify reply of a device in this state.
    static std::vector<std::uint8_t> IdentifyReply(const sim::SimDeviceState& state)
    {
        const std::vector<std::uint8_t> partB = sim::IdentifyPartB(state);
        return sim::MakeSimReply(0, 0, kCmdIdentify, partB);
    }

private:
    Socket socket_;
    test::LoopbackLease lease_;
};

class AddDevicesTest : public MainFrameTest
{
protected:
    AddDevicesTest()
    {
        SetDiscoveryBroadcastAddress(kLoopbackBroadcast);
        // As at the start of the program.
        CPSAddDevices::SetLastPage(CPPFindDevices::kPageIndex);
        // The settings come back with the main window fixture's. A device added shows twice: under "All Devices" and under its type group.
        AppSettings().SetShowByDeviceType(true);
    }
    ~AddDevicesTest() override
    {
        sheets_.clear();
        Settle();
        SetDiscoveryBroadcastAddress(kBroadcastAddress);
    }

    // A fake device answering the loopback broadcast; its state's name is its description.
    sim::SimDevice& StartAnswering(std::uint8_t type, const std::string& name)
    {
        sim::SimDeviceState state = sim::MakeSampleState(type);
        state.name = name;
        return answering_.Start(state, kLoopbackBroadcast);
    }
    static DeviceIdentity IdentityOf(const sim::SimDevice& device)
    {
        return sim::SimIdentity(device.Address(), device.GetState());
    }

    // A sheet over frame, shown and discovering.
    CPSAddDevices* OpenSheet(CMainFrame* frame)
    {
        sheets_.push_back(std::make_unique<CPSAddDevices>(frame));
        CPSAddDevices* sheet = sheets_.back().get();
        sheet->show();
        Settle();
        return sheet;
    }

    static CListCtrlEx& ListOf(const CPSAddDevices* sheet)
    {
        return *sheet->GetFindPage()->GetList();
    }
    static bool Lists(const CPSAddDevices* sheet, std::uint32_t address)
    {
        return ListOf(sheet).FindItemData(address) >= 0;
    }
    static QString LabelOf(const CPSAddDevices* sheet, std::uint32_t address)
    {
        const int row = ListOf(sheet).FindItemData(address);
        return row >= 0 ? ListOf(sheet).GetItemText(row, 0) : QString();
    }

    // Every datagram that reached the sheet before this call has been handled once a reply
    // played by hand, sent now, shows in the Search list.
    void Barrier(CPSAddDevices* sheet)
    {
        ReplyPeer marker;
        ASSERT_TRUE(marker.Send(ReplyPeer::IdentifyReply(sim::MakeSampleState(0)),
                                sheet->GetDiscoveryPort()));
        ASSERT_TRUE(WaitUntil([&] { return Lists(sheet, marker.Address()); }));
    }

    // The tree items whose node has the address.
    static int TreeItemsOf(const CMainFrame* frame, std::uint32_t address)
    {
        int count = 0;
        frame->GetTreeView()->ForEachItem(
            nullptr,
            [&](QTreeWidgetItem* item) {
                const CLUMONode* node = CLumeditTreeView::NodeOfItem(item);
                count += node != nullptr && node->GetKey() == address ? 1 : 0;
                return false;
            },
            CLUMONode::kDepthFirst);
        return count;
    }

private:
    test::LeasedSims answering_;
    std::vector<std::unique_ptr<CPSAddDevices>> sheets_;
};

} // namespace lumo::testing_frame
