#pragma once

// The account operations of the manager and the account dialogs as jobs
// (platform/job.h): each runs on a thread of its own on the window's cookie
// store and hands its result to the user-interface thread. Cancel() ends
// the operation's own transfers within a second and leaves every other
// transfer alone; a cancelled operation fails with CancelledMessage (unless
// its result was in before). The store is shared with the window, which
// starts one operation on it at a time.

#include "account/video_records.h"
#include "platform/job.h"
#include "platform/result.h"

#include <QString>

#include <functional>
#include <memory>

namespace tollimar {
class CookieStore;
}

namespace tollimar::account {

inline constexpr char CancelledMessage[] = "cancelled";
inline constexpr char SignInFailedMessage[] = "unable to sign in!";
inline constexpr char VideoListFailedMessage[] = "the video list could not be loaded";

using AccountStorePtr = std::shared_ptr<CookieStore>;
using ResultReceiver = std::function<void(Result)>;

// Empties the store and signs it in.
std::unique_ptr<Job> StartSignIn(UiDispatcher& ui, LifetimeToken owner, AccountStorePtr store, QString userName,
                                 QString password, ResultReceiver onResult);

// The account's video list.
std::unique_ptr<Job> StartLoadMyVideos(UiDispatcher& ui, LifetimeToken owner, AccountStorePtr store,
                                       std::function<void(Outcome<RWebVideoItemList>)> onResult);

// The record the video information form opens with (the row, then the
// video's edit page).
std::unique_ptr<Job> StartOpenVideoEdit(UiDispatcher& ui, LifetimeToken owner, AccountStorePtr store,
                                        RWebVideoItem row,
                                        std::function<void(Outcome<RYoutubeUploadParameter>)> onResult);

// Posts the values entered in the video information form; fails with
// "update failed!" when the site did not take them.
std::unique_ptr<Job> StartSendVideoEdit(UiDispatcher& ui, LifetimeToken owner, AccountStorePtr store,
                                        RYoutubeUploadParameter opened, RYoutubeUploadParameter entered,
                                        ResultReceiver onResult);

// Deletes the selected rows (the site does not confirm; reload the list).
std::unique_ptr<Job> StartDeleteVideos(UiDispatcher& ui, LifetimeToken owner, AccountStorePtr store,
                                       RWebVideoItemList selected, ResultReceiver onResult);

// Changes the password; fails with "Change Password Fail ." when the site
// did not take it. The caller remembers the new password (account_passwords.h).
std::unique_ptr<Job> StartChangePassword(UiDispatcher& ui, LifetimeToken owner, AccountStorePtr store,
                                         QString userName, QString oldPassword, QString newPassword,
                                         ResultReceiver onResult);

}  // namespace tollimar::account
