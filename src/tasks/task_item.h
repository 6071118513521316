#pragma once

#include "account/video_records.h"
#include "convert/output_options.h"

#include <QDateTime>
#include <QString>
#include <QtGlobal>

#include <memory>
#include <mutex>

namespace tollimar {

// What a task is asked to do. Allowed combinations: tkDownload;
// tkDownload | tkConvert; tkConvert; tkUpload.
enum TaskKind : quint8 { tkDownload = 1, tkConvert = 2, tkUpload = 4 };
using TaskKinds = quint8;

// State codes. Codes in the tens are steps of the work, 100 and above end
// states, 300 and above failures. Only the runner sets step and failure
// codes, and it never overwrites Break.
namespace TaskState {
inline constexpr int Ready = 0;
inline constexpr int Analyzing = 1;
inline constexpr int Downloading = 10;
inline constexpr int Downloaded = 20;
inline constexpr int Converting = 30;
inline constexpr int Converted = 40;
inline constexpr int Logining = 50;
inline constexpr int Logined = 60;
inline constexpr int Uploading = 70;
inline constexpr int Uploaded = 80;
inline constexpr int Finished = 100;  // shown for every finished task, never stored
inline constexpr int Break = 200;
inline constexpr int Failed = 300;
inline constexpr int DownloadFailed = 301;
inline constexpr int ConvertFailed = 302;
inline constexpr int LoginFailed = 303;
inline constexpr int UploadFailed = 304;
}  // namespace TaskState

// Something a running step keeps on its task so that stopping or releasing
// the task reaches it: the converter (Stop = stop all its jobs) or an HTTP
// client (Stop = break its connection). Stop may be called from any thread
// and more than once.
class TaskStepResource {
 public:
  virtual ~TaskStepResource() = default;
  virtual void Stop() = 0;
};

// One task of the list. A plain value; while the task is in a list, its
// members are read and written under TaskLock() (see task_list.h).
struct TzelTaskItem {
  int Row = 0;              // grid row and key in the list, from 1; -1 while being filled or after release
  TaskKinds Kinds = 0;
  QString Source;           // download: page address as typed; convert only: the source file
  qint64 SourceSize = 0;    // bytes; for downloads the announced length, 0 until known
  int State = TaskState::Ready;
  qint64 WorkMax = 0;       // bytes to transfer, or 100 while converting
  qint64 WorkPos = 0;       // bytes transferred, or percent converted
  QString MediaUrl;
  QString DownloadFile;
  QDateTime DownloadStart;
  QDateTime DownloadEnd;
  QString ConvertFile;
  QString DownloadExt;      // with its dot, lower case
  QString OutputExt;        // extension of the final file with its dot, shown in the grid
  TOutputOptions OutputOptions;
  QDateTime ConvertStart;
  QDateTime ConvertEnd;
  std::shared_ptr<TaskStepResource> Converter;
  QString UserName;
  QString Password;         // plain text in memory
  RYoutubeUploadParameter UploadParams;
  std::shared_ptr<TaskStepResource> UploadClient;
  std::shared_ptr<TaskStepResource> SignInClient;
};

using TaskPtr = std::shared_ptr<TzelTaskItem>;

// The one lock of every task record in a list and of the task lists
// themselves (see task_list.h for the whole design). The functions of the
// task engine take it themselves; never hold it while handing work to
// another thread or calling any of them.
std::mutex& TaskLock();

// A new record: empty texts, zero numbers, Ready, no handles, output
// options initialised. Creators set Row to -1 and fill what their kind needs.
TaskPtr TaskNew();

// Stops and lets go of what the task holds (converter, then sign-in client,
// then upload client) and marks it released (Row -1). The record itself is
// freed when its last holder lets go, so a runner that still holds it keeps
// a valid record.
void TaskFree(const TaskPtr& task);

// Predicates on State and Kinds of one record (a snapshot or a record the
// caller guards).
bool IsTaskFinished(const TzelTaskItem& task);  // 20 without convert, 40, 80 or 100
bool IsTaskActive(const TzelTaskItem& task);    // 1, 10, 30, 50, 60, 70, or 20 with convert to come
bool IsTaskFailed(const TzelTaskItem& task);    // 300 to 304
bool IsTaskBreak(const TzelTaskItem& task);     // 200

// A state above 0 becomes Ready, finished, failed and stopped ones included.
void ResetTask(const TaskPtr& task);
// Ready and active tasks become Break; finished, failed and stopped ones keep
// their state.
void BreakTask(const TaskPtr& task);

// The display name of a state code; "Invalid" for codes not in the table.
QString StateName(int code);

}  // namespace tollimar
