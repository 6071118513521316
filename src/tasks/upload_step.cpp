/*
 * Runs a task's upload step: it signs in on a fresh cookie store and, only if that works, sends
 * the task's file with a second client built on the same store. Each phase sets the task's state
 * and redraws, so the display goes Logined, Uploading, then Uploaded or UploadFailed, or straight
 * to LoginFailed. Each client is stored on the task while it runs and cleared afterwards.
 */
#include "account/video_upload.h"
#include "sites/cookie_store.h"
#include "tasks/runner_context.h"
#include "tasks/runner_steps.h"
#include "tasks/sign_in_step.h"
#include "tasks/step_http_client.h"
#include "tasks/task_list.h"
#include "tasks/transfer_hooks.h"

#include <memory>

namespace tollimar {
namespace {

// Sends the file with an upload client on the signed-in cookie store,
// recorded as the task's UploadClient while it runs.
void SendFile(RunnerContext& run, const std::shared_ptr<CookieStore>& cookies, const RYoutubeUploadParameter& record) {
  run.SetState(TaskState::Logined);
  run.RedrawAll();
  auto upload = std::make_shared<StepHttpClient>(cookies);
  upload->Client().AllowCookies = false;
  upload->Client().Cancel = run.TaskStop();
  AttachTransferHooks(upload->Client(), run, TransferStep::Upload);
  const QString path = record.FileName;
  run.Log(QStringLiteral("File : ") + path + QStringLiteral(" Uploading ..."));
  run.SetState(TaskState::Uploading);
  run.RedrawAll();
  // Stored on the task before the send so other code can reach the running client; it is reset
  // once the outcome is logged.
  run.Update([&upload](TzelTaskItem& task) { task.UploadClient = upload; });
  // A task already broken off skips the send and ends as UploadFailed, the same as an upload that
  // returns false.
  const bool sent = !run.TaskIsBreak() && account::UploadVideo(upload->Client(), record);
  if (sent) {
    run.Log(QStringLiteral("File : ") + path + QStringLiteral(" Uploaded."));
    run.SetState(TaskState::Uploaded);
  } else {
    run.Log(QStringLiteral("File : ") + path + QStringLiteral(" Failed."));
    run.SetState(TaskState::UploadFailed);
  }
  run.RedrawAll();
  run.Update([](TzelTaskItem& task) { task.UploadClient.reset(); });
}

}  // namespace

void RunUploadStep(RunnerContext& run) {
  // A copy, so the user name, password and upload record stay fixed for the whole step.
  const TzelTaskItem task = SnapshotTask(run.Task());
  auto cookies = std::make_shared<CookieStore>();
  if (SignInForStep(run, cookies, task.UserName, task.Password)) {
    SendFile(run, cookies, task.UploadParams);
  } else {
    run.Log(QStringLiteral("Youtube Logining : ") + task.UserName + QStringLiteral(" Failed!"));
    run.SetState(TaskState::LoginFailed);
    run.RedrawAll();
  }
  // Reached after either outcome, so the sign-in client is dropped from the task when the step
  // ends.
  run.Update([](TzelTaskItem& task) { task.SignInClient.reset(); });
}

}  // namespace tollimar
