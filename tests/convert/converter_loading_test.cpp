// Loading the converter plugin. A program of its own: the plugin, once
// loaded, stays loaded for the whole process.

#include "conversion_harness.h"
#include "tasks/conversion_job.h"
#include "convert/converter_library.h"
#include "convert/format_list.h"
#include "convert/tccav_converter.h"
#include "support/file_bytes.h"
#include "tasks/task_list.h"

#include <QDir>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <mutex>

namespace tollimar::test {
namespace {

// Stores state changes into the task itself and collects log lines, so a test can inspect both
// after ConvertTask returns.
class LoggingHost : public ConversionRunnerHost {
 public:
  void SetTaskState(const TaskPtr& task, int state) override {
    // The lambda captures state by value and writes it through UpdateTask.
    UpdateTask(task, [state](TzelTaskItem& t) { t.State = state; });
  }
  // Redraw requests are ignored because these tests read the task and the log directly.
  void RedrawTaskRow(const TaskPtr&) override {}
  void RefreshTaskGrid() override {}
  void Log(const QString& line) override {
    std::lock_guard lock(mutex_);
    lines_.append(line);
  }
  QStringList lines() const {
    std::lock_guard lock(mutex_);
    return lines_;
  }

 private:
  // Declared mutable so that the const lines() can lock it; it guards lines_ between Log and
  // lines().
  mutable std::mutex mutex_;
  QStringList lines_;
};

// Runs before any test loads the plugin.
TEST(ConverterLoading, AJobWithoutThePluginEndsConvertFailedAndSaysWhy) {
  // The empty folder holds neither a plugin nor in.avi.
  QTemporaryDir empty;
  TaskPtr task = TaskNew();
  task->Kinds = tkConvert;
  task->Source = QDir(empty.path()).filePath(QStringLiteral("in.avi"));
  task->OutputOptions.FileName = QDir(empty.path()).filePath(QStringLiteral("out.mp4"));
  LoggingHost host;
  ConvertTask(task, empty.path(), host);
  EXPECT_EQ(SnapshotTask(task).State, TaskState::ConvertFailed);
  // Exactly one log line is expected, prefixed with the task tag "  #0.1: ", and it names the
  // missing plugin.
  ASSERT_EQ(host.lines().size(), 1) << host.lines().join(QLatin1Char('\n')).toStdString();
  EXPECT_TRUE(host.lines()[0].startsWith(QStringLiteral("  #0.1: The converter plugin "))) << host.lines()[0].toStdString();
  EXPECT_TRUE(host.lines()[0].contains(QStringLiteral("missing")));
}

// The steps must run in this order, because the plugin stays loaded for the rest of the process
// once LoadAVLib succeeds.
TEST(ConverterLoading, FailsWithoutAWorkingPluginAndSucceedsOnceItIsThere) {
  QTemporaryDir empty;
  QTemporaryDir broken;
  // A plain text file under the plugin's name makes loading fail with "Cannot load" rather than
  // "missing".
  WriteAll(QDir(broken.path()).filePath(QString::fromLatin1(kConverterPluginName)), "not a shared object");

  TCCAVConverter converter;
  EXPECT_FALSE(converter.LoadAVLib(empty.path()));
  EXPECT_TRUE(converter.LastError().contains(QStringLiteral("missing"))) << converter.LastError().toStdString();
  EXPECT_FALSE(converter.LoadAVLib(broken.path()));
  EXPECT_TRUE(converter.LastError().contains(QStringLiteral("Cannot load"))) << converter.LastError().toStdString();
  EXPECT_FALSE(converter.Loaded());

  EXPECT_TRUE(converter.LoadAVLib(PluginFolder())) << converter.LastError().toStdString();
  EXPECT_TRUE(converter.OpenProbe(TestClip()));

  // A new converter loads successfully from an empty folder, because the process already has the
  // plugin loaded from the earlier call.
  TCCAVConverter later;
  EXPECT_TRUE(later.LoadAVLib(empty.path()));
  EXPECT_TRUE(later.OpenProbe(TestClip()));
}

}  // namespace
}  // namespace tollimar::test
