/*
 * Builds the frameless help menu: a closing picture button, five picture buttons and three text
 * links laid out in twips, with web addresses looked up by each button's object name. It paints a
 * panel picture, or a white ground with a border when that picture is missing, and centres itself
 * on its owner when shown. The manual button opens the help file, About hands over to the about
 * box, and the other connected buttons just close the menu.
 */
#include "forms/frmMenu.h"

#include "app/FormRegistry.h"
#include "AppFolder.h"
#include "forms/frmAbout.h"
#include "forms/HandlerGuard.h"
#include "forms/LinkButton.h"
#include "platform/Desktop.h"
#include "ui/Style.h"
#include "ui/Twips.h"

#include <QFrame>
#include <QLabel>
#include <QPainter>
#include <QPixmap>

using namespace tome::ui;

namespace tome::forms {

namespace {

// The maker's pages, one address per button that opens one. The maker has
// no site of its own yet, so they lie under a reserved domain.
struct Address {
    const char* button;
    const char* url;
};
// Looked up by object name only, so a button renamed without its row here gets no address.
const Address kAddresses[] = {
    {"btnSupportCenter", "https://www.corvane.example/support/"},
    {"btnKnowBase", "https://www.corvane.example/support/kb/tomevale/"},
    {"btnVisitSite", "https://www.corvane.example/"},
    {"xpButton1", "https://www.corvane.example/social/facebook"},
    {"xpButton2", "https://www.corvane.example/social/twitter"},
    {"xpButton3", "https://www.corvane.example/social/youtube"},
};

// Scans the table in order and returns the first match's address; a name not in it, such as
// btnExit or btnUserManual, gets an empty string.
QString addressOf(const QString& button) {
    for (const Address& address : kAddresses)
        if (button == QLatin1String(address.button))
            return QString::fromLatin1(address.url);
    return {};
}

// The menu's label and link font: the dialog font at 12 points, bold on request.
QFont labelFont(bool bold) {
    QFont font = dialogFont();
    font.setPointSizeF(12);
    font.setBold(bold);
    return font;
}

QLabel* makeLabel(const char* name, const QString& text, bool bold, const QRect& at,
                  QWidget* parent) {
    auto* label = new QLabel(text, parent);
    label->setObjectName(QString::fromLatin1(name));
    label->setFont(labelFont(bold));
    label->setGeometry(at);
    label->setStyleSheet(QStringLiteral("color: #1F2A37; background: transparent;"));
    return label;
}

// A picture button: its normal picture doubles as the pressed one, and the
// hover picture shows the same on a grey ground. `picture` names both files
// under ":/ui/".
LinkButton* makePictureButton(const char* name, const QString& words, const char* picture,
                              const QRect& at, QWidget* parent) {
    auto* button = new LinkButton(parent);
    button->setObjectName(QString::fromLatin1(name));
    button->setText(words);
    // For "menuExit" the pictures are :/ui/menuExit.png and :/ui/menuExitHover.png.
    const QString base = QStringLiteral(":/ui/%1").arg(QLatin1String(picture));
    const QPixmap normal(base + QStringLiteral(".png"));
    button->setPictures(normal, normal, QPixmap(base + QStringLiteral("Hover.png")));
    button->setGeometry(at);
    // The address is set after the object name, since it is found by that name.
    button->setUrl(addressOf(button->objectName()));
    return button;
}

// A text link in the label font, with no pictures; its address too comes from its object name.
LinkButton* makeLink(const char* name, const QString& caption, const QRect& at, QWidget* parent) {
    auto* button = new LinkButton(parent);
    button->setObjectName(QString::fromLatin1(name));
    button->setText(caption);
    button->setFont(labelFont(false));
    button->setGeometry(at);
    button->setUrl(addressOf(button->objectName()));
    return button;
}

} // namespace

// No parent widget, so the menu is a top-level window with no frame of its own.
frmMenu::frmMenu() : ChildForm(nullptr, Qt::Dialog | Qt::FramelessWindowHint) {
    setObjectName(QStringLiteral("frmMenu"));
    setWindowTitle(QStringLiteral("Help Menu"));
    setFont(dialogFont());
    setFixedSize(twSize(5565, 6390));

    btnExit = makePictureButton("btnExit", QStringLiteral("Close"), "menuExit",
                                twRect(4700, 120, 675, 300), this);
    Label1 = makeLabel("Label1", QStringLiteral("Tomevale - Help Menu"), false,
                       twRect(240, 120, 3615, 375), this);
    Label2 = makeLabel("Label2", QStringLiteral("Choose an option to load :"), true,
                       twRect(240, 720, 3615, 375), this);
    btnUserManual = makePictureButton("btnUserManual", QStringLiteral("User Manual"),
                                      "menuUserManual", twRect(120, 1320, 5295, 855), this);
    btnSupportCenter = makePictureButton("btnSupportCenter", QStringLiteral("Support Center"),
                                         "menuSupportCenter", twRect(120, 2160, 5295, 855), this);
    btnKnowBase = makePictureButton("btnKnowBase", QStringLiteral("Knowledge Base"), "menuKnowBase",
                                    twRect(120, 3000, 5295, 855), this);
    btnAbout = makePictureButton("btnAbout", QStringLiteral("About Us"), "menuAbout",
                                 twRect(120, 3840, 5295, 855), this);
    btnVisitSite = makePictureButton("btnVisitSite", QStringLiteral("Visit Site"), "menuVisitSite",
                                     twRect(120, 4680, 5295, 855), this);

    Line1 = new QFrame(this);
    Line1->setObjectName(QStringLiteral("Line1"));
    Line1->setFrameShape(QFrame::NoFrame);
    Line1->setStyleSheet(QStringLiteral("background: #D5DBE3;"));
    // A one-pixel rule px(5400 - 120) wide, that is 5280 twips, running from 120 to 5400 twips
    // across.
    Line1->setGeometry(QRect(twPoint(120, 5760), QSize(px(5400 - 120), 1)));

    Label3 = makeLabel("Label3", QStringLiteral("Find us on :"), true, twRect(240, 5880, 1215, 375),
                       this);
    xpButton1 =
        makeLink("xpButton1", QStringLiteral("Facebook"), twRect(1560, 5880, 1335, 375), this);
    xpButton2 =
        makeLink("xpButton2", QStringLiteral("Twitter"), twRect(2880, 5880, 1335, 375), this);
    xpButton3 =
        makeLink("xpButton3", QStringLiteral("You Tube"), twRect(4200, 5880, 1215, 375), this);

    // Tabbing past the last button starts again at the first: the menu's
    // tab chain is the whole of its focus chain.
    QWidget* const tabOrder[] = {btnExit,      btnUserManual, btnSupportCenter,
                                 btnVisitSite, btnAbout,      btnKnowBase,
                                 xpButton2,    xpButton3,     xpButton1};
    // Chains each entry to the next, eight calls for nine widgets; the order is the one in the
    // array, not the one on screen, so About comes after Visit Site and Twitter before Facebook.
    for (std::size_t i = 1; i < std::size(tabOrder); ++i)
        setTabOrder(tabOrder[i - 1], tabOrder[i]);

    // The three text links get no handler here; what they do on a click rests with LinkButton and
    // their address.
    connect(btnUserManual, &LinkButton::clicked, this, &frmMenu::btnUserManual_Click);
    connect(btnSupportCenter, &LinkButton::clicked, this, &frmMenu::btnSupportCenter_Click);
    connect(btnKnowBase, &LinkButton::clicked, this, &frmMenu::btnKnowBase_Click);
    connect(btnVisitSite, &LinkButton::clicked, this, &frmMenu::btnVisitSite_Click);
    connect(btnAbout, &LinkButton::clicked, this, &frmMenu::btnAbout_Click);
    connect(btnExit, &LinkButton::clicked, this, &frmMenu::btnExit_Click);
}

void frmMenu::paintEvent(QPaintEvent*) {
    static const QPixmap panel(QStringLiteral(":/ui/menuPanel.png"));
    QPainter painter(this);
    // With the panel picture present it covers the whole window and nothing else is drawn.
    if (!panel.isNull()) {
        painter.drawPixmap(rect(), panel);
        return;
    }
    painter.fillRect(rect(), Qt::white);
    painter.setPen(QColor(60, 66, 75));
    // Shrinking the rectangle by one pixel on the right and bottom keeps the border's last row and
    // column inside the window.
    painter.drawRect(rect().adjusted(0, 0, -1, -1));
}

void frmMenu::showEvent(QShowEvent* event) {
    // The owner is known only once the menu is about to be shown.
    centreOnOwner(this);
    ChildForm::showEvent(event);
}

void frmMenu::btnUserManual_Click() {
    runGuarded([this] {
        // The manual lies beside the program, wherever it is started from.
        // Whether the desktop can show it is its own affair: a missing file
        // or no viewer is not reported, and the menu closes all the same.
        tome::desktop::open(tome::helpFilePath());
        close();
    });
}

// Only closes the menu here; the button's address is held by the button itself.
void frmMenu::btnSupportCenter_Click() {
    close();
}

void frmMenu::btnKnowBase_Click() {
    close();
}

void frmMenu::btnVisitSite_Click() {
    close();
}

void frmMenu::btnAbout_Click() {
    // Hands over rather than closing, so the window that opened the menu waits for the about box
    // instead.
    runGuarded([this] { handOverTo(app::form<frmAbout>()); });
}

// Closes like the other buttons, handing the opener back.
void frmMenu::btnExit_Click() {
    close();
}

} // namespace tome::forms
