/*
 * Checks that TOutputOptions::Initialise returns every field of a fully filled record to its unset
 * value, and that the result equals a record that was only constructed.
 */
#include "convert/output_options.h"

#include <gtest/gtest.h>

namespace tollimar {
namespace {

// Every field gets a value other than its unset one first, so a field that Initialise forgets to
// reset makes the test fail.
TEST(OutputOptions, InitialiseLeavesEverySettingUnsetExceptTheFixedOnes) {
  TOutputOptions options;
  options.FileName = QStringLiteral("/tmp/out.mp4");
  options.FileExt = QStringLiteral(".mp4");
  options.FileFormat = QStringLiteral("mp4");
  options.AudioCodec = QStringLiteral("aac");
  options.DisableAudio = true;
  // Volume 0 is set so the test can show that the reset goes to -1, not to 0.
  options.AudioVolume = 0;
  options.AudioChannels = 2;
  options.AudioSampleRate = 44100;
  options.AudioBitrate = 128000;
  options.AudioSync = 1;
  options.VideoCodec = QStringLiteral("mpeg4");
  options.DisableVideo = true;
  options.FrameRate = QStringLiteral("25");
  options.FrameSize = QStringLiteral("320x240");
  options.FrameAspect = QStringLiteral("4:3");
  options.VideoBitrate = 768000;
  options.TargetType = 3;
  options.NormType = 2;
  options.NormDefault = 0;
  options.ExtOptions = QStringLiteral("pix_fmt=rgb24");

  options.Initialise();

  EXPECT_TRUE(options.FileName.isEmpty() && options.FileExt.isEmpty() && options.FileFormat.isEmpty());
  EXPECT_TRUE(options.AudioCodec.isEmpty() && options.VideoCodec.isEmpty());
  EXPECT_TRUE(options.FrameRate.isEmpty() && options.FrameSize.isEmpty() && options.FrameAspect.isEmpty());
  EXPECT_TRUE(options.ExtOptions.isEmpty());
  EXPECT_FALSE(options.DisableAudio);
  EXPECT_FALSE(options.DisableVideo);
  // -1 everywhere: a volume of 0 would mean silence.
  EXPECT_EQ(options.AudioVolume, -1);
  EXPECT_EQ(options.AudioChannels, -1);
  EXPECT_EQ(options.AudioSampleRate, -1);
  EXPECT_EQ(options.AudioBitrate, -1);
  EXPECT_EQ(options.VideoBitrate, -1);
  EXPECT_EQ(options.AudioSync, 0);
  EXPECT_EQ(options.TargetType, 0);
  EXPECT_EQ(options.NormType, 0);
  // The default norm resets to 1, not 0; TranscoderOptions turns 1 into the "pal" fallback and 0
  // into "ntsc".
  EXPECT_EQ(options.NormDefault, 1);
  // A record nobody filled is in the same state.
  EXPECT_EQ(options, TOutputOptions{});
}

}  // namespace
}  // namespace tollimar
