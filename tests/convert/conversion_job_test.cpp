// The runner's conversion step, driven by a minimal runner.

#include "conversion_harness.h"
#include "damaged_media.h"
#include "tasks/conversion_job.h"
#include "convert/conversion_settings.h"
#include "convert/format_list.h"
#include "media_facts.h"
#include "tasks/task_list.h"
#include "support/file_bytes.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <QRegularExpression>
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <condition_variable>
#include <future>
#include <mutex>

namespace tollimar::test {
namespace {

// What a runner does for the step: its state setter never replaces Break;
// grid redraws and log lines are only recorded.
class RecordingHost : public ConversionRunnerHost {
 public:
  // Keeping Break lets a stop set by the test survive the step's later state changes.
  void SetTaskState(const TaskPtr& task, int state) override {
    UpdateTask(task, [state](TzelTaskItem& t) {
      if (t.State != TaskState::Break) t.State = state;
    });
  }
  void RedrawTaskRow(const TaskPtr& task) override {
    // UpdateTask returns the lambda's result, here the work position. It is read before mutex_ is
    // taken, so the host's lock is never held during UpdateTask.
    const int position = UpdateTask(task, [](const TzelTaskItem& t) { return static_cast<int>(t.WorkPos); });
    std::lock_guard lock(mutex_);
    ++row_redraws_;
    last_position_ = position;
    redrawn_.notify_all();
  }
  // Lets a test wait until the step has reported progress at least once.
  bool WaitForRedraw(int timeout_ms) {
    std::unique_lock lock(mutex_);
    return redrawn_.wait_for(lock, std::chrono::milliseconds(timeout_ms), [this] { return row_redraws_ > 0; });
  }
  void RefreshTaskGrid() override {
    std::lock_guard lock(mutex_);
    ++grid_refreshes_;
  }
  void Log(const QString& line) override {
    std::lock_guard lock(mutex_);
    lines_.append(line);
  }
  QStringList lines() const {
    std::lock_guard lock(mutex_);
    return lines_;
  }
  int row_redraws() const {
    std::lock_guard lock(mutex_);
    return row_redraws_;
  }
  int grid_refreshes() const {
    std::lock_guard lock(mutex_);
    return grid_refreshes_;
  }
  int last_position() const {
    std::lock_guard lock(mutex_);
    return last_position_;
  }

 private:
  mutable std::mutex mutex_;
  std::condition_variable redrawn_;
  QStringList lines_;
  int row_redraws_ = 0;
  int grid_refreshes_ = 0;
  int last_position_ = -1;
};

class ConversionJob : public ::testing::Test {
 protected:
  // Builds a convert task from the format list's preset for the extension. The output is
  // "converted" plus the extension in the test folder, and ConvertFile and OutputExt repeat the
  // record's name and extension.
  TaskPtr ConvertTaskOf(const QString& source, const QString& extension) {
    TaskPtr task = TaskNew();
    task->Kinds = tkConvert;
    task->Source = source;
    ConversionSettings settings;
    settings.ComboBox_FileExtChange(OutputFormatItems().at(FindFormatItem(extension)));
    task->OutputOptions = settings.ReadSettings();
    CompleteForJob(task->OutputOptions, QDir(folder_.path()).filePath(QStringLiteral("converted") + extension),
                   extension);
    task->ConvertFile = task->OutputOptions.FileName;
    task->OutputExt = extension;
    return task;
  }

  // Runs the step on a thread of its own, as the runner does, with a bound
  // on the wait so a hang fails the test instead of blocking it.
  bool Run(const TaskPtr& task, int timeout_ms = 60000) {
    auto step = std::async(std::launch::async, [&] { ConvertTask(task, PluginFolder(), host_); });
    if (step.wait_for(std::chrono::milliseconds(timeout_ms)) == std::future_status::ready) return true;
    // On a timeout the task is marked Break so the step can stop, then the task is freed and the
    // test fails.
    UpdateTask(task, [](TzelTaskItem& t) { t.State = TaskState::Break; });
    TaskFree(task);
    return false;
  }

