#pragma once

// A task list, its grid and one runner against the fake site, for the tests
// of the task runner. The runner's notifications are handled on the test's
// main thread while the test waits for the run to end.

#include "fixtures/fake_site/fake_site.h"
#include "support/temp_home.h"
#include "tasks/run_all_task_thread.h"
#include "tasks/run_log.h"
#include "tasks/task_grid_model.h"
#include "tasks/task_list.h"

#include <QTemporaryDir>
#include "support/test_printers.h"

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <vector>

namespace tollimar::test {

class RunnerTest : public ::testing::Test {
 protected:
  RunnerTest();
  ~RunnerTest() override;

  // A Ready download task of `source` into `file` (a name in the test's
  // folder, or a full path).
  TaskPtr AddDownload(const QString& source, const QString& file, TaskKinds kinds = tkDownload);
  TaskPtr Add(const TaskPtr& task);
  QString PathOf(const QString& name) const;

  // Starts a runner and handles its notifications until the run has ended
  // (failing the test after `timeout`). `hooks` are called as well.
  void RunToEnd(const RunnerNotifications& hooks = {},
                std::chrono::milliseconds timeout = std::chrono::seconds(30));

  int StateOf(const TaskPtr& task) const;
  QString ShownState(const TaskPtr& task) const;  // the grid's state cell
  bool LogHas(const QString& line) const;
  bool LogHasPrefix(const QString& prefix) const;

  FakeSite site_;
  ProxyThroughFakeSite proxy_{site_};
  TempHome home_;
  QTemporaryDir dir_;
  TaskGridModel grid_;
  TaskList list_;
  RunLog log_;
  std::unique_ptr<TRunAllTaskThread> runner_;
  std::vector<int> states_;  // every state-changed notification, in order
  int runs_ended_ = 0;
  QString library_folder_;  // where conversions load the converter from
  std::chrono::milliseconds stall_timeout_{};  // of the runner's media transfers
};

}  // namespace tollimar::test
