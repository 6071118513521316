#pragma once

#include "cleaning/result_rows.h"
#include "platform/result.h"

#include <QDate>
#include <QDateTime>
#include <QString>

#include <vector>

namespace tollimar::cleaning {

// "DuplicateFile_" + the date as yyyymmdd + ".html".
QString DefaultReportFileName(const QDate& today);

// The HTML report of the results list, made at `now`. Names are escaped
// for HTML; the file is UTF-8 with a byte order mark.
QByteArray DuplicateReportHtml(const std::vector<TSearchResult>& rows, ScanMode mode,
                               const QDateTime& now);

// Writes the report to `file`; fails with the reason when the file cannot be
// written. Nothing is written for an empty list (a failure too).
Result WriteDuplicateReport(const QString& file, const std::vector<TSearchResult>& rows, ScanMode mode,
                            const QDateTime& now);

// "Data has been exported to " + file name.
QString ReportExportedText(const QString& file);

}  // namespace tollimar::cleaning
