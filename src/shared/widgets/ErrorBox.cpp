/*
 * Builds the fatal error box's text around the given code, shows it with a critical icon and one
 * OK button, then ends the program with exit code 1.
 */
#include "ErrorBox.h"

#include "platform/MessageBox.h"
#include "platform/ProgramEnd.h"

namespace tome {

QString errorBoxText(const QString& code) {
    return QStringLiteral("System Error!\r\n(Error Code = %1)\r\n"
                          "Contact Corvane Support Center for more information.")
        .arg(code);
}

void showErrorBoxAndEnd(const QString& code) {
    msg::show(errorBoxText(code), msg::Icon::Critical, msg::Buttons::Ok);
    // The box is modal, so the program ends only once it has been closed.
    endProgram(1);
}

} // namespace tome
