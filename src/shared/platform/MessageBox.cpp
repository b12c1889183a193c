/*
 * Shows the program's message boxes, or hands each request to a replaceable handler so that tests
 * can answer it. show() builds a Request with the stored program title. When a handler is set,
 * show() returns the handler's answer and no window appears; otherwise showReal() maps the request
 * onto a modal QMessageBox and maps the pressed button back to an Answer. Script installs a
 * recording handler for as long as it lives.
 */
#include "platform/MessageBox.h"

#include <QApplication>
#include <QMessageBox>

namespace tome::msg {

namespace {

QString& titleStore() {
    static QString title;
    return title;
}

Handler& handlerStore() {
    static Handler handler;
    return handler;
}

QMessageBox::StandardButton toStandard(Answer answer) {
    switch (answer) {
    case Answer::Ok:
        return QMessageBox::Ok;
    case Answer::Cancel:
        return QMessageBox::Cancel;
    case Answer::Yes:
        return QMessageBox::Yes;
    case Answer::No:
        return QMessageBox::No;
    }
    // Reached only for a value outside the enum's cases.
    return QMessageBox::Ok;
}

Answer fromStandard(int button) {
    switch (button) {
    case QMessageBox::Cancel:
        return Answer::Cancel;
    case QMessageBox::Yes:
        return Answer::Yes;
    case QMessageBox::No:
        return Answer::No;
    // Any value other than Cancel, Yes or No maps to Ok.
    default:
        return Answer::Ok;
    }
}

// When the caller names no default, the first button of the set is used: Ok for Ok and OkCancel,
// Yes for YesNo and YesNoCancel.
Answer firstButton(Buttons buttons) {
    switch (buttons) {
    case Buttons::Ok:
    case Buttons::OkCancel:
        return Answer::Ok;
    case Buttons::YesNo:
    case Buttons::YesNoCancel:
        return Answer::Yes;
    }
    return Answer::Ok;
}

Answer showReal(const Request& request) {
    // With no active window the box has no parent and shows as a top-level window.
    QMessageBox box(QApplication::activeWindow());
    box.setWindowTitle(request.title);
    // The texts carry Windows line breaks; a label wants plain ones.
    QString text = request.text;
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    box.setText(text);
    // Plain text keeps Qt from showing text that looks like markup as rich text.
    box.setTextFormat(Qt::PlainText);
    switch (request.icon) {
    case Icon::Information:
        box.setIcon(QMessageBox::Information);
        break;
    case Icon::Exclamation:
        box.setIcon(QMessageBox::Warning);
        break;
    case Icon::Question:
        box.setIcon(QMessageBox::Question);
        break;
    case Icon::Critical:
        box.setIcon(QMessageBox::Critical);
        break;
    case Icon::None:
        break;
    }
    QMessageBox::StandardButtons buttons;
    switch (request.buttons) {
    case Buttons::Ok:
        buttons = QMessageBox::Ok;
        break;
    case Buttons::OkCancel:
        buttons = QMessageBox::Ok | QMessageBox::Cancel;
        break;
    case Buttons::YesNo:
        buttons = QMessageBox::Yes | QMessageBox::No;
        break;
    case Buttons::YesNoCancel:
        buttons = QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel;
        break;
    }
    box.setStandardButtons(buttons);
    box.setDefaultButton(toStandard(request.defaultButton));
    return fromStandard(box.exec());
}

} // namespace

void setProgramTitle(const QString& title) {
    titleStore() = title;
}
QString programTitle() {
    return titleStore();
}

Answer show(const QString& text, Icon icon, Buttons buttons) {
    return show(text, icon, buttons, firstButton(buttons));
}

Answer show(const QString& text, Icon icon, Buttons buttons, Answer defaultButton) {
    const Request request{programTitle(), text, icon, buttons, defaultButton};
    if (handlerStore())
        return handlerStore()(request);
    return showReal(request);
}

void setHandler(Handler handler) {
    handlerStore() = std::move(handler);
}

Script::Script() {
    // Each request is recorded. Queued answers are handed out first in, first out, and after that
    // each box gets its default button. The lambda captures this, so the destructor must remove
    // it.
    setHandler([this](const Request& request) {
        shown_.append(request);
        if (!answers_.isEmpty())
            return answers_.takeFirst();
        return request.defaultButton;
    });
}

Script::~Script() {
    // This clears whatever handler is set at that moment, so real boxes show again after the
    // Script ends.
    setHandler({});
}

QStringList Script::texts() const {
    QStringList result;
    for (const Request& request : shown_)
        result << request.text;
    return result;
}

} // namespace tome::msg
