// Encoders that declare no limits get a rate and channel count they accept;
// containers without a codec table refuse codecs nothing would read back.

#include "conversion_harness.h"
#include "damaged_media.h"
#include "media_facts.h"

#include <QDir>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace tollimar::test {
namespace {

// Each case feeds a 1 s tone at the input rate and channel count, then checks what the encoder
// opened with; for example, 96000 Hz with 6 channels into a WMV's default encoder yields 48000 Hz
// stereo.
TEST(EncoderLimits, SoundIsFittedToWhatTheEncoderOpensWith) {
  QTemporaryDir folder;
  const struct {
    const char* output;
    const char* encoder;  // "" = the container's default
    int input_rate;
    int input_channels;
    int rate;
    int channels;
  } cases[] = {
      {"many.wmv", "", 96000, 6, 48000, 2},
      {"stereo.wmv", "", 44100, 2, 44100, 2},
      {"g726.wav", "g726", 44100, 2, 8000, 1},
      {"gsm.wav", "libgsm_ms", 44100, 2, 8000, 1},
      {"roq.roq", "roq_dpcm", 44100, 2, 22050, 2},
  };
  for (const auto& c : cases) {
    TOutputOptions output;
    output.FileName = QDir(folder.path()).filePath(QString::fromLatin1(c.output));
    output.AudioCodec = QString::fromLatin1(c.encoder);
    // A 1 s tone, so each output is also expected to last about 1 s.
    const ConversionResult result = Convert(ToneInput(1, c.input_rate, c.input_channels), output);
    ASSERT_TRUE(result.finished) << c.output << ": " << result.message.toStdString();
    const MediaFacts facts = ReadMediaFacts(output.FileName);
    EXPECT_EQ(facts.sample_rate, c.rate) << c.output;
    EXPECT_EQ(facts.channels, c.channels) << c.output;
    EXPECT_NEAR(facts.duration, 1.0, 0.15) << c.output;
  }
}

// Each pairing must be refused before conversion starts, with a "cannot hold codec" message;
// ".RoQ" also checks that the extension is matched regardless of case.
TEST(EncoderLimits, ContainersRefuseCodecsTheyCannotCarry) {
  QTemporaryDir folder;
  const struct {
    const char* output;
    const char* video;
    const char* audio;
  } cases[] = {
      {"x.RoQ", "bmp", ""},
      {"x.mmf", "", "mp2"},
      {"x.h264", "mpeg4", ""},
      {"x.mp3", "", "aac"},
  };
  for (const auto& c : cases) {
    TOutputOptions output;
    output.FileName = QDir(folder.path()).filePath(QString::fromLatin1(c.output));
    output.VideoCodec = QString::fromLatin1(c.video);
    output.AudioCodec = QString::fromLatin1(c.audio);
    const ConversionResult result = Convert(TestClip(), output);
    EXPECT_FALSE(result.set_up) << c.output;
    EXPECT_TRUE(result.message.contains(QStringLiteral("cannot hold codec"))) << c.output << ": "
                                                                             << result.message.toStdString();
  }
  // None of the refused cases leaves a file in the folder.
  EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files), QStringList());
}

}  // namespace
}  // namespace tollimar::test
