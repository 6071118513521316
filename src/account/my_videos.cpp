/*
 * Runs the account's video operations over HTTP. Each public entry builds a client on the caller's
 * cookie store with the caller's stop token. It then either fetches a page and hands it to a
 * parser, or posts a form body built elsewhere. Fetched pages are collected in a memory buffer and
 * decoded as UTF-8. Posts prepare the account request with a UTF-8 form content type, disconnect
 * afterwards and report only the response status.
 */
#include "account/my_videos.h"

#include "account/account_forms.h"
#include "account/edit_page_parser.h"
#include "account/my_video_list_parser.h"
#include "account/page_tokens.h"
#include "account/site_addresses.h"
#include "account/video_edit_record.h"
#include "account/video_upload.h"
#include "sites/http_client.h"
#include "sites/http_transfer.h"

#include <QBuffer>
#include <QStringList>

namespace tollimar::account {
namespace {

const QString kUtf8FormContentType = QStringLiteral("application/x-www-form-urlencoded;charset=utf-8");

// Fetches a page with a short-lived client on the store; empty on failure.
bool FetchPage(CookieStore& store, const QString& address, QString& page, std::stop_token stop) {
  // The client borrows the store only for this call and is destroyed on return.
  HttpClient client;
  client.CookieManager = &store;
  client.Cancel = std::move(stop);
  QBuffer buffer;
  buffer.open(QIODevice::WriteOnly);
  const bool ok = HttpGetToStream(&client, address, buffer, true);
  // A failed fetch clears the page, so the parsers are given empty text.
  page = ok ? QString::fromUtf8(buffer.data()) : QString();
  return ok;
}

// Posts a form and reports the answer's status; errors of the post itself
// are left to that status.
int PostForm(HttpClient& client, const QString& address, const QByteArray& body) {
  PrepareAccountRequest(client, kUtf8FormContentType);
  QBuffer response;
  response.open(QIODevice::WriteOnly);
  // Only ResponseCode is read after the post; the answer's body is collected and discarded.
  client.Post(address, body, response);
  const int status = client.ResponseCode();
  client.Disconnect();
  return status;
}

}  // namespace

bool LoadMyVideos(CookieStore& store, RWebVideoItemList& list, std::stop_token stop) {
  QString page;
  const bool ok = FetchPage(store, MyVideosAddress(), page, std::move(stop));
  // The page is parsed even after a failed fetch, so the list is emptied in that case too.
  ParseMyVideoList(page, list);
  return ok;
}

bool DeleteVideos(HttpClient& client, const QString& ids, const QString& token) {
  // The status returned by the post is dropped on purpose.
  PostForm(client, DeleteVideosAddress(), DeleteVideosFormBody(ids, token));
  return true;
}

bool DeleteListedVideos(CookieStore& store, const RWebVideoItemList& selected, std::stop_token stop) {
  // An empty selection posts nothing.
  if (selected.isEmpty()) return true;
  QStringList ids;
  for (const RWebVideoItem& item : selected) ids.append(item.vid);
  HttpClient client;
  client.CookieManager = &store;
  client.Cancel = std::move(stop);
  // %2C is the URL-encoded comma, so the ids go into the form already joined as one encoded value.
  return DeleteVideos(client, ids.join(QStringLiteral("%2C")), selected.last().PageToken);
}

bool ChangePassword(HttpClient& client, const QString& userName, const QString& oldPassword,
                    const QString& newPassword) {
  QString token;
  {
    // A separate reader fetches the token, sharing the cookie store and cancel token, and is
    // destroyed at the end of the block, before the post.
    HttpClient reader;
    reader.CookieManager = client.CookieManager;
    reader.Cancel = client.Cancel;
    token = GetSessionToken(reader, AccountPageAddress());
  }
  // The token is posted even when reading it gave an empty string; only status 200 counts as
  // success.
  return PostForm(client, ChangePasswordAddress(), ChangePasswordFormBody(token, userName, oldPassword, newPassword)) ==
         200;
}

bool ChangeAccountPassword(CookieStore& store, const QString& userName, const QString& oldPassword,
                           const QString& newPassword, std::stop_token stop) {
  HttpClient client;
  client.CookieManager = &store;
  client.Cancel = std::move(stop);
  return ChangePassword(client, userName, oldPassword, newPassword);
}

RYoutubeUploadParameter OpenVideoEdit(CookieStore& store, const RWebVideoItem& row, std::stop_token stop) {
  // The row's values seed the record before the edit page is read. The fetch result is not
  // checked, so after a failure the parser is given empty text.
  RYoutubeUploadParameter record = VideoEditFromRow(row);
  QString page;
  FetchPage(store, EditPageAddress(record.VideoId), page, std::move(stop));
  ParseEditPage(page, record);
  return record;
}

bool SendVideoEdit(CookieStore& store, const RYoutubeUploadParameter& opened, const RYoutubeUploadParameter& entered,
                   std::stop_token stop) {
  HttpClient client;
  client.CookieManager = &store;
  client.Cancel = std::move(stop);
  return ChangeVideoInfo(client, ConfirmedVideoEdit(opened, entered));
}

}  // namespace tollimar::account
