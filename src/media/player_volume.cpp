/*
 * Maps a volume bar position to an amplitude factor, then to libmpv's cubic volume value.
 */
#include "media/player_volume.h"

#include <algorithm>
#include <cmath>

namespace tollimar::media {

double VolumeGain(int level) {
  return static_cast<double>(std::clamp(level, kVolumeLevelMin, kVolumeLevelMax)) / kVolumeLevelMax;
}

// Example: 3000 gives gain 0.3, so volume 100 × cbrt(0.3) ≈ 66.9.
double MpvVolumeForLevel(int level) { return 100.0 * std::cbrt(VolumeGain(level)); }

}  // namespace tollimar::media
