/*
 * Provides the single mutex shared by all task records and lists, creates and releases task
 * records, and sorts a record's State code into finished, active, failed or stopped. It also
 * applies the Reset and Break state changes and gives display names for codes. TaskFree, ResetTask
 * and BreakTask take the lock themselves. The predicates take no lock, so BreakTask can call
 * IsTaskActive while it already holds the lock, and other callers pass a snapshot or a record they
 * guard.
 */
#include "tasks/task_item.h"

namespace tollimar {

std::mutex& TaskLock() {
  // A function-local static is created on the first call, and that creation is thread-safe since
  // C++11, so every caller in every file gets the same mutex whatever order the files' statics
  // start in.
  static std::mutex lock;
  return lock;
}

TaskPtr TaskNew() { return std::make_shared<TzelTaskItem>(); }

void TaskFree(const TaskPtr& task) {
  if (!task) return;
  std::shared_ptr<TaskStepResource> converter, signIn, upload;
  {
    std::lock_guard<std::mutex> guard(TaskLock());
    // Swapping moves the handles out under the lock and leaves the record's pointers empty, so a
    // second TaskFree on the same record finds nothing to stop.
    converter.swap(task->Converter);
    signIn.swap(task->SignInClient);
    upload.swap(task->UploadClient);
    task->Row = -1;
  }
  // Stopping may wait for a worker, which may want the lock: never under it.
  for (const auto& resource : {converter, signIn, upload})
    if (resource) resource->Stop();
}

bool IsTaskFinished(const TzelTaskItem& task) {
  switch (task.State) {
    case TaskState::Downloaded:
      // Downloaded ends the work only for a pure download; with tkConvert a conversion still
      // follows, which is why IsTaskActive counts that same case as active.
      return !(task.Kinds & tkConvert);
    case TaskState::Converted:
    case TaskState::Uploaded:
    case TaskState::Finished:
      return true;
    default:
      return false;
  }
}

bool IsTaskActive(const TzelTaskItem& task) {
  switch (task.State) {
    case TaskState::Analyzing:
    case TaskState::Downloading:
    case TaskState::Converting:
    case TaskState::Logining:
    case TaskState::Logined:
    case TaskState::Uploading:
      return true;
    case TaskState::Downloaded:
      return (task.Kinds & tkConvert) != 0;
    default:
      return false;
  }
}

bool IsTaskFailed(const TzelTaskItem& task) {
  // Relies on the failure codes being numbered 300 through 304 with no other code between them.
  return task.State >= TaskState::Failed && task.State <= TaskState::UploadFailed;
}

bool IsTaskBreak(const TzelTaskItem& task) { return task.State == TaskState::Break; }

void ResetTask(const TaskPtr& task) {
  if (!task) return;
  std::lock_guard<std::mutex> guard(TaskLock());
  // Ready is 0, so only codes above it change: a task at Failed (300) or Break (200) goes back to
  // 0, and a Ready task is left alone.
  if (task->State > TaskState::Ready) task->State = TaskState::Ready;
}

void BreakTask(const TaskPtr& task) {
  if (!task) return;
  std::lock_guard<std::mutex> guard(TaskLock());
  // Ready tasks are stopped as well, so a running batch does not take them next. A Downloaded task
  // with tkConvert counts as active and becomes Break; a plain Downloaded task counts as finished
  // and keeps its state.
  if (task->State == TaskState::Ready || IsTaskActive(*task)) task->State = TaskState::Break;
}

QString StateName(int code) {
  switch (code) {
    case TaskState::Ready: return QStringLiteral("Ready");
    case TaskState::Analyzing: return QStringLiteral("Analyzing");
    case TaskState::Downloading: return QStringLiteral("Downloading");
    case TaskState::Downloaded: return QStringLiteral("Downloaded");
    case TaskState::Converting: return QStringLiteral("Converting");
    case TaskState::Converted: return QStringLiteral("Converted");
    case TaskState::Logining: return QStringLiteral("Logining");
    case TaskState::Logined: return QStringLiteral("Logined");
    case TaskState::Uploading: return QStringLiteral("Uploading");
    case TaskState::Uploaded: return QStringLiteral("Uploaded");
    case TaskState::Finished: return QStringLiteral("Finished");
    case TaskState::Break: return QStringLiteral("Break");
    case TaskState::Failed: return QStringLiteral("Failed");
    case TaskState::DownloadFailed: return QStringLiteral("Download Failed");
    case TaskState::ConvertFailed: return QStringLiteral("Convert Failed");
    case TaskState::LoginFailed: return QStringLiteral("Login Failed");
    case TaskState::UploadFailed: return QStringLiteral("Upload Failed");
    default: return QStringLiteral("Invalid");
  }
}

}  // namespace tollimar
