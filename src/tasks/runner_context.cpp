/*
 * Holds what the runner thread and its steps share: the current task with its own stop source,
 * plus the route that every state change, log line, redraw and notification takes to the
 * user-interface thread. Each such hand-over goes through UiDispatcher::RunSync with the run's
 * stop token and waits there. Progress redraws pass the throttle before they are handed over.
 */
#include "tasks/runner_context.h"

#include "tasks/task_grid.h"
#include "tasks/task_list.h"

namespace tollimar {

RunnerContext::RunnerContext(TaskGridModel& grid, TaskList& list, QString libraryFolder,
                             RunnerNotifications notifications, UiDispatcher& ui, RunLog& log,
                             LifetimeToken receiver, std::chrono::milliseconds stallTimeout)
    : grid_(grid),
      list_(list),
      library_folder_(std::move(libraryFolder)),
      stall_timeout_(stallTimeout),
      notifications_(std::move(notifications)),
      ui_(ui),
      log_(log),
      receiver_(std::move(receiver)) {}

TaskPtr RunnerContext::Task() const {
  std::lock_guard<std::mutex> guard(task_lock_);
  return task_;
}

void RunnerContext::SetTask(TaskPtr task) {
  std::lock_guard<std::mutex> guard(task_lock_);
  task_ = std::move(task);
  // Each task gets a fresh stop source, so cancelling one task cannot reach the next.
  task_stop_ = std::stop_source();
}

std::stop_token RunnerContext::TaskStop() const {
  std::lock_guard<std::mutex> guard(task_lock_);
  return task_stop_.get_token();
}

void RunnerContext::CancelTask() {
  std::stop_source source;
  {
    std::lock_guard<std::mutex> guard(task_lock_);
    // If a stop callback called Task() or TaskStop() while the lock was held, the non-recursive
    // mutex would deadlock.
    source = task_stop_;
  }
  source.request_stop();  // its callbacks run outside the lock
}

bool RunnerContext::HandOver(const std::function<void()>& work) {
  return ui_.RunSync(receiver_, work, run_stop_);
}

void RunnerContext::SetState(int code) {
  const TaskPtr task = Task();
  if (!task) return;
  const int state = UpdateTask(task, [code](TzelTaskItem& record) {
    // Break wins: when a Skip broke the task while a step was finishing, the task stays Break, and
    // the notification below reports Break.
    if (record.State != TaskState::Break) record.State = code;
    return record.State;
  });
  if (notifications_.StateChanged) HandOver([&] { notifications_.StateChanged(state); });
}

int RunnerContext::State() const {
  const TaskPtr task = Task();
  if (!task) return -1;
  return UpdateTask(task, [](const TzelTaskItem& record) { return record.State; });
}

void RunnerContext::Log(const QString& text) {
  HandOver([&] { log_.AppendLine(text); });
}

void RunnerContext::AfterDraw(const TaskPtr& task) {
  // Any redraw that includes the row, throttled or not, restarts the throttle, so a whole-grid
  // redraw also counts as drawing the current progress.
  throttle_.Drawn();
  if (task && notifications_.TaskDrawn) notifications_.TaskDrawn(task);
}

void RunnerContext::RedrawAll() {
  const TaskPtr task = Task();
  HandOver([&] {
    RenderAllTasks(grid_, list_);
    AfterDraw(task);
  });
}

void RunnerContext::RedrawRow() {
  const TaskPtr task = Task();
  if (!task) return;
  HandOver([&] {
    RenderTaskRow(grid_, task);
    AfterDraw(task);
  });
}

void RunnerContext::RedrawProgress() {
  // An admitted value is drawn at once; a held-back one waits for FlushProgress or for the next
  // admitted value.
  if (throttle_.Admit()) RedrawRow();
}

void RunnerContext::FlushProgress() {
  if (throttle_.TakePending()) RedrawRow();
}

void RunnerContext::Notify(const std::function<void()>& notification) {
  if (notification) HandOver(notification);
}

void RunnerContext::NotifyRunBegun() { Notify(notifications_.RunBegun); }
void RunnerContext::NotifyRunEnded() { Notify(notifications_.RunEnded); }
void RunnerContext::NotifyTaskEnded() { Notify(notifications_.TaskEnded); }

}  // namespace tollimar
