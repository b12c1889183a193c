#pragma once

#include "app/FormRegistry.h"
#include "CatalogueFixture.h"
#include "forms/frmTomevale.h"
#include "platform/FileDialog.h"
#include "platform/MessageBox.h"

#include <QList>
#include <QString>
#include <QStringList>

class QTableView;
class QWidget;
class frmAddBook;
class frmBookData;

// Driving a window through its named controls.

// The control of that name; the test stops when there is none.
template <class T> T* child(QWidget* form, const char* name) {
    T* widget = form->findChild<T*>(QString::fromLatin1(name));
    if (!widget)
        qFatal("no control %s", name);
    return widget;
}

// The text a control shows: a box, a button, a label or a group's title.
QString text(QWidget* form, const char* name);
// Puts a text into a box as if typed.
void type(QWidget* form, const char* name, const QString& value);
// Presses a button with the mouse.
void click(QWidget* form, const char* name);
// The entries of a combo box's list.
QStringList items(QWidget* form, const char* name);

template <class Form> void dropForm() {
    if (formLoaded<Form>())
        delete form<Form>();
}

// A catalogue, the main window (shown, as the user sees it) and the scripts
// that stand in for message boxes, file dialogs and the program's end. The
// shared picture variables start empty and are emptied again at the end.
struct Scene {
    CatalogueFixture db;
    tome::msg::Script boxes;
    tome::FileDialogScript dialogs;
    QList<int> ends;
    frmTomevale* main;

    Scene();
    ~Scene();

    // "&Add Book" on the main window.
    frmAddBook* openAdd();
    QTableView* list() const;
    // The book numbers the main window's list shows, top to bottom.
    QStringList listed() const;
    // Opens a book's row on the main window with the Enter key. The list is
    // reloaded first unless the caller has set it up as it wants it.
    frmBookData* openDetail(const QString& bookNo, bool reload = true);
};

// The form has unloaded and the main window is back, enabled.
template <class Form> bool handedBack(Scene& scene) {
    return (!formLoaded<Form>() || form<Form>()->unloaded()) && scene.main->isEnabled();
}
