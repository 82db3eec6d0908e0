#pragma once
// Servers that tests and tools start on loopback addresses (fake devices, whole fake stations),
// each kept together with the lease of its address. A server stops before its address is given
// back, so that no other test program is handed an address where it still listens.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

#include "support/loopbacklease.h"

namespace lumo::test {

// Server: anything with bool Start(address) that stops when it is destroyed.
template <typename Server> class LeasedServers
{
public:
    LeasedServers() = default;
    LeasedServers(const LeasedServers&) = delete;
    LeasedServers& operator=(const LeasedServers&) = delete;
    ~LeasedServers() { Clear(); }

    // Keeps the server and starts it on a free leased address; false when no address would do
    // (the server is kept all the same, not started).
    bool Start(std::unique_ptr<Server> server, LoopbackBlock block = LoopbackBlock::Tests)
    {
        LoopbackLease lease = StartOnLoopback(*server, block);
        const bool started = static_cast<bool>(lease);
        entries_.push_back({std::move(lease), std::move(server)});
        return started;
    }

    // Keeps the server and starts it on an address chosen by hand, with no lease (a tool told
    // where to listen).
    bool StartAt(std::unique_ptr<Server> server, std::uint32_t address)
    {
        const bool started = server->Start(address);
        entries_.push_back({LoopbackLease(), std::move(server)});
        return started;
    }

    Server& At(std::size_t index) { return *entries_.at(index).server; }
    const Server& At(std::size_t index) const { return *entries_.at(index).server; }
    Server& Back() { return *entries_.back().server; }
    std::size_t Count() const { return entries_.size(); }

    // Stops every server, then gives its address back.
    void Clear()
    {
        for (Entry& entry : entries_) {
            entry.server.reset();
            entry.lease.Release();
        }
        entries_.clear();
    }

private:
    struct Entry
    {
        LoopbackLease lease;
        std::unique_ptr<Server> server;
    };
    std::vector<Entry> entries_;
};

} // namespace lumo::test
