#include "media/play_time.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace tollimar::media {

QString FormatClockTime(double seconds) {
  // Longer than any media can be; keeps the conversion to an integer defined.
  constexpr double kLongest = 1e12;
  const std::int64_t whole =
      (std::isfinite(seconds) && seconds > 0) ? static_cast<std::int64_t>(std::min(seconds, kLongest)) : 0;
  return QString::asprintf("%02lld:%02lld:%02lld", static_cast<long long>(whole / 3600),
                           static_cast<long long>(whole / 60 % 60), static_cast<long long>(whole % 60));
}

QString FormatPlayTime(double position_seconds, double length_seconds) {
  return FormatClockTime(position_seconds) + QStringLiteral(" / ") + FormatClockTime(length_seconds);
}

}  // namespace tollimar::media
