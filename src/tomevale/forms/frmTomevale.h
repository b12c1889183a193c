#pragma once

#include <QWidget>

// The catalogue's main window.
class frmTomevale : public QWidget {
    Q_OBJECT
public:
    frmTomevale();

    // Fills the book list and the filter boxes from the catalogue.
    void LoadBooks();

protected:
    void closeEvent(QCloseEvent* event) override;
};
