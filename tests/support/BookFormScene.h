#pragma once

#include "app/FormRegistry.h"
#include "CatalogueFixture.h"
#include "FormDriver.h"
#include "forms/frmTomevale.h"
#include "platform/FileDialog.h"
#include "platform/MessageBox.h"

#include <QList>
#include <QString>
#include <QStringList>

class QTableView;
class QWidget;

namespace tome::forms {
class frmAddBook;
class frmBookData;
} // namespace tome::forms

using namespace tome::app;
using namespace tome::forms;

// The book form tests drive their windows with the common helpers.
using drive::child;
using drive::click;
using drive::text;
using drive::type;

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
