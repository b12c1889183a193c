#pragma once

#include <QString>
#include <stdexcept>

namespace tome {

// The one error every database failure surfaces as: it carries SQLite's own
// message so that a report names the real cause, not a guess.
class DbError : public std::runtime_error {
public:
    DbError(int code, const QString& message)
        : std::runtime_error(message.toStdString()), code_(code), message_(message) {}

    int code() const { return code_; }
    const QString& message() const { return message_; }

private:
    int code_;
    QString message_;
};

} // namespace tome
