/*
 * Tests the result-list helpers. They order members within a group by the chosen key and change
 * SortState on column clicks. They flatten groups into header and file rows, format sizes, paths
 * and elapsed times, and mark rows. Expected values are strings built by joining member folders or
 * per-row marks, so one comparison checks a whole order.
 */
#include "cleaning/result_rows.h"
#include "cleaning/row_marks.h"

#include <gtest/gtest.h>

namespace tollimar::cleaning {
namespace {

// A name group whose members are told apart by their folders; `values`
// gives each member's size, modified and created value alike.
TSearchStat NameGroup(const std::string& name, const std::vector<std::pair<std::string, int64_t>>& members) {
  TSearchStat group{name, {}};
  for (const auto& [folder, value] : members)
    group.members.push_back(TScanResult{value, value, value, folder, {}});
  return group;
}

std::string Folders(const TSearchStat& group) {
  std::string text;
  for (const TScanResult& m : group.members) text += m.folder;
  return text;
}

TEST(BuildResultRows, ExchangeSortDecidesTheOrderOfEqualValues) {
  struct Case {
    const char* title;
    std::vector<std::pair<std::string, int64_t>> members;
    SortState sort;
    const char* order;
  };
  // In the first case a and b, both 2, come out reversed behind c; in the second, b and c, both 1,
  // keep their order. In the folder case " a" is compared as "a", and ordinal order puts "B"
  // before "a" before "b", giving "B" + " a" + "b".
  const Case cases[] = {
      {"ascending: equal values can change places", {{"a", 2}, {"b", 2}, {"c", 1}},
       {SortKey::Size, false}, "cba"},
      {"ascending: stable where no smaller value follows", {{"a", 2}, {"b", 1}, {"c", 1}},
       {SortKey::Modified, false}, "bca"},
      {"descending default: newest first, equal times swapped", {{"a", 1}, {"b", 1}, {"c", 2}},
       {SortKey::Modified, true}, "cba"},
      {"already ordered with equal neighbours stays", {{"a", 3}, {"b", 3}, {"c", 1}},
       {SortKey::Created, true}, "abc"},
      {"folder key: trimmed, case-sensitive ordinal", {{"b", 0}, {" a", 0}, {"B", 0}},
       {SortKey::Folder, false}, "B ab"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.title);
    ScanGroups groups;
    groups.nameGroups.push_back(NameGroup("x.avi", c.members));
    BuildResultRows(groups, c.sort);
    EXPECT_EQ(Folders(groups.nameGroups[0]), c.order);
  }
}

TEST(ColumnClick, TurnsTheDirectionAndStartsANewKeyAscending) {
  struct Step {
    int column;
    SortKey key;
    bool descending;
  };
  // From the reset state (modified, descending).
  const Step steps[] = {{2, SortKey::Modified, false}, {2, SortKey::Modified, true},
                        {1, SortKey::Size, false},     {1, SortKey::Size, true},
                        {4, SortKey::Size, false},     {0, SortKey::Folder, false},
                        {3, SortKey::Created, false}};
  SortState sort;
  for (const Step& step : steps) {
    // Clicking the current key's column turns the direction; a new key starts ascending. Column 4
    // turns the size key back to ascending.
    ColumnClick(sort, step.column);
    EXPECT_EQ(sort.key, step.key) << "column " << step.column;
    EXPECT_EQ(sort.descending, step.descending) << "column " << step.column;
  }
}

TEST(BuildResultRows, ShowsGroupsOfTwoOrMoreWithHeaders) {
  ScanGroups name;
  name.nameGroups = {NameGroup("a.avi", {{"/1/", 5}, {"/2/", 6}}), NameGroup("b.avi", {{"/1/", 1}}),
                      NameGroup("c.avi", {{"/3/", 1}, {"/4/", 1}, {"/5/", 1}})};
  const std::vector<TSearchResult> rows = BuildResultRows(name, SortState{});
  // a.avi gives a header and 2 files and c.avi a header and 3; b.avi has one member and gets no
  // rows, giving 7.
  ASSERT_EQ(rows.size(), 7u);
  EXPECT_EQ(rows[0].kind, RowKind::Header);
  EXPECT_EQ(rows[0].text, "a.avi");
  EXPECT_EQ(rows[1].path, "/2/");  // newest first
  EXPECT_EQ(FullPath(rows[1], ScanMode::Name), "/2/a.avi");
  EXPECT_EQ(FullPath(rows[0], ScanMode::Name), "");
  // rows[3] is the header of c.avi, numbered as the second shown group.
  EXPECT_EQ(rows[3].group, 2);  // the single b.avi is not counted
  EXPECT_EQ(rows[3].count, 3);
  EXPECT_EQ(ResultStatusText(rows),
            "2 duplicate groups found where 5 Files are contained within.");

  ScanGroups content;
  content.mode = ScanMode::Content;
  content.contentGroups.push_back(TSearchStatBye{
      "first.bin", "/d/", 3, 0, 6, {{"first.bin", "/d/", 3, 0, 0, {}}, {"other.bin", "/e/", 3, 9, 0, {}}}});
  const std::vector<TSearchResult> contentRows = BuildResultRows(content, SortState{});
  ASSERT_EQ(contentRows.size(), 3u);
  // A content group's header shows folder and name joined; its file rows show only the name.
  EXPECT_EQ(contentRows[0].text, "/d/first.bin");
  EXPECT_EQ(contentRows[1].text, "other.bin");
  EXPECT_EQ(FullPath(contentRows[1], ScanMode::Content), "/e/other.bin");
}

TEST(SizeText, KilobytesRoundedHalfToEvenElseBytes) {
  // 1536 is 1.5 KB and rounds to 2, 2560 is 2.5 KB and also rounds to 2, 3584 is 3.5 KB and rounds
  // to 4. Sizes up to 512 stay in bytes, while 513 already shows as 1 KB; 5 << 32 divided by 1024
  // is 20971520.
  const std::pair<int64_t, const char*> cases[] = {
      {1536, "2 KB"}, {2560, "2 KB"}, {512, "512 B"}, {513, "1 KB"}, {0, "0 B"},
      {3584, "4 KB"}, {int64_t{5} << 32, "20971520 KB"}};
  for (const auto& [size, text] : cases) EXPECT_EQ(SizeText(size).toStdString(), text) << size;
}

TEST(PrintablePath, ControlsAndBytesThatAreNotUtf8BecomeVisibleEscapes) {
  struct Case {
    std::string path;
    const char* printable;
    bool utf8;
  };
  const Case cases[] = {
      {"/v/\xc3\xbc \xe2\x82\xac.avi", "/v/\u00fc \u20ac.avi", true},
      {"a\x1b[31m\x07", "a\\x1B[31m\\x07", true},
      {"del\x7f", "del\\x7F", true},
      {"c1\xc2\x85", "c1\\u0085", true},
      {"\xfe.txt", "\\xFE.txt", false},
      {"overlong\xc0\xaf", "overlong\\xC0\\xAF", false},
      {"surrogate\xed\xa0\x80", "surrogate\\xED\\xA0\\x80", false},
      {"cut\xe2\x82", "cut\\xE2\\x82", false},
      {std::string("nul\0x", 5), "nul\\x00x", true},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(PrintablePath(c.path), QString::fromUtf8(c.printable)) << c.printable;
    EXPECT_EQ(IsUtf8(c.path), c.utf8) << c.printable;
  }
}

TEST(ElapsedText, TwoDigitsPerPart) {
  const std::pair<int64_t, const char*> cases[] = {
      {0, "00:00:00"}, {9, "00:00:09"}, {10, "00:00:10"}, {3661, "01:01:01"}, {36000, "10:00:00"}};
  for (const auto& [seconds, text] : cases) EXPECT_EQ(ElapsedText(seconds).toStdString(), text) << seconds;
}

// Two content groups starting at "a" and "d", each with three members named by the next letters
// and modified 3, 2, 1. The default newest-first sort gives rows: header 0, a, b, c, header 4, d,
// e, f.
std::vector<TSearchResult> TwoGroups() {
  ScanGroups groups;
  groups.mode = ScanMode::Content;
  for (const char* first : {"a", "d"}) {
    TSearchStatBye group{first, "/f/", 1, 0, 3, {}};
    for (int i = 0; i < 3; ++i)
      group.members.push_back({std::string(1, static_cast<char>(first[0] + i)), "/f/", 1, 3 - i, 0, {}});
    groups.contentGroups.push_back(group);
  }
  return BuildResultRows(groups, SortState{});
}

std::string Marks(const std::vector<TSearchResult>& rows) {
  std::string marks;
  for (const TSearchResult& row : rows) marks += row.selected ? 'x' : '.';
  return marks;
}

TEST(RowMarks, HeaderFileAndSelectAllClicks) {
  struct Case {
    const char* title;
    std::function<void(std::vector<TSearchResult>&)> act;
    const char* marks;
  };
  // Marks include header rows. A header click marks the header and every file but the group's
  // first, and a second click clears them. In the fourth case d is marked first, then the header
  // click leaves d unmarked and marks e and f.
  const Case cases[] = {
      {"header click marks all but the first file", [](auto& r) { ToggleMark(r, 0); }, "x.xx...."},
      {"second header click clears the group",
       [](auto& r) { ToggleMark(r, 0); ToggleMark(r, 0); }, "........"},
      {"file click turns one mark", [](auto& r) { ToggleMark(r, 1); ToggleMark(r, 6); }, ".x....x."},
      {"header click after file marks unmarks the first",
       [](auto& r) { ToggleMark(r, 5); ToggleMark(r, 4); }, "....x.xx"},
      {"select all duplicates", [](auto& r) { SelectAllDuplicates(r, true); }, "x.xxx.xx"},
      {"clear all duplicates",
       [](auto& r) { SelectAllDuplicates(r, true); SelectAllDuplicates(r, false); }, "........"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.title);
    std::vector<TSearchResult> rows = TwoGroups();
    c.act(rows);
    EXPECT_EQ(Marks(rows), c.marks);
  }
}

TEST(RowMarks, SelectAllKeepsTheNewestFileOfAContentGroupUnmarked) {
  std::vector<TSearchResult> rows = TwoGroups();
  SelectAllDuplicates(rows, true);
  // Names differ within a content group; the unmarked one is the newest.
  EXPECT_EQ(rows[1].text, "a");
  // The unmarked file is the one with the largest modified value, 3, even though the group's
  // members all have different names.
  EXPECT_FALSE(rows[1].selected);
  EXPECT_EQ(rows[1].modified, 3);
}

}  // namespace
}  // namespace tollimar::cleaning
