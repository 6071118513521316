/*
 * Maps the seven sharing groups of the options page between a RYoutubeUploadParameter and
 * SharingChoices. SharingGroups is a single table that pairs each group's record field with its
 * choice member through pointers to members, so ShowRecord and ApplyTo loop over it instead of
 * naming fields. ShowRecord reads a record into the page and ApplyTo writes the page back. The
 * recording date is handled apart, because the record keeps it as three text fields.
 */
#include "account/sharing_choices.h"

namespace tollimar::account {
namespace {

using P = RYoutubeUploadParameter;
using C = SharingChoices;

// The button of the group whose value equals `value` without regard to
// letter case; null when there is none.
const SharingButton* ButtonOf(const SharingGroup& group, const QString& value) {
  // Linear search in shown order. The first case-insensitive match wins, so a record value of
  // "yes" selects the "Yes" button.
  for (const SharingButton& button : group.Buttons)
    if (button.Value.compare(value, Qt::CaseInsensitive) == 0) return &button;
  return nullptr;
}

// A positive decimal number, or 0 when the text is none.
int PositiveNumber(const QString& text) {
  bool ok = false;
  // The text is trimmed, so " 7 " gives 7. Texts such as "abc", "-3" or "0" all give 0, which the
  // caller reads as a missing date part.
  const int number = text.trimmed().toInt(&ok);
  return ok && number > 0 ? number : 0;
}

}  // namespace

const QList<SharingGroup>& SharingGroups() {
  // Built once, on the first call, and returned by reference. Button order here is the order
  // shown. The values are the site's spellings that ApplyTo copies into the record.
  static const QList<SharingGroup> groups{
      {QStringLiteral("Broadcast Options"), &P::Privacy, &C::BroadcastOptions,
       {{QStringLiteral("Public Share your video with the world! (Recommended)"), QStringLiteral("public")},
        {QStringLiteral("Private Viewable by you and up to 25 other people"), QStringLiteral("private")}}},
      {QStringLiteral("Comments"), &P::AllowComments, &C::Comments,
       {{QStringLiteral("Allow comments to be added automatically."), QStringLiteral("Yes")},
        {QStringLiteral("Yes, allow comments after I approve them. Friends can add automatically."),
         QStringLiteral("Friends")},
        {QStringLiteral("Yes, allow comments after I approve them."), QStringLiteral("Kinda")},
        {QStringLiteral("No, don't allow comments."), QStringLiteral("No")}}},
      {QStringLiteral("Comment Voting"), &P::AllowCommentRatings, &C::CommentVoting,
       {{QStringLiteral("Yes, allow users to vote on comments."), QStringLiteral("Yes")},
        {QStringLiteral("No, do not allow users to vote on comments."), QStringLiteral("No")}}},
      {QStringLiteral("Video Responses"), &P::AllowResponses, &C::VideoResponses,
       {{QStringLiteral("Yes, allow video responses to be added automatically."), QStringLiteral("Yes")},
        {QStringLiteral("Yes, allow video responses after I approve them."), QStringLiteral("Kinda")},
        {QStringLiteral("No, don't allow video responses."), QStringLiteral("No")}}},
      {QStringLiteral("Ratings"), &P::AllowRatings, &C::Ratings,
       {{QStringLiteral("Yes, allow this video to be rated by others."), QStringLiteral("Yes")},
        {QStringLiteral("No, don't allow this video to be rated."), QStringLiteral("No")}}},
      {QStringLiteral("Embedding"), &P::AllowEmbedding, &C::Embedding,
       {{QStringLiteral("Yes, external sites may embed and play this video."), QStringLiteral("Yes")},
        {QStringLiteral("No, external sites may NOT embed and play this video."), QStringLiteral("No")}}},
      {QStringLiteral("Syndication"), &P::AllowSyndication, &C::Syndication,
       {{QStringLiteral("Yes, make this video available on mobile phones and TV."), QStringLiteral("Yes")},
        {QStringLiteral("No, this video should not be available on mobile phones and TV."), QStringLiteral("No")}}},
  };
  return groups;
}

void SharingChoices::ShowRecord(const RYoutubeUploadParameter& record) {
  // The button's Value is stored, not the record's text, so a record "yes" becomes "Yes". An empty
  // or unmatched field leaves the choice as it was.
  for (const SharingGroup& group : SharingGroups())
    if (const SharingButton* button = ButtonOf(group, record.*group.Field)) this->*group.Choice = button->Value;
  // A date the picker cannot show (month 13, 31 February) counts as none.
  const QDate recorded(PositiveNumber(record.DateYear), PositiveNumber(record.DateMonth),
                       PositiveNumber(record.DateDay));
  // Example: "2009", "2", "30" gives QDate(2009, 2, 30), which is invalid, so known is false.
  // "2009", "2", "28" would be shown ticked.
  const bool known = PositiveNumber(record.DateYear) && PositiveNumber(record.DateMonth) &&
                     PositiveNumber(record.DateDay) && recorded.isValid();
  // An unknown date shows today but stays unticked, so ApplyTo will not write today into the
  // record.
  DateTimePicker_DateRecorded = known ? recorded : QDate::currentDate();
  DateTimePicker_DateRecordedChecked = known;
}

void SharingChoices::ApplyTo(RYoutubeUploadParameter& record) const {
  // All seven sharing fields are overwritten unconditionally, so an empty (unknown) field of the
  // record takes the page's current choice.
  for (const SharingGroup& group : SharingGroups()) record.*group.Field = this->*group.Choice;
  // When unticked, the record keeps its date parts, for example the "0" set by
  // SetDefaultUploadParameter.
  if (!DateTimePicker_DateRecordedChecked) return;
  // QString::number writes no leading zeros: 5 March 2009 gives "5", "3" and "2009".
  record.DateDay = QString::number(DateTimePicker_DateRecorded.day());
  record.DateYear = QString::number(DateTimePicker_DateRecorded.year());
  record.DateMonth = QString::number(DateTimePicker_DateRecorded.month());
}

}  // namespace tollimar::account
