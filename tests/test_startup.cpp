// The program's start: one copy at a time, a catalogue that must really be
// one, the installation record, and the splash's hand-over.

#include "app/FormRegistry.h"
#include "app/modVariables.h"
#include "db/CatalogueSchema.h"
#include "db/Connection.h"
#include "ErrorBox.h"
#include "forms/frmSplash.h"
#include "forms/frmTomevale.h"
#include "platform/MessageBox.h"
#include "platform/ProgramEnd.h"
#include "platform/SettingsStore.h"
#include "SingleInstance.h"
#include "start/Startup.h"
#include "TestSupport.h"

#include <QtTest>

using namespace tome;

namespace {

struct Watch {
    msg::Script boxes;
    QList<settingsstore::SettingWrite> writes;
    QList<int> ends;

    Watch() {
        settingsstore::setObserver([this](const settingsstore::SettingWrite& w) { writes << w; });
        setEndHandler([this](int code) { ends << code; });
    }
    ~Watch() {
        settingsstore::setObserver({});
        setEndHandler({});
    }
};

void closeAllForms() {
    if (formLoaded<frmSplash>())
        delete form<frmSplash>();
    if (formLoaded<frmTomevale>())
        delete form<frmTomevale>();
    DbConnection().close();
}

} // namespace

class TestStartup : public QObject {
    Q_OBJECT

private:
    QTemporaryDir locks_;
    QString lockFile() const { return locks_.filePath(QStringLiteral("Tomevale.lock")); }

private slots:
    void cleanup() { closeAllForms(); }

    void secondCopyOnlyWarns() {
        TempAppFolder folder;
        SingleInstance first(lockFile());
        QVERIFY(first.tryAcquire());
        Watch watch;
        SingleInstance second(lockFile());
        QCOMPARE(Main(second), StartResult::AlreadyRunning);
        QCOMPARE(watch.boxes.shown().size(), 1);
        QCOMPARE(watch.boxes.shown().first().text,
                 QStringLiteral("Application is already running!"));
        QCOMPARE(watch.boxes.shown().first().icon, msg::Icon::Exclamation);
        QCOMPARE(watch.boxes.shown().first().buttons, msg::Buttons::Ok);
        QVERIFY(watch.writes.isEmpty());
        QVERIFY(!QFile::exists(settingsstore::storeFile(QStringLiteral("Tomevale"))));
        QVERIFY(!DbConnection().isOpen());
        QVERIFY(!formLoaded<frmSplash>());
    }

    void lockOfAKilledCopyIsTakenOver() {
        // A lock file whose owner is gone, as a killed copy leaves it.
        writeFile(lockFile(),
                  QByteArray("999999\nTomevale\n") + QSysInfo::machineHostName().toUtf8() + "\n");
        SingleInstance instance(lockFile());
        QVERIFY(instance.tryAcquire());
    }

    void badCatalogueShowsErrorBoxAndTouchesNothing_data() {
        QTest::addColumn<QString>("kind");
        QTest::newRow("missing") << "missing";
        QTest::newRow("zero-length") << "zero";
        QTest::newRow("garbage") << "garbage";
        QTest::newRow("other password") << "password";
        QTest::newRow("plain database") << "plain";
        QTest::newRow("wrong tables") << "tables";
        QTest::newRow("no password setting") << "nosetting";
    }
    void badCatalogueShowsErrorBoxAndTouchesNothing() {
        QFETCH(QString, kind);
        TempAppFolder folder(TempAppFolder::Catalogue::None);
        const QString db = folder.database();
        if (kind == QLatin1String("zero")) {
            writeFile(db, QByteArray());
        } else if (kind == QLatin1String("garbage")) {
            QByteArray junk;
            for (int i = 0; i < 8192; ++i)
                junk.append(char((i * 131 + 7) & 0xff));
            writeFile(db, junk);
        } else if (kind == QLatin1String("password")) {
            catalogue::createCatalogueFile(db, QStringLiteral("another secret"));
        } else if (kind == QLatin1String("plain")) {
            catalogue::createCatalogueFile(db, QString());
        } else if (kind == QLatin1String("tables")) {
            Connection other;
            other.open(db, TempAppFolder::password(), Connection::OpenMode::CreateIfMissing);
            other.execute(SqlStatement(QStringLiteral("CREATE TABLE t (x TEXT)")));
        } else if (kind == QLatin1String("nosetting")) {
            catalogue::createCatalogueFile(db, TempAppFolder::password());
            QFile::remove(folder.path() + QStringLiteral("/Tomevale.conf"));
        }
        const bool existed = QFile::exists(db);
        const QByteArray before = fileBytes(db);

        Watch watch;
        SingleInstance instance(lockFile());
        QCOMPARE(Main(instance), StartResult::Failed);

        QCOMPARE(watch.boxes.shown().size(), 1);
        const msg::Request box = watch.boxes.shown().first();
        QCOMPARE(box.text, QStringLiteral("System Error!\r\n(Error Code = QMP0042170#0001)\r\n"
                                          "Contact Corvane Support Center for more information."));
        QCOMPARE(box.icon, msg::Icon::Critical);
        QCOMPARE(watch.ends, QList<int>{1});
        QVERIFY(watch.writes.isEmpty());
        QVERIFY(!formLoaded<frmSplash>());
        QVERIFY(!DbConnection().isOpen());
        QCOMPARE(QFile::exists(db), existed);
        QCOMPARE(fileBytes(db), before);
        QVERIFY(!QFile::exists(db + QStringLiteral("-journal")));
    }

