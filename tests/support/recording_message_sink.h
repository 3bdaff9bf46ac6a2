#pragma once
// RecordingMessageSink: remembers every message a page shows and answers it at once, with OK
// (or the first of two answers) unless told otherwise.

#include <vector>

#include "app/jobs/message_sink.h"

namespace strikeout::testing {

class RecordingMessageSink final : public MessageSink {
public:
    void show(const Message& message, std::function<void(bool)> then) override {
        shown.push_back(message);
        if (then) {
            then(answerOk);
        }
    }
    // Answers with `answer`.
    void ask(const Message& message, std::function<void(MessageAnswer)> then) override {
        shown.push_back(message);
        if (then) {
            then(answer);
        }
    }
    QStringList texts() const {
        QStringList list;
        for (const Message& message : shown) {
            list << message.text;
        }
        return list;
    }

    std::vector<Message> shown;
    bool answerOk = true;
    MessageAnswer answer = MessageAnswer::First;
};

}  // namespace strikeout::testing
