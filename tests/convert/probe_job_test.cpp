// Probing a media file as a job: the description reaches the owner on the
// main thread, and a cancel ends the job within a second.

#include "conversion_harness.h"
#include "convert/probe_job.h"
#include "support/event_loop_wait.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QObject>
#include <QThread>
#include <QTimer>

#include <gtest/gtest.h>

#include <chrono>
#include <optional>

namespace tollimar::test {
namespace {

// The callback is compared with the owner's thread to show it was handed to the main thread.
// RunLoopUntil spins the event loop so the queued callback can run; `job` keeps the handle alive
// until the test ends.
TEST(ProbeJob, TheDescriptionReachesTheOwnerOnTheMainThread) {
  QObject owner;
  std::optional<Outcome<QStringList>> result;
  bool main_thread = false;
  auto job = StartProbeJob(MainThreadDispatcher(), Lifetime::Of(&owner), TestClip(), PluginFolder(),
                           [&](Outcome<QStringList> lines) {
                             main_thread = QThread::currentThread() == owner.thread();
                             result = std::move(lines);
                           });
  RunLoopUntil([&] { return result.has_value(); });
  ASSERT_TRUE(result.has_value());
  EXPECT_TRUE(main_thread);
  ASSERT_TRUE(result->IsOk()) << result->Error().toStdString();
  EXPECT_EQ(result->Value().value(0), QStringLiteral("File Name: ") + TestClip());
  EXPECT_EQ(result->Value().value(1), QStringLiteral("Format Name: avi"));
}

// A failure arrives through the same callback as an Outcome error that names the path.
TEST(ProbeJob, AFileThatCannotBeReadGivesItsReason) {
  QObject owner;
  std::optional<Outcome<QStringList>> result;
  auto job = StartProbeJob(MainThreadDispatcher(), Lifetime::Of(&owner), QStringLiteral("/nonexistent/clip.mp4"),
                           PluginFolder(), [&](Outcome<QStringList> lines) { result = std::move(lines); });
  RunLoopUntil([&] { return result.has_value(); });
  ASSERT_TRUE(result.has_value());
  EXPECT_FALSE(result->IsOk());
  EXPECT_TRUE(result->Error().contains(QStringLiteral("/nonexistent/clip.mp4"))) << result->Error().toStdString();
}

// Cancels right after starting on the long clip. The callback must still arrive, within one second
// of the Cancel call including the wait; what it carries is not checked.
TEST(ProbeJob, CancelEndsTheJobWithinOneSecond) {
  QObject owner;
  std::optional<Outcome<QStringList>> result;
  auto job = StartProbeJob(MainThreadDispatcher(), Lifetime::Of(&owner), LongClip(), PluginFolder(),
                           [&](Outcome<QStringList> lines) { result = std::move(lines); });
  const auto asked = std::chrono::steady_clock::now();
  job->Cancel();
  RunLoopUntil([&] { return result.has_value(); });
  EXPECT_LT(std::chrono::steady_clock::now() - asked, std::chrono::seconds(1));
  ASSERT_TRUE(result.has_value());
}

}  // namespace
}  // namespace tollimar::test
