#include "platform/MessageBox.h"

#include <QApplication>
#include <QFontDatabase>
#include <QFontMetrics>
#include <QGridLayout>
#include <QMessageBox>
#include <QSpacerItem>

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
    case Answer::Yes:
        return QMessageBox::Yes;
    case Answer::No:
        return QMessageBox::No;
    }
    return QMessageBox::Ok;
}

Answer fromStandard(int button) {
    switch (button) {
    case QMessageBox::Yes:
        return Answer::Yes;
    case QMessageBox::No:
        return Answer::No;
    default:
        return Answer::Ok;
    }
}

Answer firstButton(Buttons buttons) {
    switch (buttons) {
    case Buttons::Ok:
        return Answer::Ok;
    case Buttons::YesNo:
        return Answer::Yes;
    }
    return Answer::Ok;
}

// The window manager draws the title in a bar beside its own buttons and
// cuts off what does not fit ("Tom…1.0" over a short message). The title is
// measured in the platform's title font, bold as bars often draw it, with
// room for the bar's icon and three buttons, each about as wide as the bar
// is high, and the margins between them.
int titleBarWidth(const QString& title) {
    QFont font = QFontDatabase::systemFont(QFontDatabase::TitleFont);
    font.setBold(true);
    const QFontMetrics metrics(font);
    return metrics.horizontalAdvance(title) + 5 * metrics.height();
}

// The box sizes itself to its layout when shown, so the title's width goes
// into the layout as a row of its own with nothing in it.
void keepTitleWhole(QMessageBox& box) {
    auto* grid = qobject_cast<QGridLayout*>(box.layout());
    if (!grid)
        return;
    const QMargins margins = grid->contentsMargins();
    const int width = titleBarWidth(box.windowTitle()) - margins.left() - margins.right();
    grid->addItem(new QSpacerItem(width, 0, QSizePolicy::Fixed, QSizePolicy::Fixed),
                  grid->rowCount(), 0, 1, grid->columnCount());
}

Answer showReal(const Request& request) {
    QMessageBox box(QApplication::activeWindow());
    box.setWindowTitle(request.title);
    // The texts carry Windows line breaks; a label wants plain ones.
    QString text = request.text;
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    box.setText(text);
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
    case Buttons::YesNo:
        buttons = QMessageBox::Yes | QMessageBox::No;
        break;
    }
    box.setStandardButtons(buttons);
    box.setDefaultButton(toStandard(request.defaultButton));
    keepTitleWhole(box);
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
    setHandler([this](const Request& request) {
        shown_.append(request);
        if (!answers_.isEmpty())
            return answers_.takeFirst();
        return request.defaultButton;
    });
}

Script::~Script() {
    setHandler({});
}

QStringList Script::texts() const {
    QStringList result;
    for (const Request& request : shown_)
        result << request.text;
    return result;
}

} // namespace tome::msg
