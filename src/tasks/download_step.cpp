#include "platform/date_time_format.h"
#include "sites/cookie_store.h"
#include "sites/http_client.h"
#include "sites/http_transfer.h"
#include "sites/link_resolution.h"
#include "tasks/media_file_sink.h"
#include "tasks/runner_context.h"
#include "tasks/runner_steps.h"
#include "tasks/sign_in_step.h"
#include "tasks/task_list.h"
#include "tasks/transfer_hooks.h"

#include <QDateTime>
#include <QFile>

#include <memory>

namespace tollimar {
namespace {

// Resolves the task's page to its media address with a client that does not
// follow redirects; empty when none was found or the task was stopped.
QString ResolveMediaAddress(RunnerContext& run, const QString& source, CookieStore* cookies) {
  HttpClient resolver;
  resolver.Cancel = run.TaskStop();
  resolver.HandleRedirects = false;
  resolver.ReadTimeout = PageReadTimeout();
  resolver.CookieManager = cookies;
  return sites::ResolveDownloadLink(&resolver, source, [&run] { return run.TaskIsBreak(); });
}

// Why a transfer failed, for the run log.
QString FailureReason(const HttpClient& client) {
  if (!client.ErrorText().isEmpty()) return client.ErrorText();
  if (client.ResponseCode() != 0) return QStringLiteral("HTTP status %1").arg(client.ResponseCode());
  return QStringLiteral("no answer");
}

// Fetches `address` straight into the task's download file. The data goes to
// a temporary file beside it as it arrives and replaces the file at the end,
// whatever the outcome, so a broken-off transfer keeps what had arrived; only
// a failed transfer that brought nothing keeps an earlier file instead.
void TransferMedia(RunnerContext& run, const QString& address, std::shared_ptr<CookieStore> cookies) {
  const QDateTime start = QDateTime::currentDateTime();
  QString target;
  run.Update([&](TzelTaskItem& task) {
    task.MediaUrl = address;
    task.WorkMax = 0;
    task.WorkPos = 0;
    target = task.DownloadFile;
  });
  run.SetState(TaskState::Downloading);
  run.Update([&](TzelTaskItem& task) { task.DownloadStart = start; });

  MediaFileSink sink(target);
  bool ok = false;
  {
    auto transfer = std::make_unique<HttpClient>();
    transfer->HandleRedirects = true;
    transfer->ReadTimeout = static_cast<int>(run.StallTimeout().count());
    transfer->Cancel = run.TaskStop();
    transfer->CookieManager = cookies.get();
    AttachTransferHooks(*transfer, run, TransferStep::Download);
    run.Log(QStringLiteral("Vedio download begin:") + FormatTimeStamp(start));
    const bool opened = sink.Open().IsOk();
    ok = opened && HttpGetToStream(transfer.get(), address, sink.Device(), true);
    run.SetState(ok ? TaskState::Downloaded : TaskState::DownloadFailed);
    if (opened && !ok && !run.TaskIsBreak()) run.Log(QStringLiteral("Vedio download failed:") + FailureReason(*transfer));
    transfer.reset();
    cookies.reset();
  }
  const QDateTime end = QDateTime::currentDateTime();
  run.Update([&](TzelTaskItem& task) { task.DownloadEnd = end; });
  run.Log(QStringLiteral("Vedio download end:") + FormatTimeStamp(end));

  // A transfer that brought nothing leaves an earlier file of that name as it was.
  const bool keepEarlier = !ok && sink.Device().isOpen() && sink.Device().pos() == 0 && QFile::exists(target);
  if (keepEarlier) sink.Discard();
  const Result saved = keepEarlier ? Result::Ok() : sink.Commit();
  if (saved) {
    run.Log(QStringLiteral("Downloaded video save to:") + target);
    return;
  }
  run.SetState(TaskState::DownloadFailed);
  run.Log(QStringLiteral("Downloaded video save failed:") + target + QStringLiteral(" (") + saved.Error() +
          QStringLiteral(")"));
}

}  // namespace

void RunDownloadStep(RunnerContext& run) {
  const TzelTaskItem task = SnapshotTask(run.Task());
  auto cookies = std::make_shared<CookieStore>();
  const bool withAccount = !task.UserName.isEmpty();
  if (withAccount && SignInForStep(run, cookies, task.UserName, task.Password))
    ConfirmAgeForDownload(run, cookies, task.Source);
  else if (withAccount)
    run.SetState(TaskState::LoginFailed);

  // A stopped task is not resolved either: its next step would be skipped.
  const TzelTaskItem now = SnapshotTask(run.Task());
  if (!IsTaskFailed(now) && !IsTaskBreak(now)) {
    run.SetState(TaskState::Analyzing);
    run.RedrawAll();
    const QString address = ResolveMediaAddress(run, task.Source, withAccount ? cookies.get() : nullptr);
    if (address.isEmpty()) {
      run.SetState(TaskState::Failed);
    } else if (!address.toLower().startsWith(QLatin1String("http://"))) {
      run.SetState(TaskState::Failed);
      run.Log(QStringLiteral("Support only http URLs!"));
      run.Log(QStringLiteral("url:") + address);
    } else if (!run.TaskIsBreak()) {
      TransferMedia(run, address, std::move(cookies));
    }
  }
  run.RedrawAll();
}

}  // namespace tollimar
