/*
 * Turns scan groups into the flat row list of the results view and formats each row's cells.
 * BuildResultRows sorts every group's members with ExchangeSort under the SortState that
 * ColumnClick updates. It then emits a header row and file rows for each group with more than one
 * member, numbering the shown groups across name and content groups alike. PresentRow later turns
 * each row into display text through PrintablePath, SizeText and DateTimeText. The date texts
 * share a format read once and a per-thread cache of UTC offsets.
 */
#include "cleaning/result_rows.h"

#include <QDateTime>
#include <QFile>
#include <QLocale>

#include <ctime>
#include <string_view>
#include <unordered_map>

namespace tollimar::cleaning {
namespace {

// Drops leading and trailing bytes up to space (control bytes included), so folder sorting ignores
// surrounding blanks.
std::string_view Trimmed(std::string_view text) {
  while (!text.empty() && static_cast<unsigned char>(text.front()) <= ' ') text.remove_prefix(1);
  while (!text.empty() && static_cast<unsigned char>(text.back()) <= ' ') text.remove_suffix(1);
  return text;
}

// -1, 0, 1 as the member's value at `a` is below, equal to, above that at `b`.
template <typename Member>
int CompareMembers(const Member& a, const Member& b, SortKey key) {
  auto sign = [](auto x, auto y) { return x < y ? -1 : (y < x ? 1 : 0); };
  switch (key) {
    case SortKey::Folder: {
      // A byte-wise comparison, folded to -1/0/1 like the other keys.
      const int c = Trimmed(a.folder).compare(Trimmed(b.folder));
      return c < 0 ? -1 : (c > 0 ? 1 : 0);
    }
    case SortKey::Size: return sign(a.size, b.size);
    case SortKey::Modified: return sign(a.modified, b.modified);
    case SortKey::Created: return sign(a.created, b.created);
  }
  // Reached only for a SortKey value outside the four cases.
  return 0;
}

// The exchange sort of the results, which fixes the order of equal values:
// for each j, every later member that must come first is swapped into j.
template <typename Member>
void ExchangeSort(std::vector<Member>& members, const SortState& sort) {
  const size_t n = members.size();
  // True when i must come before j: when ascending, if j's value is above i's; when descending, if
  // it is below. Equal values never swap.
  auto comesBefore = [&](const Member& i, const Member& j) {
    const int c = CompareMembers(j, i, sort.key);
    return sort.descending ? c < 0 : c > 0;
  };
  // Already in order (equal neighbours allowed): no swap would happen.
  bool ordered = true;
  for (size_t k = 1; k < n && ordered; ++k) ordered = !comesBefore(members[k], members[k - 1]);
  if (ordered) return;
  // Example, ascending sizes 3,1,2: for j=0, 1 swaps in, giving 1,3,2; for j=1, 2 swaps in, giving
  // 1,2,3.
  for (size_t j = 0; j < n; ++j)
    for (size_t i = j + 1; i < n; ++i)
      if (comesBefore(members[i], members[j])) std::swap(members[i], members[j]);
}

TSearchResult HeaderRow(std::string text, int count, int group) {
  TSearchResult row;
  row.kind = RowKind::Header;
  row.text = std::move(text);
  row.count = count;
  row.group = group;
  return row;
}

TSearchResult FileRow(std::string text, int count, int group, int64_t size, FileTime modified,
                      FileTime created, std::string path, FileIdentity identity) {
  TSearchResult row;
  row.kind = RowKind::File;
  row.text = std::move(text);
  row.count = count;
  row.group = group;
  row.size = size;
  row.modified = modified;
  row.created = created;
  row.path = std::move(path);
  row.identity = identity;
  return row;
}

// Flags the file rows from `first` on whose data another of them also names.
void FlagSharedData(std::vector<TSearchResult>& rows, size_t first) {
  std::unordered_map<FileIdentity, int, FileIdentityHash> names;
  // Counts file rows per known identity; unknown identities are never counted and never flagged.
  for (size_t i = first; i < rows.size(); ++i)
    if (rows[i].identity.Known()) ++names[rows[i].identity];
  for (size_t i = first; i < rows.size(); ++i)
    rows[i].sharesData = rows[i].identity.Known() && names[rows[i].identity] > 1;
}

}  // namespace

void ColumnClick(SortState& sort, int column) {
  sort.descending = !sort.descending;
  // The direction has already turned, so a column outside 0..3 only flips it.
  if (column < 0 || column > 3) return;
  // Column 0 maps to Folder, 1 to Size, 2 to Modified and 3 to Created. Example: from Modified
  // descending, a click on column 1 gives Size ascending, and a second click gives Size
  // descending.
  const SortKey key = static_cast<SortKey>(column + 1);
  if (key != sort.key) {
    sort.key = key;
    sort.descending = false;
  }
}

std::vector<TSearchResult> BuildResultRows(ScanGroups& groups, const SortState& sort) {
  std::vector<TSearchResult> rows;
  int shown = 0;
  for (TSearchStat& group : groups.nameGroups) {
    // Members are sorted before the count test, so single-member groups are sorted too, though
    // they add no rows.
    ExchangeSort(group.members, sort);
    if (group.count() <= 1) continue;
    // Group numbers start at 1 and run on from the name groups into the content groups.
    ++shown;
    rows.push_back(HeaderRow(group.name, group.count(), shown));
    const size_t first = rows.size();
    for (const TScanResult& m : group.members)
      rows.push_back(FileRow(group.name, group.count(), shown, m.size, m.modified, m.created,
                             m.folder, m.identity));
    // Only this group's rows are checked, so an identity shared across two groups flags nothing.
    FlagSharedData(rows, first);
  }
  for (TSearchStatBye& group : groups.contentGroups) {
    ExchangeSort(group.members, sort);
    if (group.count() <= 1) continue;
    ++shown;
    // The header joins the group's folder and name directly; file rows carry their own folder plus
    // name as the path.
    rows.push_back(HeaderRow(group.folder + group.name, group.count(), shown));
    const size_t first = rows.size();
    for (const TScanResultBye& m : group.members)
      rows.push_back(FileRow(m.name, group.count(), shown, m.size, m.modified, m.created,
                             m.folder + m.name, m.identity));
    FlagSharedData(rows, first);
  }
  return rows;
}

std::string FullPath(const TSearchResult& row, ScanMode mode) {
  if (row.kind != RowKind::File) return {};
  // Name mode stores only the folder in path and the name in text, so the two are joined; content
  // mode already holds the whole path.
  return mode == ScanMode::Name ? row.path + row.text : row.path;
}

QString ResultStatusText(const std::vector<TSearchResult>& rows) {
  int groups = 0;
  int files = 0;
  // Every non-header row counts as a file.
  for (const TSearchResult& row : rows) (row.kind == RowKind::Header ? groups : files)++;
  return QStringLiteral("%1 duplicate groups found where %2 Files are contained within.")
      .arg(groups)
      .arg(files);
}

QString SizeText(int64_t size) {
  int64_t kb = size / 1024;
  const int64_t rest = size % 1024;
  // Halves round to even. 1536 bytes leave remainder 512 with odd 1, giving 2 KB. 2560 gives 2 KB,
  // and 600 gives 1 KB. 512 stays "512 B".
  if (rest > 512 || (rest == 512 && kb % 2 == 1)) ++kb;
  if (kb >= 1) return QStringLiteral("%1 KB").arg(kb);
  return QStringLiteral("%1 B").arg(size);
}

namespace {

// The system's short date and long time format, read once; the long time
// format may name the time zone, which the list leaves out.
const QString& DateTimeFormat() {
  static const QString format = [] {
    const QLocale locale = QLocale::system();
    QString timeFormat = locale.timeFormat(QLocale::LongFormat);
    // Drops every 't' (the time-zone field) from the long time format; trimmed() then removes any
    // space left at the ends.
    timeFormat.remove(QLatin1Char('t'));
    return locale.dateFormat(QLocale::ShortFormat) + QLatin1Char(' ') + timeFormat.trimmed();
  }();
  return format;
}

// The local time's offset from UTC at `seconds`, cached per hour: the
// system's own conversion re-reads the zone file on every call.
int LocalUtcOffset(int64_t seconds) {
  thread_local std::unordered_map<int64_t, int> offsets;
  // Floor division, so negative times fall in the hour below: -1 gives hour -1, not 0.
  const int64_t hour = seconds / 3600 - (seconds % 3600 < 0 ? 1 : 0);
  const auto found = offsets.find(hour);
  if (found != offsets.end()) return found->second;
  // The offset is taken at the hour's start and reused for the whole hour.
  const time_t at = static_cast<time_t>(hour * 3600);
  struct tm local {};
  // A failed conversion records offset 0.
  const int offset = ::localtime_r(&at, &local) ? static_cast<int>(local.tm_gmtoff) : 0;
  // Bounds the cache by clearing it whole once it holds more than 100000 hours.
  if (offsets.size() > 100000) offsets.clear();
  offsets.emplace(hour, offset);
  return offset;
}

}  // namespace

QDateTime LocalDateTime(FileTime time) {
  // The file time counts nanoseconds. Both divisions floor, so -1 ns becomes -1 ms and -1 s.
  const int64_t ms = time / 1000000 - (time % 1000000 < 0 ? 1 : 0);
  const int64_t seconds = ms / 1000 - (ms % 1000 < 0 ? 1 : 0);
  // Uses a fixed offset from UTC, not a time zone.
  return QDateTime::fromMSecsSinceEpoch(ms, Qt::OffsetFromUTC, LocalUtcOffset(seconds));
}

QString DateTimeText(FileTime time) {
  // A copy of the system locale by name: asking the system itself for every
  // text is slow.
  static const QLocale locale(QLocale::system().name());
  return locale.toString(LocalDateTime(time), DateTimeFormat());
}

QString ElapsedText(int64_t seconds) {
  auto part = [](int64_t value) {
    // Pads single digits with a zero; hours above 99 simply grow wider.
    return value <= 9 ? QStringLiteral("0%1").arg(value) : QString::number(value);
  };
  return QStringLiteral("%1:%2:%3")
      .arg(part(seconds / 3600), part(seconds / 60 % 60), part(seconds % 60));
}

RowCells PresentRow(const TSearchResult& row) {
  RowCells cells;
  cells.group = QString::number(row.group);
  if (row.kind == RowKind::Header) {
    cells.caption = PrintablePath(row.text);
    // A header's size cell shows its file count, e.g. "3  files".
    cells.size = QStringLiteral("%1  files").arg(row.count);
    // The flag cell tells headers ("0") from file rows ("1").
    cells.flag = QStringLiteral("0");
    return cells;
  }
  cells.caption = PrintablePath(row.path);
  cells.size = SizeText(row.size);
  cells.modified = DateTimeText(row.modified);
  cells.created = DateTimeText(row.created);
  cells.flag = QStringLiteral("1");
  return cells;
}

}  // namespace tollimar::cleaning
