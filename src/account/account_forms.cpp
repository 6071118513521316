/*
 * Builds the url-encoded form bodies with the FormBody builder, one chained call per field in the
 * order given here. Free text the user types goes through Typed. Fixed texts, ids and tokens go
 * through Raw, so any percent-encoding they need is already written into them.
 */
#include "account/account_forms.h"

#include "account/form_body.h"
#include "account/page_scraping.h"
#include "account/site_addresses.h"

namespace tollimar::account {

// "%2Findex" is already the encoded "/index". The session token is sent empty in this form.
QByteArray SignInFormBody(const QString& userName, const QString& password) {
  return FormBody()
      .Raw("current_form", QStringLiteral("loginForm"))
      .Raw("next", QStringLiteral("%2Findex"))
      .Typed("username", userName)
      .Typed("password", password)
      .Raw("action_login", QString())
      .Raw("session_token", QString())
      .bytes();
}

// The fixed prefix is "/watch?v=" already encoded, and the video id is appended after it
// unchanged.
QByteArray AgeConfirmFormBody(const QString& videoId) {
  return FormBody()
      .Raw("next_url", QStringLiteral("%2Fwatch%3Fv%3D") + videoId)
      .Raw("action_confirm", QStringLiteral("Confirm+Birth+Date"))
      .Raw("session_token", QString::fromLatin1(AgeConfirmToken))
      .bytes();
}

// Only title, description and keywords are typed by the user and get encoded. The other fields
// come from the record as read from the edit page, and location is always sent empty.
QByteArray VideoInfoFormBody(const RYoutubeUploadParameter& record) {
  return FormBody()
      .Raw("ns", QStringLiteral("1"))
      .Raw("next", QString::fromLatin1(MyVideosNext))
      .Raw("video_id", record.VideoId)
      .Raw("action_videosave", QStringLiteral("1"))
      .Raw("ignore_broadcast_settings", QStringLiteral("0"))
      .Typed("field_myvideo_title", record.Title)
      .Typed("field_myvideo_descr", record.Description)
      .Typed("field_myvideo_keywords", record.Keywords)
      .Raw("field_myvideo_categories", record.Category)
      .Raw("field_current_still_id", record.CurrentStillId)
      .Raw("field_still_id", record.StillId)
      .Raw("field_privacy", record.Privacy)
      .Raw("allow_comments", record.AllowComments)
      .Raw("allow_comment_ratings", record.AllowCommentRatings)
      .Raw("allow_responses", record.AllowResponses)
      .Raw("allow_ratings", record.AllowRatings)
      .Raw("allow_embedding", record.AllowEmbedding)
      .Raw("allow_syndication", record.AllowSyndication)
      .Raw("field_date_yr", record.DateYear)
      .Raw("field_date_mon", record.DateMonth)
      .Raw("field_date_day", record.DateDay)
      .Raw("location", QString())
      .Raw("session_token", record.SessionToken)
      .bytes();
}

// The ids are not encoded again, so the "%2C" separators reach the site as sent.
QByteArray DeleteVideosFormBody(const QString& ids, const QString& token) {
  return FormBody()
      .Raw("action_delete_videos", QStringLiteral("1"))
      .Raw("v", ids)
      .Raw("session_token", token)
      .bytes();
}

// The new password fills both password_1 and password_2, since the form asks for it twice.
QByteArray ChangePasswordFormBody(const QString& token, const QString& userName, const QString& oldPassword,
                                  const QString& newPassword) {
  return FormBody()
      .Raw("session_token", token)
      .Typed("username", userName)
      .Typed("password_old", oldPassword)
      .Typed("password_1", newPassword)
      .Typed("password_2", newPassword)
      .bytes();
}

}  // namespace tollimar::account
