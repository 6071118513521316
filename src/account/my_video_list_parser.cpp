#include "account/my_video_list_parser.h"

#include "account/page_scraping.h"

#include <array>

namespace tollimar::account {
namespace {

QString Pattern(const char* text) { return QString::fromLatin1(text); }

struct ListPatterns {
  QRegularExpression pageToken = PageRegex(Pattern(R"re("video_ajax"\s*\:\s*"(.*?)")re"));
  QRegularExpression table = PageRegex(Pattern(R"re(<table\s*id\s*=\s*"table"\s*>(.*?)<\/table\s*>)re"));
  QRegularExpression body = PageRegex(Pattern(R"re(<tbody\s*id\s*=\s*"videos"\s*>(.*?)<\/tbody\s*>)re"));
  QRegularExpression row = PageRegex(Pattern(R"re(<tr\s+(.*?)<\/tr\s*>)re"));
  QRegularExpression checkbox = PageRegex(Pattern(R"re(<input\s*type=\s*"checkbox"\s*value\s*=\s*"(.*?)")re"));
  QRegularExpression thumbnail = PageRegex(Pattern(R"re(class\s*=\s*"video-thumb"\s*>\s*<img\s*src\s*=\s*"(.*?)")re"));
  QRegularExpression stat = PageRegex(Pattern(R"re(<div class="video-stat">(.*?)<\/div>)re"));
  QRegularExpression titleHead = PageRegex(Pattern(R"re(<div.*?"video-title")re"));
  QRegularExpression titleTail = PageRegex(Pattern(R"re(>(.*?)<)re"));
  QRegularExpression description = PageRegex(Pattern(
      R"re(<p\s*id\s*=\s*"video-description-([^"]*)"\s*class\s*=\s*"video-description-expanded[\n\r]*"\s*>\s*<\s*span\s*>(.*?)<\/span\s*>\s*<\/p\s*>)re"));
  QRegularExpression messages = PageRegex(Pattern(R"re("video-messages"\s*>\s*<b\s*>(.*?)<)re"));
};

const ListPatterns& Patterns() {
  static const ListPatterns patterns;
  return patterns;
}

// The title and description patterns of a row name the row's own id. A
// pattern compiled per row costs more than the rest of the row's reading,
// so both are found with fixed patterns and a literal search for the id,
// which gives the same first match. The id is matched as plain text.

// `<div.*?"video-title".*?'` + id + `'.*?>(.*?)<`
QString RowTitle(const QString& row, const QString& vid) {
  const ListPatterns& p = Patterns();
  const QRegularExpressionMatch head = p.titleHead.match(row);
  if (!head.hasMatch()) return QString();
  const QString quoted = QLatin1Char('\'') + vid + QLatin1Char('\'');
  const qsizetype id = row.indexOf(quoted, head.capturedEnd(0), Qt::CaseInsensitive);
  if (id < 0) return QString();
  return p.titleTail.match(row, id + quoted.size()).captured(1);
}

// `<p\s*id\s*=\s*"video-description-` + id + `"\s*class ...(.*?)...`: the
// fixed pattern takes any id; the first start whose id is the row's wins.
QString RowDescription(const QString& row, const QString& vid) {
  const ListPatterns& p = Patterns();
  qsizetype from = 0;
  for (;;) {
    const QRegularExpressionMatch match = p.description.match(row, from);
    if (!match.hasMatch()) return QString();
    if (match.captured(1).compare(vid, Qt::CaseInsensitive) == 0) return match.captured(2);
    from = match.capturedStart(0) + 1;
  }
}

// The item slot a statistic's name fills, or none.
QString* StatSlot(RWebVideoItem& item, const QString& name) {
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

void ReadRow(const QString& row, RWebVideoItem& item) {
  const ListPatterns& p = Patterns();
  const QRegularExpressionMatch checkbox = p.checkbox.match(row);
  if (!checkbox.hasMatch()) return;
  item.vid = checkbox.captured(1);
  item.imgurl = FirstGroup(row, p.thumbnail);
  item.Title = RowTitle(row, item.vid);
  item.Description = RowDescription(row, item.vid);
  QStringList stats;
  FindFirstGroups(row, p.stat, stats);
  for (const QString& text : stats) {
    const VideoStat stat = ParseVideoStat(text);
    if (QString* slot = StatSlot(item, stat.name)) *slot = stat.value;
  }
  item.Messages = FirstGroup(row, p.messages);
}

}  // namespace

void ParseMyVideoList(const QString& body, RWebVideoItemList& list) {
  list.clear();
  if (body.isEmpty()) return;
  const ListPatterns& p = Patterns();
  const QString page = StripHtmlComments(body);
  const QString pageToken = FirstGroup(page, p.pageToken);
  QStringList tables;
  FindFirstGroups(page, p.table, tables);
  for (const QString& table : tables) {
    QStringList bodies;
    FindFirstGroups(table, p.body, bodies);
    for (const QString& rowsText : bodies) {
      QStringList rows;
      FindFirstGroups(rowsText, p.row, rows);
      for (const QString& row : rows) {
        RWebVideoItem item;
        item.PageToken = pageToken;
        ReadRow(row, item);
        list.append(item);
      }
    }
  }
}

VideoStat ParseVideoStat(const QString& text) {
  struct StatPattern {
    QRegularExpression regex;
    const char* name;  // null: the name is group 1
    int valueGroup;
  };
  static const std::array<StatPattern, 4> patterns{{
      {PageRegex(Pattern(
           R"re(<span\s*class\s*=\s*"stat-comments"\s*>(.*)<strong\s*>\s*<a\s*href\s*=\s*".*?">(.*?)<\/a\s*>)re")),
       "stat-comments", 2},
      {PageRegex(Pattern(
           R"re(<span\s*class\s*=\s*"stat-responses"\s*>(.*)<strong\s*>\s*<a\s*href\s*=\s*".*?">(.*?)<\/a\s*>)re")),
       "stat-responses", 2},
      {PageRegex(Pattern(R"re(<span\s*class\s*=\s*"stat-rating"\s*>(.*?)<.*?alt\s*=\s*"(.*?)")re")), "stat-rating", 2},
      {PageRegex(Pattern(R"re(<span\s*class="(.*?)">(.*)<strong>(.*?)<\/strong>\s*<\/span>)re")), nullptr, 3},
  }};
  for (const StatPattern& pattern : patterns) {
    const QRegularExpressionMatch match = pattern.regex.match(text);
    if (!match.hasMatch()) continue;
    return {pattern.name ? QString::fromLatin1(pattern.name) : match.captured(1), match.captured(pattern.valueGroup)};
  }
  return {};
}

}  // namespace tollimar::account
