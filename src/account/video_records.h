#pragma once

#include <QList>
#include <QString>

namespace tollimar {

// The form token the video edit post sends when none could be read from the
// site: 42 characters of the URL-safe Base64 alphabet followed by "==".
inline constexpr char DefaultSessionToken[] = "Rb8tWq2Lx7Ne-Hv4_Kd9Ys-GzPc3Jm6Fa1Du5Tk0Vo==";

// Everything one upload or one edit of a video's information needs. A value:
// callers copy it into the task and the dialogs, and operations work on their
// own copy. The comment names the site form field that carries each value.
struct RYoutubeUploadParameter {
  QString EditUrl;             // post target; empty = the main host's "/my_videos_edit2"
  QString VideoId;             // video_id
  QString CurrentStillId;      // field_current_still_id
  QString StillId;             // field_still_id
  QString SubmitAction;        // not sent; default "myvideo_submit"
  QString Keywords;            // field_myvideo_keywords, space separated
  QString Title;               // field_myvideo_title
  QString Description;         // field_myvideo_descr
  QString Category;            // field_myvideo_categories, a code of VideoCategories()
  QString Language;            // not sent; default "EN"
  QString Privacy;             // field_privacy: "public" or "private"
  QString SpareA;              // not sent
  QString SpareB;              // not sent
  QString SpareC;              // not sent
  QString DateDay;             // field_date_day, decimal or "0"
  QString DateYear;            // field_date_yr, or "0"
  QString DateMonth;           // field_date_mon, or "0"
  QString SpareD;              // not sent
  QString AllowComments;       // allow_comments: "Yes", "Friends", "Kinda" or "No"
  QString AllowCommentRatings; // allow_comment_ratings: "Yes" or "No"
  QString AllowResponses;      // allow_responses: "Yes", "Kinda" or "No"
  QString AllowEmbedding;      // allow_embedding: "Yes" or "No"
  QString SpareE;              // not sent
  QString AllowRatings;        // allow_ratings: "Yes" or "No"
  QString AllowSyndication;    // allow_syndication: "Yes" or "No"
  QString SpareZero;           // not sent; default "0"
  QString SessionToken;        // session_token, "=" already written as "%3D" when read from the site
  QString UploadKey;           // upload_key, one-time key of the upload form
  QString FileName;            // field_uploadfile: full path of the local file

  bool operator==(const RYoutubeUploadParameter&) const = default;
};

// Sets every field to its default: SubmitAction "myvideo_submit", Language
// "EN", Privacy "public", the three date parts "0", comments, comment
// ratings, embedding, ratings and syndication "Yes", responses "Kinda",
// SpareZero "0", SessionToken DefaultSessionToken; every other field empty.
void SetDefaultUploadParameter(RYoutubeUploadParameter& parameter);

// One video of a search result page or of the account's video list. All 16
// slots are empty when created.
struct RWebVideoItem {
  QString PageToken;    // my-videos list only: the page's "video_ajax" token
  QString vid;          // video identifier
  QString Title;
  QString Description;
  QString DateAdded;    // my-videos list only
  QString Duration;     // my-videos list only
  QString Views;        // my-videos list only
  QString Rating;       // my-videos list only
  QString Comments;     // my-videos list only
  QString Responses;    // my-videos list only
  QString Privacy;      // my-videos list only
  QString RawFile;      // my-videos list only
  QString Messages;     // my-videos list only
  QString imgurl;       // thumbnail address
  QString fileurl;      // watch page ("/watch?v=" + vid) or the second site's video address
  QString sitetype;     // "youtube" or "yahoo"

  bool operator==(const RWebVideoItem&) const = default;
};

// The items of one result page, in page order.
using RWebVideoItemList = QList<RWebVideoItem>;

// A name shown to the user and the code sent to the site.
struct RVideoItemCode {
  QString Name;
  QString Code;
};

using RVideoItemCodeTable = QList<RVideoItemCode>;

// The constant tables, in the order they are offered to the user.
const RVideoItemCodeTable& VideoCategories();  // 15 categories, codes "1".."29"
const RVideoItemCodeTable& BrowseLists();      // 9 ranked lists ("Featured" = "rf", ...)
const RVideoItemCodeTable& TimeRanges();       // 4 time ranges ("Today" = "t", ...)

// The Code of the first pair whose Name matches exactly, or an empty text.
QString CodeOfName(const RVideoItemCodeTable& table, const QString& name);
// The Name of the first pair whose Code matches exactly, or an empty text.
QString NameOfCode(const RVideoItemCodeTable& table, const QString& code);

// The seven sharing options of a video, each by the name of its posted
// field (the edit page's radio inputs carry the same names).
struct SharingField {
  const char* name;
  QString RYoutubeUploadParameter::*field;
};
inline constexpr SharingField kSharingFields[] = {
    {"field_privacy", &RYoutubeUploadParameter::Privacy},
    {"allow_comments", &RYoutubeUploadParameter::AllowComments},
    {"allow_comment_ratings", &RYoutubeUploadParameter::AllowCommentRatings},
    {"allow_responses", &RYoutubeUploadParameter::AllowResponses},
    {"allow_ratings", &RYoutubeUploadParameter::AllowRatings},
    {"allow_embedding", &RYoutubeUploadParameter::AllowEmbedding},
    {"allow_syndication", &RYoutubeUploadParameter::AllowSyndication},
};

}  // namespace tollimar
