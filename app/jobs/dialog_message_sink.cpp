#include "app/jobs/dialog_message_sink.h"

#include <QFontMetrics>
#include <QGridLayout>
#include <QMessageBox>
#include <QSpacerItem>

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
    // Wide enough that the window manager has room for the whole title beside its buttons.
    if (auto* grid = qobject_cast<QGridLayout*>(box->layout())) {
        const int titleRoom = QFontMetrics(box->font()).horizontalAdvance(message.title) * 2 + 160;
        grid->addItem(new QSpacerItem(titleRoom, 0, QSizePolicy::Minimum, QSizePolicy::Fixed),
                      grid->rowCount(), 0, 1, grid->columnCount());
    }
    QObject::connect(box, &QMessageBox::finished, box, [box, then = std::move(then)](int) {
        if (then) {
            then(box->clickedButton() == box->button(QMessageBox::Ok));
        }
    });
    box->open();
}

}  // namespace strikeout
