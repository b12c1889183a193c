/*
 * Includes QWidget by its bare header name and builds one window.
 */
#include <QWidget>

void widgetProbe() {
    QWidget window;
}
