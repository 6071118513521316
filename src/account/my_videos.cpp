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
bool FetchPage(CookieStore& store, const QString& address, QString& page) {
  HttpClient client;
  client.CookieManager = &store;
  QBuffer buffer;
  buffer.open(QIODevice::WriteOnly);
  const bool ok = HttpGetToStream(&client, address, buffer, true);
  page = ok ? QString::fromUtf8(buffer.data()) : QString();
  return ok;
}

// Posts a form and reports the answer's status; errors of the post itself
// are left to that status.
int PostForm(HttpClient& client, const QString& address, const QByteArray& body) {
  PrepareAccountRequest(client, kUtf8FormContentType);
  QBuffer response;
  response.open(QIODevice::WriteOnly);
  client.Post(address, body, response);
  const int status = client.ResponseCode();
  client.Disconnect();
  return status;
}

}  // namespace

bool LoadMyVideos(CookieStore& store, RWebVideoItemList& list) {
  QString page;
  const bool ok = FetchPage(store, MyVideosAddress(), page);
  ParseMyVideoList(page, list);
  return ok;
}

bool DeleteVideos(HttpClient& client, const QString& ids, const QString& token) {
  PostForm(client, DeleteVideosAddress(), DeleteVideosFormBody(ids, token));
  return true;
}

bool DeleteListedVideos(CookieStore& store, const RWebVideoItemList& selected) {
  if (selected.isEmpty()) return true;
  QStringList ids;
  for (const RWebVideoItem& item : selected) ids.append(item.vid);
  HttpClient client;
  client.CookieManager = &store;
  return DeleteVideos(client, ids.join(QStringLiteral("%2C")), selected.last().PageToken);
}

bool ChangePassword(HttpClient& client, const QString& userName, const QString& oldPassword,
                    const QString& newPassword) {
  QString token;
  {
    HttpClient reader;
    reader.CookieManager = client.CookieManager;
    token = GetSessionToken(reader, AccountPageAddress());
  }
  return PostForm(client, ChangePasswordAddress(), ChangePasswordFormBody(token, userName, oldPassword, newPassword)) ==
         200;
}

RYoutubeUploadParameter OpenVideoEdit(CookieStore& store, const RWebVideoItem& row) {
  RYoutubeUploadParameter record = VideoEditFromRow(row);
  QString page;
  FetchPage(store, EditPageAddress(record.VideoId), page);
  ParseEditPage(page, record);
  return record;
}

bool SendVideoEdit(CookieStore& store, const RYoutubeUploadParameter& opened, const RYoutubeUploadParameter& entered) {
  HttpClient client;
  client.CookieManager = &store;
  return ChangeVideoInfo(client, ConfirmedVideoEdit(opened, entered));
}

}  // namespace tollimar::account
