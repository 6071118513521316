/*
 * Checks RunLog, which stores lines split at line breaks and tells observers about them. Each
 * observer is a pair of callbacks, one for appended lines and one for Clear, and is added and
 * removed by the id AddObserver returns. Observers are called on the thread that appends. Under
 * concurrent appends they hear lines in the same order the log stores them. An observer may remove
 * itself during its own call.
 */
#include "tasks/run_log.h"

#include "support/test_printers.h"

#include <gtest/gtest.h>

#include <thread>

namespace tollimar {
namespace {

TEST(RunLog, LineBreaksSplitATextIntoLines) {
  struct Case {
    QString text;
    QStringList lines;
  };
  // "\n", "\r\n" and a lone "\r" all end a line. An empty text still adds one empty line, and a
  // text that ends in a break adds an empty last line.
  const Case cases[] = {
      {"Vedio download begin:", {"Vedio download begin:"}},
      {"first\nsecond", {"first", "second"}},
      {"first\r\nsecond\rthird", {"first", "second", "third"}},
      {"", {""}},
      {"ends\n", {"ends", ""}},
  };
  for (const Case& c : cases) {
    RunLog log;
    log.AppendLine(QStringLiteral("before"));
    log.AppendLine(c.text);
    EXPECT_EQ(log.Lines(), QStringList{"before"} + c.lines) << c.text.toStdString();
  }
}

TEST(RunLog, ClearEmptiesItAndLaterLinesStartAtTheTop) {
  RunLog log;
  int cleared = 0;
  // A null line callback is allowed when only Clear matters to the observer.
  log.AddObserver({nullptr, [&] { ++cleared; }});
  log.AppendLine(QStringLiteral("a"));
  log.Clear();
  EXPECT_EQ(log.LineCount(), 0);
  EXPECT_EQ(cleared, 1);
  log.AppendLine(QStringLiteral("b"));
  EXPECT_EQ(log.Lines(), QStringList({"b"}));
}

TEST(RunLog, ObserversHearLinesOnTheAppendingThreadUntilRemoved) {
  RunLog log;
  QStringList heard;
  std::thread::id heardOn;
  // The id returned here is what RemoveObserver takes.
  const int id = log.AddObserver({[&](const QStringList& lines) {
                                    heard += lines;
                                    heardOn = std::this_thread::get_id();
                                  },
                                  nullptr});
  std::thread::id appendedOn;
  std::thread worker([&] {
    appendedOn = std::this_thread::get_id();
    log.AppendLine(QStringLiteral("one\ntwo"));
  });
  worker.join();
  EXPECT_EQ(heard, QStringList({"one", "two"}));
  // The callback ran on the worker thread itself, not on the thread that added the observer.
  EXPECT_EQ(heardOn, appendedOn);

  log.RemoveObserver(id);
  log.AppendLine(QStringLiteral("three"));
  EXPECT_EQ(heard.size(), 2);
  // After removal the log still stores lines, here "one", "two" and "three", but it no longer
  // reports them.
  EXPECT_EQ(log.LineCount(), 3);
}

TEST(RunLog, ObserversSeeConcurrentLinesInTheLogsOrder) {
  RunLog log;
  QStringList heard;  // guarded by the log's notification order
  log.AddObserver({[&](const QStringList& lines) { heard += lines; }, nullptr});
  auto producer = [&log](QChar tag) {
    for (int i = 0; i < 500; ++i) log.AppendLine(QString(tag) + QString::number(i));
  };
  std::thread a(producer, QLatin1Char('a'));
  std::thread b(producer, QLatin1Char('b'));
  a.join();
  b.join();
  EXPECT_EQ(log.LineCount(), 1000);
  // Because every observer call came in the log's own order, the lines heard match the stored
  // lines exactly.
  EXPECT_EQ(heard, log.Lines());
}

TEST(RunLog, AnObserverMayRemoveItselfWhileBeingNotified) {
  RunLog log;
  int calls = 0;
  int id = 0;
  id = log.AddObserver({[&](const QStringList&) {
                          ++calls;
                          log.RemoveObserver(id);
                        },
                        nullptr});
  log.AppendLine(QStringLiteral("a"));
  log.AppendLine(QStringLiteral("b"));
  // The second line is not delivered, because the observer removed itself while hearing the first.
  EXPECT_EQ(calls, 1);
}

}  // namespace
}  // namespace tollimar
