/*
 * Shows a Qt information box with no parent and an empty title.
 */
#include <QMessageBox>

void messageBoxProbe() {
    QMessageBox::information(nullptr, QString(),
                             QStringLiteral("Book details successfully updated!"));
}
