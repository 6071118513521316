/*
 * Carries the video information dialog between a record and its fields. Open copies a record in
 * and keeps it, and Check validates the typed fields. Entered builds a fresh record from the
 * fields, taking the id, form token and still ids from the record kept by Open.
 */
#include "account/video_info_form.h"

#include "account/category_choice.h"

namespace tollimar::account {
namespace {

VideoInfoCheck Refuse(VideoInfoField field, const char* message) {
  return {Result::Fail(QLatin1String(message)), field};
}

}  // namespace

void VideoInfoForm::Open(const RYoutubeUploadParameter& record) {
  opened_ = record;
  // Reset first, so choices left from a previously opened record do not survive when the new
  // record's values match no button.
  Sharing = SharingChoices{};
  Edit_Keyword = record.Keywords;
  Edit_Title = record.Title;
  Memo_Description = record.Description;
  ComboBox_Category = CategoryItemOfCode(record.Category);
  Sharing.ShowRecord(record);
}

VideoInfoCheck VideoInfoForm::Check() const {
  // Trimmed only for the check, so a title of spaces counts as empty.
  if (Edit_Title.trimmed().isEmpty()) return Refuse(VideoInfoField::Edit_Title, "Title ?");
  if (Edit_Keyword.trimmed().isEmpty()) return Refuse(VideoInfoField::Edit_Keyword, "Tags ?");
  // The "---" placeholder and unknown names give an empty code and are refused.
  if (CategoryCodeOfName(ComboBox_Category).isEmpty()) return Refuse(VideoInfoField::ComboBox_Category, "Category ?");
  if (Memo_Description.trimmed().isEmpty()) return Refuse(VideoInfoField::Memo_Description, "Description ?");
  return {};
}

RYoutubeUploadParameter VideoInfoForm::Entered() const {
  RYoutubeUploadParameter record;
  SetDefaultUploadParameter(record);
  record.Keywords = Edit_Keyword.trimmed();
  record.Title = Edit_Title.trimmed();
  // The description is kept untrimmed, unlike the title and tags.
  record.Description = Memo_Description;
  record.Category = CategoryCodeOfName(ComboBox_Category);
  // If the date is unticked, the date parts stay the default "0".
  Sharing.ApplyTo(record);
  record.VideoId = opened_.VideoId;
  record.SessionToken = opened_.SessionToken;
  record.CurrentStillId = opened_.CurrentStillId;
  record.StillId = opened_.StillId;
  return record;
}

}  // namespace tollimar::account
