/*
 * Wraps QRegularExpression for scraping pages. Every pattern is compiled case-insensitive with '.'
 * matching line breaks. Patterns given as text are compiled once into a process-wide cache guarded
 * by a mutex. The finders collect all groups, or only the first group, of every match.
 * ScrapeValueFromPage removes HTML comments first, then picks one match's first group.
 */
#include "sites/page_scraping.h"

#include <QHash>

#include <mutex>

namespace tollimar::sites {
namespace {

constexpr QRegularExpression::PatternOptions kPageOptions =
    QRegularExpression::CaseInsensitiveOption | QRegularExpression::DotMatchesEverythingOption;

// Compiled fixed patterns, shared by every thread. The lock guards the map
// only; a compiled pattern is matched without it.
struct RegexCache {
  std::mutex lock;
  QHash<QString, QRegularExpression> compiled;
};

RegexCache& Cache() {
  static RegexCache cache;
  return cache;
}

}  // namespace

QRegularExpression BuildPageRegex(const QString& pattern) {
  QRegularExpression regex(pattern, kPageOptions);
  // Compiles now rather than at the first match, so a cached pattern is ready when it is copied
  // out.
  regex.optimize();
  return regex;
}

QRegularExpression PageRegex(const QString& pattern) {
  RegexCache& cache = Cache();
  const std::lock_guard<std::mutex> locker(cache.lock);
  auto it = cache.compiled.constFind(pattern);
  if (it == cache.compiled.constEnd()) it = cache.compiled.insert(pattern, BuildPageRegex(pattern));
  // Returned as a copy, so the caller matches outside the lock.
  return *it;
}

void FindAllGroups(const QString& text, const QRegularExpression& regex, QList<QStringList>& list) {
  QRegularExpressionMatchIterator it = regex.globalMatch(text);
  while (it.hasNext()) {
    const QRegularExpressionMatch match = it.next();
    QStringList groups;
    // Groups that did not take part in the match keep their place, empty.
    for (int group = 1; group <= regex.captureCount(); ++group) groups.append(match.captured(group));
    list.append(groups);
  }
}

void FindAllGroups(const QString& text, const QString& pattern, QList<QStringList>& list) {
  FindAllGroups(text, PageRegex(pattern), list);
}

void FindFirstGroups(const QString& text, const QRegularExpression& regex, QStringList& list) {
  QRegularExpressionMatchIterator it = regex.globalMatch(text);
  while (it.hasNext()) list.append(it.next().captured(1));
}

void FindFirstGroups(const QString& text, const QString& pattern, QStringList& list) {
  FindFirstGroups(text, PageRegex(pattern), list);
}

QString FirstGroup(const QString& text, const QRegularExpression& regex) {
  return regex.match(text).captured(1);
}

QString RegexReplace(const QString& text, const QRegularExpression& regex, const QString& replacement) {
  QString result = text;
  result.replace(regex, replacement);
  return result;
}

QString RegexReplace(const QString& text, const QString& pattern, const QString& replacement) {
  return RegexReplace(text, PageRegex(pattern), replacement);
}

QString StripHtmlComments(const QString& text) {
  // Built once per process on first call; the lazy ".*?" ends each comment at its first "-->".
  static const QRegularExpression comment = PageRegex(QStringLiteral("<\\!--(.*?)-->"));
  return RegexReplace(text, comment, QString());
}

QString ScrapeValueFromPage(const QString& page, const QRegularExpression& regex, int index) {
  // A negative index, or one past the last match, gives empty text: index 2 with two matches
  // returns empty.
  if (index < 0) return QString();
  QStringList values;
  FindFirstGroups(StripHtmlComments(page), regex, values);
  return index < values.size() ? values.at(index) : QString();
}

}  // namespace tollimar::sites
