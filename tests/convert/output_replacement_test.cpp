// A job writes beside its output and puts the result in the output's place
// only when it finished: a failed or stopped job leaves the file that was
// there as it was, and no temporary file. An output that cannot be written
// is found when the output is set.

#include "conversion_harness.h"
#include "damaged_media.h"
#include "media_facts.h"
#include "support/file_bytes.h"

#include <QDir>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <unistd.h>

#include <chrono>
#include <condition_variable>
#include <mutex>

namespace tollimar::test {
namespace {

// Marker content: comparing the file's bytes with it shows the old output was left untouched.
const QByteArray kOldContent = "the film that was here before\n";

class OutputReplacement : public ::testing::Test {
 protected:
  QString Path(const QString& name) const { return QDir(folder_.path()).filePath(name); }
  // Creates an existing output filled with the marker and returns its path.
  QString OldFile(const QString& name) const {
    WriteAll(Path(name), kOldContent);
    return Path(name);
  }
  // Every file of the folder but the ones named.
  QStringList OtherFiles(const QStringList& expected) const {
    // Hidden files are listed too, so a dot-named temporary file left behind would still be
    // caught.
    QStringList files = QDir(folder_.path()).entryList(QDir::Files | QDir::Hidden);
    for (const QString& name : expected) files.removeAll(name);
    return files;
  }
  // A video-only clip whose every picture is damaged: it opens, but yields
  // nothing.
  QString UndecodableClip() {
    // Needs at least 20 damaged video chunks. Otherwise it returns an empty path, which the
    // calling test rejects.
    const QString clip = MakeMedia(GeneratedInput(1), Path(QStringLiteral("broken.avi")), QStringLiteral("mpeg4"),
                                   QString(), true);
    if (clip.isEmpty() || DamageAviVideoChunks(clip) < 20) return QString();
    return clip;
  }

  QTemporaryDir folder_;
};

// A finished job leaves a readable avi at the old path and no other file.
TEST_F(OutputReplacement, AFinishedJobReplacesTheOldFile) {
  TOutputOptions output;
  output.FileName = OldFile(QStringLiteral("out.avi"));
  const ConversionResult result = Convert(TestClip(), output);
  ASSERT_TRUE(result.finished) << result.message.toStdString();
  EXPECT_EQ(ReadMediaFacts(output.FileName).container, QStringLiteral("avi"));
  EXPECT_EQ(OtherFiles({QStringLiteral("out.avi")}), QStringList());
}

// The failed job must report an exception whose message mentions decoding; `broken.avi` is the
// only other file allowed to remain.
TEST_F(OutputReplacement, AFailedJobLeavesTheOldFileAndNoTemporaryFile) {
  const QString broken = UndecodableClip();
  ASSERT_FALSE(broken.isEmpty());
  TOutputOptions output;
  output.FileName = OldFile(QStringLiteral("out.mp4"));
  const ConversionResult result = Convert(broken, output);
  ASSERT_TRUE(result.ended);
  EXPECT_TRUE(result.exception);
  EXPECT_TRUE(result.message.contains(QStringLiteral("could be decoded"))) << result.message.toStdString();
  EXPECT_EQ(ReadAll(output.FileName), kOldContent);
  EXPECT_EQ(OtherFiles({QStringLiteral("out.mp4"), QStringLiteral("broken.avi")}), QStringList());
}

// Stops the job after its first progress report, so it ends while the output is still being
// written. It waits up to 20 s for progress and up to 5 s for the end.
TEST_F(OutputReplacement, AStoppedJobLeavesTheOldFileAndNoTemporaryFile) {
  ASSERT_FALSE(LongClip().isEmpty());
  TCCAVConverter converter;
  EventLog events(converter);
  ASSERT_TRUE(converter.LoadAVLib(PluginFolder()));
  TInputOptions input;
  input.FileName = LongClip();
  const int index = converter.AddInput(input);
  ASSERT_EQ(index, 0);
  TOutputOptions output;
  output.FileName = OldFile(QStringLiteral("long.mp4"));
  output.FrameSize = QStringLiteral("640x480");
  ASSERT_TRUE(converter.SetOutputFile(index, output)) << converter.LastError().toStdString();
  ASSERT_TRUE(converter.Start());
  ASSERT_TRUE(events.WaitForProgress(20000));
  converter.StopAll();
  ASSERT_TRUE(events.WaitForEnd(5000));
  // A stopped job counts as neither finished nor failed with an exception.
  EXPECT_FALSE(events.finished());
  EXPECT_FALSE(events.exception());
  EXPECT_EQ(ReadAll(output.FileName), kOldContent);
  EXPECT_EQ(OtherFiles({QStringLiteral("long.mp4")}), QStringList());
}

// Each case must be refused at SetOutputFile, before any job runs, with an error that names the
// path and the case's reason.
TEST_F(OutputReplacement, AnOutputThatCannotBeWrittenIsRefusedWhenSet) {
  WriteAll(Path(QStringLiteral("plain.txt")), "x");
  QDir(folder_.path()).mkdir(QStringLiteral("folder.mp4"));
  struct Case {
    QString output;
    const char* reason;
  };
  const Case cases[] = {
      {Path(QStringLiteral("plain.txt/x.mp4")), "Not a directory"},
      {Path(QStringLiteral("missing/x.mp4")), "No such file or directory"},
      {Path(QStringLiteral("folder.mp4")), "it is a folder"},
      {QStringLiteral("/sys/x.mp4"), ""},
  };
  for (const Case& c : cases) {
    // The /sys case is skipped when /sys is writable, as when the tests run as root.
    if (c.output.startsWith(QLatin1String("/sys")) && ::access("/sys", W_OK) == 0) continue;
    TCCAVConverter converter;
    ASSERT_TRUE(converter.LoadAVLib(PluginFolder()));
    TInputOptions input;
    input.FileName = TestClip();
    const int index = converter.AddInput(input);
    ASSERT_EQ(index, 0);
    TOutputOptions output;
    output.FileName = c.output;
    EXPECT_FALSE(converter.SetOutputFile(index, output)) << c.output.toStdString();
    EXPECT_TRUE(converter.LastError().contains(c.output)) << converter.LastError().toStdString();
    EXPECT_TRUE(converter.LastError().contains(QString::fromLatin1(c.reason))) << converter.LastError().toStdString();
  }
  // No refused output may leave a file behind; `folder.mp4` is a directory, so QDir::Files does
  // not list it.
  EXPECT_EQ(OtherFiles({QStringLiteral("plain.txt")}), QStringList());
}

}  // namespace
}  // namespace tollimar::test
