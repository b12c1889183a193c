/*
 * Includes QWidget by its module path and builds one window.
 */
#include <QtWidgets/QWidget>

void widgetByModuleProbe() {
    QWidget window;
}
