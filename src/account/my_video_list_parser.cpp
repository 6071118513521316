/*
 * Reads the account's video list page by nested scans. The page is prepared once and its delete
 * token is read from the whole page. Then each video table, each videos body inside it and each
 * row inside that are taken in page order, and each row becomes one item. Within a row, lazy-group
 * chains read the checkbox id, thumbnail and messages, and hand-written nearest-part walks keyed
 * by that id read the title and description. Each statistic block goes through ParseVideoStat,
 * which tries a link form, a rating form and a bold form in turn. All patterns sit in one static
 * set built on first use.
 */
#include "account/my_video_list_parser.h"

#include "account/html_entities.h"
#include "account/page_scan.h"
#include "account/page_scraping.h"

#include <array>

namespace tollimar::account {
namespace {

// Every part is compiled with the shared page options, so the small parts match as the written-out
// pattern would.
QRegularExpression Part(const char* pattern) { return PageRegex(QString::fromLatin1(pattern)); }

// Each pattern of the list is read as a chain of nearest parts (see
// page_scan.h); the comment above each names the pattern it reads.
struct ListPatterns {
  // "video_ajax"\s*\:\s*"(.*?)"
  LazyGroupPattern pageToken{Part(R"re("video_ajax"\s*\:\s*")re"), {}, Part(R"re(")re")};
  // <table\s*id\s*=\s*"table"\s*>(.*?)<\/table\s*>
  LazyGroupPattern table{Part(R"re(<table\s*id\s*=\s*"table"\s*>)re"), {}, Part(R"re(<\/table\s*>)re")};
  // <tbody\s*id\s*=\s*"videos"\s*>(.*?)<\/tbody\s*>
  LazyGroupPattern body{Part(R"re(<tbody\s*id\s*=\s*"videos"\s*>)re"), {}, Part(R"re(<\/tbody\s*>)re")};
  // <tr\s+(.*?)<\/tr\s*>
  LazyGroupPattern row{Part(R"re(<tr\s+)re"), {}, Part(R"re(<\/tr\s*>)re")};
  // <input\s*type=\s*"checkbox"\s*value\s*=\s*"(.*?)"
  LazyGroupPattern checkbox{Part(R"re(<input\s*type=\s*"checkbox"\s*value\s*=\s*")re"), {}, Part(R"re(")re")};
  // class\s*=\s*"video-thumb"\s*>\s*<img\s*src\s*=\s*"(.*?)"
  LazyGroupPattern thumbnail{Part(R"re(class\s*=\s*"video-thumb"\s*>\s*<img\s*src\s*=\s*")re"), {},
                             Part(R"re(")re")};
  // <div class="video-stat">(.*?)<\/div>
  LazyGroupPattern stat{Part(R"re(<div class="video-stat">)re"), {}, Part(R"re(<\/div>)re")};
  // "video-messages"\s*>\s*<b\s*>(.*?)<
  LazyGroupPattern messages{Part(R"re("video-messages"\s*>\s*<b\s*>)re"), {}, Part(R"re(<)re")};
  // <div.*?"video-title".*?'ID'.*?>(.*?)<   (ID: the row's id, as text)
  QRegularExpression divOpen = Part(R"re(<div)re");
  QRegularExpression videoTitle = Part(R"re("video-title")re");
  QRegularExpression tagEnd = Part(R"re(>)re");
  QRegularExpression tagStart = Part(R"re(<)re");
  // <p\s*id\s*=\s*"video-description-ID"\s*class\s*=\s*"video-description-expanded[\n\r]*"\s*>\s*<\s*span\s*>
  //   (.*?)<\/span\s*>\s*<\/p\s*>   (ID: the row's id, as text; group 1 here)
  QRegularExpression descriptionOpen = Part(
      R"re(<p\s*id\s*=\s*"video-description-([^"]*)"\s*class\s*=\s*"video-description-expanded[\n\r]*"\s*>\s*<\s*span\s*>)re");
  QRegularExpression descriptionClose = Part(R"re(<\/span\s*>\s*<\/p\s*>)re");
};

// The set is built once, on the first call; a function-local static is initialised only once, even
// when several threads reach it together.
const ListPatterns& Patterns() {
  static const ListPatterns patterns;
  return patterns;
}

// The group of the first match from offset 0, or an empty string as soon as any part of the chain
// fails.
QString FirstOf(const QString& text, const LazyGroupPattern& pattern) {
  const auto match = NextGroupMatch(text, pattern, 0);
  return match ? match->group(text) : QString();
}

// `<div.*?"video-title".*?'` + id + `'.*?>(.*?)<`, the id matched as text.
QString RowTitle(const QString& row, const QString& vid) {
  const ListPatterns& p = Patterns();
  const TextSpan div = FindPattern(row, p.divOpen, 0);
  if (!div.found()) return QString();
  const TextSpan title = FindPattern(row, p.videoTitle, div.end);
  if (!title.found()) return QString();
  // The id is searched as literal text between single quotes, ignoring case, so its characters are
  // never read as pattern syntax: id abc1 is looked for as 'abc1'.
  const QString quoted = QLatin1Char('\'') + vid + QLatin1Char('\'');
  const qsizetype id = row.indexOf(quoted, title.end, Qt::CaseInsensitive);
  if (id < 0) return QString();
  // The title runs from the first '>' after the quoted id to the next '<'; with no '<' after it
  // the title is empty rather than running on to the row's end.
  const TextSpan tagEnd = FindPattern(row, p.tagEnd, id + quoted.size());
  if (!tagEnd.found()) return QString();
  const TextSpan next = FindPattern(row, p.tagStart, tagEnd.end);
  return next.found() ? row.mid(tagEnd.end, next.start - tagEnd.end) : QString();
}

// The description block of the row's own id: the first opening with that id
// that a closing follows. Openings with other ids are passed over.
QString RowDescription(const QString& row, const QString& vid) {
  const ListPatterns& p = Patterns();
  // Rows are cut from a prepared page at ASCII markup, so they stay valid UTF-16 and the subject
  // check can be skipped here as in the other scans.
  constexpr QRegularExpression::MatchOptions kPrepared = QRegularExpression::DontCheckSubjectStringMatchOption;
  qsizetype from = 0;
  for (;;) {
    const QRegularExpressionMatch open = p.descriptionOpen.match(row, from, QRegularExpression::NormalMatch, kPrepared);
    if (!open.hasMatch()) return QString();
    // The offset moves past each opening before its id is compared, so an opening with another id
    // is never tried again and the loop always ends; an opening with the right id but no closing
    // gives empty without trying later openings.
    from = open.capturedEnd(0);
    if (open.captured(1).compare(vid, Qt::CaseInsensitive) != 0) continue;
    const TextSpan close = FindPattern(row, p.descriptionClose, from);
    return close.found() ? row.mid(from, close.start - from) : QString();
  }
}

// The item slot a statistic's name fills, or none.
QString* StatSlot(RWebVideoItem& item, const QString& name) {
  // Names match ignoring case; a name not listed, or the empty name of an unmatched block, gives
  // nullptr and the block is dropped. The pointers lead into the caller's item and are only valid
  // while it lives.
  const std::array<std::pair<const char*, QString*>, 8> statSlots{{
      {"stat-date-added", &item.DateAdded},
      {"stat-duration", &item.Duration},
      {"stat-views", &item.Views},
      {"stat-rating", &item.Rating},
      {"stat-comments", &item.Comments},
      {"stat-responses", &item.Responses},
      {"stat-privacy", &item.Privacy},
      {"stat-rawfile", &item.RawFile},
  }};
  for (const auto& [slotName, slot] : statSlots)
    if (name.compare(QLatin1String(slotName), Qt::CaseInsensitive) == 0) return slot;
  return nullptr;
}

// Without a checkbox value nothing else is read, because the title and description searches are
// keyed by that id.
void ReadRow(const QString& row, RWebVideoItem& item) {
  const ListPatterns& p = Patterns();
  const auto checkbox = NextGroupMatch(row, p.checkbox, 0);
  if (!checkbox) return;
  // The id is kept as written, because it is matched as literal text in the title and description
  // and posted back as is when rows are deleted.
  item.vid = checkbox->group(row);
  item.imgurl = DecodeHtmlEntities(FirstOf(row, p.thumbnail));
  item.Title = DecodeHtmlEntities(RowTitle(row, item.vid));
  item.Description = DecodeHtmlEntities(RowDescription(row, item.vid));
  // Each statistic block is parsed on its own; a later block with the same name overwrites the
  // earlier value.
  for (const QString& text : AllGroups(row, p.stat)) {
    const VideoStat stat = ParseVideoStat(text);
    if (QString* slot = StatSlot(item, stat.name)) *slot = DecodeHtmlEntities(stat.value);
  }
  item.Messages = DecodeHtmlEntities(FirstOf(row, p.messages));
}

// <span\s*class\s*=\s*"NAME"\s*>(.*)<strong\s*>\s*<a\s*href\s*=\s*".*?">(.*?)<\/a\s*>
// The greedy group takes the last link opening whose link text is closed;
// openings that are followed by a closed link text form a leading run, so
// the walk ends at the first one that is not.
std::optional<QString> LinkStat(const QString& text, const QRegularExpression& open) {
  static const QRegularExpression linkOpen = Part(R"re(<strong\s*>\s*<a\s*href\s*=\s*")re");
  static const QRegularExpression linkClose = Part(R"re(<\/a\s*>)re");
  const TextSpan span = FindPattern(text, open, 0);
  if (!span.found()) return std::nullopt;
  // Only link closings after the span count; with none the block has no link value.
  const TextSpan lastClose = FindLastPattern(text, linkClose, span.end, text.size());
  if (!lastClose.found()) return std::nullopt;
  qsizetype valueStart = -1;
  qsizetype tagEnd = -1;  // the nearest '">' after the current opening
  // Each link opening whose nearest '">' lies before the last closing moves the value start to
  // just after that tag, so the last such opening wins, as the greedy group would: with two closed
  // comment links the value starts after the second '">'.
  for (TextSpan link = FindPattern(text, linkOpen, span.end); link.found();
       link = FindPattern(text, linkOpen, link.end)) {
    // The found '">' is reused while it still lies beyond the current opening, so each new search
    // starts after the previous one and the walk stays linear.
    if (tagEnd < link.end) tagEnd = text.indexOf(QLatin1String("\">"), link.end);
    if (tagEnd < 0 || lastClose.start < tagEnd + 2) break;
    valueStart = tagEnd + 2;
  }
  if (valueStart < 0) return std::nullopt;
  // The value ends at the first closing after its start, as the lazy link-text group does; such a
  // closing exists, since valueStart is at most the last closing's start.
  return text.mid(valueStart, FindPattern(text, linkClose, valueStart).start - valueStart);
}

// <span\s*class\s*=\s*"stat-rating"\s*>(.*?)<.*?alt\s*=\s*"(.*?)"
std::optional<QString> RatingStat(const QString& text) {
  // The skips walk to the first '<' after the span and then to the first alt=" after that; the
  // group is the alt text up to the next quote, not the span's own text.
  static const LazyGroupPattern pattern{Part(R"re(<span\s*class\s*=\s*"stat-rating"\s*>)re"),
                                        {Part(R"re(<)re"), Part(R"re(alt\s*=\s*")re")},
                                        Part(R"re(")re")};
  const auto match = NextGroupMatch(text, pattern, 0);
  if (!match) return std::nullopt;
  return match->group(text);
}

// <span\s*class="(.*?)">(.*)<strong>(.*?)<\/strong>\s*<\/span>: the class,
// and the bold text of the last <strong> before the last closing.
std::optional<VideoStat> BoldStat(const QString& text) {
  static const QRegularExpression open = Part(R"re(<span\s*class=")re");
  static const QRegularExpression close = Part(R"re(<\/strong>\s*<\/span>)re");
  static const QString bold = QStringLiteral("<strong>");
  const TextSpan span = FindPattern(text, open, 0);
  if (!span.found()) return std::nullopt;
  // The class name ends at the first '">' after the opening.
  const qsizetype nameEnd = text.indexOf(QLatin1String("\">"), span.end);
  if (nameEnd < 0) return std::nullopt;
  // The last closing gives the greedy middle its end; a closing too close to the name to have a
  // <strong> between them fails the block.
  const TextSpan lastClose = FindLastPattern(text, close, nameEnd + 2, text.size());
  if (!lastClose.found() || lastClose.start - bold.size() < nameEnd + 2) return std::nullopt;
  // The search backwards starts 8 characters (the length of <strong>) before the closing, so it
  // finds the last <strong> that ends by the closing, ignoring case: with the closing at 100 it
  // starts at 92.
  const qsizetype strong = text.lastIndexOf(bold, lastClose.start - bold.size(), Qt::CaseInsensitive);
  if (strong < nameEnd + 2) return std::nullopt;
  const qsizetype valueStart = strong + bold.size();
  return VideoStat{text.mid(span.end, nameEnd - span.end),
                   text.mid(valueStart, FindPattern(text, close, valueStart).start - valueStart)};
}

}  // namespace

void ParseMyVideoList(const QString& body, RWebVideoItemList& list) {
  list.clear();
  // An empty body, as a failed fetch leaves it, gives the emptied list without any scan.
  if (body.isEmpty()) return;
  const ListPatterns& p = Patterns();
  const QString page = PreparedPage(body);
  // The token is read once from the whole page and copied into every item, so all rows of one list
  // carry the same token.
  const QString pageToken = FirstOf(page, p.pageToken);
  for (const QString& table : AllGroups(page, p.table)) {
    for (const QString& rowsText : AllGroups(table, p.body)) {
      for (const QString& row : AllGroups(rowsText, p.row)) {
        RWebVideoItem item;
        item.PageToken = pageToken;
        ReadRow(row, item);
        list.append(item);
      }
    }
  }
}

VideoStat ParseVideoStat(const QString& body) {
  static const QRegularExpression comments = Part(R"re(<span\s*class\s*=\s*"stat-comments"\s*>)re");
  static const QRegularExpression responses = Part(R"re(<span\s*class\s*=\s*"stat-responses"\s*>)re");
  // Text that is not valid UTF-16 is round-tripped through UTF-8, so the scans below may skip the
  // subject check even when this is called with text that did not come from a prepared page.
  const QString text = QStringView(body).isValidUtf16() ? body : QString::fromUtf8(body.toUtf8());
  // The specific forms are tried before the generic bold form; the first form that matches decides
  // both the name and the value.
  if (auto value = LinkStat(text, comments)) return {QStringLiteral("stat-comments"), *value};
  if (auto value = LinkStat(text, responses)) return {QStringLiteral("stat-responses"), *value};
  if (auto value = RatingStat(text)) return {QStringLiteral("stat-rating"), *value};
  if (auto stat = BoldStat(text)) return *stat;
  return {};
}

}  // namespace tollimar::account
