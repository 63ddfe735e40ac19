/*
 * Turns a message request into a modal QMessageBox and its result back into a MessageAnswer. The
 * text comes from messageText with the string table of the shared services; caption, icon, buttons
 * and owner follow the request. show blocks until the box is answered, while its Help button may
 * call the help callback several times.
 */
#include "qt_message_service.h"

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QPushButton>

namespace morva {

MessageAnswer QtMessageService::show(const MessageRequest &request)
{
    std::string text = messageText(request, m_services.strings);
    if (request.beep)
        QApplication::beep();
    // Without an owner the box stands alone as a top-level window; activeWindow may also be null,
    // with the same effect.
    QWidget *owner = request.ownedByMainWindow ? QApplication::activeWindow() : nullptr;
    QMessageBox box(owner);
    box.setWindowTitle(request.caption.empty() ? QStringLiteral("Morva") : QString::fromLocal8Bit(request.caption));
    box.setText(QString::fromLocal8Bit(text));
    switch (request.icon) {
    case MessageIcon::Error: box.setIcon(QMessageBox::Critical); break;
    case MessageIcon::Warning: box.setIcon(QMessageBox::Warning); break;
    case MessageIcon::Question: box.setIcon(QMessageBox::Question); break;
    case MessageIcon::Information: box.setIcon(QMessageBox::Information); break;
    case MessageIcon::None: break;
    }
    switch (request.buttons) {
    case MessageButtons::Ok: box.setStandardButtons(QMessageBox::Ok); break;
    case MessageButtons::OkCancel: box.setStandardButtons(QMessageBox::Ok | QMessageBox::Cancel); break;
    case MessageButtons::YesNo: box.setStandardButtons(QMessageBox::Yes | QMessageBox::No); break;
    case MessageButtons::YesNoCancel:
        box.setStandardButtons(QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
        break;
    }
    QPushButton *help = nullptr;
    // The button needs both a nonzero context and a callback to serve it.
    if (request.helpContext && m_help) {
        help = box.addButton(QMessageBox::Help);
        // Help shows the topic and leaves the question open.
        help->disconnect();
        int context = request.helpContext;
        QObject::connect(help, &QPushButton::clicked, [this, context] { m_help(context); });
    }
    int result = box.exec();
    switch (result) {
    case QMessageBox::Yes: return MessageAnswer::Yes;
    case QMessageBox::No: return MessageAnswer::No;
    case QMessageBox::Cancel: return MessageAnswer::Cancel;
    // Covers Ok and any other result. With OkCancel, only a real Ok counts as Ok, so an unexpected
    // result cancels; with the other button sets it becomes Ok.
    default: return request.buttons == MessageButtons::OkCancel && result != QMessageBox::Ok ? MessageAnswer::Cancel
                                                                                              : MessageAnswer::Ok;
    }
}

} // namespace morva
