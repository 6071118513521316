#pragma once

// The url-encoded bodies of the account forms, field by field in the order
// the site's own forms send them. Typed values are percent-encoded; tokens,
// ids and fixed texts go in as given (see FormBody).

#include "account/video_records.h"

#include <QByteArray>
#include <QDateTime>
#include <QString>

namespace tollimar::account {

QByteArray SignInFormBody(const QString& userName, const QString& password);

QByteArray AgeConfirmFormBody(const QString& videoId);

// The 23 fields of the video information post.
QByteArray VideoInfoFormBody(const RYoutubeUploadParameter& record);

// `ids` are already joined by "%2C".
QByteArray DeleteVideosFormBody(const QString& ids, const QString& token);

QByteArray ChangePasswordFormBody(const QString& token, const QString& userName, const QString& oldPassword,
                                  const QString& newPassword);

// The multipart boundary of an upload made at `time`: "--------" and the
// local time as month, day, two-digit year, hour, minute, second (two
// digits each) and milliseconds (three digits).
QByteArray UploadBoundary(const QDateTime& time);

// The "next" value the edit page and the edit post carry.
inline constexpr char MyVideosNext[] = "%2Fmy_videos2%3Fpi%3D0%26ps%3D20%26sf%3Dadded%26sa%3D0%26sq%3D%26dm%3D1";

}  // namespace tollimar::account
