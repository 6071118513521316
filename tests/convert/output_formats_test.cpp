// Every item of the format list converts the test clip with its preset, and
// the result holds the container and codecs expected.

#include "conversion_harness.h"
#include "convert/conversion_settings.h"
#include "convert/format_list.h"
#include "media_facts.h"

#include <QDir>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace tollimar::test {
namespace {

// One row per item of the format list, in the list's order; the strings are compared with the
// demuxer and codec names that ReadMediaFacts reads back.
struct Expected {
  const char* extension;
  const char* container;  // demuxer name reading the result
  const char* video;      // "" = no video stream
  const char* audio;      // "" = no audio stream
  // Raw streams carry no time: they are read with their own demuxer and
  // their length is their frame count at the clip's 25 frames a second.
  bool raw = false;
};

// The single demuxer name libavformat reports for the ISO media family, so the mp4, mov, 3gp, 3g2
// and psp results all read back under it.
constexpr const char* kIsoMedia = "mov,mp4,m4a,3gp,3g2,mj2";

// Row order must match OutputFormatItems exactly, since CoversEveryItemOfTheFormatList compares
// index by index. A new format item needs a row at the same position.
const Expected kFormats[] = {
    {".3g2", kIsoMedia, "h263", "amr_nb"},
    {".3gp", kIsoMedia, "h263", "amr_nb"},
    {".avi", "avi", "wmv2", "mp3"},
    {".asf", "asf", "msmpeg4v3", "flac"},
    {".dvd", "mpeg", "mpeg2video", "mp2"},
    {".flv", "flv", "flv1", "mp3"},
    {".gif", "gif", "gif", ""},
    {".gxf", "gxf", "mpeg2video", "pcm_s16le"},
    {".h261", "h261", "h261", "", true},
    {".h263", "h263", "h263", "", true},
    {".h264", "h264", "h264", "", true},
    {".mjpeg", "mjpeg", "mjpeg", "", true},
    {".mp4", kIsoMedia, "mpeg4", "aac"},
    {".mov", kIsoMedia, "h264", "aac"},
    {".mpeg", "mpeg", "mpeg1video", "mp2"},
    {".ogg", "ogg", "theora", "vorbis"},
    {".psp", kIsoMedia, "h264", "aac"},
    {".rm", "rm", "rv10", "ac3"},
    {".swf", "swf", "flv1", "mp3"},
    {".vob", "mpeg", "mpeg2video", "mp2"},
    {".wmv", "asf", "wmv2", "wmav2"},
    {".ac3", "ac3", "", "ac3"},
    {".aiff", "aiff", "", "pcm_s16be"},
    {".amr", "amr", "", "amr_nb"},
    {".au", "au", "", "pcm_s16be"},
    {".flac", "flac", "", "flac"},
    {".mp2", "mp3", "", "mp2"},
    {".mp3", "mp3", "", "mp3"},
    {".mmf", "mmf", "", "adpcm_yamaha"},
    {".voc", "voc", "", "pcm_s16le"},
    {".wav", "wav", "", "pcm_s16le"},
};

// Empty fixture: each run gets everything it needs from its Expected row.
class OutputFormat : public ::testing::TestWithParam<Expected> {};

// Fails if the list gains, loses or reorders an item without the table following.
TEST(OutputFormatTable, CoversEveryItemOfTheFormatList) {
  const QStringList items = OutputFormatItems();
  ASSERT_EQ(items.size(), static_cast<qsizetype>(std::size(kFormats)));
  for (qsizetype i = 0; i < items.size(); ++i) EXPECT_EQ(ExtensionOfItem(items[i]), kFormats[i].extension);
}

// Builds the job the way the window does: picking the item applies its preset, ReadSettings turns
// the settings into output options, CompleteForJob names the file in the temporary folder, and
// SetContainerFormat sets the container.
TEST_P(OutputFormat, ConvertsTheClipWithItsPreset) {
  const Expected& expected = GetParam();
  const QString clip = TestClip();
  ASSERT_FALSE(clip.isEmpty());
  QTemporaryDir folder;
  const QString extension = QString::fromLatin1(expected.extension);
  const QString item = OutputFormatItems().at(FindFormatItem(extension));

  ConversionSettings settings;
  settings.ComboBox_FileExtChange(item);
  TOutputOptions output = settings.ReadSettings();
  CompleteForJob(output, QDir(folder.path()).filePath(QStringLiteral("out") + extension), extension);
  SetContainerFormat(output);

  const ConversionResult result = Convert(clip, output);
  ASSERT_TRUE(result.set_up) << result.message.toStdString();
  ASSERT_TRUE(result.ended);
  ASSERT_TRUE(result.finished) << result.message.toStdString();

  // Raw rows force their own container as the demuxer. The other rows let the probe choose, so the
  // container check tests what the probe finds.
  const MediaFacts facts = ReadMediaFacts(output.FileName, expected.raw ? expected.container : nullptr);
  ASSERT_TRUE(facts.opened);
  EXPECT_EQ(facts.container, expected.container);
  EXPECT_EQ(facts.video_codec, expected.video);
  EXPECT_EQ(facts.audio_codec, expected.audio);
  // The clip lasts 2 s, with 0.2 s of slack. Raw streams are timed by packet count, so 50 video
  // packets at 25 a second give 2.0.
  EXPECT_NEAR(expected.raw ? facts.video_packets / 25.0 : facts.duration, 2.0, 0.2);
  // AMR narrowband output must be 8 kHz mono.
  if (extension == QLatin1String(".amr") || extension.startsWith(QLatin1String(".3g"))) {
    EXPECT_EQ(facts.sample_rate, 8000);
    EXPECT_EQ(facts.channels, 1);
  }
  // These formats are expected at CIF size, 352x288.
  if (extension.startsWith(QLatin1String(".3g")) || extension == QLatin1String(".h261") ||
      extension == QLatin1String(".h263")) {
    EXPECT_EQ(facts.width, 352);
    EXPECT_EQ(facts.height, 288);
  }
}

INSTANTIATE_TEST_SUITE_P(EveryItem, OutputFormat, ::testing::ValuesIn(kFormats),
                         [](const ::testing::TestParamInfo<Expected>& info) {
                           // Test name is the extension without its dot: ".mp4" plus one character
                           // is "mp4".
                           return std::string(info.param.extension + 1);
                         });

}  // namespace
}  // namespace tollimar::test
