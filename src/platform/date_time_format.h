#pragma once

#include <QDateTime>
#include <QLocale>
#include <QString>

namespace tollimar {

// The separators a locale writes between the parts of a short date and of a
// time ("/" and ":" when it shows none).
QString DateSeparatorOf(const QLocale& locale);
QString TimeSeparatorOf(const QLocale& locale);

// The program's time stamp: month, day, four-digit year, then the 24-hour
// time, "MM/DD/YYYY hh:mm:ss" with the locale's date and time separators in
// place of "/" and ":".
QString FormatTimeStamp(const QDateTime& time, const QLocale& locale = QLocale::system());

}  // namespace tollimar
