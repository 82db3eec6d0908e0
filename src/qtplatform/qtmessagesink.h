#pragma once
// Application messages as Qt events: QtMessageSink posts a MessageEvent to a QObject from any
// thread; the receiver's thread handles it. MessageReceiver is a ready receiver that hands each
// message to a function; a widget can instead call DispatchMessageEvent from its event().
#include <cstdint>
#include <functional>
#include <memory>

#include <QEvent>
#include <QObject>

#include "platform/messagesink.h"

namespace lumo {

class MessageEvent final : public QEvent
{
public:
    MessageEvent(std::uint32_t message, WPARAM wParam, LPARAM lParam);
    static QEvent::Type EventType();

    std::uint32_t Message() const { return message_; }
    WPARAM WParam() const { return wParam_; }
    LPARAM LParam() const { return lParam_; }

private:
    std::uint32_t message_;
    WPARAM wParam_;
    LPARAM lParam_;
};

using MessageHandler = std::function<void(std::uint32_t message, WPARAM wParam, LPARAM lParam)>;

// True when event is a MessageEvent; then it was handed to handler.
bool DispatchMessageEvent(QEvent* event, const MessageHandler& handler);

class QtMessageSink final : public MessageSink
{
public:
    // The receiver may be destroyed at any time; posting then reports false.
    explicit QtMessageSink(QObject* receiver);
    ~QtMessageSink() override;
    QtMessageSink(const QtMessageSink&) = delete;
    QtMessageSink& operator=(const QtMessageSink&) = delete;

    bool PostMessage(std::uint32_t message, WPARAM wParam, LPARAM lParam) override;

private:
    struct Target;
    std::shared_ptr<Target> target_;
    QMetaObject::Connection connection_;
};

class MessageReceiver final : public QObject
{
public:
    explicit MessageReceiver(MessageHandler handler, QObject* parent = nullptr);
    ~MessageReceiver() override;
    MessageSink& Sink() { return *sink_; }

protected:
    bool event(QEvent* event) override;

private:
    MessageHandler handler_;
    std::unique_ptr<QtMessageSink> sink_;
};

} // namespace lumo
