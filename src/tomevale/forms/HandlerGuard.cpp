/*
 * Turns a failure that escaped an event handler into one critical message and ends the program
 * with exit code 1.
 */
#include "forms/HandlerGuard.h"

#include "db/DbError.h"
#include "platform/MessageBox.h"
#include "platform/ProgramEnd.h"

namespace tome::forms {

void reportHandlerFailure(const std::exception& error) {
    QString cause;
    // A database error gives its own message; any other failure's text is decoded in the local
    // 8-bit encoding.
    if (const auto* db = dynamic_cast<const tome::DbError*>(&error))
        cause = db->message();
    else
        cause = QString::fromLocal8Bit(error.what());
    tome::msg::show(QStringLiteral("Tomevale cannot go on: %1\r\n"
                                   "The program will close. Nothing that was saved is lost.")
                        .arg(cause),
                    tome::msg::Icon::Critical, tome::msg::Buttons::Ok);
    tome::endProgram(1);
}

} // namespace tome::forms
