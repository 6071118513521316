// The converter component: probing, job events, stopping and bad inputs.

#include "conversion_harness.h"
#include "convert/tccav_converter.h"
#include "media_facts.h"
#include "support/file_bytes.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <vector>

namespace tollimar::test {
namespace {

// Makes a copy of the test clip as folder/copy plus the given extension, using Initialise()
// defaults; it returns an empty string if the conversion did not finish.
QString MakeClipCopy(const QString& folder, const QString& extension) {
  TOutputOptions output;
  output.Initialise();
  output.FileName = QDir(folder).filePath(QStringLiteral("copy") + extension);
  const ConversionResult made = Convert(TestClip(), output);
  return made.finished ? output.FileName : QString();
}

// Shrinks the file to the given fraction of its size; for example, 0.5 of 100000 bytes gives
// 50000, and the cast drops any fraction of a byte.
bool Truncate(const QString& path, double fraction) {
  QFile file(path);
  return file.resize(static_cast<qint64>(file.size() * fraction));
}

// The first five description lines have a fixed order, while each stream line is found anywhere in
// the list.
TEST(Converter, ProbeDescribesTheFile) {
  TCCAVConverter converter;
  ASSERT_TRUE(converter.LoadAVLib(PluginFolder()));
  ASSERT_TRUE(converter.OpenProbe(TestClip()));
  EXPECT_EQ(converter.ProbeFileName(), TestClip());
  const QStringList lines = converter.ProbeDescription();
  // This check comes before the indexed reads below, so a short description fails here instead of
  // reading past the end.
  ASSERT_GE(lines.size(), 8);
  EXPECT_EQ(lines[0], QStringLiteral("File Name: ") + TestClip());
  EXPECT_EQ(lines[1], QStringLiteral("Format Name: avi"));
  EXPECT_EQ(lines[2], QStringLiteral("Format Long Name: AVI (Audio Video Interleaved)"));
  EXPECT_TRUE(lines[3].startsWith(QStringLiteral("File Size: "))) << lines[3].toStdString();
  EXPECT_TRUE(lines[3].endsWith(QStringLiteral(" KB"))) << lines[3].toStdString();
  EXPECT_EQ(lines[4], QStringLiteral("Duration: 00:00:02.00"));
  EXPECT_TRUE(lines[5].startsWith(QStringLiteral("Bit Rate: "))) << lines[5].toStdString();
  // filter() keeps lines containing the text, so a count of 1 means exactly one matching stream
  // line.
  EXPECT_TRUE(lines.filter(QStringLiteral("Stream #0: Video: mpeg4, yuv420p, 160x120, 25.00 fps")).size() == 1)
      << lines.join(QLatin1Char('\n')).toStdString();
  EXPECT_TRUE(lines.filter(QStringLiteral("Stream #1: Audio: pcm_s16le, 44100 Hz, 2 channels")).size() == 1)
      << lines.join(QLatin1Char('\n')).toStdString();
  converter.CloseProbe();
  // After CloseProbe, the converter no longer describes any file.
  EXPECT_TRUE(converter.ProbeDescription().isEmpty());
}

// There are three non-media inputs: text named .avi, an MP4 cut in half, and a path that does not
// exist.
TEST(Converter, RefusesFilesThatAreNoMedia) {
  QTemporaryDir folder;
  const QString text = QDir(folder.path()).filePath(QStringLiteral("notes.avi"));
  WriteAll(text, QByteArray("This is a shopping list, not a film.\n").repeated(50));
  const QString truncated_mp4 = MakeClipCopy(folder.path(), QStringLiteral(".mp4"));
  ASSERT_TRUE(Truncate(truncated_mp4, 0.5));

  // Each input gets a fresh converter, so a failure cannot carry over from the previous input.
  for (const QString& input : {text, truncated_mp4, QDir(folder.path()).filePath(QStringLiteral("missing.avi"))}) {
    TCCAVConverter converter;
    ASSERT_TRUE(converter.LoadAVLib(PluginFolder()));
    EXPECT_FALSE(converter.OpenProbe(input)) << input.toStdString();
    TInputOptions options;
    options.FileName = input;
    EXPECT_EQ(converter.AddInput(options), -1) << input.toStdString();
    // The error text must name the input that failed.
    EXPECT_TRUE(converter.LastError().contains(input)) << converter.LastError().toStdString();
  }
}

// Each copy is cut to 55% of its 2 s length; either a partial output or a reported exception is
// accepted, but the job must end.
TEST(Converter, TruncatedStreamsConvertWhatIsThere) {
  QTemporaryDir folder;
  for (const char* extension : {".mpeg", ".avi", ".flv"}) {
    const QString input = MakeClipCopy(folder.path(), QString::fromLatin1(extension));
    ASSERT_TRUE(Truncate(input, 0.55)) << extension;
    TOutputOptions output;
    output.Initialise();
    // extension + 1 skips the leading dot, so ".mpeg" gives "frommpeg.mp4".
    output.FileName = QDir(folder.path()).filePath(QStringLiteral("from%1.mp4").arg(QString::fromLatin1(extension + 1)));
    const ConversionResult result = Convert(input, output);
    ASSERT_TRUE(result.ended) << extension;
    // When output is produced, its duration must lie between 0.4 and 1.8 s.
    EXPECT_TRUE(result.finished || result.exception) << extension;
    if (result.finished) {
      const double duration = ReadMediaFacts(output.FileName).duration;
      EXPECT_GT(duration, 0.4) << extension;
      EXPECT_LT(duration, 1.8) << extension;
    }
  }
}

TEST(Converter, ProgressReachesTheTotalAtTheEnd) {
  QTemporaryDir folder;
  TCCAVConverter converter;
  // The event log is attached to the converter before the job starts.
  EventLog events(converter);
  ASSERT_TRUE(converter.LoadAVLib(PluginFolder()));
  TInputOptions input;
  input.FileName = TestClip();
  const int index = converter.AddInput(input);
  // The first AddInput on a fresh converter returns index 0, which SetOutputFile then targets.
  ASSERT_EQ(index, 0);
  TOutputOptions output;
  output.FileName = QDir(folder.path()).filePath(QStringLiteral("out.mp4"));
  ASSERT_TRUE(converter.SetOutputFile(index, output)) << converter.LastError().toStdString();
  ASSERT_TRUE(converter.Start());
  ASSERT_TRUE(events.WaitForEnd(30000));
  EXPECT_TRUE(events.finished());
  EXPECT_GE(events.progress_events(), 1);
  // The total is near 2000000, matching the clip's 2 s length.
  EXPECT_NEAR(events.last_progress_total(), 2000000, 50000);
  // The final progress event must reach the total under integer division: with a total of 2000000,
  // the last duration must lie in [2000000, 2020000).
  EXPECT_EQ(events.last_progress_duration() * 100 / events.last_progress_total(), 100);
}

// The default is 500; a request of 20 is raised to the floor of 100, and 250 is kept as given.
TEST(Converter, ProgressIntervalHasAFloor) {
  TCCAVConverter converter;
  EXPECT_EQ(converter.ProgressInterval(), 500);
  converter.SetProgressInterval(20);
  EXPECT_EQ(converter.ProgressInterval(), 100);
  converter.SetProgressInterval(250);
  EXPECT_EQ(converter.ProgressInterval(), 250);
}

// Two jobs, stopped during the first: both end, neither finished nor failed,
// the running one within one progress interval.
TEST(Converter, StopAllEndsTheRunningJobAndTheWaitingOnes) {
  QTemporaryDir folder;
  TCCAVConverter converter;
  std::mutex mutex;
  std::condition_variable changed;
  bool progressed = false;
  // Records each OnTerminate call in order.
  struct End {
    int index;
    bool finished;
    bool exception;
  };
  std::vector<End> ends;
  // The callbacks take the mutex because the test thread reads progressed and ends while waiting
  // on changed.
  converter.OnProgress = [&](int, int64_t, int, int64_t, double, double, int64_t, int64_t) {
    std::lock_guard lock(mutex);
    progressed = true;
    changed.notify_all();
  };
  converter.OnTerminate = [&](int index, bool finished, bool exception, const QString&) {
    std::lock_guard lock(mutex);
    ends.push_back({index, finished, exception});
    changed.notify_all();
  };
  ASSERT_TRUE(converter.LoadAVLib(PluginFolder()));
  // Fails at once if LongClip() returned an empty path.
  ASSERT_FALSE(LongClip().isEmpty());
  for (int job = 0; job < 2; ++job) {
    TInputOptions input;
    input.FileName = LongClip();
    const int index = converter.AddInput(input);
    ASSERT_EQ(index, job);
    TOutputOptions output;
    output.FileName = QDir(folder.path()).filePath(QStringLiteral("long%1.mp4").arg(job));
    output.FrameSize = QStringLiteral("640x480");
    ASSERT_TRUE(converter.SetOutputFile(index, output)) << converter.LastError().toStdString();
  }
  ASSERT_TRUE(converter.Start());
  std::unique_lock lock(mutex);
  // Waiting for the first progress event makes StopAll land while the first job is running and the
  // second is still waiting.
  ASSERT_TRUE(changed.wait_for(lock, std::chrono::seconds(20), [&] { return progressed; }));
  const auto stopped_at = std::chrono::steady_clock::now();
  converter.StopAll();
  ASSERT_TRUE(changed.wait_for(lock, std::chrono::seconds(5), [&] { return ends.size() == 2; }));
  // The running job must end within one progress interval (500 ms by default) of StopAll.
  EXPECT_LT(std::chrono::steady_clock::now() - stopped_at, std::chrono::milliseconds(converter.ProgressInterval()));
  for (int job = 0; job < 2; ++job) {
    // Ends arrive in index order: the running job first, then the waiting one.
    EXPECT_EQ(ends[job].index, job);
    EXPECT_FALSE(ends[job].finished);
    EXPECT_FALSE(ends[job].exception);
  }
  lock.unlock();
  // Neither job leaves a file: a stopped job never replaces the output.
  EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files | QDir::Hidden), QStringList());
}

// StartTime 500 and Duration 1000 give an output of about 1.0 s, so the input window is measured
// in milliseconds.
TEST(Converter, ConvertsOnlyThePartAskedFor) {
  QTemporaryDir folder;
  TInputOptions input;
  input.FileName = TestClip();
  input.StartTime = 500;
  input.Duration = 1000;
  TOutputOptions output;
  output.FileName = QDir(folder.path()).filePath(QStringLiteral("part.avi"));
  const ConversionResult result = Convert(input, output);
  ASSERT_TRUE(result.finished) << result.message.toStdString();
  EXPECT_NEAR(ReadMediaFacts(output.FileName).duration, 1.0, 0.1);
}

// LoadAVLib is never called, so each call fails and LastError gets set.
TEST(Converter, CallsWithoutLoadedLibrariesFail) {
  TCCAVConverter converter;
  EXPECT_FALSE(converter.Loaded());
  EXPECT_FALSE(converter.OpenProbe(TestClip()));
  TInputOptions input;
  input.FileName = TestClip();
  EXPECT_EQ(converter.AddInput(input), -1);
  EXPECT_FALSE(converter.Start());
  EXPECT_FALSE(converter.LastError().isEmpty());
}

}  // namespace
}  // namespace tollimar::test
