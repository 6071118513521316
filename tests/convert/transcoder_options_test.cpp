/*
 * Checks how output options become an ordered list of name/value transcoder pairs.
 * ParseOptionLines splits the free-text extra options. TranscoderOptions puts those extra pairs
 * first, then one pair for each set field in a fixed order, then the default norm and the target.
 * Fields at their unset value produce no pair.
 */
#include "convert/transcoder_options.h"

#include <gtest/gtest.h>

namespace tollimar {
namespace {

using Pair = QPair<QString, QString>;

// Builds an expected pair from Latin-1 strings.
Pair P(const char* name, const char* value) { return {QString::fromLatin1(name), QString::fromLatin1(value)}; }

// \r\n, \r and \n each end a line. Each line splits at its first '=', so metadata keeps
// "title=a=b". Blank lines are dropped, " an " is trimmed and gets an empty value, and "=orphan"
// has no name and is dropped.
TEST(TranscoderOptions, ExtraLinesSplitAtTheFirstEqualsOnAnyLineBreak) {
  const TranscoderOptionList list =
      ParseOptionLines(QStringLiteral("pix_fmt=rgb24\r\ng=12\rmetadata=title=a=b\n\n an \r\n=orphan"));
  const TranscoderOptionList expected = {P("pix_fmt", "rgb24"), P("g", "12"), P("metadata", "title=a=b"), P("an", "")};
  EXPECT_EQ(list, expected);
}

TEST(TranscoderOptions, AnInitialisedRecordSetsNothing) {
  TOutputOptions options;
  options.Initialise();
  EXPECT_TRUE(TranscoderOptions(options).isEmpty());
}

TEST(TranscoderOptions, ExtraLinesComeFirstThenTheRecordThenTheTarget) {
  TOutputOptions options;
  options.Initialise();
  // The leading line break gives no pair; only the pix_fmt line survives, at the front.
  options.ExtOptions = QStringLiteral("\r\npix_fmt=rgb24");
  options.FileFormat = QStringLiteral("gif");
  options.AudioCodec = QStringLiteral("mp2");
  options.DisableAudio = true;
  options.AudioVolume = 0;
  options.AudioChannels = 1;
  options.AudioSampleRate = 8000;
  options.AudioBitrate = 12200;
  options.VideoCodec = QStringLiteral("gif");
  options.DisableVideo = true;
  options.FrameRate = QStringLiteral("10");
  options.FrameSize = QStringLiteral("160x120");
  options.FrameAspect = QStringLiteral("4:3");
  options.VideoBitrate = 800000;
  options.TargetType = 1;
  // Booleans become "1", and volume 0 is kept because 0 is a set volume. Target type 1 is vcd;
  // with NormType 0 and the default norm 1 left by Initialise, the "pal" fallback comes just
  // before it.
  const TranscoderOptionList expected = {
      P("pix_fmt", "rgb24"), P("f", "gif"),     P("acodec", "mp2"),   P("an", "1"),      P("vol", "0"),
      P("ac", "1"),          P("ar", "8000"),   P("ab", "12200"),     P("vcodec", "gif"), P("vn", "1"),
      P("r", "10"),          P("s", "160x120"), P("aspect", "4:3"),   P("b", "800000"),
      P("target_norm_default", "pal"),          P("target", "vcd")};
  EXPECT_EQ(TranscoderOptions(options), expected);
}

// Channels, sample rate and bit rates of 0 and a volume of -1 are all left out. Volume 0 is kept
// in the test above, so volume needs at least 0 while the others need more than 0.
TEST(TranscoderOptions, SettingsBelowTheirThresholdAreLeftOut) {
  TOutputOptions options;
  options.Initialise();
  options.AudioChannels = 0;
  options.AudioSampleRate = 0;
  options.AudioBitrate = 0;
  options.VideoBitrate = 0;
  options.AudioVolume = -1;
  EXPECT_TRUE(TranscoderOptions(options).isEmpty());
}

// Type 1, 2, 3 give vcd, svcd, dvd; norm 1 adds pal-, norm 2 adds ntsc-, norm 0 adds nothing. A
// default norm of 1 gives "pal", while 0 and 2 both give "ntsc".
TEST(TranscoderOptions, TargetCarriesItsNormAndTheDefaultNorm) {
  const struct {
    int type;
    int norm;
    int norm_default;
    const char* target;
    const char* fallback;
  } cases[] = {{1, 0, 1, "vcd", "pal"},       {2, 1, 1, "pal-svcd", "pal"}, {3, 2, 1, "ntsc-dvd", "pal"},
               {1, 0, 0, "vcd", "ntsc"},      {3, 0, 2, "dvd", "ntsc"}};
  for (const auto& c : cases) {
    TOutputOptions options;
    options.Initialise();
    options.TargetType = c.type;
    options.NormType = c.norm;
    options.NormDefault = c.norm_default;
    const TranscoderOptionList expected = {P("target_norm_default", c.fallback), P("target", c.target)};
    EXPECT_EQ(TranscoderOptions(options), expected) << c.target;
  }
}

}  // namespace
}  // namespace tollimar
