/*
 * Runs the task runner on conversion tasks. Each task reads a media file and writes the chosen
 * output format. The tests cover a good conversion with its log lines, an input that is not media,
 * and Skip while a long conversion runs. In each case the run must go on to the next task.
 */
#include "runner_harness.h"

#include "../convert/conversion_harness.h"
#include "support/file_bytes.h"

#include <QElapsedTimer>
#include <QFile>

namespace tollimar::test {
namespace {

class RunnerConvert : public RunnerTest {
 protected:
  // The runner loads its conversion libraries from PluginFolder().
  RunnerConvert() { library_folder_ = PluginFolder(); }

  // The output path and extension are set both on the task and on its output options. SourceSize
  // is taken from the input file as it is now.
  TaskPtr AddConvert(const QString& input, const QString& output, const QString& extension) {
    TaskPtr task = TaskNew();
    task->Row = -1;
    task->Kinds = tkConvert;
    task->Source = input;
    task->SourceSize = QFile(input).size();
    task->ConvertFile = PathOf(output);
    task->OutputExt = extension;
    task->OutputOptions.FileName = task->ConvertFile;
    task->OutputOptions.FileExt = extension;
    return Add(task);
  }

  // A clip long enough to be skipped while it converts, made once.
  static QString LongClip() {
    // Both statics are made once per process, so the long clip is generated only once and stays in
    // its folder until the program ends. An empty path means the generation did not finish, which
    // the skip test asserts.
    static QTemporaryDir folder;
    static const QString clip = [] {
      TOutputOptions output;
      output.Initialise();
      output.FileName = folder.filePath(QStringLiteral("long.avi"));
      output.FileExt = QStringLiteral(".avi");
      const ConversionResult made = Convert(GeneratedInput(60, QStringLiteral("320x240")), output);
      return made.finished ? output.FileName : QString();
    }();
    return clip;
  }
};

TEST_F(RunnerConvert, ConvertsAndLogsTheJob) {
  const TaskPtr task = AddConvert(TestClip(), QStringLiteral("clip.flv"), QStringLiteral(".flv"));
  RunToEnd();
  EXPECT_EQ(StateOf(task), TaskState::Converted);
  EXPECT_GT(QFile(PathOf(QStringLiteral("clip.flv"))).size(), 0);
  EXPECT_TRUE(LogHasPrefix(QStringLiteral("Vedio convert begin:")));
  EXPECT_TRUE(LogHas(QStringLiteral("Converted video save to:") + PathOf(QStringLiteral("clip.flv"))));
}

TEST_F(RunnerConvert, AnInputThatIsNotMediaFailsAndTheRunGoesOn) {
  const QString text = PathOf(QStringLiteral("notes.avi"));
  // A text file with a video extension, converted before a good clip, shows that one failed
  // conversion does not stop the run.
  WriteAll(text, "just some words, not a video\n");
  const TaskPtr bad = AddConvert(text, QStringLiteral("notes.mp4"), QStringLiteral(".mp4"));
  const TaskPtr good = AddConvert(TestClip(), QStringLiteral("good.flv"), QStringLiteral(".flv"));
  RunToEnd();
  EXPECT_EQ(StateOf(bad), TaskState::ConvertFailed);
  EXPECT_EQ(StateOf(good), TaskState::Converted);
}

TEST_F(RunnerConvert, SkipDuringAConversionEndsItWithinOneProgressIntervalAndTheRunGoesOn) {
  const QString input = LongClip();
  ASSERT_FALSE(input.isEmpty());
  const TaskPtr skipped = AddConvert(input, QStringLiteral("skipped.mp4"), QStringLiteral(".mp4"));
  const TaskPtr next = AddConvert(TestClip(), QStringLiteral("next.flv"), QStringLiteral(".flv"));
  QElapsedTimer since_skip;
  qint64 ended_after_ms = -1;
  RunnerNotifications hooks;
  hooks.TaskDrawn = [&](const TaskPtr& task) {
    const TzelTaskItem record = SnapshotTask(task);
    // Skip is asked for on the first draw that shows the skipped task converting with progress.
    // The timer starts at the same moment, and the timer's validity keeps this from happening
    // twice.
    if (task == skipped && record.State == TaskState::Converting && record.WorkPos > 0 && !since_skip.isValid()) {
      since_skip.start();
      runner_->Skip();
    }
  };
  hooks.TaskEnded = [&] {
    // Only the first task end after the skip is timed, which is the skipped task's end.
    if (since_skip.isValid() && ended_after_ms < 0) ended_after_ms = since_skip.elapsed();
  };
  RunToEnd(hooks);
  ASSERT_TRUE(since_skip.isValid()) << "the conversion showed no progress";
  // A skipped conversion ends in Break, not ConvertFailed.
  EXPECT_EQ(StateOf(skipped), TaskState::Break);
  EXPECT_GE(ended_after_ms, 0);
  EXPECT_LT(ended_after_ms, 1000) << "one progress interval is 500 ms";
  EXPECT_EQ(StateOf(next), TaskState::Converted);
}

}  // namespace
}  // namespace tollimar::test
