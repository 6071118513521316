#include "account/video_edit_record.h"

namespace tollimar::account {

RYoutubeUploadParameter VideoEditFromRow(const RWebVideoItem& row) {
  RYoutubeUploadParameter record;
  SetDefaultUploadParameter(record);
  record.VideoId = row.vid;
  record.Title = row.Title;
  record.Description = row.Description;
  record.Privacy = row.Privacy.trimmed();
  return record;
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
