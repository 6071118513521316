/*
 * Checks how the log window follows a RunLog. Lines appended on worker threads reach the window as
 * events posted to the user-interface thread, which DeliverHandOvers runs on demand. The window
 * shows lines present when it is built and keeps collecting while hidden. It splits a line at a
 * line break, and its Clear button empties both the log and the view. Hide and the title-bar close
 * only hide it, and hand-overs still queued after it is destroyed do not reach it.
 */
#include "app/chrome/picture_button.h"
#include "app/log_window.h"
#include "platform/ui_dispatcher.h"
#include "support/window_tests.h"
#include "tasks/run_log.h"

#include <QPlainTextEdit>
#include <QTest>

#include <thread>

using tollimar::RunLog;
using tollimar::TForm_Log;

namespace {

// An empty memo gives an empty list rather than the single empty string split would return.
QStringList ShownLines(const TForm_Log& window) {
  const QString text = window.Memo_Log()->toPlainText();
  return text.isEmpty() ? QStringList() : text.split(QLatin1Char('\n'));
}

// Runs the hand-overs the workers queued for the user-interface thread.
void DeliverHandOvers() { QCoreApplication::sendPostedEvents(); }

}  // namespace

class LogWindowTest : public QObject {
  Q_OBJECT

 private slots:
  void linesFromWorkersArriveWhileHidden();
  void clearEmptiesTheLogAndLaterLinesStartAtTheTop();
  void showsTheLinesThereAtCreation();
  void hideAndCloseOnlyHide();
  void linesAfterTheWindowIsGoneAreDropped();
};

void LogWindowTest::linesFromWorkersArriveWhileHidden() {
  RunLog log;
  TForm_Log window(log, tollimar::MainThreadDispatcher());
  // Joining before delivery queues all 201 appends first, so one sendPostedEvents call delivers
  // them in order.
  std::thread worker([&log] {
    for (int i = 0; i < 200; ++i) log.AppendLine(QStringLiteral("line %1").arg(i));
    log.AppendLine(QStringLiteral("Vedio download begin:\r\nhttp://www.youtube.com/watch?v=x"));
  });
  worker.join();
  DeliverHandOvers();
  QVERIFY(!window.isVisible());

  window.ShowLog();
  QVERIFY(QTest::qWaitForWindowExposed(&window));
  const QStringList shown = ShownLines(window);
  // 200 numbered lines, plus the CR LF line split in two, make 202.
  QCOMPARE(shown.size(), 202);
  QCOMPARE(shown.first(), QStringLiteral("line 0"));
  QCOMPARE(shown.at(199), QStringLiteral("line 199"));
  QCOMPARE(shown.at(200), QStringLiteral("Vedio download begin:"));  // a line break makes two lines
  QCOMPARE(shown.at(201), QStringLiteral("http://www.youtube.com/watch?v=x"));
  // The view equals the log's own lines, so the log stores the split form too.
  QCOMPARE(shown, log.Lines());
}

void LogWindowTest::clearEmptiesTheLogAndLaterLinesStartAtTheTop() {
  RunLog log;
  TForm_Log window(log, tollimar::MainThreadDispatcher());
  window.ShowLog();
  log.AppendLine(QStringLiteral("before"));
  DeliverHandOvers();
  // "before" was delivered before the clear, and "after" is appended from a thread after it, so
  // the log and the view both hold only "after".
  QTest::mouseClick(window.btnClearLog(), Qt::LeftButton);
  std::thread worker([&log] { log.AppendLine(QStringLiteral("after")); });
  worker.join();
  DeliverHandOvers();
  QCOMPARE(log.Lines(), QStringList{QStringLiteral("after")});
  QCOMPARE(ShownLines(window), QStringList{QStringLiteral("after")});
}

void LogWindowTest::showsTheLinesThereAtCreation() {
  RunLog log;
  log.AppendLine(QStringLiteral("one"));
  log.AppendLine(QStringLiteral("two"));
  TForm_Log window(log, tollimar::MainThreadDispatcher());
  // No hand-overs are delivered here, so the constructor itself must show the lines already in the
  // log.
  QCOMPARE(ShownLines(window), (QStringList{QStringLiteral("one"), QStringLiteral("two")}));
}

void LogWindowTest::hideAndCloseOnlyHide() {
  RunLog log;
  TForm_Log window(log, tollimar::MainThreadDispatcher());
  log.AppendLine(QStringLiteral("kept"));
  DeliverHandOvers();

  window.ShowLog();
  QVERIFY(QTest::qWaitForWindowExposed(&window));
  QTest::mouseClick(window.btnHide(), Qt::LeftButton);
  QVERIFY(!window.isVisible());

  window.ShowLog();
  QVERIFY(QTest::qWaitForWindowExposed(&window));
  QTest::mouseClick(window.titleBar()->closeButton(), Qt::LeftButton);
  QVERIFY(!window.isVisible());

  window.ShowLog();
  QCOMPARE(ShownLines(window), QStringList{QStringLiteral("kept")});
}

void LogWindowTest::linesAfterTheWindowIsGoneAreDropped() {
  RunLog log;
  auto window = std::make_unique<TForm_Log>(log, tollimar::MainThreadDispatcher());
  std::thread worker([&log] { log.AppendLine(QStringLiteral("queued for a window that goes")); });
  worker.join();
  // The window is destroyed while the worker's hand-over is still queued, so delivering afterwards
  // must not reach it; the log still counts both lines.
  window.reset();
  DeliverHandOvers();  // must not touch the destroyed window
  log.AppendLine(QStringLiteral("no observer left"));
  QCOMPARE(log.LineCount(), 2);
}

TOLLIMAR_WINDOW_TEST(LogWindowTest)
#include "log_window_test.moc"
