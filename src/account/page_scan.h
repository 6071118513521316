#pragma once

// Linear-time reading of site pages. A pattern such as
//   name\s*=\s*"field_still_id".*?value="(.*?)"
// matched with a backtracking engine retries every later start when a
// start fails, and each retry reads on to the end of the page: a page that
// repeats the opening text without the closing one takes time growing with
// the square of its size. These patterns are chains of "the nearest X after
// the previous part", so when one start fails every later start fails too
// (it can only see less of the page). The scan below finds each part with
// its own small pattern, and ends where the first part fails.

#include <QList>
#include <QRegularExpression>
#include <QString>
#include <QStringView>

#include <optional>

namespace tollimar::account {

// A page ready to be scanned: HTML comments removed, and valid UTF-16, so
// that patterns may skip the check of the whole text on every search.
QString PreparedPage(const QString& body);

// Where a match lies; start is -1 when there is none.
struct TextSpan {
  qsizetype start = -1;
  qsizetype end = -1;
  bool found() const { return start >= 0; }
};

// The nearest match at or after `from` in a prepared page.
TextSpan FindPattern(const QString& page, const QRegularExpression& regex, qsizetype from);

// The last match that starts within [from, before) in a prepared page
// (matches are taken one after the other, as a global match takes them).
TextSpan FindLastPattern(const QString& page, const QRegularExpression& regex, qsizetype from, qsizetype before);

// open .*? skips[0] .*? skips[1] ... (.*?) close, with a group of at least
// minGroup characters ((.+?) is minGroup 1). The parts are small patterns
// compiled with the page options (PageRegex).
struct LazyGroupPattern {
  QRegularExpression open;
  QList<QRegularExpression> skips;
  QRegularExpression close;
  qsizetype minGroup = 0;
};

struct GroupMatch {
  qsizetype groupStart = 0;
  qsizetype groupEnd = 0;
  qsizetype end = 0;  // where the next match may start
  QString group(const QString& page) const { return page.mid(groupStart, groupEnd - groupStart); }
};

// The first match at or after `from`, as the written-out pattern finds it.
std::optional<GroupMatch> NextGroupMatch(const QString& page, const LazyGroupPattern& pattern, qsizetype from);

// The groups of all matches, in order, each match starting after the last.
QStringList AllGroups(const QString& page, const LazyGroupPattern& pattern);

}  // namespace tollimar::account
