#pragma once
// RecordingMessageSink: remembers every message a page shows and answers it at once, with OK
// unless told otherwise.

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
    QStringList texts() const {
        QStringList list;
        for (const Message& message : shown) {
            list << message.text;
        }
        return list;
    }

    std::vector<Message> shown;
    bool answerOk = true;
};

}  // namespace strikeout::testing
