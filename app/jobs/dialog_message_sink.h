#pragma once
// DialogMessageSink: shows messages as window-modal message boxes without a nested event loop.

#include <QPointer>
#include <QWidget>

#include "app/jobs/message_sink.h"

namespace strikeout {

class DialogMessageSink final : public MessageSink {
public:
    void setParentWindow(QWidget* parent) { parent_ = parent; }
    void show(const Message& message, std::function<void(bool accepted)> then) override;
    void ask(const Message& message, std::function<void(MessageAnswer)> then) override;

private:
    QPointer<QWidget> parent_;
};

}  // namespace strikeout
