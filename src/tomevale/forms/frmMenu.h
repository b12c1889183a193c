#pragma once

#include "forms/ChildForm.h"

class QFrame;
class QLabel;

namespace tome::forms {

class LinkButton;

// The help menu: the user manual, the maker's web pages, the about box.
// It has no border; each button that closes it hands the main window back,
// except "About Us", which hands over to the about box.
class frmMenu : public ChildForm {
    Q_OBJECT
public:
    frmMenu();

    void btnUserManual_Click();
    void btnSupportCenter_Click();
    void btnKnowBase_Click();
    void btnVisitSite_Click();
    void btnAbout_Click();
    void btnExit_Click();

protected:
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    LinkButton* btnExit;
    QLabel* Label1;
    QLabel* Label2;
    LinkButton* btnUserManual;
    LinkButton* btnSupportCenter;
    LinkButton* btnKnowBase;
    LinkButton* btnAbout;
    LinkButton* btnVisitSite;
    QFrame* Line1;
    QLabel* Label3;
    LinkButton* xpButton1;
    LinkButton* xpButton2;
    LinkButton* xpButton3;
};

} // namespace tome::forms
