// The help menu and the about box driven through the main window's
// "&Help Menu" and their named controls, with the desktop scripted: what each
// button opens, which buttons close the menu, and when the main window gets
// control back.

#include "app/FormRegistry.h"
#include "CatalogueFixture.h"
#include "FormDriver.h"
#include "forms/frmAbout.h"
#include "forms/frmMenu.h"
#include "forms/frmTomevale.h"
#include "forms/LinkButton.h"
#include "Keyboard.h"
#include "platform/Desktop.h"
#include "platform/ProgramEnd.h"
#include "ui/Twips.h"

#include <QDir>
#include <QLabel>
#include <QPushButton>
#include <QTemporaryDir>
#include <QtTest>
#include <QUrl>

using namespace tome;
using namespace tome::app;
using namespace tome::forms;

namespace {

using drive::child;

template <class Form> void dropForm() {
    if (formLoaded<Form>())
        delete form<Form>();
}

void click(QWidget* form, const char* name) {
    QTest::mouseClick(child<LinkButton>(form, name), Qt::LeftButton);
}

template <class Form> bool isOpen() {
    return formLoaded<Form>() && !form<Form>()->unloaded() && form<Form>()->isVisible();
}

// A catalogue, the main window as the user sees it, and a desktop that
// records what it is asked to open.
struct Scene {
    CatalogueFixture db;
    desktop::Script desktop;
    frmTomevale* main;

    explicit Scene(bool desktopOpens = true) : desktop(desktopOpens) {
        setEndHandler([](int) {});
        main = form<frmTomevale>();
        main->show();
    }
    ~Scene() {
        dropForm<frmAbout>();
        dropForm<frmMenu>();
        dropForm<frmTomevale>();
        setEndHandler({});
    }

    frmMenu* openMenu() {
        // A menu that has just closed goes once control is back in the
        // event loop, as it always is before the user's next press.
        if (!QTest::qWaitFor([] { return !formLoaded<frmMenu>(); }))
            return nullptr;
        QTest::mouseClick(child<QPushButton>(main, "PushButton5"), Qt::LeftButton);
        return isOpen<frmMenu>() ? form<frmMenu>() : nullptr;
    }
};

const char* const kPageButtons[] = {"btnSupportCenter", "btnKnowBase", "btnVisitSite"};
const char* const kLinkButtons[] = {"xpButton1", "xpButton2", "xpButton3"};

// An address of the maker's: a web page under the maker's reserved domain.
bool isMakersPage(const QString& address) {
    const QUrl url(address, QUrl::StrictMode);
    return url.isValid() && url.scheme() == QLatin1String("https") &&
           (url.host() == QLatin1String("corvane.example") ||
            url.host().endsWith(QLatin1String(".corvane.example")));
}

// Points the mouse at a spot of a widget the way the window system does:
// the mouse leaves the window and comes in again at that spot, so the
// widget under it learns that the mouse is over it (and the one it left,
// that it has gone).
void pointAt(QWidget* widget, QPoint at) {
    QWindow* window = widget->window()->windowHandle();
    const QPoint inWindow = widget->mapTo(widget->window(), at);
    QEvent leave(QEvent::Leave);
    QCoreApplication::sendEvent(window, &leave);
    QEnterEvent enter(inWindow, inWindow, widget->mapToGlobal(QPointF(at)));
    QCoreApplication::sendEvent(window, &enter);
    QTest::mouseMove(window, inWindow);
}

QImage picture(QWidget* widget) {
    return widget->grab().toImage().convertToFormat(QImage::Format_RGB32);
}

} // namespace

class TestHelpMenu : public QObject {
    Q_OBJECT

private slots:
    void menuAsLaidOut() {
        Scene scene;
        frmMenu* menu = scene.openMenu();
        QVERIFY(menu);
        QCOMPARE(menu->objectName(), QStringLiteral("frmMenu"));
        QCOMPARE(menu->windowTitle(), QStringLiteral("Help Menu"));
        QVERIFY(menu->windowFlags() & Qt::FramelessWindowHint);
        QCOMPARE(menu->size(), ui::twSize(5565, 6390));
        // Centred on the main window.
        QVERIFY((menu->frameGeometry().center() - scene.main->frameGeometry().center())
                    .manhattanLength() <= 2);

        const struct {
            const char* name;
            const char* text;
            bool bold;
        } labels[] = {{"Label1", "Tomevale - Help Menu", false},
                      {"Label2", "Choose an option to load :", true},
                      {"Label3", "Find us on :", true}};
        for (const auto& label : labels) {
            auto* shown = child<QLabel>(menu, label.name);
            QCOMPARE(shown->text(), QString::fromLatin1(label.text));
            QCOMPARE(shown->font().pointSizeF(), 12.0);
            QCOMPARE(shown->font().bold(), label.bold);
        }
        QCOMPARE(child<LinkButton>(menu, "xpButton1")->text(), QStringLiteral("Facebook"));
        QCOMPARE(child<LinkButton>(menu, "xpButton2")->text(), QStringLiteral("Twitter"));
        QCOMPARE(child<LinkButton>(menu, "xpButton3")->text(), QStringLiteral("You Tube"));
        QCOMPARE(child<QWidget>(menu, "btnUserManual")->geometry(),
                 ui::twRect(120, 1320, 5295, 855));
        QCOMPARE(child<QWidget>(menu, "Line1")->geometry().top(), ui::px(5760));
    }

