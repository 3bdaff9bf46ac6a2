#include "app/jobs/dialog_message_sink.h"

#include <QFontMetrics>
#include <QGridLayout>
#include <QMessageBox>
#include <QPushButton>
#include <QSpacerItem>

namespace strikeout {

namespace {

QMessageBox* messageBox(const Message& message, QMessageBox::StandardButtons buttons,
                        QWidget* parent) {
    static const QMessageBox::Icon kIcons[] = {QMessageBox::NoIcon, QMessageBox::Information,
                                               QMessageBox::Critical};
    auto* box = new QMessageBox(kIcons[static_cast<int>(message.icon)], message.title, message.text,
                                buttons, parent);
    box->setAttribute(Qt::WA_DeleteOnClose);
    // Wide enough that the window manager has room for the whole title beside its buttons.
    if (auto* grid = qobject_cast<QGridLayout*>(box->layout())) {
        const int titleRoom = QFontMetrics(box->font()).horizontalAdvance(message.title) * 2 + 160;
        grid->addItem(new QSpacerItem(titleRoom, 0, QSizePolicy::Minimum, QSizePolicy::Fixed),
                      grid->rowCount(), 0, 1, grid->columnCount());
    }
    return box;
}

}  // namespace

void DialogMessageSink::show(const Message& message, std::function<void(bool accepted)> then) {
    QMessageBox* box = messageBox(message,
                                  message.buttons == MessageButtons::OkCancel
                                      ? QMessageBox::Ok | QMessageBox::Cancel
                                      : QMessageBox::Ok,
                                  parent_);
    QObject::connect(box, &QMessageBox::finished, box, [box, then = std::move(then)](int) {
        if (then) {
            then(box->clickedButton() == box->button(QMessageBox::Ok));
        }
    });
    box->open();
}

void DialogMessageSink::ask(const Message& message, std::function<void(MessageAnswer)> then) {
    QMessageBox* box = messageBox(message, QMessageBox::Cancel, parent_);
    QPushButton* first = box->addButton(message.answers[0], QMessageBox::AcceptRole);
    QPushButton* second = box->addButton(message.answers[1], QMessageBox::AcceptRole);
    box->setDefaultButton(first);
    box->setEscapeButton(QMessageBox::Cancel);
    QObject::connect(box, &QMessageBox::finished, box,
                     [box, first, second, then = std::move(then)](int) {
                         if (!then) {
                             return;
                         }
                         const QAbstractButton* clicked = box->clickedButton();
                         then(clicked == first    ? MessageAnswer::First
                              : clicked == second ? MessageAnswer::Second
                                                  : MessageAnswer::Cancel);
                     });
    box->open();
}

}  // namespace strikeout
