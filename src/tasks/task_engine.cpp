/*
 * Implements the engine's commands as guarded calls into the task list and grid helpers, and turns
 * the runner's callbacks and the log's observer into Qt signals. Each command checks its Can...
 * function first, so a refused command changes nothing and returns false. Runner notifications
 * pass through Notify, which counts their depth in notifying_ so Close can tell it is called from
 * inside one. Release runs its body at most once, from Close or the destructor: it ends the
 * lifetime, detaches from the log, drops both runners and clears the tasks.
 */
#include "tasks/task_engine.h"

#include "tasks/task_grid.h"

#include <QMetaObject>

namespace tollimar {

// Delegates to the private constructor so own_log_ is built before log_ is bound to it, since
// members are built in declaration order.
TaskEngine::TaskEngine(QString libraryFolder, UiDispatcher& ui, QObject* parent)
    : TaskEngine(std::move(libraryFolder), std::make_unique<RunLog>(), ui, parent) {}

TaskEngine::TaskEngine(QString libraryFolder, RunLog& log, UiDispatcher& ui, QObject* parent)
    : QObject(parent), library_folder_(std::move(libraryFolder)), ui_(ui), log_(log) {
  SetupTaskGrid(grid_);
  ObserveLog();
}

TaskEngine::TaskEngine(QString libraryFolder, std::unique_ptr<RunLog> ownLog, UiDispatcher& ui, QObject* parent)
    : QObject(parent), library_folder_(std::move(libraryFolder)), ui_(ui), own_log_(std::move(ownLog)),
      log_(*own_log_) {
  SetupTaskGrid(grid_);
  ObserveLog();
}

TaskEngine::~TaskEngine() {
  // closed_ is set before Release, so Notify and every command guard refuse from here on.
  closed_ = true;
  Release();
}

void TaskEngine::ObserveLog() {
  // Lines may come from any thread; they reach the signals through the
  // queue of the user-interface thread, even when appended there, so they
  // keep the log's order.
  RunLog::Observer observer;
  observer.appended = [this, token = lifetime_.Token()](const QStringList& lines) {
    // The post carries the lifetime token, which ties the emit to lifetime_; Release ends that
    // lifetime.
    ui_.Post(token, [this, lines] { emit LogAppended(lines); });
  };
  observer.cleared = [this, token = lifetime_.Token()] { ui_.Post(token, [this] { emit LogCleared(); }); };
  log_observer_ = log_.AddObserver(std::move(observer));
}

bool TaskEngine::Busy() const { return AnyTaskActive(list_); }

TaskPtr TaskEngine::CurrentTask() const { return runner_ ? runner_->CurrentTask() : nullptr; }

bool TaskEngine::HasTask(int first, int last) const {
  // Only first is checked for a task; last is only required to be at least first.
  return first >= 1 && first <= last && TaskAt(first) != nullptr;
}

int TaskEngine::Add(const TaskPtr& task) {
  if (closed_) return -1;
  return AddTaskRow(grid_, list_, task);
}

bool TaskEngine::CanEdit(int row) const { return !closed_ && !Busy() && TaskAt(row); }

bool TaskEngine::Edit(int row, const std::function<bool(TzelTaskItem& task)>& edit) {
  if (!CanEdit(row)) return false;
  const TaskPtr task = TaskAt(row);
  // The edit works on a snapshot, so the live record is untouched when the dialog is cancelled or
  // the task changes meanwhile.
  TzelTaskItem copy = SnapshotTask(task);
  if (!edit(copy)) return false;
  // The dialog may have run an event loop: the task may have gone or started.
  if (closed_ || TaskAt(row) != task) return false;
  // The live record's row, converter and both client handles are kept over the copy, so the grid
  // position and a step's handles survive; an active task is not replaced.
  const bool replaced = UpdateTask(task, [&copy](TzelTaskItem& record) {
    if (IsTaskActive(record)) return false;
    copy.Row = record.Row;
    copy.Converter = record.Converter;
    copy.UploadClient = record.UploadClient;
    copy.SignInClient = record.SignInClient;
    record = std::move(copy);
    return true;
  });
  if (replaced) RenderTaskRow(grid_, task);
  return replaced;
}

bool TaskEngine::CanDelete(int first, int last) const { return !closed_ && !Busy() && HasTask(first, last); }

bool TaskEngine::Delete(int first, int last) {
  if (!CanDelete(first, last)) return false;
  // Bottom-up keeps the numbers of the rows still to delete valid: deleting 2..4 removes 4, then
  // 3, then 2.
  for (int row = last; row >= first; --row) DeleteTaskRow(grid_, list_, row);
  return true;
}

bool TaskEngine::CanClear() const { return !closed_ && !Busy() && Count() > 0; }

bool TaskEngine::Clear() {
  if (!CanClear()) return false;
  ClearTasks(grid_, list_);
  return true;
}

bool TaskEngine::CanReset(int row) const { return !closed_ && !Busy() && TaskAt(row); }

bool TaskEngine::Reset(int row) {
  if (!CanReset(row)) return false;
  const TaskPtr task = TaskAt(row);
  ResetTask(task);
  RenderTaskRow(grid_, task);
  return true;
}

bool TaskEngine::CanMoveUp(int first, int last) const {
  return !closed_ && first >= 2 && first <= last && last <= Count();
}

bool TaskEngine::MoveUp(int first, int last) {
  if (!CanMoveUp(first, last)) return false;
  // Top-down, each row moves into the place the one above has just left: moving 3..5 moves 3, then
  // 4, then 5, and the block ends at 2..4.
  for (int row = first; row <= last; ++row) MoveTaskUp(list_, row);
  RenderAllTasks(grid_, list_);
  return true;
}

bool TaskEngine::CanMoveDown(int first, int last) const {
  return !closed_ && first >= 1 && first <= last && last < Count();
}

bool TaskEngine::MoveDown(int first, int last) {
  if (!CanMoveDown(first, last)) return false;
  // Bottom-up for the same reason: moving 2..4 down moves 4 first, and the block ends at 3..5.
  for (int row = last; row >= first; --row) MoveTaskDown(list_, row);
  RenderAllTasks(grid_, list_);
  return true;
}

bool TaskEngine::CanStart() const { return !closed_ && !Running() && !Busy() && Count() > 0; }

bool TaskEngine::Start() {
  if (!CanStart()) return false;
  // The runner kept by FinishRun can go now, because its run-ended notification has returned.
  ended_runner_.reset();
  runner_ = TRunAllTaskThread::Start(grid_, list_, library_folder_, Notifications(), ui_, log_, lifetime_.Token());
  // A null runner means the run did not start, and Start reports false.
  return runner_ != nullptr;
}

bool TaskEngine::Stop() {
  if (!CanStop()) return false;
  runner_->Stop();
  return true;
}

bool TaskEngine::Skip() {
  if (!CanSkip()) return false;
  runner_->Skip();
  return true;
}

RunnerNotifications TaskEngine::Notifications() {
  RunnerNotifications notifications;
  notifications.RunBegun = [this] { Notify([this] { emit RunBegun(); }); };
  // FinishRun runs even after Close, since Notify guards only the signal; the runner has moved to
  // ended_runner_ before RunEnded is emitted, so Running() is already false in its slots.
  notifications.RunEnded = [this] {
    FinishRun();
    Notify([this] { emit RunEnded(); });
  };
  notifications.TaskEnded = [this] { Notify([this] { emit TaskEnded(); }); };
  notifications.StateChanged = [this](int state) { Notify([this, state] { emit StateChanged(state); }); };
  notifications.TaskDrawn = [this](const TaskPtr& task) { TaskDrawn(task); };
  return notifications;
}

void TaskEngine::Notify(const std::function<void()>& emitSignal) {
  if (closed_) return;
  // A depth rather than a flag, so nested notifications are counted too.
  ++notifying_;
  emitSignal();
  --notifying_;
}

void TaskEngine::FinishRun() {
  // The runner is waiting for this notification, so it cannot be destroyed
  // here; it is kept until the next Start or Close.
  ended_runner_ = std::move(runner_);
}

void TaskEngine::TaskDrawn(const TaskPtr& task) {
  const TzelTaskItem snapshot = SnapshotTask(task);
  // The meter turns successive snapshots into a speed and a time left; while converting, the speed
  // cell is blank but the time left still shows.
  const ProgressRate rate = meter_.Measure(snapshot);
  const bool converting = snapshot.State == TaskState::Converting;
  grid_.SetRate(snapshot.Row, converting ? QString() : SpeedText(rate.unitsPerSecond),
                DurationText(rate.secondsLeft));
}

void TaskEngine::Close() {
  closed_ = true;
  if (notifying_ > 0) {
    // Inside a notification the runner is waiting for us: stop it now and
    // let go of it once the notification has returned.
    if (runner_) runner_->Stop();
    // Queued, Release runs from the event loop after the current notification has returned, so the
    // runner is not destroyed while it waits for it.
    QMetaObject::invokeMethod(this, [this] { Release(); }, Qt::QueuedConnection);
    return;
  }
  Release();
}

void TaskEngine::Release() {
  if (released_) return;
  released_ = true;
  lifetime_.End();
  log_.RemoveObserver(log_observer_);
  runner_.reset();
  ended_runner_.reset();
  // The tasks are cleared only after both runners are gone.
  ClearTasks(grid_, list_);
}

}  // namespace tollimar
