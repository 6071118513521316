#pragma once

// The "YouTube Options" page shared by the upload form and the video
// information form: one group of option buttons per sharing option, and the
// recording date with its tick box. Each group member holds the value its
// selected button sets in the record.

#include "account/video_records.h"

#include <QDate>
#include <QList>
#include <QString>

namespace tollimar::account {

struct SharingChoices {
  // The defaults of SetDefaultUploadParameter.
  QString BroadcastOptions = QStringLiteral("public");  // field_privacy
  QString Comments = QStringLiteral("Yes");             // allow_comments
  QString CommentVoting = QStringLiteral("Yes");        // allow_comment_ratings
  QString VideoResponses = QStringLiteral("Kinda");     // allow_responses
  QString Ratings = QStringLiteral("Yes");              // allow_ratings
  QString Embedding = QStringLiteral("Yes");            // allow_embedding
  QString Syndication = QStringLiteral("Yes");          // allow_syndication
  // "Date Recorded": the date and its tick box (today, unticked, at start).
  QDate DateTimePicker_DateRecorded = QDate::currentDate();
  bool DateTimePicker_DateRecordedChecked = false;

  // Selects in each group the button whose value equals the record's field
  // without regard to letter case; a value no button has leaves the group
  // as it is. The date comes from DateYear, DateMonth and DateDay, ticked,
  // when they are three non-zero numbers of a real date; otherwise today,
  // unticked.
  void ShowRecord(const RYoutubeUploadParameter& record);

  // Writes the seven sharing fields and, when the date is ticked, the date
  // as decimal numbers without leading zeros (the record's date is left as
  // it is otherwise).
  void ApplyTo(RYoutubeUploadParameter& record) const;
};

// One button of a group: its caption and the value it sets.
struct SharingButton {
  QString Caption;
  QString Value;
};

// One group: its caption, the record field it sets, its member in
// SharingChoices and its buttons in the order they are shown.
struct SharingGroup {
  QString Caption;
  QString RYoutubeUploadParameter::*Field;
  QString SharingChoices::*Choice;
  QList<SharingButton> Buttons;
};

// The seven groups in the order of the options page.
const QList<SharingGroup>& SharingGroups();

}  // namespace tollimar::account