  QTemporaryDir folder_;
  RecordingHost host_;
};

TEST_F(ConversionJob, ConvertsASourceFileAndReportsEachMilestone) {
  const TaskPtr task = ConvertTaskOf(TestClip(), QStringLiteral(".mp4"));
  ASSERT_TRUE(Run(task));
  const TzelTaskItem done = SnapshotTask(task);
  EXPECT_EQ(done.State, TaskState::Converted);
  // The work range runs 0 to 100, and both the task and the last redraw end at 100.
  EXPECT_EQ(done.WorkMax, 100);
  EXPECT_EQ(done.WorkPos, 100);
  EXPECT_EQ(host_.last_position(), 100);
  EXPECT_EQ(done.OutputOptions.FileFormat, QStringLiteral("mp4"));
  EXPECT_TRUE(done.ConvertStart.isValid());
  EXPECT_LE(done.ConvertStart, done.ConvertEnd);
  // The step releases its converter when it ends.
  EXPECT_EQ(task->Converter, nullptr);
  const QStringList lines = host_.lines();
  // Exactly three lines are expected: begin, end and the saved file's path.
  ASSERT_EQ(lines.size(), 3) << lines.join(QLatin1Char('\n')).toStdString();
  EXPECT_TRUE(lines[0].startsWith(QStringLiteral("Vedio convert begin:")));
  // Only the length of the time stamp is checked against the pattern "MM/DD/YYYY hh:mm:ss"; its
  // digits are not.
  EXPECT_EQ(lines[0].size(), QStringLiteral("Vedio convert begin:MM/DD/YYYY hh:mm:ss").size());
  EXPECT_TRUE(lines[1].startsWith(QStringLiteral("Vedio convert end:")));
  EXPECT_EQ(lines[2], QStringLiteral("Converted video save to:") + done.ConvertFile);
  EXPECT_GE(host_.grid_refreshes(), 1);
  EXPECT_EQ(ReadMediaFacts(done.ConvertFile).video_codec, QStringLiteral("mpeg4"));
}

TEST_F(ConversionJob, ADownloadingTaskConvertsTheDownloadedFile) {
  // With the download kind added, the step converts DownloadFile instead of the URL in Source.
  const TaskPtr task = ConvertTaskOf(QStringLiteral("http://www.youtube.com/watch?v=abcdefghijk"), QStringLiteral(".wmv"));
  task->Kinds = tkDownload | tkConvert;
  task->DownloadFile = TestClip();
  ASSERT_TRUE(Run(task));
  const TzelTaskItem done = SnapshotTask(task);
  EXPECT_EQ(done.State, TaskState::Converted);
  // ".wmv" is not in the container set, so FileFormat stays empty, yet the file comes out as asf
  // with wmav2 sound.
  EXPECT_TRUE(done.OutputOptions.FileFormat.isEmpty());
  const MediaFacts facts = ReadMediaFacts(done.ConvertFile);
  EXPECT_EQ(facts.container, QStringLiteral("asf"));
  EXPECT_EQ(facts.audio_codec, QStringLiteral("wmav2"));
}

// Every set-up failure ends 302 and says why in the run log, in the form of
// the converter's own error lines.
TEST_F(ConversionJob, SetUpFailuresEndAsConvertFailedWithTheirReason) {
  const QString text = QDir(folder_.path()).filePath(QStringLiteral("readme.avi"));
  WriteAll(text, "not a film\n");
  const QString truncated = QDir(folder_.path()).filePath(QStringLiteral("truncated.mp4"));
  ASSERT_FALSE(MakeMedia(GeneratedInput(1), truncated).isEmpty());
  // Cutting the file to a third of its size leaves an unreadable tail.
  QFile(truncated).resize(QFile(truncated).size() / 3);

  struct Case {
    const char* name;
    QString input;
    QString extension;
    std::function<void(TOutputOptions&)> change;
    QString library;
    const char* reason;       // in the run log
    // True when the output was refused after the input opened. The run log then starts with the
    // failure line naming ConvertFile.
    bool output_refused;      // "Converted video failed :" comes first
  };
  const auto keep = [](TOutputOptions&) {};
  const Case cases[] = {
      {"input that is no media", text, ".mp4", keep, PluginFolder(), "readme.avi", false},
      {"truncated input", truncated, ".mp4", keep, PluginFolder(), "truncated.mp4", false},
      {"unknown extra option", TestClip(), ".mp4", [](TOutputOptions& o) { o.ExtOptions = "frobnicate=1"; },
       PluginFolder(), "frobnicate", true},
      {"codec the container cannot hold", TestClip(), ".flv", [](TOutputOptions& o) { o.AudioCodec = "flac"; },
       PluginFolder(), "flac", true},
      {"unwritable output", TestClip(), ".mp4",
       [this](TOutputOptions& o) { o.FileName = QDir(folder_.path()).filePath("no/such/folder/out.mp4"); },
       PluginFolder(), "No such file or directory", true},
      {"encoder that cannot work", TestClip(), ".wav", [](TOutputOptions& o) { o.AudioCodec = "pcm_zork"; },
       PluginFolder(), "pcm_zork", true},
  };
  for (const Case& c : cases) {
    RecordingHost host;
    TaskPtr task = ConvertTaskOf(c.input, c.extension);
    c.change(task->OutputOptions);
    // ConvertFile is copied again after the change, because the unwritable-output case replaces
    // FileName.
    task->ConvertFile = task->OutputOptions.FileName;
    auto step = std::async(std::launch::async, [&] { ConvertTask(task, c.library, host); });
    ASSERT_EQ(step.wait_for(std::chrono::seconds(30)), std::future_status::ready) << c.name;
    EXPECT_EQ(SnapshotTask(task).State, TaskState::ConvertFailed) << c.name;
    EXPECT_EQ(task->Converter, nullptr) << c.name;
    const QStringList lines = host.lines();
    QStringList expected;
    if (c.output_refused) expected << QStringLiteral("Converted video failed :") + task->ConvertFile;
    // Apart from the optional failure line, exactly one more line is expected: the converter's
    // error in the "  #0.1: " form, naming the reason.
    ASSERT_EQ(lines.size(), expected.size() + 1) << c.name << ": " << lines.join('\n').toStdString();
    EXPECT_EQ(lines.mid(0, expected.size()), expected) << c.name;
    EXPECT_TRUE(lines.last().startsWith(QStringLiteral("  #0.1: "))) << c.name << ": " << lines.last().toStdString();
    EXPECT_TRUE(lines.last().contains(QString::fromLatin1(c.reason))) << c.name << ": " << lines.last().toStdString();
    if (c.output_refused) {
      // The single grid refresh is checked only for refused outputs.
      EXPECT_EQ(host.grid_refreshes(), 1) << c.name;
    }
  }
}

TEST_F(ConversionJob, AConverterErrorEndsAsFailed) {
  const QString broken = MakeMedia(GeneratedInput(1), QDir(folder_.path()).filePath(QStringLiteral("broken.avi")),
                                   QStringLiteral("mpeg4"), QString(), true);
  // More than 20 damaged video chunks are required, so the conversion meets decode errors.
  ASSERT_GT(DamageAviVideoChunks(broken), 20);
  const TaskPtr task = ConvertTaskOf(broken, QStringLiteral(".mp4"));
  ASSERT_TRUE(Run(task));
  EXPECT_EQ(SnapshotTask(task).State, TaskState::Failed);
  // The reason reaches the run log even at the quiet log level.
  const QStringList reasons = host_.lines().filter(QRegularExpression(QStringLiteral("^  #0\\.1: .+decoded")));
  // The expected line starts with "  #0.1: " and ends with a reason containing "decoded"; exactly
  // one such line must appear.
  EXPECT_EQ(reasons.size(), 1) << host_.lines().join(QLatin1Char('\n')).toStdString();
}

TEST_F(ConversionJob, BreakStopsTheJobWithinOneProgressInterval) {
  ASSERT_FALSE(LongClip().isEmpty());
  const TaskPtr task = ConvertTaskOf(LongClip(), QStringLiteral(".mp4"));
  // Scaling the 64x48 clip up to 640x480 slows the job enough for it to be stopped midway.
  task->OutputOptions.FrameSize = QStringLiteral("640x480");
  auto step = std::async(std::launch::async, [&] { ConvertTask(task, PluginFolder(), host_); });
  // The first redraw shows the conversion is running before Break is set.
  ASSERT_TRUE(host_.WaitForRedraw(20000));
  const auto stopped_at = std::chrono::steady_clock::now();
  UpdateTask(task, [](TzelTaskItem& t) { t.State = TaskState::Break; });
  ASSERT_EQ(step.wait_for(std::chrono::seconds(5)), std::future_status::ready);
  // The step must end within a second of Break being set.
  EXPECT_LT(std::chrono::steady_clock::now() - stopped_at, std::chrono::milliseconds(1000));
  EXPECT_EQ(SnapshotTask(task).State, TaskState::Break);
  EXPECT_EQ(task->Converter, nullptr);
}

}  // namespace
}  // namespace tollimar::test
