#pragma once

#include <QLocale>
#include <QString>
#include <QtGlobal>

namespace tollimar {

// A byte count as the program shows it. Integer division picks the unit:
// "%.2f GB" from 1073741824 bytes up, "%.2f MB" from 1048576, "%.2f KB" from
// 1024, below that the integer followed by " Byte(s)". The decimal
// separator is the locale's (the system's by default).
QString FormatSize(qint64 bytes, const QLocale& locale = QLocale::system());

}  // namespace tollimar
