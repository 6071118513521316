#pragma once

namespace tollimar::media {

// The volume bar's scale: 0 (silent) to 10000 (the sound as recorded),
// ticks every 1000, a new window starts at 3000. The loudness follows the
// bar linearly: at 3000 every sample is played at 30 % of its amplitude.
inline constexpr int kVolumeLevelMin = 0;
inline constexpr int kVolumeLevelMax = 10000;
inline constexpr int kVolumeLevelTick = 1000;
inline constexpr int kVolumeLevelInitial = 3000;

// The amplitude factor of a bar position (0..1; positions outside the bar
// are held to its ends).
double VolumeGain(int level);

// The value of libmpv's "volume" property that plays at that amplitude.
// libmpv's volume is a cubic scale (percent, gain = (volume / 100)^3).
double MpvVolumeForLevel(int level);

}  // namespace tollimar::media
