#pragma once
// What a second start shows while it waits for a running copy that does not answer (most often
// one that is closing and still writing its files), and what it tells when it gave up: a start
// never ends without a window and without a word.
#include <QDialog>

namespace lumo {

class CSingleInstance;

class CRunningCopyNotice final : public QDialog
{
    Q_OBJECT

public:
    // Shows itself when instance starts waiting; closing it or Cancel ends the wait.
    explicit CRunningCopyNotice(CSingleInstance& instance, QWidget* parent = nullptr);
};

// The wait ran out: a message box and a line on standard error, naming the lock file and its
// holder.
void ReportRunningCopyHung(const CSingleInstance& instance);

} // namespace lumo
