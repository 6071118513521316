// Inputs users really have: damaged bytes, recordings joined end to end,
// sound that changes its format midway. Each converts what can be read.

#include "conversion_harness.h"
#include "damaged_media.h"
#include "media_facts.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace tollimar::test {
namespace {

// Outputs go into one temporary folder per test; ConvertTo sets only the output file name, so the
// extension decides the container.
class DamagedInput : public ::testing::Test {
 protected:
  QString Path(const QString& name) const { return QDir(folder_.path()).filePath(name); }
  ConversionResult ConvertTo(const QString& input, const QString& name) {
    TOutputOptions output;
    output.FileName = Path(name);
    return Convert(input, output);
  }
  QTemporaryDir folder_;
};

TEST_F(DamagedInput, OverwrittenBytesAreSkippedAndTheRestConverts) {
  // GeneratedInput(2) yields a 2 s clip, which is why more than 1.5 s is expected to survive the
  // damage below.
  const QString clip = MakeMedia(GeneratedInput(2), Path(QStringLiteral("in.mp4")));
  ASSERT_FALSE(clip.isEmpty());
  // Writes 5000 bytes of 0xFF from offset 20000, which needs a file of at least 25000 bytes.
  ASSERT_TRUE(OverwriteBytes(clip, 20000, 5000, '\xff'));
  for (const char* name : {"out.mp4", "out.avi"}) {
    const ConversionResult result = ConvertTo(clip, QString::fromLatin1(name));
    ASSERT_TRUE(result.finished) << name << ": " << result.message.toStdString();
    const MediaFacts facts = ReadMediaFacts(Path(QString::fromLatin1(name)));
    EXPECT_FALSE(facts.video_codec.isEmpty()) << name;
    EXPECT_FALSE(facts.audio_codec.isEmpty()) << name;
    EXPECT_GT(facts.duration, 1.5) << name;
  }
}

TEST_F(DamagedInput, AFileThatYieldsNothingFailsWithAReason) {
  // The AVI holds mpeg4 video and no audio, so damaging every video chunk leaves nothing
  // decodable.
  const QString clip = MakeMedia(GeneratedInput(1), Path(QStringLiteral("broken.avi")), QStringLiteral("mpeg4"),
                                 QString(), true);
  // More than 20 chunks must be damaged, which confirms the damage actually reached the video.
  ASSERT_GT(DamageAviVideoChunks(clip), 20);
  const ConversionResult result = ConvertTo(clip, QStringLiteral("out.mp4"));
  ASSERT_TRUE(result.ended);
  // The job ends with an exception whose message explains that nothing could be decoded.
  EXPECT_TRUE(result.exception);
  EXPECT_TRUE(result.message.contains(QStringLiteral("could be decoded"))) << result.message.toStdString();
}

// Joined with `cat`, the second recording's clock starts again; the
// output runs on through both.
TEST_F(DamagedInput, RecordingsJoinedEndToEndConvertWhole) {
  // The same check runs for both .ts and .mpeg containers.
  for (const char* extension : {".ts", ".mpeg"}) {
    QStringList parts;
    for (const char* part : {"first", "second"}) {
      parts << MakeMedia(GeneratedInput(2), Path(QString::fromLatin1(part) + QString::fromLatin1(extension)));
      ASSERT_FALSE(parts.last().isEmpty()) << extension;
    }
    const QString joined = Path(QStringLiteral("joined") + QString::fromLatin1(extension));
    ASSERT_TRUE(JoinFiles(parts, joined));
    const ConversionResult result = ConvertTo(joined, QStringLiteral("joined.mp4"));
    ASSERT_TRUE(result.finished) << extension << ": " << result.message.toStdString();
    const MediaFacts facts = ReadMediaFacts(Path(QStringLiteral("joined.mp4")));
    // Two 2 s parts should give about 4 s and about 100 video packets, which is 25 per second
    // across both parts.
    EXPECT_NEAR(facts.duration, 4.0, 0.3) << extension;
    EXPECT_NEAR(facts.video_packets, 100, 5) << extension;
    EXPECT_FALSE(facts.audio_codec.isEmpty()) << extension;
  }
}

// Mono at 44100 Hz, then stereo at 48000 Hz, in one MPEG audio stream.
TEST_F(DamagedInput, SoundThatChangesItsFormatMidwayConvertsWhole) {
  // Each part is a 1 s tone, so the joined file should last about 2 s.
  const QString first = MakeMedia(ToneInput(1, 44100, 1), Path(QStringLiteral("mono.mp2")));
  const QString second = MakeMedia(ToneInput(1, 48000, 2), Path(QStringLiteral("stereo.mp2")));
  ASSERT_FALSE(first.isEmpty());
  ASSERT_FALSE(second.isEmpty());
  const QString joined = Path(QStringLiteral("joined.mp2"));
  ASSERT_TRUE(JoinFiles({first, second}, joined));
  for (const char* name : {"joined.wav", "joined.mp3"}) {
    const ConversionResult result = ConvertTo(joined, QString::fromLatin1(name));
    ASSERT_TRUE(result.finished) << name << ": " << result.message.toStdString();
    const MediaFacts facts = ReadMediaFacts(Path(QString::fromLatin1(name)));
    EXPECT_NEAR(facts.duration, 2.0, 0.15) << name;
    // The output keeps the first part's single channel throughout.
    EXPECT_EQ(facts.channels, 1) << name;
    EXPECT_GT(AudioPeak(Path(QString::fromLatin1(name))), 0.1) << name;  // the tone peaks at 1/8
  }
}

}  // namespace
}  // namespace tollimar::test
