#include "convert/media_facts.h"
#include "media/media_player.h"
#include "media/player_clips.h"
#include "media/player_volume.h"
#include "media/player_waits.h"

#include <QDir>
#include <QSignalSpy>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cmath>

namespace tollimar::media {
namespace {

TEST(PlayerVolume, BarPositionsGiveALinearAmplitude) {
  struct Case {
    int level;
    double gain;
  };
  const Case cases[] = {
      {0, 0.0}, {1000, 0.1}, {3000, 0.3}, {5000, 0.5}, {10000, 1.0}, {-200, 0.0}, {25000, 1.0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.level);
    EXPECT_DOUBLE_EQ(VolumeGain(c.level), c.gain);
    // libmpv turns its volume percent into an amplitude as (volume/100)^3.
    EXPECT_NEAR(std::pow(MpvVolumeForLevel(c.level) / 100.0, 3), c.gain, 1e-9);
  }
}

TEST(PlayerVolume, PlayerKeepsTheLevelWithinTheBar) {
  MediaPlayer player(test::NullOutputs());
  EXPECT_EQ(player.VolumeLevel(), kVolumeLevelInitial);
  player.SetVolumeLevel(12000);
  EXPECT_EQ(player.VolumeLevel(), kVolumeLevelMax);
  player.SetVolumeLevel(-3);
  EXPECT_EQ(player.VolumeLevel(), kVolumeLevelMin);
}

// Plays the short clip to its end into a WAV file at `level` and returns
// the loudest sample written (0..1), -1 when that failed.
double PlayedPeak(int level, const QString& wav) {
  PlayerOutputs outputs;
  outputs.video = "null";
  outputs.audio = "pcm";
  outputs.options.push_back({"ao-pcm-file", wav.toUtf8()});
  {
    MediaPlayer player(outputs);
    player.SetVolumeLevel(level);
    QSignalSpy finished(&player, &MediaPlayer::finished);
    if (!test::OpenAndWait(player, test::ShortPlayerClip())) return -1;
    if (!test::WaitUntil([&] { return !finished.isEmpty(); })) return -1;
  }  // the WAV file is complete once the player is gone
  return test::AudioPeak(wav);
}

TEST(PlayerVolume, SoundIsPlayedAtTheBarsShareOfItsAmplitude) {
  QTemporaryDir folder;
  const double full = PlayedPeak(kVolumeLevelMax, QDir(folder.path()).filePath(QStringLiteral("full.wav")));
  const double initial = PlayedPeak(kVolumeLevelInitial, QDir(folder.path()).filePath(QStringLiteral("initial.wav")));
  ASSERT_GT(full, 0.05);
  ASSERT_GE(initial, 0);
  EXPECT_NEAR(initial / full, 0.3, 0.02);
}

}  // namespace
}  // namespace tollimar::media
