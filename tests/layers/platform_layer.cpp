/*
 * Shows the same confirmation text through tome::msg::show instead of QMessageBox.
 */
#include "platform/MessageBox.h"

void platformLayerProbe() {
    tome::msg::show(QStringLiteral("Book details successfully updated!"));
}