    // Each large button shows its picture, a different one under the mouse,
    // and the normal one again while it is held down.
    void pictureButtonsShowTheirPictures() {
        Scene scene;
        frmMenu* menu = scene.openMenu();
        QVERIFY(menu);
        QVERIFY(QTest::qWaitForWindowExposed(menu));
        QImage previous;
        for (const char* name : {"btnExit", "btnUserManual", "btnSupportCenter", "btnKnowBase",
                                 "btnAbout", "btnVisitSite"}) {
            auto* button = child<LinkButton>(menu, name);
            const QImage normal = picture(button);
            QVERIFY2(normal != previous, name);
            previous = normal;

            pointAt(button, button->rect().center());
            QTRY_VERIFY2(button->underMouse(), name);
            const QImage hover = picture(button);
            QVERIFY2(hover != normal, name);

            button->setDown(true);
            QCOMPARE(picture(button), normal);
            button->setDown(false);
            pointAt(menu, QPoint(1, 1));
            QTRY_VERIFY2(!button->underMouse(), name);
            QCOMPARE(picture(button), normal);
        }
        // The link buttons mark themselves under the mouse too.
        auto* link = child<LinkButton>(menu, "xpButton1");
        const QImage plain = picture(link);
        pointAt(link, link->rect().center());
        QTRY_VERIFY(link->underMouse());
        QVERIFY(picture(link) != plain);
        QVERIFY(scene.desktop.opened().isEmpty());
    }

    void userManualOpensTheFileBesideTheProgram_data() {
        QTest::addColumn<bool>("present");
        QTest::addColumn<bool>("desktopOpens");
        QTest::newRow("manual present") << true << true;
        QTest::newRow("manual missing") << false << true;
        QTest::newRow("no viewer for it") << true << false;
    }
    void userManualOpensTheFileBesideTheProgram() {
        QFETCH(bool, present);
        QFETCH(bool, desktopOpens);
        Scene scene(desktopOpens);
        const QString manual = scene.db.folder().path() + QStringLiteral("/Help.chm");
        if (present)
            writeFile(manual, "ITSF");
        // Started from elsewhere: the manual is still the program's own.
        QTemporaryDir elsewhere;
        const QString startedIn = QDir::currentPath();
        QVERIFY(QDir::setCurrent(elsewhere.path()));

        frmMenu* menu = scene.openMenu();
        QVERIFY(menu);
        QVERIFY(!scene.main->isEnabled());
        click(menu, "btnUserManual");
        QDir::setCurrent(startedIn);

        QCOMPARE(scene.desktop.opened(), QStringList{manual});
        QVERIFY(!isOpen<frmMenu>());
        QVERIFY(!isOpen<frmAbout>());
        QVERIFY(scene.main->isEnabled());
    }

    // The three page buttons open their page and close the menu; the three
    // link buttons open theirs and leave it open. Six pages of the maker's,
    // each a different one.
    void webPagesOpenFromTheirButtons() {
        Scene scene;
        QStringList addresses;
        for (const char* name : kPageButtons) {
            frmMenu* menu = scene.openMenu();
            QVERIFY(menu);
            scene.desktop.clear();
            click(menu, name);
            QCOMPARE(scene.desktop.opened().size(), 1);
            addresses << scene.desktop.opened();
            QVERIFY2(!isOpen<frmMenu>(), name);
            QVERIFY2(scene.main->isEnabled(), name);
        }

        frmMenu* menu = scene.openMenu();
        QVERIFY(menu);
        for (const char* name : kLinkButtons) {
            scene.desktop.clear();
            click(menu, name);
            QCOMPARE(scene.desktop.opened().size(), 1);
            addresses << scene.desktop.opened();
            QVERIFY2(isOpen<frmMenu>(), name);
            QVERIFY2(!scene.main->isEnabled(), name);
        }
        // The link buttons tell where they lead.
        QCOMPARE(child<LinkButton>(menu, "xpButton2")->toolTip(), addresses[4]);

        for (const QString& address : addresses)
            QVERIFY2(isMakersPage(address), qPrintable(address));
        QCOMPARE(QSet<QString>(addresses.begin(), addresses.end()).size(), 6);
    }

    void closeButtonOpensNothing() {
        Scene scene;
        frmMenu* menu = scene.openMenu();
        QVERIFY(menu);
        click(menu, "btnExit");
        QVERIFY(scene.desktop.opened().isEmpty());
        QVERIFY(!isOpen<frmMenu>());
        QVERIFY(!isOpen<frmAbout>());
        QVERIFY(scene.main->isEnabled());
    }

