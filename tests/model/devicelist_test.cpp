/*
 * Tests the device catalog: lookup and removal, copying out changed devices or those of one type,
 * choosing the next device to poll, and use from two threads. Devices are created on the heap and
 * handed to a list. GetNextPoll works from the installed clock, so those tests replace it with a
 * fake one and set poll times relative to it. The list does not guard a device that has been
 * looked up: a thread must hold the list's lock from the lookup until it has finished with the
 * pointer.
 */
#include "model/lumdevicelist.h"

#include <atomic>
#include <string>
#include <thread>

#include <gtest/gtest.h>

#include "platform/autolock.h"
#include "platform/clock.h"

namespace lumo {
namespace {

// The tests hand the object to a list and never delete it, so the list has to own it. The
// description is stored unmarked, which leaves a new device without pending changes.
CLUMDevice* NewDevice(std::uint32_t address, unsigned type = 0, const char* name = "")
{
    auto* device = new CLUMDevice;
    device->SetIPAddress(address);
    device->SetType(type);
    device->SetDescription(name, false);
    return device;
}

TEST(DeviceListTest, LookupsAndRemoval)
{
    CLUMDeviceList list;
    list.Add(NewDevice(0x7F000002, 0, "left"));
    list.Add(NewDevice(0x7F000003, 1, "right"));
    list.Add(NewDevice(0x7F000002, 2, "twin"));
    list.Add(static_cast<CLUMDevice*>(nullptr));
    // The null was dropped and takes up no place in the count.
    ASSERT_EQ(list.GetCount(), 3u);
    EXPECT_EQ(list.GetAt(list.GetCount()), nullptr);
    // Two devices share this address, and the one added first is found. Its twin can be reached by
    // address only after the first has been removed.
    EXPECT_EQ(list.FindByKey(0x7F000002)->GetDescription(), "left");
    EXPECT_EQ(list.FindByKey(0x7F000009), nullptr);
    EXPECT_EQ(list.FindByName("right")->GetIPAddress(), 0x7F000003u);
    EXPECT_EQ(list.FindByName("Right"), nullptr);

    EXPECT_FALSE(list.Remove(0x7F000009));
    EXPECT_EQ(list.GetCount(), 3u);
    EXPECT_TRUE(list.Remove(0x7F000002)); // the first one only
    EXPECT_EQ(list.GetCount(), 2u);
    EXPECT_EQ(list.FindByKey(0x7F000002)->GetDescription(), "twin");
    list.DeleteAll();
    EXPECT_EQ(list.GetCount(), 0u);
}

TEST(DeviceListTest, ChangedDevicesAndCopiesByType)
{
    CLUMDeviceList list;
    list.Add(NewDevice(0x7F000002, 0));
    list.Add(NewDevice(0x7F000003, 4));
    list.Add(NewDevice(0x7F000004, 4));
    EXPECT_EQ(list.FindFirstChanged(), nullptr);
    list.GetAt(2)->GetChannel(5)->SetDestType(3, true);
    list.GetAt(1)->GetAuthEntry(0)->SetPassword("x", true);
    // Device 2 was edited first, but the search follows list order and so finds device 1.
    EXPECT_EQ(list.FindFirstChanged(), list.GetAt(1));

    CLUMDeviceList changed;
    list.CopyChangedTo(changed);
    ASSERT_EQ(changed.GetCount(), 2u);
    EXPECT_EQ(changed.GetAt(0)->GetIPAddress(), 0x7F000003u);
    EXPECT_EQ(changed.GetAt(1)->GetIPAddress(), 0x7F000004u);
    changed.GetAt(1)->SetAll(0); // copies are deep: the catalog device keeps its change
    EXPECT_TRUE(list.GetAt(2)->IsAnyChanged());

    struct Case
    {
        int type;
        std::size_t count;
    };
    // A type of -1 stands for all devices, and a type that nobody has gives an empty copy.
    for (const Case c : {Case{4, 2}, Case{0, 1}, Case{1, 0}, Case{-1, 3}}) {
        CLUMDeviceList ofType;
        list.CopyOfTypeTo(ofType, c.type);
        EXPECT_EQ(ofType.GetCount(), c.count) << c.type;
    }

    list.CopyOfTypeTo(list, -1); // into itself: copies what was there, then stops
    // Three devices were there and three copies joined them. A loop that tested the growing count
    // each time round would never end.
    EXPECT_EQ(list.GetCount(), 6u);
}

TEST(DeviceListTest, NextPollChoice)
{
    FakeClock clock(1'000'000);
    ScopedClock installed(clock);
    const TickMs t = clock.Now();

    // A lastPolled of TickMs(-1) marks a device that is left as created, never polled or seen.
    struct Device
    {
        std::uint32_t address;
        bool present;
        TickMs lastPolled; // relative to t
    };
    struct Case
    {
        const char* name;
        std::vector<Device> devices;
        std::uint32_t address;
        TickMs due; // relative to t
    };
    // The numbers follow from three spans: a present device is due 2000 after its last poll, an
    // absent one after 10000, and the search looks 20000 ahead. So an absent device polled at
    // -9000 is due at 1000, before a present one polled at 0, due at 2000. One polled at 18000 is
    // due at 20000, exactly the horizon, and is not chosen. An overdue device keeps its past due
    // time.
    const Case cases[] = {
        {"empty list waits until the horizon", {}, 0, 20000},
        {"new device is due at once", {{2, false, TickMs(-1)}}, 2, 0},
        {"absent due earlier beats present", {{2, true, 0}, {3, false, TickMs(-9000)}}, 3, 1000},
        {"tie goes to the earlier device", {{2, true, 0}, {3, true, 0}}, 2, 2000},
        {"nothing before the horizon", {{2, false, 10000}, {3, true, 18000}}, 0, 20000},
        {"due exactly at the horizon waits", {{2, true, 18000}}, 0, 20000},
        {"overdue device", {{2, true, 5000}, {3, true, TickMs(-60000)}}, 3, TickMs(-58000)},
    };
    for (const Case& c : cases) {
        CLUMDeviceList list;
        for (const Device& d : c.devices) {
            CLUMDevice* device = NewDevice(0x7F000000 + d.address);
            if (d.lastPolled != TickMs(-1)) {
                // The reply clears the missed count and the poll below raises it to 1, so the
                // device is still present. Without the reply it stays absent as created.
                if (d.present)
                    device->MarkSeen(t);
                device->MarkPolled(t + d.lastPolled);
            }
            list.Add(device);
        }
        TickMs due = 0;
        const std::uint32_t address = list.GetNextPoll(due);
        // Address 0 means that no device is due before the horizon; due then holds the horizon
        // itself, the time to look again.
        EXPECT_EQ(address, c.address == 0 ? 0 : 0x7F000000 + c.address) << c.name;
        EXPECT_EQ(due, t + c.due) << c.name;
    }
}

// With a 32-bit tick the horizon would wrap below every due tick and polling would stop.
TEST(DeviceListTest, NextPollAcrossThe32BitBoundary)
{
    // 1000 ticks short of the 32-bit limit, so the due time, 2000 later, lies beyond it.
    FakeClock clock(0xFFFFFFFFull - 1000);
    ScopedClock installed(clock);
    CLUMDeviceList list;
    CLUMDevice* device = NewDevice(0x7F000002);
    device->MarkSeen(clock.Now());
    device->MarkPolled(clock.Now());
    list.Add(device);

    TickMs due = 0;
    EXPECT_EQ(list.GetNextPoll(due), 0x7F000002u);
    EXPECT_EQ(due, 0xFFFFFFFFull - 1000 + 2000);

    clock.Advance(2000);
    device->MarkPolled(clock.Now()); // unanswered polls beyond the boundary still count
    // The third unanswered poll, counting the one before the clock moved. The device turns absent,
    // and the next poll is 10000 away instead of 2000.
    device->MarkPolled(clock.Now());
    EXPECT_FALSE(device->IsPresent());
    EXPECT_EQ(list.GetNextPoll(due), 0x7F000002u);
    EXPECT_EQ(due, clock.Now() + 10000);
}

TEST(DeviceListTest, NewDeviceIsDueAtOnceRightAfterStart)
{
    // Counting a new device's age back from 3000 would go below zero. The device must still be due
    // now, not at some wrapped tick far away.
    FakeClock clock(3000); // less than a new device's age
    ScopedClock installed(clock);
    CLUMDeviceList list;
    list.Add(NewDevice(0x7F000002));
    TickMs due = 0;
    EXPECT_EQ(list.GetNextPoll(due), 0x7F000002u);
    EXPECT_EQ(due, 3000u);
}

// A poller-like thread applies identify replies under the list lock while another thread reads
// under it; every read sees one whole reply.
TEST(DeviceListTest, IdentityUpdatesUnderTheListLock)
{
    CLUMDeviceList list;
    list.Add(NewDevice(0x7F000002));
    constexpr int kRounds = 2000;
    std::atomic<bool> done{false};

    // Each round puts its number into the mask, the name, the type and the last seen time, so the
    // reader can work out from the mask what the other values must be.
    std::thread poller([&] {
        for (int i = 1; i <= kRounds; ++i) {
            DeviceIdentity reply;
            reply.responderAddress = 0x7F000002;
            reply.version = 2;
            reply.deviceType = static_cast<std::uint8_t>(i % 5);
            reply.indicatorMask1 = static_cast<std::uint32_t>(i);
            reply.name = "poll " + std::to_string(i);
            // Held across the lookup and all three updates. If it were released in between, the
            // reader could see a new mask beside an old last seen time.
            CAutoLock lock(list.GetLock());
            CLUMDevice* device = list.FindByKey(0x7F000002);
            device->ApplyIdentity(reply);
            device->MarkPolled(static_cast<TickMs>(i));
            device->MarkSeen(static_cast<TickMs>(i));
        }
        done = true;
    });

    while (!done.load()) {
        CAutoLock lock(list.GetLock());
        const CLUMDevice* device = list.FindByKey(0x7F000002);
        const std::uint32_t round = device->GetIndicatorMask1();
        // A mask of 0 means that no reply has been applied yet, so there is nothing to compare.
        // Leaving the round also releases the lock and lets the poller in.
        if (round == 0)
            continue;
        EXPECT_EQ(device->GetDescription(), "poll " + std::to_string(round));
        EXPECT_EQ(device->GetType(), round % 5);
        EXPECT_EQ(device->GetLastSeen(), round);
    }
    // Joined before the last check, so the final round is sure to have been applied.
    poller.join();
    CAutoLock lock(list.GetLock());
    EXPECT_EQ(list.GetAt(0)->GetIndicatorMask1(), static_cast<std::uint32_t>(kRounds));
}

} // namespace
} // namespace lumo
