#pragma once

// The signed-in account's own videos: the list with its statistics, editing
// a video's information, deleting videos, and changing the password. Each
// operation uses short-lived clients on the caller's signed-in cookie store.

#include "account/video_records.h"

#include <QString>

#include <stop_token>

namespace tollimar {
class CookieStore;
class HttpClient;
}  // namespace tollimar

namespace tollimar::account {

// Fetches the account's video list page and reads it into `list`. False
// when the page could not be fetched (the list is then empty); a page that
// is not the expected one gives true and an empty list.
bool LoadMyVideos(CookieStore& store, RWebVideoItemList& list, std::stop_token stop = {});

// Posts the deletion of `ids` (joined by "%2C") with the list page's token.
// The site gives no answer to judge by, so the result is always true; the
// reloaded list shows what was deleted.
bool DeleteVideos(HttpClient& client, const QString& ids, const QString& token);

// Deletes the selected rows: their ids in selection order, with the token
// of the last one.
bool DeleteListedVideos(CookieStore& store, const RWebVideoItemList& selected, std::stop_token stop = {});

// Reads the account page's token and posts the password change. True
// exactly when the site answered 200. The token is read by a client on the
// same store that the client's Cancel also stops.
bool ChangePassword(HttpClient& client, const QString& userName, const QString& oldPassword,
                    const QString& newPassword);
// The same with a short-lived client on the store.
bool ChangeAccountPassword(CookieStore& store, const QString& userName, const QString& oldPassword,
                           const QString& newPassword, std::stop_token stop = {});

// The editing flow of a listed video: the record the edit form opens with
// (the row's values, then what the video's edit page holds) ...
RYoutubeUploadParameter OpenVideoEdit(CookieStore& store, const RWebVideoItem& row, std::stop_token stop = {});
// ... and the post of what the user entered in it, with the opened record's
// id, token and still ids. True when the site answered 200.
bool SendVideoEdit(CookieStore& store, const RYoutubeUploadParameter& opened,
                   const RYoutubeUploadParameter& entered, std::stop_token stop = {});

}  // namespace tollimar::account
