#pragma once
// Helpers of the control tests: input sent as events, and hosts that record the notices their
// controls post.
#include <cstdint>
#include <vector>

#include <QApplication>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QWheelEvent>
#include <QWidget>

#include "controls/noticetarget.h"
#include "qtplatform/qtmessagesink.h"
#include "support/recordingsink.h"

namespace lumo::test {

// Records the notices posted to it (after DeliverPosted).
template <class Base = QWidget> class NoticeRecorder : public Base
{
public:
    template <class... Args>
    explicit NoticeRecorder(Args&&... args) : Base(std::forward<Args>(args)...)
    {
        MarkNoticeTarget(this);
    }

    std::vector<PostedMessage> notices;

    std::vector<PostedMessage> Notices(std::uint32_t message) const
    {
        std::vector<PostedMessage> out;
        for (const PostedMessage& m : notices)
            if (m.message == message)
                out.push_back(m);
        return out;
    }

protected:
    bool event(QEvent* event) override
    {
        if (DispatchMessageEvent(event, [this](std::uint32_t message, WPARAM w, LPARAM l) {
                notices.push_back({message, w, l});
            }))
            return true;
        return Base::event(event);
    }
};

using NoticeHost = NoticeRecorder<QWidget>;

inline void DeliverPosted()
{
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
}

inline void ShowActive(QWidget& window)
{
    window.show();
    window.activateWindow();
    QApplication::setActiveWindow(&window);
    DeliverPosted();
}

inline void Key(QWidget* w, int key, Qt::KeyboardModifiers mods = Qt::NoModifier,
                const QString& text = QString())
{
    QKeyEvent down(QEvent::KeyPress, key, mods, text);
    QApplication::sendEvent(w, &down);
    QKeyEvent up(QEvent::KeyRelease, key, mods, text);
    QApplication::sendEvent(w, &up);
}

// Types text as the keyboard would, one character at a time.
inline void Type(QWidget* w, const QString& text)
{
    for (const QChar c : text)
        Key(w, c.isDigit() ? Qt::Key_0 + c.digitValue() : Qt::Key_unknown, Qt::NoModifier,
            QString(c));
}

// A What's This click at pos of w (the help mode's click on a control).
inline bool WhatsThisClick(QWidget* w, const QPoint& pos)
{
    QHelpEvent e(QEvent::WhatsThis, pos, w->mapToGlobal(pos));
    QApplication::sendEvent(w, &e);
    return e.isAccepted();
}

// A wheel turn sent straight to w (a sent turn does not go on to the parents); true when w
// took it.
inline bool Wheel(QWidget* w, const QPoint& pos, int delta)
{
    QWheelEvent e(QPointF(pos), QPointF(w->mapToGlobal(pos)), QPoint(), QPoint(0, delta),
                  Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(w, &e);
    return e.isAccepted();
}

} // namespace lumo::test
