// What the converter makes of an output-options record.

#include "conversion_harness.h"
#include "convert/conversion_settings.h"
#include "convert/format_list.h"
#include "media_facts.h"

#include <QDir>
#include <QTemporaryDir>

#include <gtest/gtest.h>

extern "C" {
#include <libavutil/parseutils.h>
}

namespace tollimar::test {
namespace {

// A fixture that builds output-options records inside one temporary folder per test. Each record
// gets a new numbered file name, so conversions in a loop never write over each other.
class AppliedOptions : public ::testing::Test {
 protected:
  // Every test converts the shared clip, so a failed clip stops the test here instead of inside
  // each conversion.
  void SetUp() override { ASSERT_FALSE(TestClip().isEmpty()); }

  TOutputOptions Record(const QString& extension) {
    TOutputOptions options;
    options.Initialise();
    // With outputs_ at 0 and ".avi", the first name is "out1.avi" and the next is "out2.avi".
    options.FileName = QDir(folder_.path()).filePath(QStringLiteral("out%1%2").arg(++outputs_).arg(extension));
    options.FileExt = extension;
    // FileFormat becomes a container name only for extensions in the container set; for any other
    // extension it stays empty.
    SetContainerFormat(options);
    return options;
  }

  QTemporaryDir folder_;
  int outputs_ = 0;
};

TEST_F(AppliedOptions, AnInitialisedRecordKeepsTheInputsSizeRateAndChannels) {
  const TOutputOptions output = Record(QStringLiteral(".avi"));
  const ConversionResult result = Convert(TestClip(), output);
  ASSERT_TRUE(result.finished) << result.message.toStdString();
  const MediaFacts facts = ReadMediaFacts(output.FileName);
  // With no codecs chosen, an .avi record gives mpeg4 video and mp3 sound. Size, rate, channels
  // and sample rate match the test clip: 160x120, 25 frames per second, stereo, 44100 Hz.
  EXPECT_EQ(facts.video_codec, QStringLiteral("mpeg4"));
  EXPECT_EQ(facts.audio_codec, QStringLiteral("mp3"));
  EXPECT_EQ(facts.width, 160);
  EXPECT_EQ(facts.height, 120);
  EXPECT_DOUBLE_EQ(facts.frame_rate, 25);
  EXPECT_EQ(facts.channels, 2);
  EXPECT_EQ(facts.sample_rate, 44100);
}

TEST_F(AppliedOptions, ExtraPixelFormatSurvivesTheRecordsLaterSettings) {
  TOutputOptions output = Record(QStringLiteral(".avi"));
  // The pixel format is given as an extra option before the codec, size, rate and bitrate fields.
  // The checks below require that none of those later fields resets it.
  output.ExtOptions = QStringLiteral("pix_fmt=rgb24");
  output.VideoCodec = QStringLiteral("png");
  output.FrameSize = QStringLiteral("96x64");
  output.FrameRate = QStringLiteral("10");
  output.VideoBitrate = 500000;
  const ConversionResult result = Convert(TestClip(), output);
  ASSERT_TRUE(result.finished) << result.message.toStdString();
  const MediaFacts facts = ReadMediaFacts(output.FileName);
  EXPECT_EQ(facts.pixel_format, QStringLiteral("rgb24"));
  EXPECT_EQ(facts.width, 96);
  EXPECT_EQ(facts.height, 64);
  EXPECT_DOUBLE_EQ(facts.frame_rate, 10);
}

TEST_F(AppliedOptions, AspectSetsTheShapeShownNotThePictureSize) {
  // Every aspect must leave the width at 160 and change only the display aspect.
  for (const char* aspect : {"16:9", "4:3", "5:4"}) {
    TOutputOptions output = Record(QStringLiteral(".avi"));
    output.FrameAspect = QString::fromLatin1(aspect);
    const ConversionResult result = Convert(TestClip(), output);
    ASSERT_TRUE(result.finished) << result.message.toStdString();
    const MediaFacts facts = ReadMediaFacts(output.FileName);
    EXPECT_EQ(facts.width, 160);
    AVRational wanted{};
    // av_parse_ratio turns "16:9" into a fraction (at most 255 in each part), and av_q2d gives
    // about 1.778. The 0.02 margin allows for a rounded sample aspect.
    av_parse_ratio(&wanted, aspect, 255, 0, nullptr);
    EXPECT_NEAR(facts.display_aspect, av_q2d(wanted), 0.02) << aspect;
  }
}

TEST_F(AppliedOptions, GifJobsConvertThroughRgb24) {
  ConversionSettings settings;
  // Choosing the gif format and completing the job adds pix_fmt=rgb24 to the extra options. At the
  // info log level, exactly one video line must then say the conversion goes through rgb24.
  settings.ComboBox_FileExtChange(OutputFormatItems().at(FindFormatItem(QStringLiteral(".gif"))));
  TOutputOptions output = settings.ReadSettings();
  // Record(".gif") is called only for a fresh file name in the test folder.
  CompleteForJob(output, Record(QStringLiteral(".gif")).FileName, QStringLiteral(".gif"));
  SetContainerFormat(output);
  const ConversionResult result = Convert(TestClip(), output, llInfo);
  ASSERT_TRUE(result.finished) << result.message.toStdString();
  EXPECT_EQ(result.log.filter(QStringLiteral("Video: gif")).filter(QStringLiteral("through rgb24")).size(), 1)
      << result.log.join(QLatin1Char('\n')).toStdString();
  EXPECT_EQ(ReadMediaFacts(output.FileName).video_codec, QStringLiteral("gif"));
}

TEST_F(AppliedOptions, TargetPresetsFollowTheNorm) {
  // Norm 0 leaves the choice to the input's rate. A rate of 10 fits neither norm, so NormDefault
  // decides (1 gives 352x288 at 25, 0 gives 352x240 at 29.97). A rate of 30000/1001 picks the
  // 240-line size even with default 1. Norms 1 and 2 fix the size whatever the input rate.
  const struct {
    int type;
    int norm;
    int norm_default;
    const char* input_rate;
    const char* video;
    const char* audio;
    int width;
    int height;
    double rate;
  } cases[] = {
      {1, 0, 1, "10", "mpeg1video", "mp2", 352, 288, 25},          // undecidable: the default, PAL
      {1, 0, 0, "10", "mpeg1video", "mp2", 352, 240, 30000 / 1001.0},  // undecidable: the default, NTSC
      {1, 0, 1, "30000/1001", "mpeg1video", "mp2", 352, 240, 30000 / 1001.0},  // decided by the input
      {2, 1, 1, "10", "mpeg2video", "mp2", 480, 576, 25},
      {3, 2, 1, "25", "mpeg2video", "ac3", 720, 480, 30000 / 1001.0},
  };
  for (const auto& c : cases) {
    TOutputOptions output = Record(QStringLiteral(".mpeg"));
    // Each preset must replace this 176x144 size, so a width or height of 176 or 144 would mean
    // the preset was ignored.
    output.FrameSize = QStringLiteral("176x144");  // the preset overrides the record
    output.TargetType = c.type;
    output.NormType = c.norm;
    output.NormDefault = c.norm_default;
    // A 0.6-second generated input keeps each conversion short while its frame rate varies per
    // case.
    const ConversionResult result = Convert(GeneratedInput(0.6, QStringLiteral("160x120"), QString::fromLatin1(c.input_rate)), output);
    ASSERT_TRUE(result.finished) << result.message.toStdString();
    const MediaFacts facts = ReadMediaFacts(output.FileName);
    EXPECT_EQ(facts.container, QStringLiteral("mpeg")) << c.type;
    EXPECT_EQ(facts.video_codec, QString::fromLatin1(c.video)) << c.type;
    EXPECT_EQ(facts.audio_codec, QString::fromLatin1(c.audio)) << c.type;
    EXPECT_EQ(facts.width, c.width) << c.type << " " << c.input_rate;
    EXPECT_EQ(facts.height, c.height) << c.type << " " << c.input_rate;
    EXPECT_NEAR(facts.frame_rate, c.rate, 0.01) << c.type << " " << c.input_rate;
  }
}

TEST_F(AppliedOptions, VolumeScalesTheLevelWith256Unchanged) {
  const double source = AudioPeak(TestClip());
  // The peak must stand well above the 0.01 margin; otherwise halving it or silencing it could not
  // be told from no change.
  ASSERT_GT(source, 0.05);
  // -1 and 256 both leave the level unchanged, 128 halves it and 0 silences it. For a source peak
  // of 0.8 the expected peaks are 0.8, 0.8, 0.4 and 0.
  const struct {
    int volume;
    double factor;
  } cases[] = {{-1, 1.0}, {256, 1.0}, {128, 0.5}, {0, 0.0}};
  for (const auto& c : cases) {
    TOutputOptions output = Record(QStringLiteral(".wav"));
    output.AudioVolume = c.volume;
    const ConversionResult result = Convert(TestClip(), output);
    ASSERT_TRUE(result.finished) << result.message.toStdString();
    EXPECT_NEAR(AudioPeak(output.FileName), source * c.factor, 0.01) << c.volume;
  }
}

// Bit rates asked for are the bit rates written.
TEST_F(AppliedOptions, BitRatesReachTheEncoders) {
  ConversionSettings settings;
  settings.ComboBox_FileExtChange(OutputFormatItems().at(FindFormatItem(QStringLiteral(".mp3"))));
  TOutputOptions mp3 = settings.ReadSettings();
  CompleteForJob(mp3, QDir(folder_.path()).filePath(QStringLiteral("preset.mp3")), QStringLiteral(".mp3"));
  SetContainerFormat(mp3);
  // The mp3 preset's bitrate text "64" is in kilobits, so the record holds 64000 bit/s.
  ASSERT_EQ(mp3.AudioBitrate, 64000);

  // The lambdas run at once to build a record in place. The allowed error is a tenth of the asked
  // rate, for example ±9600 bit/s at 96000. "ab=48k" sets the rate through the extra options
  // alone.
  const struct {
    const char* name;
    TOutputOptions output;
    double audio;  // bit/s
  } audio_cases[] = {
      {"mp3 preset", mp3, 64000},
      {"aac at 96k", [this] { auto o = Record(".mp4"); o.AudioBitrate = 96000; return o; }(), 96000},
      {"extra ab=48k", [this] { auto o = Record(".mp3"); o.ExtOptions = "ab=48k"; return o; }(), 48000},
  };
  for (const auto& c : audio_cases) {
    const ConversionResult result = Convert(TestClip(), c.output);
    ASSERT_TRUE(result.finished) << c.name << ": " << result.message.toStdString();
    EXPECT_NEAR(ReadMediaFacts(c.output.FileName).audio_bitrate, c.audio, c.audio * 0.1) << c.name;
  }
  // The encoder's rate control undershoots on a short simple clip: the
  // rates must stay below what was asked and follow it.
  double measured[2] = {};
  const int64_t asked[2] = {100000, 400000};
  for (int i = 0; i < 2; ++i) {
    TOutputOptions output = Record(QStringLiteral(".mp4"));
    output.VideoBitrate = asked[i];
    const ConversionResult result = Convert(TestClip(), output);
    ASSERT_TRUE(result.finished) << asked[i] << ": " << result.message.toStdString();
    measured[i] = ReadMediaFacts(output.FileName).video_bitrate;
    // The upper bound is a quarter above the asked rate, for example 125000 for 100000.
    EXPECT_LT(measured[i], asked[i] * 1.25) << asked[i];
  }
  // Asking for four times the rate must give more than 2.5 times the measured rate. A bitrate that
  // never reached the encoder fails here even though both runs undershoot.
  EXPECT_GT(measured[1], measured[0] * 2.5) << measured[0] << " and " << measured[1];
}

TEST_F(AppliedOptions, OlderEncoderNamesReachTodaysEncoders) {
  // The older names libamr_wb and libfaac are accepted and produce amr_wb and aac streams. amr_wb
  // is written at 16000 Hz instead of the clip's 44100. Every output must keep the 2-second length
  // of the clip.
  const struct {
    const char* extension;
    const char* audio_encoder;
    const char* codec;
    int sample_rate;
  } cases[] = {
      {".3gp", "libamr_wb", "amr_wb", 16000},
      {".amr", "libamr_wb", "amr_wb", 16000},
      {".mp4", "libfaac", "aac", 44100},
      {".wav", "pcm_alaw", "pcm_alaw", 44100},
  };
  for (const auto& c : cases) {
    TOutputOptions output = Record(QString::fromLatin1(c.extension));
    output.AudioCodec = QString::fromLatin1(c.audio_encoder);
    const ConversionResult result = Convert(TestClip(), output);
    ASSERT_TRUE(result.finished) << c.audio_encoder << ": " << result.message.toStdString();
    const MediaFacts facts = ReadMediaFacts(output.FileName);
    EXPECT_EQ(facts.audio_codec, QString::fromLatin1(c.codec)) << c.extension;
    EXPECT_EQ(facts.sample_rate, c.sample_rate) << c.extension;
    EXPECT_NEAR(facts.duration, 2.0, 0.2) << c.extension;
  }
}

// Each case sets one field of an .flv record to a bad value. The conversion must fail before it
// starts (set_up false), with the given text in the message.
TEST_F(AppliedOptions, BadSettingsFailAtSetUpWithAClearText) {
  const struct {
    const char* field;
    const char* value;
    const char* error;
  } cases[] = {
      {"acodec", "pcm_zork", "Unknown encoder 'pcm_zork'"},
      {"vcodec", "msmpeg4v1", "Unknown encoder 'msmpeg4v1'"},
      {"vcodec", "mp2", "'mp2' is not a video encoder"},
      {"acodec", "libx264", "'libx264' is not an audio encoder"},
      {"acodec", "wmav2", "cannot hold codec 'wmav2'"},
      {"ext", "bogus=1", "Unrecognized option 'bogus'"},
      {"ext", "pix_fmt=purple", "Invalid value 'purple' for option 'pix_fmt'"},
      {"size", "huge", "Invalid value 'huge' for option 's'"},
      {"format", "a4v", "Unknown output format 'a4v'"},
  };
  for (const auto& c : cases) {
    TOutputOptions output = Record(QStringLiteral(".flv"));
    const QString value = QString::fromLatin1(c.value);
    const QByteArray field(c.field);
    // Only one of these matches per case; the other fields keep the record's defaults.
    if (field == "acodec") output.AudioCodec = value;
    if (field == "vcodec") output.VideoCodec = value;
    if (field == "ext") output.ExtOptions = value;
    if (field == "size") output.FrameSize = value;
    if (field == "format") output.FileFormat = value;
    const ConversionResult result = Convert(TestClip(), output);
    EXPECT_FALSE(result.set_up) << c.value;
    EXPECT_TRUE(result.message.contains(QString::fromLatin1(c.error))) << result.message.toStdString();
  }
}

// An output path equal to the input must be refused at set-up. The last check reads the clip again
// to show it still lasts about 2 seconds, so it was not written over.
TEST_F(AppliedOptions, TheInputFileIsNeverTheOutput) {
  TOutputOptions output = Record(QStringLiteral(".avi"));
  output.FileName = TestClip();
  const ConversionResult result = Convert(TestClip(), output);
  EXPECT_FALSE(result.set_up);
  EXPECT_TRUE(result.message.contains(QStringLiteral("is the input file"))) << result.message.toStdString();
  EXPECT_GT(ReadMediaFacts(TestClip()).duration, 1.9);
}

}  // namespace
}  // namespace tollimar::test
