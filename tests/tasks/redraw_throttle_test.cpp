/*
 * Checks RedrawThrottle, which lets one redraw through per interval. It remembers a value that was
 * held back so that TakePending can hand it over once, and Drawn restarts the interval after a
 * redraw that was not asked for. Each case replays a list of calls on a fake clock.
 */
#include "tasks/redraw_throttle.h"

#include "support/test_printers.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace tollimar {
namespace {

using std::chrono::milliseconds;

// One call on the throttle at a moment of a fake clock, and its answer.
struct Step {
  int at_ms;
  char call;  // 'A' Admit, 'P' TakePending, 'D' Drawn
  bool expected;
};

// With a 50 ms interval, a value at 49 ms waits and one at 50 ms is drawn, which is 20 draws per
// second. After Drawn at 40 ms, the next Admit is refused at 80 ms and passes at 90 ms, 50 ms
// after the forced draw.
TEST(RedrawThrottle, DrawsAtMostOncePerIntervalAndNeverLosesTheLastValue) {
  struct Case {
    std::string name;
    std::vector<Step> steps;
  };
  const Case cases[] = {
      {"the first value is drawn at once", {{0, 'A', true}, {0, 'P', false}}},
      {"values within the interval wait, the next one after it is drawn",
       {{0, 'A', true}, {10, 'A', false}, {49, 'A', false}, {50, 'A', true}, {50, 'P', false}}},
      {"a held-back value is pending once",
       {{0, 'A', true}, {20, 'A', false}, {30, 'P', true}, {31, 'P', false}}},
      {"an unconditional redraw takes the pending value and restarts the interval",
       {{0, 'A', true}, {20, 'A', false}, {40, 'D', true}, {41, 'P', false}, {80, 'A', false}, {90, 'A', true}}},
      {"a steady stream draws 20 per second",
       {{0, 'A', true}, {25, 'A', false}, {50, 'A', true}, {75, 'A', false}, {100, 'A', true}}},
  };
  for (const Case& c : cases) {
    int now_ms = 0;
    RedrawThrottle throttle(milliseconds(50), [&now_ms] {
      // The fake clock starts 1000 ms past the epoch, so no step falls on the zero time point.
      return RedrawThrottle::Clock::time_point(milliseconds(1000 + now_ms));
    });
    for (const Step& step : c.steps) {
      now_ms = step.at_ms;
      // Drawn returns nothing, so a 'D' step always compares a true answer.
      bool answer = true;
      if (step.call == 'A') answer = throttle.Admit();
      if (step.call == 'P') answer = throttle.TakePending();
      if (step.call == 'D') throttle.Drawn();
      EXPECT_EQ(answer, step.expected) << c.name << " at " << step.at_ms << " ms, call " << step.call;
    }
  }
}

}  // namespace
}  // namespace tollimar
