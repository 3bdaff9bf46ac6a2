#pragma once
// MessageSink: the one way pages tell the user something, in a message box or in the window's
// status line. The desktop program shows dialogs; tests record what was shown and answer for
// the user.

#include <QString>
#include <array>
#include <functional>

namespace strikeout {

enum class MessageIcon { None, Information, Error };
// TwoAnswersCancel: two buttons named by the message's answers, then 取消 (asked with ask()).
enum class MessageButtons { Ok, OkCancel, TwoAnswersCancel };
enum class MessageAnswer { First, Second, Cancel };

struct Message {
    QString text;
    MessageIcon icon = MessageIcon::Information;
    MessageButtons buttons = MessageButtons::Ok;
    QString title = QStringLiteral("操作提示");
    std::array<QString, 2> answers{};  // the captions of TwoAnswersCancel
};

class MessageSink {
public:
    virtual ~MessageSink() = default;
    // Shows the message without blocking; `then(accepted)` runs once it is closed
    // (accepted is true for OK).
    virtual void show(const Message& message, std::function<void(bool accepted)> then = {}) = 0;

    void notice(const QString& text, std::function<void(bool)> then = {}) {
        show(Message{text, MessageIcon::Information, MessageButtons::Ok}, std::move(then));
    }
    void error(const QString& text, std::function<void(bool)> then = {}) {
        show(Message{text, MessageIcon::Error, MessageButtons::Ok}, std::move(then));
    }

    // Asks a question with two answers (message.answers) and 取消 without blocking: `then(answer)`
    // runs once it is closed (Cancel when it is closed without an answer). A sink that cannot
    // name its buttons offers the first answer as OK.
    virtual void ask(const Message& message, std::function<void(MessageAnswer)> then) {
        Message okCancel = message;
        okCancel.buttons = MessageButtons::OkCancel;
        show(okCancel, [then = std::move(then)](bool accepted) {
            if (then) {
                then(accepted ? MessageAnswer::First : MessageAnswer::Cancel);
            }
        });
    }

    // A short note in the status line, for what needs no answer.
    void status(const QString& text) {
        lastStatus_ = text;
        if (statusRoutine_) {
            statusRoutine_(text);
        }
    }
    void setStatusRoutine(std::function<void(const QString&)> routine) {
        statusRoutine_ = std::move(routine);
    }
    const QString& lastStatus() const { return lastStatus_; }

private:
    std::function<void(const QString&)> statusRoutine_;
    QString lastStatus_;
};

}  // namespace strikeout
