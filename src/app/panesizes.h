#pragma once
// The sizes a main window hands its splitters come from stored values, and a damaged or
// hand-edited settings file can hold any int there. A splitter adds its pane sizes up, so each
// size is bounded by the room there is before it is handed over: no sum can overflow, and a
// pane too large for the window no longer leaves the window without a client area.

namespace lumo {

struct PaneSizes
{
    int first;
    int second;
};

// The catalog column beside the device area, across available pixels: the stored width, at
// least 0 and at most the room there is.
PaneSizes CatalogColumnSizes(int storedWidth, int available);

// The form row over the grid row, down available pixels: a stored height taller than the room
// there is gives defaultHeight, a negative one an empty form row.
PaneSizes FormRowSizes(int storedHeight, int available, int defaultHeight);

} // namespace lumo
