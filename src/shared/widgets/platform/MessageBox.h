#pragma once

#include <functional>
#include <QList>
#include <QString>

namespace tome::msg {

enum class Icon { None, Information, Exclamation, Question, Critical };
enum class Buttons { Ok, YesNo };
enum class Answer { Ok, Yes, No };

struct Request {
    QString title; // the program's title: no box passes a title of its own
    QString text;
    Icon icon = Icon::None;
    Buttons buttons = Buttons::Ok;
    Answer defaultButton = Answer::Ok;
};

// The program's title, shown as every message box's caption.
void setProgramTitle(const QString& title);
QString programTitle();

// Shows a modal message box and returns the button pressed. Without a
// default button given, the first button is the default.
Answer show(const QString& text, Icon icon = Icon::None, Buttons buttons = Buttons::Ok);
Answer show(const QString& text, Icon icon, Buttons buttons, Answer defaultButton);

// Replaces the real box, for tests: the handler sees each request and
// answers it.
using Handler = std::function<Answer(const Request&)>;
void setHandler(Handler handler);

// A test's script: records every box and answers from a queue; with the queue
// empty it presses the default button.
class Script {
public:
    Script();
    ~Script();
    Script(const Script&) = delete;
    Script& operator=(const Script&) = delete;

    void answer(Answer next) { answers_.append(next); }
    const QList<Request>& shown() const { return shown_; }
    QStringList texts() const;
    void clear() { shown_.clear(); }

private:
    QList<Answer> answers_;
    QList<Request> shown_;
};

} // namespace tome::msg
