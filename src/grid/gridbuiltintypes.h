#pragma once
// The cell types the control registers after the normal type, in this order: drop list (1),
// check box (2) and arrow (3).
#include "grid/gridarrow.h"
#include "grid/gridcheckbox.h"
#include "grid/griddroplist.h"
