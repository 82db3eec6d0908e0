#pragma once
// Plays the user's part in the modal dialogs a command opens: each message box or file dialog
// that comes up takes the next scripted answer, in order, and is recorded. A dialog that finds
// no answer left is cancelled (and recorded), so a test never hangs on an unexpected question.
// With a limit, the dialogs after the first limit ones are recorded and left open, so that a
// program that keeps opening new ones stops instead of the test answering them for ever.
#include <deque>
#include <functional>
#include <limits>
#include <memory>
#include <utility>
#include <vector>

#include <QAbstractButton>
#include <QApplication>
#include <QFileDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPointer>
#include <QTimer>

namespace lumo::testing_frame {

struct SeenModal
{
    bool fileDialog = false;
    QString title;
    QString text;      // a message box's text
    QString directory; // where a file dialog opened
    QMessageBox::Icon icon = QMessageBox::NoIcon;
};

class ModalScript
{
public:
    static constexpr int kPollMs = 10;

    ModalScript()
    {
        QObject::connect(&timer_, &QTimer::timeout, [this] { Poll(); });
        timer_.start(kPollMs);
    }
    ModalScript(const ModalScript&) = delete;
    ModalScript& operator=(const ModalScript&) = delete;

    ModalScript& Answer(QMessageBox::StandardButton button)
    {
        answers_.push_back([button](QWidget* modal) {
            auto* box = qobject_cast<QMessageBox*>(modal);
            if (!box || !box->button(button))
                return false;
            box->button(button)->click();
            return true;
        });
        return *this;
    }
    // The file dialog takes path (absolute) and is accepted.
    ModalScript& Choose(const QString& path)
    {
        answers_.push_back([path](QWidget* modal) {
            auto* dialog = qobject_cast<QFileDialog*>(modal);
            if (!dialog)
                return false;
            // Typed as a user would: the dialog's own selection waits for its folder model.
            auto* edit = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
            if (!edit)
                return false;
            edit->setText(path);
            static_cast<QDialog*>(dialog)->accept();
            return true;
        });
        return *this;
    }
    ModalScript& CancelFile()
    {
        answers_.push_back([](QWidget* modal) {
            auto* dialog = qobject_cast<QFileDialog*>(modal);
            if (!dialog)
                return false;
            dialog->reject();
            return true;
        });
        return *this;
    }

    // Any other dialog: act takes it when it is the kind T, and may leave it open (it must end
    // by itself then).
    template <typename T> ModalScript& Then(std::function<void(T*)> act)
    {
        answers_.push_back([act = std::move(act)](QWidget* modal) {
            auto* dialog = qobject_cast<T*>(modal);
            if (!dialog)
                return false;
            act(dialog);
            return true;
        });
        return *this;
    }

    ModalScript& AtMost(std::size_t limit)
    {
        limit_ = limit;
        return *this;
    }

    const std::vector<SeenModal>& Seen() const { return seen_; }
    std::size_t Boxes() const
    {
        std::size_t count = 0;
        for (const SeenModal& seen : seen_)
            count += seen.fileDialog ? 0 : 1;
        return count;
    }
    bool AllAnswered() const { return answers_.empty() && unexpected_ == 0; }
    int Unexpected() const { return unexpected_; }

private:
    void Poll()
    {
        QWidget* modal = QApplication::activeModalWidget();
        if (!modal || modal == last_)
            return;
        SeenModal seen;
        seen.title = modal->windowTitle();
        if (auto* box = qobject_cast<QMessageBox*>(modal)) {
            seen.text = box->text();
            seen.icon = box->icon();
        } else if (auto* dialog = qobject_cast<QFileDialog*>(modal)) {
            seen.fileDialog = true;
            seen.directory = dialog->directory().absolutePath();
        }
        seen_.push_back(seen);
        last_ = modal;
        if (seen_.size() > limit_)
            return;
        if (!answers_.empty() && answers_.front()(modal)) {
            answers_.pop_front();
            return;
        }
        ++unexpected_;
        if (auto* dialog = qobject_cast<QDialog*>(modal))
            dialog->reject();
    }

    QTimer timer_;
    QPointer<QWidget> last_;
    std::deque<std::function<bool(QWidget*)>> answers_;
    std::vector<SeenModal> seen_;
    std::size_t limit_ = std::numeric_limits<std::size_t>::max();
    int unexpected_ = 0;
};

} // namespace lumo::testing_frame
