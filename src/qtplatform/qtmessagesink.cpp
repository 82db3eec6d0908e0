#include "qtplatform/qtmessagesink.h"

#include <mutex>

#include <QCoreApplication>

namespace lumo {

MessageEvent::MessageEvent(std::uint32_t message, WPARAM wParam, LPARAM lParam)
    : QEvent(EventType()), message_(message), wParam_(wParam), lParam_(lParam)
{
}

QEvent::Type MessageEvent::EventType()
{
    static const auto type = static_cast<QEvent::Type>(QEvent::registerEventType());
    return type;
}

bool DispatchMessageEvent(QEvent* event, const MessageHandler& handler)
{
    if (event == nullptr || event->type() != MessageEvent::EventType()) {
        return false;
    }
    const auto* message = static_cast<const MessageEvent*>(event);
    if (handler) {
        handler(message->Message(), message->WParam(), message->LParam());
    }
    return true;
}

// The receiver pointer is read and cleared only under the mutex. The receiver's destroyed()
// signal clears it (directly, on the destroying thread) before QObject's own teardown, so a
// post either completes before that teardown, which then drops the queued event, or sees
// that the receiver is gone. A QPointer alone would leave the check and the post racing the
// destruction.
struct QtMessageSink::Target
{
    std::mutex mutex;
    QObject* receiver = nullptr;
};

QtMessageSink::QtMessageSink(QObject* receiver) : target_(std::make_shared<Target>())
{
    if (receiver == nullptr) {
        return;
    }
    target_->receiver = receiver;
    std::weak_ptr<Target> weak = target_;
    connection_ = QObject::connect(
        receiver, &QObject::destroyed, receiver,
        [weak] {
            if (const auto target = weak.lock()) {
                std::lock_guard lock(target->mutex);
                target->receiver = nullptr;
            }
        },
        Qt::DirectConnection);
}

QtMessageSink::~QtMessageSink()
{
    std::lock_guard lock(target_->mutex);
    if (target_->receiver != nullptr) {
        QObject::disconnect(connection_);
    }
    target_->receiver = nullptr;
}

bool QtMessageSink::PostMessage(std::uint32_t message, WPARAM wParam, LPARAM lParam)
{
    std::lock_guard lock(target_->mutex);
    if (target_->receiver == nullptr) {
        return false;
    }
    QCoreApplication::postEvent(target_->receiver, new MessageEvent(message, wParam, lParam));
    return true;
}

MessageReceiver::MessageReceiver(MessageHandler handler, QObject* parent)
    : QObject(parent), handler_(std::move(handler)), sink_(std::make_unique<QtMessageSink>(this))
{
}

MessageReceiver::~MessageReceiver() = default;

bool MessageReceiver::event(QEvent* event)
{
    if (DispatchMessageEvent(event, handler_)) {
        return true;
    }
    return QObject::event(event);
}

} // namespace lumo
