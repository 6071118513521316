/*
 * Provides the starting record for uploads and edits and the constant name/code tables offered to
 * the user, with linear lookups in both directions. Each table is a function-local static list
 * built on first use and returned by reference.
 */
#include "account/video_records.h"

namespace tollimar {

void SetDefaultUploadParameter(RYoutubeUploadParameter& parameter) {
  // The whole struct is reset first, so every field not set below ends up empty, such as VideoId,
  // Title, UploadKey and FileName.
  parameter = RYoutubeUploadParameter{};
  parameter.SubmitAction = QStringLiteral("myvideo_submit");
  parameter.Language = QStringLiteral("EN");
  parameter.Privacy = QStringLiteral("public");
  // The date parts are the text "0", not empty. ShowRecord reads "0" as no date, and ApplyTo
  // writes a date only when its tick box is set.
  parameter.DateDay = QStringLiteral("0");
  parameter.DateYear = QStringLiteral("0");
  parameter.DateMonth = QStringLiteral("0");
  parameter.AllowComments = QStringLiteral("Yes");
  parameter.AllowCommentRatings = QStringLiteral("Yes");
  parameter.AllowResponses = QStringLiteral("Kinda");
  parameter.AllowEmbedding = QStringLiteral("Yes");
  parameter.AllowRatings = QStringLiteral("Yes");
  parameter.AllowSyndication = QStringLiteral("Yes");
  parameter.SpareZero = QStringLiteral("0");
  // Used when no token is read from the site. A token read later replaces it.
  parameter.SessionToken = QLatin1String(DefaultSessionToken);
}

const RVideoItemCodeTable& VideoCategories() {
  // The order is alphabetical by name, not by code, and the codes have gaps; for example, Music is
  // "10" and Comedy is "23".
  static const RVideoItemCodeTable table{
      {QStringLiteral("Autos & Vehicles"), QStringLiteral("2")},
      {QStringLiteral("Comedy"), QStringLiteral("23")},
      {QStringLiteral("Education"), QStringLiteral("27")},
      {QStringLiteral("Entertainment"), QStringLiteral("24")},
      {QStringLiteral("Film & Animation"), QStringLiteral("1")},
      {QStringLiteral("Gaming"), QStringLiteral("20")},
      {QStringLiteral("Howto & Style"), QStringLiteral("26")},
      {QStringLiteral("Music"), QStringLiteral("10")},
      {QStringLiteral("News & Politics"), QStringLiteral("25")},
      {QStringLiteral("Nonprofits & Activism"), QStringLiteral("29")},
      {QStringLiteral("People & Blogs"), QStringLiteral("22")},
      {QStringLiteral("Pets & Animals"), QStringLiteral("15")},
      {QStringLiteral("Science & Technology"), QStringLiteral("28")},
      {QStringLiteral("Sports"), QStringLiteral("17")},
      {QStringLiteral("Travel & Events"), QStringLiteral("19")},
  };
  return table;
}

const RVideoItemCodeTable& BrowseLists() {
  // Same shape as the categories: the name shown first, then the code sent to the site.
  static const RVideoItemCodeTable table{
      {QStringLiteral("Featured"), QStringLiteral("rf")},
      {QStringLiteral("Rising Videos"), QStringLiteral("bzb")},
      {QStringLiteral("Most Discussed"), QStringLiteral("md")},
      {QStringLiteral("Most Viewed"), QStringLiteral("mp")},
      {QStringLiteral("Top Favorited"), QStringLiteral("mf")},
      {QStringLiteral("Most Popular"), QStringLiteral("pop")},
      {QStringLiteral("Recent Videos"), QStringLiteral("mr")},
      {QStringLiteral("Most Responded"), QStringLiteral("ms")},
      {QStringLiteral("Top Rated"), QStringLiteral("tr")},
  };
  return table;
}

const RVideoItemCodeTable& TimeRanges() {
  // Ordered from the shortest range to the longest.
  static const RVideoItemCodeTable table{
      {QStringLiteral("Today"), QStringLiteral("t")},
      {QStringLiteral("This Week"), QStringLiteral("w")},
      {QStringLiteral("This Month"), QStringLiteral("m")},
      {QStringLiteral("All Time"), QStringLiteral("a")},
  };
  return table;
}

// Exact, case-sensitive comparison in table order. In VideoCategories(), "Comedy" gives "23" but
// "comedy" gives an empty text.
QString CodeOfName(const RVideoItemCodeTable& table, const QString& name) {
  for (const RVideoItemCode& pair : table)
    if (pair.Name == name) return pair.Code;
  return {};
}

// Reverse lookup: "23" gives "Comedy". An empty code, or one absent from the table, gives an empty
// text.
QString NameOfCode(const RVideoItemCodeTable& table, const QString& code) {
  for (const RVideoItemCode& pair : table)
    if (pair.Code == code) return pair.Name;
  return {};
}

}  // namespace tollimar
