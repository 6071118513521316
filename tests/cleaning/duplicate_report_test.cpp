#include "cleaning/duplicate_report.h"
#include "file_tree.h"

#include <QFile>
#include <gtest/gtest.h>

namespace tollimar::cleaning {
namespace {

using test::FileTree;

// Two name groups of 3 and 2 files; the first name needs escaping.
std::vector<TSearchResult> Rows() {
  ScanGroups groups;
  // The name holds <, > and &, and the members' folders hold &, " and #, so every kind of escaping
  // is exercised.
  TSearchStat tricky{"a<b>&c.avi", {}};
  for (const char* folder : {"/x&y/", "/p/", "/q\"/"})
    tricky.members.push_back(TScanResult{1536, 0, 0, folder, {}});
  TSearchStat plain{"v.avi", {{512, 0, 0, "/m/", {}}, {512, 0, 0, "/n#1/", {}}}};
  groups.nameGroups = {tricky, plain};
  return BuildResultRows(groups, SortState{});
}

QStringList ReportLines(const std::vector<TSearchResult>& rows) {
  const QByteArray html = DuplicateReportHtml(rows, ScanMode::Name, QDateTime::currentDateTime());
  // The report starts with the UTF-8 byte-order mark, which is dropped here before the lines are
  // split.
  EXPECT_TRUE(html.startsWith("\xEF\xBB\xBF"));
  return QString::fromUtf8(html.mid(3)).split(QLatin1Char('\n'));
}

TEST(DuplicateReport, ListsGroupsAndEndsWithTheSummary) {
  const QStringList lines = ReportLines(Rows());
  EXPECT_EQ(lines.first(),
            "<!DOCTYPE HTML PUBLIC \"-//W3C//DTD HTML 4.01 Transitional//EN\">");
  EXPECT_TRUE(lines[3].startsWith("<title>List of Duplicate Files - ")) << lines[3].toStdString();
  EXPECT_TRUE(lines.contains("<b>Scan mode:</b> Scan for same name <br />"));
  const qsizetype summary = lines.indexOf(
      "<p><b>* Number of original files and duplicates:</b> 2 + 3<br>");
  ASSERT_GE(summary, 0);
  EXPECT_EQ(lines.mid(summary + 1), (QStringList{"</body>", "</html>", ""}));
  // Each group's rowspan is one more than its member count: 4 for the three files, 3 for the two.
  EXPECT_TRUE(lines.contains("      <TD rowspan=\"4\" align=\"center\">1</TD>"));
  EXPECT_TRUE(lines.contains("      <TD rowspan=\"3\" align=\"center\">2</TD>"));
  EXPECT_TRUE(lines.contains(
      "      <TD align=\"center\"><b><SPAN class=\"Color01\">3  files</SPAN></b></TD>"));
  EXPECT_TRUE(lines.contains("      <TD align=\"center\">2 KB</TD>"));
}

TEST(DuplicateReport, NamesAreEscapedInTextAndLinks) {
  const QString html = ReportLines(Rows()).join(QLatin1Char('\n'));
  EXPECT_FALSE(html.contains("a<b>")) << "a name became markup";
  EXPECT_TRUE(html.contains(
      "<SPAN class=\"Color01\">a&lt;b&gt;&amp;c.avi</SPAN>"));
  // Inside href, & becomes %26, " becomes %22 and # becomes %23; in the text they become &amp; and
  // &quot;.
  EXPECT_TRUE(html.contains("<a href=\"file:///x%26y/\">/x&amp;y/</a>"));
  EXPECT_TRUE(html.contains("<a href=\"file:///q%22/\">/q&quot;/</a>"));
  EXPECT_TRUE(html.contains("<a href=\"file:///n%231/\">/n#1/</a>"));
}

TEST(DuplicateReport, WritesTheFileOrSaysWhyNot) {
  FileTree tree;
  const QString good = QString::fromStdString(tree.Path("DuplicateFile_x.html"));
  ASSERT_TRUE(WriteDuplicateReport(good, Rows(), ScanMode::Name, QDateTime::currentDateTime()));
  EXPECT_TRUE(FileTree::Read(good.toStdString()).find("2 + 3") != std::string::npos);

  const QString bad = QString::fromStdString(tree.Path("no/such/folder/r.html"));
  const Result failed = WriteDuplicateReport(bad, Rows(), ScanMode::Name, QDateTime::currentDateTime());
  EXPECT_FALSE(failed);
  // A failed write gives a false Result that carries a non-empty error text.
  EXPECT_FALSE(failed.Error().isEmpty());

  const QString empty = QString::fromStdString(tree.Path("empty.html"));
  // An empty row list is refused and no file is created.
  EXPECT_FALSE(WriteDuplicateReport(empty, {}, ScanMode::Name, QDateTime::currentDateTime()));
  EXPECT_FALSE(QFile::exists(empty));
  // The default name is DuplicateFile_ followed by the date as yyyyMMdd.
  EXPECT_EQ(DefaultReportFileName(QDate(2026, 1, 2)), "DuplicateFile_20260102.html");
}

}  // namespace
}  // namespace tollimar::cleaning
