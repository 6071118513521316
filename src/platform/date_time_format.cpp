/*
 * Builds a fixed-layout time stamp whose separators come from the locale. Each separator is the
 * first punctuation mark in the locale's short date or time pattern, with "/" and ":" as
 * fallbacks. FormatTimeStamp pads month, day and time fields to two digits and the year to four.
 */
#include "platform/date_time_format.h"

namespace tollimar {
namespace {

// The first character of a format pattern that is neither a field letter,
// white space nor a quote.
QString SeparatorIn(const QString& pattern, QChar fallback) {
  // "dd.MM.yy" gives ".", "yyyy-MM-dd" gives "-", and a pattern of letters only gives the
  // fallback. Quote marks are skipped, so the text they enclose is scanned too.
  for (const QChar c : pattern)
    if (!c.isLetterOrNumber() && !c.isSpace() && c != QLatin1Char('\'')) return QString(c);
  return QString(fallback);
}

// 7 becomes "07". Values of 100 or more keep all their digits.
QString TwoDigits(int value) { return QStringLiteral("%1").arg(value, 2, 10, QLatin1Char('0')); }

}  // namespace

QString DateSeparatorOf(const QLocale& locale) {
  return SeparatorIn(locale.dateFormat(QLocale::ShortFormat), QLatin1Char('/'));
}

QString TimeSeparatorOf(const QLocale& locale) {
  return SeparatorIn(locale.timeFormat(QLocale::ShortFormat), QLatin1Char(':'));
}

QString FormatTimeStamp(const QDateTime& time, const QLocale& locale) {
  const QString date = DateSeparatorOf(locale);
  const QString clock = TimeSeparatorOf(locale);
  const QDate day = time.date();
  const QTime moment = time.time();
  return TwoDigits(day.month()) + date + TwoDigits(day.day()) + date +
         QStringLiteral("%1").arg(day.year(), 4, 10, QLatin1Char('0')) + QLatin1Char(' ') +
         TwoDigits(moment.hour()) + clock + TwoDigits(moment.minute()) + clock + TwoDigits(moment.second());
}

}  // namespace tollimar
