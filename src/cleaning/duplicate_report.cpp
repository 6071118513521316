/*
 * Turns the results list into a standalone HTML page and saves it. DuplicateReportHtml appends
 * lines to one list in a fixed order: the document head with its styles, search date and scan
 * mode, then the table's column row, then one table row per result row, then the totals paragraph.
 * The lines are joined with newlines and encoded as UTF-8. Header rows open a group and file rows
 * follow it, so the list is expected in that order. WriteDuplicateReport builds the page and
 * stores it in one step through QSaveFile.
 */
#include "cleaning/duplicate_report.h"

#include <QLocale>
#include <QSaveFile>
#include <QStringList>

namespace tollimar::cleaning {
namespace {

// Every caption, cell and link goes through this, because file names may hold "<", "&" or quotes
// that would otherwise break the markup.
QString Escape(const QString& text) { return text.toHtmlEscaped(); }

// A file row's link: the path as a file address, every byte outside the
// unreserved set percent-encoded (so "#", "?" and non-UTF-8 bytes survive).
QString FileLink(const std::string& path) {
  const QByteArray bytes(path.data(), static_cast<qsizetype>(path.size()));
  return QStringLiteral("file://") + QString::fromLatin1(bytes.toPercentEncoding("/"));
}

// Both dates use the system locale: the title gets the short form and the paragraph adds the
// weekday. Any mode other than Name is labelled as a byte scan.
void AddHead(QStringList& lines, const QLocale& locale, const QDateTime& now, ScanMode mode) {
  lines << QStringLiteral("<!DOCTYPE HTML PUBLIC \"-//W3C//DTD HTML 4.01 Transitional//EN\">")
        << QStringLiteral("<html>") << QStringLiteral("<head>")
        << QStringLiteral("<title>List of Duplicate Files - ") +
               locale.toString(now, QStringLiteral("MMMM d, yyyy, hh:mm:ss")) +
               QStringLiteral("</title>")
        << QStringLiteral("<STYLE type=\"text/css\">") << QStringLiteral("<!--")
        << QStringLiteral("BODY {") << QStringLiteral("\t  COLOR: #4B4B4B;")
        << QStringLiteral("   FONT-SIZE: 14px;")
        << QStringLiteral("   FONT-FAMILY:  Tahoma, Verbana, Helvetica, sans-serif;")
        << QStringLiteral("   BACKGROUND-COLOR: white;") << QStringLiteral("}")
        << QStringLiteral("A {COLOR: #004080}") << QStringLiteral("A:hover {COLOR: #f60}")
        << QStringLiteral("A:visited {COLOR: #004080}")
        << QStringLiteral("P {MARGIN-TOP: 15px;MARGIN-BOTTOM: 15px;padding-left:20px;}")
        << QStringLiteral("TABLE.duplist {WIDTH: 100%;font-size : 14px;}")
        << QStringLiteral(".Color01 {COLOR: #0000FF;font-size : 14px;}")
        << QStringLiteral(
               ".GridSpace {padding-top: 2px;padding-right: 0px;padding-bottom: 2px;padding-left: "
               "8px;}")
        << QStringLiteral("-->") << QStringLiteral("</STYLE>") << QStringLiteral("</head>")
        << QStringLiteral("<body>") << QStringLiteral("<h1>List of Duplicate Files</h1>")
        << QStringLiteral("<p><b>Date of search:</b> ") +
               locale.toString(now, QStringLiteral("dddd, MMMM d, yyyy, hh:mm:ss")) +
               QStringLiteral("<br>")
        << QStringLiteral("<b>Scan mode:</b> ") +
               (mode == ScanMode::Name ? QStringLiteral("Scan for same name")
                                        : QStringLiteral("Scan for same byte")) +
               QStringLiteral(" <br />")
        << QStringLiteral("</p>")
        << QStringLiteral(
               "<p><font color=\"#ff0000\">This list includes original files and "
               "duplicates.</font></p>");
}

// Six columns whose widths add up to 100% (4+50+8+16+16+6); header and file rows below fill them
// in the same order.
void AddTableHead(QStringList& lines) {
  lines << QStringLiteral(
               "<TABLE class=\"duplist\" cellSpacing=1 cellPadding=1 border=0 "
               "bgcolor=\"#4B4B4B\">")
        << QStringLiteral("  <TBODY>") << QStringLiteral("    <TR bgcolor=\"#dddddd\">")
        << QStringLiteral("      <TD align=\"center\" width=\"4%\"><b>#</b></TD>")
        << QStringLiteral(
               "      <TD style=\"padding-left:10px;\" width=\"50%\"><b>File Name/File "
               "Path</b></TD>")
        << QStringLiteral("      <TD align=\"center\" width=\"8%\"><b>File Size</b></TD>")
        << QStringLiteral("      <TD align=\"center\" width=\"16%\"><b>Modified</b></TD>")
        << QStringLiteral("      <TD align=\"center\" width=\"16%\"><b>Created</b></TD>")
        << QStringLiteral("      <TD align=\"center\" width=\"6%\"><b>Group</b></TD>")
        << QStringLiteral("    </TR>");
}

void AddHeaderRow(QStringList& lines, const TSearchResult& row, int number) {
  const RowCells cells = PresentRow(row);
  // The number cell spans the header line and the group's `count` file lines, so it expects those
  // rows to follow directly. Example: count 3 gives rowspan 4.
  lines << QStringLiteral("    <TR bgcolor=\"#C0DCC0\">")
        << QStringLiteral("      <TD rowspan=\"%1\" align=\"center\">%2</TD>")
               .arg(row.count + 1)
               .arg(number)
        << QStringLiteral(
               "      <TD class=\"GridSpace\" height=\"23\"><b><SPAN class=\"Color01\">") +
               Escape(cells.caption) + QStringLiteral("</SPAN></b></TD>");
  // The four remaining cells, in the column order of the table head.
  for (const QString& cell : {cells.size, cells.modified, cells.created, cells.group})
    lines << QStringLiteral("      <TD align=\"center\"><b><SPAN class=\"Color01\">") +
                 Escape(cell) + QStringLiteral("</SPAN></b></TD>");
  lines << QStringLiteral("    </TR>");
}

void AddFileRow(QStringList& lines, const TSearchResult& row) {
  const RowCells cells = PresentRow(row);
  // File rows have no number cell, because the header's spanning cell covers that column. The link
  // is escaped too, since it sits inside an attribute.
  lines << QStringLiteral("    <TR bgcolor=\"#FFFFFF\">")
        << QStringLiteral("      <TD class=\"GridSpace\" height=\"23\"><a href=\"") +
               Escape(FileLink(row.path)) + QStringLiteral("\">") + Escape(cells.caption) +
               QStringLiteral("</a></TD>");
  for (const QString& cell : {cells.size, cells.modified, cells.created, cells.group})
    lines << QStringLiteral("      <TD align=\"center\">") + Escape(cell) +
                 QStringLiteral("</TD>");
  lines << QStringLiteral("    </TR>");
}

}  // namespace

QString DefaultReportFileName(const QDate& today) {
  // The date is written as yyyyMMdd with zero padding, so the name always has eight digits between
  // the prefix and ".html".
  return QStringLiteral("DuplicateFile_") + today.toString(QStringLiteral("yyyyMMdd")) +
         QStringLiteral(".html");
}

QByteArray DuplicateReportHtml(const std::vector<TSearchResult>& rows, ScanMode mode,
                               const QDateTime& now) {
  const QLocale locale = QLocale::system();
  QStringList lines;
  AddHead(lines, locale, now, mode);
  AddTableHead(lines);
  // Groups are numbered from 1, in the order their header rows appear.
  int headers = 0;
  int files = 0;
  for (const TSearchResult& row : rows) {
    if (row.kind == RowKind::Header) {
      AddHeaderRow(lines, row, ++headers);
    } else {
      ++files;
      AddFileRow(lines, row);
    }
  }
  // Each group counts one original, so the duplicates are the file rows minus the headers.
  // Example: groups of 3 and 2 files give 5 file rows and 2 headers, shown as "2 + 3".
  lines << QStringLiteral("  </TBODY>") << QStringLiteral("</TABLE>")
        << QStringLiteral("<p><b>* Number of original files and duplicates:</b> %1 + %2<br>")
               .arg(headers)
               .arg(files - headers)
        << QStringLiteral("</body>") << QStringLiteral("</html>");
  // The three leading bytes are the UTF-8 byte order mark; a newline also ends the last line.
  return QByteArray("\xEF\xBB\xBF") + (lines.join(QLatin1Char('\n')) + QLatin1Char('\n')).toUtf8();
}

Result WriteDuplicateReport(const QString& file, const std::vector<TSearchResult>& rows, ScanMode mode,
                            const QDateTime& now) {
  // Checked before the file is opened, so an empty list leaves any existing file untouched.
  if (rows.empty()) return Result::Fail(QStringLiteral("no duplicate groups"));
  QSaveFile out(file);
  const QByteArray html = DuplicateReportHtml(rows, mode, now);
  // QSaveFile writes to a temporary file and replaces `file` only on commit. A failed open, a
  // short write or a failed commit returns Qt's error text and leaves the old file as it was.
  if (!out.open(QIODevice::WriteOnly) || out.write(html) != html.size() || !out.commit()) {
    return Result::Fail(out.errorString());
  }
  return Result::Ok();
}

QString ReportExportedText(const QString& file) {
  return QStringLiteral("Data has been exported to ") + file;
}

}  // namespace tollimar::cleaning
