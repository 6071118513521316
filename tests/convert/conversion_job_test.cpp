// The runner's conversion step, driven by a minimal runner.

#include "conversion_harness.h"
#include "tasks/conversion_job.h"
#include "convert/conversion_settings.h"
#include "convert/format_list.h"
#include "media_facts.h"
#include "tasks/task_list.h"
#include "support/file_bytes.h"

#include <QDir>
#include <QTemporaryDir>

#include <QRegularExpression>
#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <future>
#include <mutex>

namespace tollimar::test {
namespace {

// What a runner does for the step: its state setter never replaces Break;
// grid redraws and log lines are only recorded.
class RecordingHost : public ConversionRunnerHost {
 public:
  void SetTaskState(const TaskPtr& task, int state) override {
    UpdateTask(task, [state](TzelTaskItem& t) {
      if (t.State != TaskState::Break) t.State = state;
    });
  }
  void RedrawTaskRow(const TaskPtr& task) override {
    const int position = UpdateTask(task, [](const TzelTaskItem& t) { return static_cast<int>(t.WorkPos); });
    std::lock_guard lock(mutex_);
    ++row_redraws_;
    last_position_ = position;
    redrawn_.notify_all();
  }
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
  EXPECT_EQ(done.WorkMax, 100);
  EXPECT_EQ(done.WorkPos, 100);
  EXPECT_EQ(host_.last_position(), 100);
  EXPECT_EQ(done.OutputOptions.FileFormat, QStringLiteral("mp4"));
  EXPECT_TRUE(done.ConvertStart.isValid());
  EXPECT_LE(done.ConvertStart, done.ConvertEnd);
  EXPECT_EQ(task->Converter, nullptr);
  const QStringList lines = host_.lines();
  ASSERT_EQ(lines.size(), 3) << lines.join(QLatin1Char('\n')).toStdString();
  EXPECT_TRUE(lines[0].startsWith(QStringLiteral("Vedio convert begin:")));
  EXPECT_EQ(lines[0].size(), QStringLiteral("Vedio convert begin:MM/DD/YYYY hh:mm:ss").size());
  EXPECT_TRUE(lines[1].startsWith(QStringLiteral("Vedio convert end:")));
  EXPECT_EQ(lines[2], QStringLiteral("Converted video save to:") + done.ConvertFile);
  EXPECT_GE(host_.grid_refreshes(), 1);
  EXPECT_EQ(ReadMediaFacts(done.ConvertFile).video_codec, QStringLiteral("mpeg4"));
}

TEST_F(ConversionJob, ADownloadingTaskConvertsTheDownloadedFile) {
  const TaskPtr task = ConvertTaskOf(QStringLiteral("http://www.youtube.com/watch?v=abcdefghijk"), QStringLiteral(".wmv"));
  task->Kinds = tkDownload | tkConvert;
  task->DownloadFile = TestClip();
  ASSERT_TRUE(Run(task));
  const TzelTaskItem done = SnapshotTask(task);
  EXPECT_EQ(done.State, TaskState::Converted);
  EXPECT_TRUE(done.OutputOptions.FileFormat.isEmpty());
  const MediaFacts facts = ReadMediaFacts(done.ConvertFile);
  EXPECT_EQ(facts.container, QStringLiteral("asf"));
  EXPECT_EQ(facts.audio_codec, QStringLiteral("wmav2"));
}

TEST_F(ConversionJob, SetUpFailuresEndAsConvertFailed) {
  const QString text = QDir(folder_.path()).filePath(QStringLiteral("readme.avi"));
  WriteAll(text, "not a film\n");

  const TaskPtr not_media = ConvertTaskOf(text, QStringLiteral(".mp4"));
  ASSERT_TRUE(Run(not_media));
  EXPECT_EQ(SnapshotTask(not_media).State, TaskState::ConvertFailed);
  EXPECT_TRUE(host_.lines().isEmpty());

  const TaskPtr bad_output = ConvertTaskOf(TestClip(), QStringLiteral(".wav"));
  bad_output->OutputOptions.AudioCodec = QStringLiteral("pcm_zork");
  const int refreshes = host_.grid_refreshes();
  ASSERT_TRUE(Run(bad_output));
  EXPECT_EQ(SnapshotTask(bad_output).State, TaskState::ConvertFailed);
  EXPECT_EQ(host_.lines(), QStringList{QStringLiteral("Converted video failed :") + bad_output->ConvertFile});
  EXPECT_EQ(host_.grid_refreshes(), refreshes + 1);
  EXPECT_EQ(bad_output->Converter, nullptr);
}

TEST_F(ConversionJob, AConverterErrorEndsAsFailed) {
  const TaskPtr task = ConvertTaskOf(TestClip(), QStringLiteral(".mp4"));
  task->OutputOptions.FileName = QDir(folder_.path()).filePath(QStringLiteral("no/such/folder/out.mp4"));
  ASSERT_TRUE(Run(task));
  EXPECT_EQ(SnapshotTask(task).State, TaskState::Failed);
  // The reason reaches the run log even at the quiet log level.
  const QStringList reasons = host_.lines().filter(QRegularExpression(QStringLiteral("^  #0\\.1: .+")));
  EXPECT_EQ(reasons.size(), 1) << host_.lines().join(QLatin1Char('\n')).toStdString();
}

TEST_F(ConversionJob, BreakStopsTheJobWithinOneProgressInterval) {
  ASSERT_FALSE(LongClip().isEmpty());
  const TaskPtr task = ConvertTaskOf(LongClip(), QStringLiteral(".mp4"));
  task->OutputOptions.FrameSize = QStringLiteral("640x480");
  auto step = std::async(std::launch::async, [&] { ConvertTask(task, PluginFolder(), host_); });
  ASSERT_TRUE(host_.WaitForRedraw(20000));
  const auto stopped_at = std::chrono::steady_clock::now();
  UpdateTask(task, [](TzelTaskItem& t) { t.State = TaskState::Break; });
  ASSERT_EQ(step.wait_for(std::chrono::seconds(5)), std::future_status::ready);
  EXPECT_LT(std::chrono::steady_clock::now() - stopped_at, std::chrono::milliseconds(1000));
  EXPECT_EQ(SnapshotTask(task).State, TaskState::Break);
  EXPECT_EQ(task->Converter, nullptr);
}

}  // namespace
}  // namespace tollimar::test
