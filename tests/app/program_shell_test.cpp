/*
 * Tests the program shell's start-up. A data table checks the rule that decides whether the
 * program starts hidden. Other tests build a ProgramShell, check the registry defaults, the main
 * window, the hidden log window and the tray tooltip, and check that a double-click on the tray
 * icon reveals a hidden window. Each test creates a TempHome before the shell, so Tollimar.reg is
 * written inside that temporary home.
 */
#include "app/log_window.h"
#include "app/notification_icon.h"
#include "app/program_shell.h"
#include "support/temp_home.h"
#include "support/window_tests.h"

#include <QFile>
#include <QSystemTrayIcon>
#include <QTest>

using tollimar::ProgramShell;

class ProgramShellTest : public QObject {
  Q_OBJECT

 private slots:
  void startsHidden_data();
  void startsHidden();
  void startUpOrder();
  void rtminShowsOnlyTheIconUntilDoubleClick();
  void closingTheMainWindowEndsIt();
};

void ProgramShellTest::startsHidden_data() {
  QTest::addColumn<QStringList>("arguments");
  QTest::addColumn<bool>("tray");
  QTest::addColumn<bool>("hidden");
  // Only the second of these five rows is hidden, and it needs three things: a notification area,
  // an argument in index 1, and that argument spelled exactly "rtmin" in lowercase.
  QTest::newRow("rtmin") << QStringList{"tollimar", "rtmin"} << true << true;
  QTest::newRow("rtmin without a notification area") << QStringList{"tollimar", "rtmin"} << false << false;
  QTest::newRow("no argument") << QStringList{"tollimar"} << true << false;
  QTest::newRow("exactly rtmin") << QStringList{"tollimar", "RTMIN"} << true << false;
  QTest::newRow("only as the first argument") << QStringList{"tollimar", "x", "rtmin"} << true << false;
}

void ProgramShellTest::startsHidden() {
  QFETCH(QStringList, arguments);
  QFETCH(bool, tray);
  QFETCH(bool, hidden);
  QCOMPARE(ProgramShell::StartsHidden(arguments, tray), hidden);
}

void ProgramShellTest::startUpOrder() {
  const tollimar::test::TempHome home;
  // There is no rtmin argument here, so the main window is expected to come up and be exposed.
  const ProgramShell shell({{QStringLiteral("tollimar")}, false});
  // The registry defaults were ensured before the windows came up.
  QFile registry(home.file(QStringLiteral("Tollimar.reg")));
  QVERIFY(registry.open(QIODevice::ReadOnly));
  const QByteArray stored = registry.readAll();
  // Only the presence of these keys in the raw file bytes is checked, not their values.
  QVERIFY(stored.contains("HelpURL"));
  QVERIFY(stored.contains("CheckUpdate"));

  QVERIFY(shell.mainWindow());
  QVERIFY(QTest::qWaitForWindowExposed(shell.mainWindow()));
  QCOMPARE(shell.mainWindow()->windowTitle(), QStringLiteral("Tollimar"));
  // At start the log window exists but stays hidden, unlike the main window.
  QVERIFY(!shell.logWindow().isVisible());
  QCOMPARE(shell.notificationIcon().icon()->toolTip(), QStringLiteral("Tollimar 3.11"));
}

void ProgramShellTest::rtminShowsOnlyTheIconUntilDoubleClick() {
  const tollimar::test::TempHome home;
  const ProgramShell shell({{QStringLiteral("tollimar"), QStringLiteral("rtmin")}, true});
  QVERIFY(!shell.mainWindow()->isVisible());
  // Emitting the activated signal directly stands in for a real double-click, so the test needs no
  // working system tray.
  emit shell.notificationIcon().icon()->activated(QSystemTrayIcon::DoubleClick);
  QVERIFY(shell.mainWindow()->isVisible());
  // Being visible is not enough here; the double-click must also make the window active.
  QVERIFY(QTest::qWaitForWindowActive(shell.mainWindow()));
}

void ProgramShellTest::closingTheMainWindowEndsIt() {
  const tollimar::test::TempHome home;
  const ProgramShell shell({{QStringLiteral("tollimar")}, false});
  // A QPointer turns null when its widget is deleted, so it can observe the deletion that a plain
  // pointer could not.
  QPointer<QWidget> window = shell.mainWindow();
  QVERIFY(window->close());
  // Deletion after close is deferred; flushing DeferredDelete events runs it now, so the checks
  // below do not race the event loop.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  QVERIFY(!window);
  // The shell must stop handing out the deleted window rather than keep a dangling pointer.
  QVERIFY(!shell.mainWindow());
}

TOLLIMAR_WINDOW_TEST(ProgramShellTest)
#include "program_shell_test.moc"
