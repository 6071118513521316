#pragma once

#include "account/sharing_choices.h"
#include "platform/result.h"

#include <QString>
#include <QStringList>

namespace tollimar::account {

// The controls an OK check of the video information form can send the user
// back to (all on the "Upload Setting" page).
enum class VideoInfoField { None, Edit_Title, Edit_Keyword, ComboBox_Category, Memo_Description };

struct VideoInfoCheck {
  Result Status = Result::Ok();
  VideoInfoField Field = VideoInfoField::None;
  explicit operator bool() const { return Status.IsOk(); }
};

// What the dialog shows when the post fails.
inline constexpr char VideoInfoUpdateFailed[] = "update failed!";

// The video information dialog as plain values: title, tags, category and
// description of an uploaded video with its sharing options. The record it
// was opened with supplies the video id, the form token and the still ids.
//
// Lifecycle: Open(record), changes, Check; when it passes, Entered() is the
// record to post (StartSendVideoEdit / SendVideoEdit).
struct VideoInfoForm {
  QString Edit_Title;
  QString Edit_Keyword;
  QString ComboBox_Category = QStringLiteral("---");  // a category name (any letter case) or "---"
  QString Memo_Description;
  SharingChoices Sharing;

  // Categories on "---", the date today unticked, then the record's values.
  void Open(const RYoutubeUploadParameter& record);

  // "Title ?", "Tags ?", "Category ?", "Description ?", in that order.
  VideoInfoCheck Check() const;

  // After Check passed: defaults, the fields (title and tags trimmed), the
  // sharing options, and the id, token and still ids of the opened record.
  RYoutubeUploadParameter Entered() const;

  const RYoutubeUploadParameter& Opened() const { return opened_; }

 private:
  RYoutubeUploadParameter opened_;
};

}  // namespace tollimar::account
