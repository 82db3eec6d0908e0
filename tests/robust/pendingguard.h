#pragma once
// The rule that no pending change is lost: a listed device's change flag clears only through a
// send the device acknowledged (its fake commits a change after the flag was first seen set),
// or after the user chose to abandon them: Undo, or Yes to the question that Abort, Abort All,
// Load, Open, Send File and closing a window or the program ask first. Checked after every step
// of the run against the flags seen after the step before.
#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <string>

#include "comm/lumattributeflags.h"

namespace lumo {
class CLUMDevice;
}

namespace lumo::robust {

class PendingGuard
{
public:
    using CommitCounter = std::function<std::uint32_t(std::uint32_t address)>;

    explicit PendingGuard(CommitCounter commits) : commits_(std::move(commits)) {}

    // Whether the command abandons pending changes by the user's choice without asking.
    static bool Abandons(std::uint32_t commandId);
    // The user chose to abandon changes: they may clear until the second outermost check from
    // now (a command may post its work, Window Close does, which then runs after the step).
    void NoteAbandoning() { abandoningChecks_ = 2; }

    // Compares every listed device with the last check; true when nothing was lost, else the
    // losses are described in *problem. outermost: no command is still running, so what the
    // commands allowed ends here.
    bool Check(bool outermost, std::string* problem);
    std::uint64_t Checks() const { return checks_; }
    std::uint64_t Cleared() const { return cleared_; }

private:
    static constexpr std::size_t kAnyWord = CLUMAttributeFlags::kWordCount;
    static constexpr std::size_t kWords = kAnyWord + 1;
    static constexpr std::int64_t kNotSet = -1;

    struct Seen
    {
        const CLUMDevice* device = nullptr;
        // For each flag word (and "any flag"): the device's commit count when the flag was
        // first seen set, or kNotSet.
        std::array<std::int64_t, kWords> setAtCommit{};
    };

    CommitCounter commits_;
    std::map<std::uint32_t, Seen> seen_;
    int abandoningChecks_ = 0;
    std::uint64_t checks_ = 0;
    std::uint64_t cleared_ = 0;
};

} // namespace lumo::robust
