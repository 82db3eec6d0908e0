#pragma once
// Commands that the application object itself handles, whichever main window they come from:
// ID_FILE_NEW, ID_FILE_NEW_FRAME, ID_APP_ABOUT, ID_APP_EXIT and ID_HELP_FINDER of the program's
// command table.
#include "editing/commandids.h"
