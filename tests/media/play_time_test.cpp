/*
 * Checks `FormatPlayTime` against a table of position and length pairs. Each value is shown as
 * hours:minutes:seconds with the fraction dropped. Negative, NaN and infinite values are shown as
 * zero, and hours widen past two digits.
 */
#include "media/play_time.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace tollimar::media {
namespace {

struct PlayTimeCase {
  double position;
  double length;
  const char* text;
};

TEST(PlayTime, FormatsPositionAndLength) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const double inf = std::numeric_limits<double>::infinity();
  // Worked example: 61.999 truncates to 61 s, shown as 00:01:01, and 3723.9 truncates to 3723 s,
  // which is 1 h 2 min 3 s. Since 59.5 stays 00:00:59, nothing is rounded up.
  const PlayTimeCase cases[] = {
      {0, 0, "00:00:00 / 00:00:00"},
      {0, 3723, "00:00:00 / 01:02:03"},
      {61.999, 3723.9, "00:01:01 / 01:02:03"},
      {59.5, 60, "00:00:59 / 00:01:00"},
      {-4, -1, "00:00:00 / 00:00:00"},
      {nan, inf, "00:00:00 / 00:00:00"},
      {0.4, 0.9, "00:00:00 / 00:00:00"},
      {36000, 359999, "10:00:00 / 99:59:59"},
      {360000, 360061, "100:00:00 / 100:01:01"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(FormatPlayTime(c.position, c.length), QString::fromLatin1(c.text));
  }
}

}  // namespace
}  // namespace tollimar::media
