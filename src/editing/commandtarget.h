#pragma once
// Something a main window offers its commands to before it handles them itself: its splitters,
// which offer each command to their panes in turn. The same call runs a command and answers
// whether it may run, so that the menus, the tool bar and the accelerators always agree with
// what a command does.
#include <cstdint>

namespace lumo {

// What the menus and the tool bar show of a command.
struct CommandState
{
    bool enabled = false;
    bool checked = false;
};

class ICommandTarget
{
public:
    virtual ~ICommandTarget() = default;

    // With state null: carry the command out. With state: fill it in without doing anything.
    // True when this target handled the call; false passes it on to the next target.
    virtual bool OnCmdMsg(std::uint32_t commandId, CommandState* state) = 0;
};

} // namespace lumo
