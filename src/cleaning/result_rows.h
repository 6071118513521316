#pragma once

#include "cleaning/group_records.h"
#include "cleaning/path_text.h"

#include <QDateTime>
#include <QString>

#include <string>
#include <vector>

namespace tollimar::cleaning {

enum class RowKind { Header = 0, File = 1 };

// One row of the results list: a group header or one file of the group.
// Name mode: header text is the common name, a file row's path its folder.
// Content mode: header text is the first file's folder + name, a file row's
// path its folder + name.
struct TSearchResult {
  bool selected = false;
  RowKind kind = RowKind::Header;
  std::string text;
  int count = 0;
  int group = 0;  // 1-based over the groups shown
  int64_t size = 0;
  FileTime modified = 0;
  FileTime created = 0;
  std::string path;
  FileIdentity identity;  // of the file as scanned
  // Another file row of the group names the same data (a hard link): one of
  // the two names may go, which frees no space, but the data stays.
  bool sharesData = false;
};

// The file sort key and direction of the results.
enum class SortKey { Folder = 1, Size = 2, Modified = 3, Created = 4 };
struct SortState {
  SortKey key = SortKey::Modified;
  bool descending = true;
};

// What a click on a results column header does: the direction turns, and a
// new key (columns 0 to 3) starts ascending. The "Group" column only turns.
void ColumnClick(SortState& sort, int column);

// Sorts the members of every group and builds the rows of the groups with
// more than one file, all unmarked. Rows of names of one file's data are
// flagged as sharing it.
std::vector<TSearchResult> BuildResultRows(ScanGroups& groups, const SortState& sort);

// The full path of a file row.
std::string FullPath(const TSearchResult& row, ScanMode mode);

// "%d duplicate groups found where %d Files are contained within."
QString ResultStatusText(const std::vector<TSearchResult>& rows);

// The texts of a row as the results list shows them.
struct RowCells {
  QString caption, size, modified, created, group, flag;
};
RowCells PresentRow(const TSearchResult& row);

// A size as "%d KB" (the size / 1024 rounded, halves to even) or "%d B".
QString SizeText(int64_t size);

// A file time as local time (with its offset from UTC).
QDateTime LocalDateTime(FileTime time);

// A file time in the system's short date and long time format.
QString DateTimeText(FileTime time);

// The live counters' time, "hh:mm:ss".
QString ElapsedText(int64_t seconds);

}  // namespace tollimar::cleaning
