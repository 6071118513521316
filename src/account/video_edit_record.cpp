#include "account/video_edit_record.h"

#include <array>

namespace tollimar::account {
namespace {

constexpr std::array kAllowOptions{
    &RYoutubeUploadParameter::AllowComments,  &RYoutubeUploadParameter::AllowCommentRatings,
    &RYoutubeUploadParameter::AllowResponses, &RYoutubeUploadParameter::AllowRatings,
    &RYoutubeUploadParameter::AllowEmbedding, &RYoutubeUploadParameter::AllowSyndication,
};

// "public" or "private" as the list shows it, else unknown (empty).
QString PrivacyOfRow(const QString& shown) {
  const QString privacy = shown.trimmed();
  for (const QLatin1String known : {QLatin1String("public"), QLatin1String("private")})
    if (privacy.compare(known, Qt::CaseInsensitive) == 0) return QString(known);
  return QString();
}

}  // namespace

RYoutubeUploadParameter VideoEditFromRow(const RWebVideoItem& row) {
  RYoutubeUploadParameter record;
  SetDefaultUploadParameter(record);
  record.VideoId = row.vid;
  record.Title = row.Title;
  record.Description = row.Description;
  record.Privacy = PrivacyOfRow(row.Privacy);
  // The site's values are not known until the edit page is read: never
  // the defaults, which would change what the user did not ask to change.
  for (QString RYoutubeUploadParameter::*option : kAllowOptions) (record.*option).clear();
  return record;
}

QStringList UnknownSharingFields(const RYoutubeUploadParameter& record) {
  QStringList unknown;
  for (const auto& [name, field] : kSharingFields)
    if ((record.*field).isEmpty()) unknown.append(QString::fromLatin1(name));
  return unknown;
}

RYoutubeUploadParameter ConfirmedVideoEdit(const RYoutubeUploadParameter& opened,
                                           const RYoutubeUploadParameter& entered) {
  RYoutubeUploadParameter record = entered;
  record.EditUrl.clear();
  record.VideoId = opened.VideoId;
  record.SessionToken = opened.SessionToken;
  record.CurrentStillId = opened.CurrentStillId;
  record.StillId = opened.StillId;
  return record;
}

}  // namespace tollimar::account
