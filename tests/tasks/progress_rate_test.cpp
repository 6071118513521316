/*
 * Checks ProgressMeter and the text helpers. The meter reads an injected clock and, for each task
 * row, measures speed and time left from the first value seen in the task's current state. A
 * change of row or state starts a new measurement. The tests drive a fake clock forward step by
 * step.
 */
#include "tasks/progress_rate.h"

#include "support/test_printers.h"

#include <gtest/gtest.h>

#include <limits>

namespace tollimar {
namespace {

using namespace std::chrono_literals;

TEST(ProgressRate, SpeedAndTimeLeftFromTheFirstValueOfAStep) {
  ProgressMeter::Clock::time_point now{};
  // The clock is a lambda that returns the test's `now`, so each step moves time by `after`.
  ProgressMeter meter([&now] { return now; });
  struct Step {
    std::chrono::milliseconds after;  // since the previous step
    int row;
    int state;
    qint64 max;
    qint64 pos;
    double speed;
    double left;
  };
  // Step three comes 500 ms after the first value: (300 − 100) / 0.5 s = 400 per second, and (1000
  // − 300) / 400 = 1.75 s left. Step four comes 1.2 s in: 300 / 1.2 = 250 per second, but with no
  // maximum there is no time left. Converting then restarts the measurement: 20 per second, and 70
  // / 20 = 3.5 s left. After 200 ms nothing is reported yet. A task that does not move, or is in
  // Break, reports 0 and −1.
  const Step steps[] = {
      {0ms, 1, TaskState::Downloading, 1000, 100, 0, -1},     // the measurement starts
      {200ms, 1, TaskState::Downloading, 1000, 200, 0, -1},   // too early to tell
      {300ms, 1, TaskState::Downloading, 1000, 300, 400, 1.75},
      {700ms, 1, TaskState::Downloading, 0, 400, 250, -1},    // no length known: no time left
      {0ms, 1, TaskState::Converting, 100, 10, 0, -1},        // a new step starts again
      {1000ms, 1, TaskState::Converting, 100, 30, 20, 3.5},
      {0ms, 2, TaskState::Uploading, 50, 0, 0, -1},           // another task too
      {2000ms, 2, TaskState::Uploading, 50, 0, 0, -1},        // nothing moved
      {0ms, 2, TaskState::Break, 50, 10, 0, -1},              // no progress in this state
  };
  for (const Step& step : steps) {
    now += step.after;
    TzelTaskItem task;
    task.Row = step.row;
    task.State = step.state;
    task.WorkMax = step.max;
    task.WorkPos = step.pos;
    const ProgressRate rate = meter.Measure(task);
    EXPECT_DOUBLE_EQ(rate.unitsPerSecond, step.speed) << step.state << " at " << step.pos;
    EXPECT_DOUBLE_EQ(rate.secondsLeft, step.left) << step.state << " at " << step.pos;
  }
}

TEST(ProgressRate, Texts) {
  // Speeds that are zero or negative give no text.
  EXPECT_EQ(SpeedText(0), QString());
  EXPECT_EQ(SpeedText(-5), QString());
  EXPECT_TRUE(SpeedText(1572864).endsWith(QStringLiteral(" MB/s")));
  EXPECT_EQ(DurationText(-1), QString());
  EXPECT_EQ(DurationText(0), QStringLiteral("00:00"));
  // Part of a second counts as a whole one, so 0.2 shows as "00:01". An hour or more adds an hours
  // field: 3723 s is 1:02:03. A negative or infinite time gives no text.
  EXPECT_EQ(DurationText(0.2), QStringLiteral("00:01"));
  EXPECT_EQ(DurationText(3723), QStringLiteral("1:02:03"));
  EXPECT_EQ(DurationText(std::numeric_limits<double>::infinity()), QString());
}

}  // namespace
}  // namespace tollimar
