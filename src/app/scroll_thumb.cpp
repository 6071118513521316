/*
 * Converts between scroll values, the fixed 0..127 position scale and thumb pixel offsets. It
 * works in 64-bit intermediates, so a range multiplied by a position cannot overflow int.
 */
#include "app/scroll_thumb.h"

#include <algorithm>

namespace tollimar {

int ScrollScalePosition(int value, int minimum, int maximum) {
  if (maximum <= minimum) return -1;
  const long long clamped = std::clamp(value, minimum, maximum);
  // Truncates: value 50 in 0..200 gives 50 * 127 / 200 = 31.
  return static_cast<int>((clamped - minimum) * kScrollScale / (static_cast<long long>(maximum) - minimum));
}

int ScrollValueAt(int position, int minimum, int maximum) {
  if (maximum <= minimum) return minimum;
  const long long held = std::clamp(position, 0, kScrollScale);
  const long long range = static_cast<long long>(maximum) - minimum;
  // Adds half the scale before dividing, which rounds to the nearest value: position 31 in 0..200
  // gives (6200 + 63) / 127 = 49.
  return static_cast<int>(minimum + (held * range + kScrollScale / 2) / kScrollScale);
}

int ThumbOffset(int track_length, int thumb_length, int position) {
  const long long free_length = static_cast<long long>(track_length) - thumb_length;
  // Whole part towards zero, as the position never exceeds the scale.
  const long long offset = free_length * position / kScrollScale;
  // A thumb longer than its track, or a position of -1, can make the product negative; a negative
  // result becomes 0.
  return offset < 0 ? 0 : static_cast<int>(offset);
}

int PositionAtThumbOffset(int offset, int track_length, int thumb_length) {
  const long long free_length = static_cast<long long>(track_length) - thumb_length;
  if (free_length <= 0) return 0;
  // The offset is not clamped here; taking it from DraggedThumbOffset keeps the result within
  // 0..127.
  return static_cast<int>(static_cast<long long>(offset) * kScrollScale / free_length);
}

int DraggedThumbOffset(int cursor, int grab, int track_length, int thumb_length) {
  const int free_length = std::max(0, track_length - thumb_length);
  // A thumb at least as long as its track has no free length and stays at 0.
  return std::clamp(cursor - grab, 0, free_length);
}

}  // namespace tollimar
