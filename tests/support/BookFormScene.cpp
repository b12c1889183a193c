/*
 * Drives the main window and its book forms the way a user would. The Scene constructor sends the
 * program's end codes into `ends` and shows the main window. The destructor deletes whichever
 * forms are loaded, child forms before the main window, then restores the end handler and empties
 * the shared selection and picture variables. Forms are opened by clicks and key presses, and the
 * form registry then tells whether one loaded.
 */
#include "BookFormScene.h"

#include "app/modVariables.h"
#include "forms/frmAddBook.h"
#include "forms/frmBookData.h"
#include "forms/frmEditName.h"
#include "forms/frmTomevale.h"
#include "platform/ProgramEnd.h"

#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableView>
#include <QtTest>

using namespace tome::app;
using namespace tome::forms;

QStringList items(QWidget* form, const char* name) {
    auto* combo = child<QComboBox>(form, name);
    QStringList result;
    for (int i = 0; i < combo->count(); ++i)
        result << combo->itemText(i);
    return result;
}

Scene::Scene() {
    tome::setEndHandler([this](int code) { ends << code; });
    main = form<frmTomevale>();
    main->show();
}

Scene::~Scene() {
    dropForm<frmEditNameA>();
    dropForm<frmEditNameB>();
    dropForm<frmAddBook>();
    dropForm<frmBookData>();
    dropForm<frmTomevale>();
    tome::setEndHandler({});
    SelectedBookNo.clear();
    ImageFilePath.clear();
    ImageTitle.clear();
    SelectedImageId.clear();
}

frmAddBook* Scene::openAdd() {
    click(main, "PushButton1");
    return formLoaded<frmAddBook>() ? form<frmAddBook>() : nullptr;
}

QTableView* Scene::list() const {
    return child<QTableView>(main, "livBookMain");
}

QStringList Scene::listed() const {
    QStringList numbers;
    const QAbstractItemModel* model = list()->model();
    for (int row = 0; row < model->rowCount(); ++row)
        numbers << model->index(row, 0).data().toString();
    return numbers;
}

frmBookData* Scene::openDetail(const QString& bookNo, bool reload) {
    if (reload)
        main->LoadBooks();
    // indexOf gives -1 for a number that is not in the list, and the test then aborts rather than
    // open another row.
    const int row = int(listed().indexOf(bookNo));
    if (row < 0)
        qFatal("book %s is not listed", qPrintable(bookNo));
    list()->setFocus();
    list()->selectRow(row);
    // Enter on the selected row opens the detail form; the result is null when the form did not
    // load or unloaded straight away.
    QTest::keyClick(list(), Qt::Key_Return);
    if (!formLoaded<frmBookData>() || form<frmBookData>()->unloaded())
        return nullptr;
    return form<frmBookData>();
}
