/*
 * Signs in at the start of a download or upload step and confirms age before a download. Each
 * client takes the task's stop flag as its cancel and uses the caller's cookie store.
 */
#include "tasks/sign_in_step.h"

#include "account/sign_in.h"
#include "sites/cookie_store.h"
#include "tasks/runner_context.h"
#include "tasks/step_http_client.h"

namespace tollimar {

bool SignInForStep(RunnerContext& run, const std::shared_ptr<CookieStore>& cookies, const QString& userName,
                   const QString& password) {
  auto client = std::make_shared<StepHttpClient>(cookies);
  client->Client().Cancel = run.TaskStop();
  run.SetState(TaskState::Logining);
  run.RedrawAll();
  run.Log(QStringLiteral("Youtube Logining : ") + userName + QStringLiteral(" ..."));
  // Recorded before signing in, so Skip, Stop or release can break this connection.
  run.Update([&client](TzelTaskItem& task) { task.SignInClient = client; });
  // A skip that came before the client was recorded could not break it.
  if (run.TaskIsBreak()) return false;
  return account::YouTubeSignIn(client->Client(), userName, password);
}

void ConfirmAgeForDownload(RunnerContext& run, const std::shared_ptr<CookieStore>& cookies, const QString& source) {
  // This client is not recorded on the task, so only the stop flag cancels it.
  HttpClient client;
  client.Cancel = run.TaskStop();
  client.CookieManager = cookies.get();
  account::YouTubeConfirmAge(client, source);
}

}  // namespace tollimar
