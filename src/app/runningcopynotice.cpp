/*
 * Shows a second start's wait as a small dialog and, once that wait has run out, reports it in a
 * critical message box. The dialog keeps no time itself: signals tie it to the CSingleInstance,
 * which makes it appear and which learns from it that the user wants to stop.
 * ReportRunningCopyHung is independent of the dialog and only reads from the instance.
 */
#include "app/runningcopynotice.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QMessageBox>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

#include "app/singleinstance.h"
#include "controls/appimages.h"
#include "controls/loadqstring.h"
#include "res/stringids.h"

namespace lumo {
namespace {

// Wide enough for the text in two or three lines, in characters of the dialog's font.
constexpr int kTextWidthChars = 52;
constexpr TickMs kMsPerSecond = 1000;

} // namespace

CRunningCopyNotice::CRunningCopyNotice(CSingleInstance& instance, QWidget* parent)
    : QDialog(parent)
{
    setWindowTitle(LoadQString(IDS_LUMOEDIT));
    setWindowIcon(ProgramIcon());
    setWindowFlag(Qt::WindowMinMaxButtonsHint, false);

    auto* text = new QLabel(LoadQString(IDS_WAITING_FOR_RUNNING_COPY));
    text->setWordWrap(true);
    // A word-wrapped label has no natural width of its own, and the fixed-size layout below takes
    // its size from what the widgets ask for.
    text->setMinimumWidth(fontMetrics().averageCharWidth() * kTextWidthChars);

    // No end to show: it moves while the wait goes on.
    auto* busy = new QProgressBar;
    busy->setRange(0, 0);
    busy->setTextVisible(false);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Cancel);
    buttons->button(QDialogButtonBox::Cancel)->setText(LoadQString(IDS_CANCEL));
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(text);
    layout->addWidget(busy);
    layout->addWidget(buttons);
    layout->setSizeConstraint(QLayout::SetFixedSize);

    connect(&instance, &CSingleInstance::WaitingForRunningCopy, this, &QWidget::show);
    // Cancel, Escape and the window's close button alike.
    connect(this, &QDialog::rejected, &instance, &CSingleInstance::Cancel);
}

void ReportRunningCopyHung(const CSingleInstance& instance)
{
    // The limit is told in whole seconds: 30000 / 1000 gives 30.
    QString text = LoadQString(IDS_RUNNING_COPY_HUNG)
                       .arg(instance.GetLockFilePath())
                       .arg(CSingleInstance::kGiveUpMs / kMsPerSecond);
    // GetLockHolder gives 0 when the lock file cannot be read; the sentence about the holder is
    // then left out.
    if (const qint64 holder = instance.GetLockHolder(); holder > 0)
        text += u' ' + LoadQString(IDS_RUNNING_COPY_HOLDER).arg(holder);
    // Written before the box opens, because exec returns only when the user has dismissed it.
    qCritical("%s", qPrintable(text));
    QMessageBox box(QMessageBox::Critical, LoadQString(IDS_LUMOEDIT), text, QMessageBox::Ok);
    box.setWindowIcon(ProgramIcon());
    box.exec();
}

} // namespace lumo
