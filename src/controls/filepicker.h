#pragma once
// The file and folder pickers: the folder prompt BrowseFile, the filter converter, and the
// file dialogs CDlgOpenFile / CDlgSaveFile (dlgfilepicker.h).
#include <QString>

#include "controls/dlgfilepicker.h"

class QWidget;

namespace lumo {

// "Name|*.a;*.b|All Files (*.*)|*.*||" (pairs of name and patterns, "|" after each) becomes
// "Name (*.a *.b);;All Files (*)". A pattern list given in the name is replaced by the real
// one, and "*.*" becomes "*" (every file, with or without a dot). Pairs without patterns are
// left out; nothing usable gives an empty text (every file).
QString ConvertFileFilter(const QString& filter);

// The folder prompt: asks for a folder, starting at folder when it names one. On OK folder
// becomes the chosen path and the answer is true; otherwise folder is left alone.
// allowNewFolder offers making a new folder in the prompt.
bool BrowseFile(const QString& title, QString& folder, bool allowNewFolder,
                QWidget* parent = nullptr);

} // namespace lumo