    void unwritableSettingsStoreIsAStartupError() {
        TempAppFolder folder;
        // The configuration folder is a file, so nothing can be stored in it.
        const QString blocked = folder.configHome() + QStringLiteral("/blocked");
        writeFile(blocked, "x");
        qputenv("XDG_CONFIG_HOME", blocked.toUtf8());
        Watch watch;
        SingleInstance instance(lockFile());
        QCOMPARE(Main(instance), StartResult::Failed);
        QCOMPARE(watch.boxes.texts(),
                 QStringList{errorBoxText(QString::fromLatin1(kStartupErrorCode))});
        QVERIFY(watch.writes.isEmpty());
        QVERIFY(!formLoaded<frmSplash>());
    }

    void normalStartWritesRecordInOrderAndShowsSplash() {
        TempAppFolder folder;
        Watch watch;
        SingleInstance instance(lockFile());
        QCOMPARE(Main(instance), StartResult::Running);
        QVERIFY(watch.boxes.shown().isEmpty());
        QVERIFY(DbConnection().isOpen());

        QStringList written;
        for (const auto& w : watch.writes)
            written << QStringList{w.application, w.section, w.key, w.value}.join(QLatin1Char('|'));
        const QString path = folder.path();
        QCOMPARE(written,
                 QStringList({"Tomevale|V100|Name|Tomevale 1.0", "Tomevale|V100|Code|QMP0042170",
                              "Tomevale|V100|Version|1.0.0", "Tomevale|V100|Path|" + path,
                              "Corvane|Apps|QMP0042170|" + path}));
        // The values are really in the per-user store.
        QCOMPARE(settingsstore::getSetting("Tomevale", "V100", "Path"), path);
        QCOMPARE(settingsstore::getSetting("Corvane", "Apps", "QMP0042170"), path);
        QVERIFY(QFile::exists(folder.configHome() + QStringLiteral("/Tomevale.ini")));
        QVERIFY(QFile::exists(folder.configHome() + QStringLiteral("/Corvane.ini")));

        QVERIFY(formLoaded<frmSplash>());
        QVERIFY(form<frmSplash>()->isVisible());
        QVERIFY(!formLoaded<frmTomevale>());
    }

    void splashHandsOverAtTicksTwoAndThree() {
        TempAppFolder folder;
        Watch watch;
        SingleInstance instance(lockFile());
        QCOMPARE(Main(instance), StartResult::Running);
        frmSplash* splash = form<frmSplash>();
        QPointer<frmSplash> guard(splash);

        splash->Timer1_Timer();
        QVERIFY(!formLoaded<frmTomevale>());

        splash->Timer1_Timer();
        QVERIFY(formLoaded<frmTomevale>());
        frmTomevale* main = form<frmTomevale>();
        QVERIFY(main->isVisible());
        QCOMPARE(main->windowTitle(), QStringLiteral("Corvane Tomevale 1.0"));
        QVERIFY(splash->isVisible());

        splash->Timer1_Timer();
        QVERIFY(main->isEnabled());
        QTRY_VERIFY(guard.isNull());
        QVERIFY(main->isVisible());
    }

    void realTimerHandsOverInAboutOneAndAHalfSeconds() {
        TempAppFolder folder;
        Watch watch;
        SingleInstance instance(lockFile());
        QCOMPARE(Main(instance), StartResult::Running);
        QPointer<frmSplash> splash(form<frmSplash>());
        QTRY_VERIFY_WITH_TIMEOUT(splash.isNull(), 5000);
        QVERIFY(formLoaded<frmTomevale>());
        QVERIFY(form<frmTomevale>()->isEnabled());
    }
};

QTEST_MAIN(TestStartup)
#include "test_startup.moc"
