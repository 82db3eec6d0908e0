#pragma once
// What the history combo's browse button hands to the file dialog. Empty texts mean none.
#include <cstdint>

#include <QString>

class QWidget;

namespace lumo {

struct HistoryFileDialogParams
{
    // Starts as an open dialog for "*.*" with every file in the filter, hiding the read-only
    // box and asking before overwriting, in the process's current directory.
    HistoryFileDialogParams();

    bool openDialog = true;
    QString defaultExtension;
    QString fileName;
    std::uint32_t flags = 0;
    QString filter; // "Name|*.ext|" pairs
    QWidget* parent = nullptr;
    QString initialDirectory;
};

} // namespace lumo
