#pragma once

// The url-encoded bodies of the account forms, field by field in the order
// the site's own forms send them. Typed values are percent-encoded; tokens,
// ids and fixed texts go in as given (see FormBody).

#include "account/video_records.h"

#include <QByteArray>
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

}  // namespace tollimar::account
