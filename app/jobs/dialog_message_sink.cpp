#include "app/jobs/dialog_message_sink.h"

#include <QMessageBox>

namespace strikeout {

void DialogMessageSink::show(const Message& message, std::function<void(bool accepted)> then) {
    static const QMessageBox::Icon kIcons[] = {QMessageBox::NoIcon, QMessageBox::Information,
                                               QMessageBox::Critical};
    auto* box = new QMessageBox(kIcons[static_cast<int>(message.icon)], message.title, message.text,
                                message.buttons == MessageButtons::OkCancel
                                    ? QMessageBox::Ok | QMessageBox::Cancel
                                    : QMessageBox::Ok,
                                parent_);
    box->setAttribute(Qt::WA_DeleteOnClose);
    QObject::connect(box, &QMessageBox::finished, box, [box, then = std::move(then)](int) {
        if (then) {
            then(box->clickedButton() == box->button(QMessageBox::Ok));
        }
    });
    box->open();
}

}  // namespace strikeout
