#pragma once
// g_bSkipNextFieldCheck: one program-wide flag. A page sets it right before it shows a message
// box about an invalid field, so that the focus loss the box causes is neither validated nor
// committed, and while it moves the focus back into that field itself; the edit field that sees
// the focus loss clears it. User-interface thread only.

namespace lumo {

void SetSkipNextFieldCheck(bool skip);
bool SkipNextFieldCheck();
// Reads and clears the flag.
bool TakeSkipNextFieldCheck();

} // namespace lumo
