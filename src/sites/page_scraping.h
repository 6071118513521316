#pragma once

// Reading values out of site pages with regular expressions. Every pattern
// is applied ignoring letter case, with "." matching line breaks; group 1 of
// a pattern is the value taken. These functions do no network work, so the
// search workers and the account client share them.

#include <QList>
#include <QRegularExpression>
#include <QString>
#include <QStringList>

namespace tollimar::sites {

// The pattern compiled with the page options (case-insensitive, "." matches
// line breaks). Patterns are compiled once per process and kept; use it for
// fixed patterns only, never for patterns built from page data. A pattern is
// compiled when it is made, so threads may match with it at the same time.
QRegularExpression PageRegex(const QString& pattern);

// The page options applied to a pattern built at run time (not cached).
QRegularExpression BuildPageRegex(const QString& pattern);

// For every match, in order, appends the list of all its groups (1 to n).
void FindAllGroups(const QString& text, const QRegularExpression& regex, QList<QStringList>& list);
void FindAllGroups(const QString& text, const QString& pattern, QList<QStringList>& list);

// For every match, in order, appends its group 1.
void FindFirstGroups(const QString& text, const QRegularExpression& regex, QStringList& list);
void FindFirstGroups(const QString& text, const QString& pattern, QStringList& list);

// Group 1 of the first match, or an empty text.
QString FirstGroup(const QString& text, const QRegularExpression& regex);

// The text with every match replaced ("\\1" in the replacement is group 1).
QString RegexReplace(const QString& text, const QRegularExpression& regex, const QString& replacement);
QString RegexReplace(const QString& text, const QString& pattern, const QString& replacement);

// Removes every HTML comment (shortest match, across lines).
QString StripHtmlComments(const QString& text);

// The page with comments removed; group 1 of the match at `index` (from 0)
// when the pattern matches at least index + 1 times, else empty.
QString ScrapeValueFromPage(const QString& page, const QRegularExpression& regex, int index);

}  // namespace tollimar::sites