    // The about box takes the menu's place; the main window waits for it,
    // and refuses to close meanwhile.
    void aboutBoxHoldsTheMainWindowUntilClicked() {
        Scene scene;
        frmMenu* menu = scene.openMenu();
        QVERIFY(menu);
        click(menu, "btnAbout");
        QVERIFY(!isOpen<frmMenu>());
        QVERIFY(isOpen<frmAbout>());
        QVERIFY(!scene.main->isEnabled());
        QVERIFY(scene.desktop.opened().isEmpty());

        frmAbout* about = form<frmAbout>();
        QVERIFY(about->windowFlags() & Qt::FramelessWindowHint);
        QCOMPARE(about->size(), ui::twSize(8550, 4920));
        QVERIFY(!scene.main->close());
        QVERIFY(!scene.main->isEnabled());

        // A press alone, or a press of another button, is not a click.
        QTest::mousePress(about, Qt::LeftButton, {}, QPoint(30, 30));
        QVERIFY(isOpen<frmAbout>());
        QTest::mouseRelease(about, Qt::LeftButton, {}, QPoint(30, 30));
        QVERIFY(!isOpen<frmAbout>());
        QVERIFY(scene.main->isEnabled());
        QVERIFY(scene.desktop.opened().isEmpty());

        // The next menu is a fresh one and hands back as usual.
        menu = scene.openMenu();
        QVERIFY(menu);
        QVERIFY(!scene.main->isEnabled());
        click(menu, "btnExit");
        QVERIFY(scene.main->isEnabled());
    }

    void aboutBoxIgnoresOtherButtons() {
        Scene scene;
        click(scene.openMenu(), "btnAbout");
        frmAbout* about = form<frmAbout>();
        QTest::mouseClick(about, Qt::RightButton);
        QVERIFY(isOpen<frmAbout>());
        QVERIFY(!scene.main->isEnabled());
        QTest::mouseClick(about, Qt::LeftButton);
        QVERIFY(!isOpen<frmAbout>());
        QVERIFY(scene.main->isEnabled());
    }

    // The menu keeps the main window disabled and hands it on to the about
    // box: a click on the main window leaves the keyboard with whichever of
    // the two is open.
    void clickingTheDisabledMainWindowLeavesTheKeysWithTheMenuOrTheAboutBox() {
        Scene scene;
        frmMenu* menu = scene.openMenu();
        QVERIFY(menu);
        QVERIFY(QTest::qWaitForWindowActive(menu));
        QCOMPARE(activateAsClicked(scene.main), menu);
        click(menu, "btnAbout");
        frmAbout* about = form<frmAbout>();
        QVERIFY(QTest::qWaitForWindowActive(about));
        QCOMPARE(activateAsClicked(scene.main), about);
        // A key closes the about box and the main window is back.
        QTest::keyClick(QGuiApplication::focusWindow(), Qt::Key_Escape);
        QVERIFY(!isOpen<frmAbout>());
        QVERIFY(scene.main->isEnabled());
    }

    // Keyboard alone: the focus starts on the close button, Tab walks the
    // buttons in the menu's order and comes round again, Enter presses the
    // focused button, and a key closes the about box.
    void keyboardAlone() {
        Scene scene;
        QVERIFY(QTest::qWaitForWindowActive(scene.main));
        auto* helpButton = child<QPushButton>(scene.main, "PushButton5");
        helpButton->setFocus();
        QTest::keyClick(helpButton, Qt::Key_Space);
        QVERIFY(isOpen<frmMenu>());
        frmMenu* menu = form<frmMenu>();
        QVERIFY(QTest::qWaitForWindowActive(menu));
        QTRY_COMPARE(QApplication::focusWidget(), child<QWidget>(menu, "btnExit"));

        QStringList order;
        for (int i = 0; i < 9; ++i) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            order << QApplication::focusWidget()->objectName();
        }
        QCOMPARE(order,
                 QStringList({"btnUserManual", "btnSupportCenter", "btnVisitSite", "btnAbout",
                              "btnKnowBase", "xpButton2", "xpButton3", "xpButton1", "btnExit"}));

        // Back to "About Us" (Shift+Tab five times from the close button).
        for (int i = 0; i < 5; ++i)
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab, Qt::ShiftModifier);
        QCOMPARE(QApplication::focusWidget()->objectName(), QStringLiteral("btnAbout"));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QVERIFY(!isOpen<frmMenu>());
        QVERIFY(isOpen<frmAbout>());
        frmAbout* about = form<frmAbout>();
        QVERIFY(QTest::qWaitForWindowActive(about));
        QTest::keyClick(about, Qt::Key_Escape);
        QVERIFY(!isOpen<frmAbout>());
        QVERIFY(scene.main->isEnabled());
        QVERIFY(scene.desktop.opened().isEmpty());
        // Through the menu and the about box, the focus comes back to the
        // button that opened them.
        QCOMPARE(scene.main->focusWidget(), helpButton);
    }
};

QTEST_MAIN(TestHelpMenu)
#include "test_help_menu.moc"
