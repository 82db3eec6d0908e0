#pragma once
// g_bSkipNextFieldCheck: one program-wide flag. A page sets it while it moves the focus back
// into a field it reports as invalid, so that the leave of the field the focus is taken from is
// neither validated nor committed; the edit field that sees the leave clears it. (The focus loss
// to the message box itself is no leave: fieldleave.h.) User-interface thread only.

namespace lumo {

void SetSkipNextFieldCheck(bool skip);
bool SkipNextFieldCheck();
// Reads and clears the flag.
bool TakeSkipNextFieldCheck();

} // namespace lumo
