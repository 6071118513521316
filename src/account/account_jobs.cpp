/*
 * Wraps each account operation into a cancellable job whose outcome goes to a receiver through the
 * UI dispatcher. Each Start function moves its arguments into the work lambda, so the job owns its
 * own copies. The job runs the blocking operation with the job's stop signal, then turns its bool
 * into a Result through Judged. Cancellation is checked after the operation, so a cancelled job
 * reports CancelledMessage whatever the operation returned.
 */
#include "account/account_jobs.h"

#include "account/my_videos.h"
#include "account/password_form.h"
#include "account/sign_in.h"
#include "account/video_info_form.h"
#include "sites/cookie_store.h"

namespace tollimar::account {
namespace {

// Success, or the failure's message, or CancelledMessage when the job was
// cancelled before the operation finished.
Result Judged(const JobScope& scope, bool ok, const char* failure) {
  // A cancel wins over success: an operation that returned true after the cancel still reports
  // CancelledMessage.
  if (scope.Cancelled()) return Result::Fail(QLatin1String(CancelledMessage));
  return ok ? Result::Ok() : Result::Fail(QLatin1String(failure));
}

// StartJob with the result type fixed to Result, for the operations that return only success or
// failure.
std::unique_ptr<Job> StartResultJob(UiDispatcher& ui, LifetimeToken owner, std::function<Result(JobScope&)> work,
                                    ResultReceiver onResult) {
  return StartJob<Result>(ui, std::move(owner), std::move(work), std::move(onResult));
}

}  // namespace

std::unique_ptr<Job> StartSignIn(UiDispatcher& ui, LifetimeToken owner, AccountStorePtr store, QString userName,
                                 QString password, ResultReceiver onResult) {
  return StartResultJob(
      ui, std::move(owner),
      [store = std::move(store), userName = std::move(userName), password = std::move(password)](JobScope& scope) {
        return Judged(scope, SignInStore(*store, userName, password, scope.Stop()), SignInFailedMessage);
      },
      std::move(onResult));
}

std::unique_ptr<Job> StartLoadMyVideos(UiDispatcher& ui, LifetimeToken owner, AccountStorePtr store,
                                       std::function<void(Outcome<RWebVideoItemList>)> onResult) {
  // On failure the Result converts into the Outcome, so the receiver gets either the list or the
  // failure message, never a partial list.
  return StartJob<Outcome<RWebVideoItemList>>(
      ui, std::move(owner),
      [store = std::move(store)](JobScope& scope) -> Outcome<RWebVideoItemList> {
        RWebVideoItemList list;
        const Result status = Judged(scope, LoadMyVideos(*store, list, scope.Stop()), VideoListFailedMessage);
        if (!status) return status;
        return list;
      },
      std::move(onResult));
}

std::unique_ptr<Job> StartOpenVideoEdit(UiDispatcher& ui, LifetimeToken owner, AccountStorePtr store,
                                        RWebVideoItem row,
                                        std::function<void(Outcome<RYoutubeUploadParameter>)> onResult) {
  return StartJob<Outcome<RYoutubeUploadParameter>>(
      ui, std::move(owner),
      [store = std::move(store), row = std::move(row)](JobScope& scope) -> Outcome<RYoutubeUploadParameter> {
        RYoutubeUploadParameter record = OpenVideoEdit(*store, row, scope.Stop());
        // The page is optional to the record, so only a cancel fails.
        if (scope.Cancelled()) return Result::Fail(QLatin1String(CancelledMessage));
        return record;
      },
      std::move(onResult));
}

std::unique_ptr<Job> StartSendVideoEdit(UiDispatcher& ui, LifetimeToken owner, AccountStorePtr store,
                                        RYoutubeUploadParameter opened, RYoutubeUploadParameter entered,
                                        ResultReceiver onResult) {
  return StartResultJob(
      ui, std::move(owner),
      [store = std::move(store), opened = std::move(opened), entered = std::move(entered)](JobScope& scope) {
        return Judged(scope, SendVideoEdit(*store, opened, entered, scope.Stop()), VideoInfoUpdateFailed);
      },
      std::move(onResult));
}

std::unique_ptr<Job> StartDeleteVideos(UiDispatcher& ui, LifetimeToken owner, AccountStorePtr store,
                                       RWebVideoItemList selected, ResultReceiver onResult) {
  return StartResultJob(
      ui, std::move(owner),
      [store = std::move(store), selected = std::move(selected)](JobScope& scope) {
        return Judged(scope, DeleteListedVideos(*store, selected, scope.Stop()), CancelledMessage);
      },
      std::move(onResult));
}

std::unique_ptr<Job> StartChangePassword(UiDispatcher& ui, LifetimeToken owner, AccountStorePtr store,
                                         QString userName, QString oldPassword, QString newPassword,
                                         ResultReceiver onResult) {
  // The old and new passwords stay in the lambda until the job ends, and only the bool from the
  // change reaches Judged.
  return StartResultJob(
      ui, std::move(owner),
      [store = std::move(store), userName = std::move(userName), oldPassword = std::move(oldPassword),
       newPassword = std::move(newPassword)](JobScope& scope) {
        const bool changed = ChangeAccountPassword(*store, userName, oldPassword, newPassword, scope.Stop());
        return Judged(scope, changed, PasswordChangeFailed);
      },
      std::move(onResult));
}

}  // namespace tollimar::account
