#pragma once

#include <QString>

namespace tollimar::media {

// The player's time label: the position and the length as
// "hh:mm:ss / hh:mm:ss". A time that is not above 0 (or not a number)
// reads as 00:00:00; parts of a second are dropped.
QString FormatPlayTime(double position_seconds, double length_seconds);

// One time as "hh:mm:ss" (hours take more digits past 99).
QString FormatClockTime(double seconds);

}  // namespace tollimar::media
