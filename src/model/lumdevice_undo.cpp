#include "model/lumdevice.h"

#include <utility>

namespace lumo {

bool CLUMDevice::TakeTop(Snapshots& list, std::unique_ptr<CLUMDevice>& taken)
{
    while (!list.empty()) {
        taken = std::move(list.back());
        list.pop_back();
        if (taken)
            return true;
    }
    return false;
}

void CLUMDevice::PushUndo(const CLUMDevice* state)
{
    if (state == nullptr)
        return;
    undo_.push_back(std::make_unique<CLUMDevice>(*state));
    ClearRedoList();
}

// The taken snapshot is reused for the state it replaces, so undo and redo only ever move
// snapshots between the two lists. Assignment leaves presence, progress and history alone.
bool CLUMDevice::Undo()
{
    std::unique_ptr<CLUMDevice> taken;
    if (!TakeTop(undo_, taken))
        return false;
    const CLUMDevice current(*this);
    *this = *taken;
    *taken = current;
    redo_.push_back(std::move(taken));
    return true;
}

bool CLUMDevice::Redo()
{
    std::unique_ptr<CLUMDevice> taken;
    if (!TakeTop(redo_, taken))
        return false;
    const CLUMDevice current(*this);
    *this = *taken;
    *taken = current;
    undo_.push_back(std::move(taken));
    return true;
}

void CLUMDevice::DiscardChanges()
{
    std::unique_ptr<CLUMDevice> taken;
    while (TakeTop(undo_, taken))
        *this = *taken;
    ClearRedoList();
    SetAll(0);
}

void CLUMDevice::ClearUndoList()
{
    undo_.clear();
}

void CLUMDevice::ClearRedoList()
{
    redo_.clear();
}

} // namespace lumo
