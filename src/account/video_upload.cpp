/*
 * Uploads a local video in three steps: it reads the upload page's key and form token through
 * short-lived clients that share the upload client's cookie store and Cancel, then posts a
 * multipart form without following redirects, then, on a 303 answer with a Location, takes the
 * video id from it and posts the video's information through a separate editor client. The upload
 * client is disconnected before the upload and again after it. ChangeVideoInfo posts the
 * URL-encoded information form on whatever client it gets, and it returns true only on a 200
 * answer.
 */
#include "account/video_upload.h"

#include "account/account_forms.h"
#include "account/page_scraping.h"
#include "account/page_tokens.h"
#include "account/site_addresses.h"
#include "sites/http_client.h"
#include "sites/http_multipart_form.h"
#include "sites/http_transfer.h"

#include <QBuffer>

#include <optional>

namespace tollimar::account {
namespace {

constexpr int kAccountReadTimeout = 1800000;

// The form token of a page, read by a short-lived client on the store,
// with its "=" signs written as "%3D". It stops with the upload client.
QString FormTokenOf(const HttpClient& uploadClient, const QString& page) {
  HttpClient reader;
  reader.CookieManager = uploadClient.CookieManager;
  reader.Cancel = uploadClient.Cancel;
  // Each "=" becomes "%3D" so the token can go into a URL-encoded body without its "=" signs being
  // read as the split between a field's name and its value.
  return GetXsrfToken(reader, page).replace(QLatin1Char('='), QStringLiteral("%3D"));
}

void PrepareUploadRequest(HttpClient& client) {
  // The 303 answer must stay on the client after Post, because its code and Location are read
  // afterwards; following the redirect would replace both.
  client.HandleRedirects = false;
  // Clearing drops headers left on this client by earlier requests before the upload's own user
  // agent and timeout are set.
  client.Request.Clear();
  client.Request.UserAgent = AccountUserAgent;
  client.ReadTimeout = kAccountReadTimeout;
}

// The id in an accepted upload's Location; it must be followed by "&".
std::optional<QString> VideoIdOfLocation(const QString& location) {
  // The capture is lazy: "…video_id=abc12&x=1" gives "abc12". A Location where the id is not
  // followed by "&" gives no match.
  static const QRegularExpression pattern = PageRegex(QStringLiteral(R"re(video_id\s*=\s*(.*?)[&])re"));
  const QRegularExpressionMatch match = pattern.match(location);
  if (!match.hasMatch()) return std::nullopt;
  return match.captured(1);
}

}  // namespace

bool UploadVideo(HttpClient& uploadClient, RYoutubeUploadParameter record) {
  // Any earlier connection on the upload client is closed so the upload starts on a fresh one.
  uploadClient.Disconnect();
  CookieStore* const store = uploadClient.CookieManager;
  {
    HttpClient reader;
    reader.CookieManager = store;
    reader.Cancel = uploadClient.Cancel;
    record.UploadKey = GetUploadKey(reader, UploadPageAddress());
  }
  // With no key the form is never posted. Record is a copy, so the key, token and id filled in
  // here never reach the caller.
  if (record.UploadKey.isEmpty()) return false;
  record.SessionToken = FormTokenOf(uploadClient, UploadPageAddress());

  PrepareUploadRequest(uploadClient);
  HttpMultipartForm form;
  form.AddFormField(QStringLiteral("upload_key"), record.UploadKey.toUtf8());
  form.AddFormField(QStringLiteral("action_postvideo"), "1");
  form.AddFile(QStringLiteral("field_uploadfile"), record.FileName, "video/x-flv");
  QBuffer response;
  response.open(QIODevice::WriteOnly);
  // The response body is collected but never read; the outcome comes from the status code and
  // Location alone.
  uploadClient.Post(UploadPostAddress(), form, response);

  const bool accepted = uploadClient.ResponseCode() == 303;
  const QString location = uploadClient.Location();
  if (accepted && !location.isEmpty()) {
    // When no id is found, VideoId keeps whatever the caller passed in, and the edit page is read
    // for that value.
    if (const auto videoId = VideoIdOfLocation(location)) record.VideoId = *videoId;
    // The token is read again, this time from the video's own edit page, before the information
    // form is posted.
    record.SessionToken = FormTokenOf(uploadClient, EditPageAddress(record.VideoId));
    HttpClient editor;
    editor.CookieManager = store;
    editor.Cancel = uploadClient.Cancel;
    // ChangeVideoInfo's result is dropped, so only `accepted` decides what UploadVideo returns.
    ChangeVideoInfo(editor, record);
  }
  uploadClient.Disconnect();
  return accepted;
}

bool ChangeVideoInfo(HttpClient& client, const RYoutubeUploadParameter& record) {
  PrepareAccountRequest(client, QStringLiteral("application/x-www-form-urlencoded"),
                        AccountRequestSettings::WithoutCookiesAndLanguage);
  // An empty EditUrl selects the default edit address.
  const QString target = record.EditUrl.isEmpty() ? EditPostAddress() : record.EditUrl;
  QBuffer response;
  response.open(QIODevice::WriteOnly);
  client.Post(target, VideoInfoFormBody(record), response);
  const bool ok = client.ResponseCode() == 200;
  client.Disconnect();
  return ok;
}

}  // namespace tollimar::account
