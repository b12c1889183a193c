#pragma once

#include "booklist/CatalogueSnapshot.h"

#include <functional>
#include <QWidget>

class QComboBox;
class QGroupBox;
class QLabel;
class QPushButton;
class QStringListModel;
class QTableView;

namespace tome::booklist {
class BookListModel;
class BookNoBoxModel;
class BookNameBoxModel;
class TextBoxModel;
} // namespace tome::booklist

namespace tome::forms {

class ChildForm;
struct FormOpeners;

// The catalogue's main window: the book list, its six filter boxes and the
// buttons that open the other windows. Closing it ends the program.
class frmTomevale : public QWidget {
    Q_OBJECT
public:
    frmTomevale();

    // Empties and refills the book list and the six filter boxes.
    void LoadBooks();
    // Empties the book list and refills it from the statement in SqlText;
    // the filter boxes stay as they are.
    void LoadFilter();

    // The filter handlers: each box filters when an entry is picked and
    // when its text is changed.
    void cmbBookNo_Select();
    void cmbBookName_Select();
    void cmbAuthor_Select();
    void cmbPublisher_Select();
    void cmbCategory_Select();
    void cmbStatus_Select();
    void btnMultiFilter_Click();
    void btnViewAll_Click();
    // Opens the book of the selected row; nothing when no row is selected.
    void livBookMain_ItemDblClick();

    tome::booklist::BookListModel* bookList() const { return bookListModel_; }

protected:
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QComboBox* makeFilterBox(const QString& name, const QString& caption, const QString& label,
                             int column, int line);
    void wireFilterBox(QComboBox* box, void (frmTomevale::*handler)());
    void runFilter(const tome::booklist::BookFilter& filter);
    // Opens a window under the window-opening rule; with `reload` the list
    // and the filter boxes are read again when the window hands back.
    void openWindow(std::function<ChildForm*()> FormOpeners::*opener, bool reload);

    QLabel* Image1;
    QLabel* Image2;
    QPushButton* PushButton1;
    QPushButton* PushButton2;
    QPushButton* PushButton3;
    QPushButton* PushButton4;
    QPushButton* PushButton5;
    QGroupBox* GroupBox1;
    QComboBox* cmbBookNo;
    QComboBox* cmbBookName;
    QComboBox* cmbAuthor;
    QComboBox* cmbPublisher;
    QComboBox* cmbCategory;
    QComboBox* cmbStatus;
    QPushButton* btnMultiFilter;
    QPushButton* btnViewAll;
    QTableView* livBookMain;

    tome::booklist::BookListModel* bookListModel_;
    tome::booklist::BookNoBoxModel* bookNoBox_;
    tome::booklist::BookNameBoxModel* bookNameBox_;
    tome::booklist::TextBoxModel* authorBox_;
    tome::booklist::TextBoxModel* publisherBox_;
    tome::booklist::TextBoxModel* categoryBox_;
    QStringListModel* statusBox_;

    // The last full reading of the book table, and the filter that last put
    // its statement into SqlText: while SqlText still holds that statement
    // and the catalogue is unchanged, LoadFilter answers it from the rows.
    tome::booklist::CatalogueSnapshot snapshot_;
    tome::booklist::BookFilter lastFilter_;
};

} // namespace tome::forms
