/*
 * Finds pattern parts one at a time from a moving offset in a prepared page, so a chain of nearest
 * parts costs one forward pass. FindPattern is the single search primitive. FindLastPattern
 * repeats it, NextGroupMatch carries the offset through the open part, the skips and the close,
 * and AllGroups restarts each search at the previous match's end.
 */
#include "account/page_scan.h"

#include "account/page_scraping.h"

namespace tollimar::account {
namespace {

// Every search is made on a prepared page, so the text is not checked
// again; checking it would read the rest of the page on every search.
constexpr QRegularExpression::MatchOptions kPrepared = QRegularExpression::DontCheckSubjectStringMatchOption;

}  // namespace

QString PreparedPage(const QString& body) {
  const QString page = StripHtmlComments(body);
  // Comments are stripped before the check, so the text returned is exactly the text that gets
  // scanned; invalid UTF-16 is round-tripped through UTF-8.
  return QStringView(page).isValidUtf16() ? page : QString::fromUtf8(page.toUtf8());
}

TextSpan FindPattern(const QString& page, const QRegularExpression& regex, qsizetype from) {
  // An offset past the end has no match; at exactly the size, a pattern that can match empty still
  // matches there.
  if (from > page.size()) return {};
  const QRegularExpressionMatch match = regex.match(page, from, QRegularExpression::NormalMatch, kPrepared);
  if (!match.hasMatch()) return {};
  return {match.capturedStart(0), match.capturedEnd(0)};
}

TextSpan FindLastPattern(const QString& page, const QRegularExpression& regex, qsizetype from, qsizetype before) {
  TextSpan last;
  // The next search starts at least one character further on, so an empty match cannot loop
  // forever.
  for (TextSpan span = FindPattern(page, regex, from); span.found() && span.start < before;
       span = FindPattern(page, regex, std::max(span.end, span.start + 1)))
    last = span;
  return last;
}

std::optional<GroupMatch> NextGroupMatch(const QString& page, const LazyGroupPattern& pattern, qsizetype from) {
  const TextSpan open = FindPattern(page, pattern.open, from);
  if (!open.found()) return std::nullopt;
  qsizetype at = open.end;
  for (const QRegularExpression& skip : pattern.skips) {
    const TextSpan part = FindPattern(page, skip, at);
    if (!part.found()) return std::nullopt;
    at = part.end;
  }
  // minGroup is added to where the close search starts, so (.+?) needs at least one character
  // before its closing.
  const TextSpan close = FindPattern(page, pattern.close, at + pattern.minGroup);
  if (!close.found()) return std::nullopt;
  // end is at least one past the open part's start, so AllGroups advances even when every part
  // matched empty.
  return GroupMatch{at, close.start, std::max(close.end, open.start + 1)};
}

QStringList AllGroups(const QString& page, const LazyGroupPattern& pattern) {
  QStringList groups;
  for (auto match = NextGroupMatch(page, pattern, 0); match; match = NextGroupMatch(page, pattern, match->end))
    groups.append(match->group(page));
  return groups;
}

}  // namespace tollimar::account
