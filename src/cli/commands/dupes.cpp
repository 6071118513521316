/*
 * Runs the dupes command. The command line becomes a DupesRequest, then a duplicate scan runs as a
 * job. Its groups are turned into sorted rows and printed as text, or as one JSON object per
 * group. After that an HTML report may be written and every copy but the first deleted. Both the
 * scan and the deletion go through RunJob, where a local QEventLoop delivers progress and results
 * and an interrupt cancels the job. The exit code is failure when the report cannot be written or
 * any deletion fails.
 */
#include "cleaning/delete_selected.h"
#include "cleaning/duplicate_report.h"
#include "cleaning/duplicate_scan.h"
#include "cleaning/result_rows.h"
#include "cleaning/row_marks.h"
#include "cli/command_registry.h"
#include "cli/commands/raw_arguments.h"
#include "cli/exit_codes.h"
#include "cli/interrupt.h"
#include "cli/options.h"
#include "cli/output.h"
#include "platform/job.h"

#include <QDateTime>
#include <QEventLoop>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <cstdlib>
#include <optional>
#include <sys/stat.h>
#include <unistd.h>

namespace tollimar::cli {
namespace {

using namespace tollimar::cleaning;

// The parsed command line of one dupes run.
struct DupesRequest {
  // Absolute folder paths, one per PATH argument, in command-line order.
  std::vector<ScanRoot> roots;
  ScanOptions options;
  SortState sort;
  // Empty means no report is written.
  QString report;
  // Empty means nothing is deleted; it is set only after --yes (and, for --by name, --trust-names)
  // were checked.
  std::optional<DeleteMethod> deleteMethod;
  bool trustNames = false;
};

// Holds every option object, so AddTo and the parsing code query the parser with the same objects.
struct DupesOptions {
  QCommandLineOption by{QStringLiteral("by"), QStringLiteral("Group files by name or content."),
                        QStringLiteral("name|content"), QStringLiteral("name")};
  QCommandLineOption fileClass{
      QStringLiteral("class"), QStringLiteral("Files to look at."),
      QStringLiteral("video|music|pictures|documents|zero|all"), QStringLiteral("video")};
  QCommandLineOption sameDate{QStringLiteral("same-date"),
                               QStringLiteral("Duplicates also have the same modified time.")};
  QCommandLineOption sameSize{QStringLiteral("same-size"),
                               QStringLiteral("Duplicates by name also have the same size.")};
  QCommandLineOption minKb{QStringLiteral("min-kb"),
                            QStringLiteral("Skip files smaller than N KB (1 to 1000000)."),
                            QStringLiteral("N")};
  QCommandLineOption skipZero{QStringLiteral("skip-zero"), QStringLiteral("Skip empty files.")};
  QCommandLineOption noProtectSystem{QStringLiteral("no-protect-system"),
                                       QStringLiteral("Scan the system folders too.")};
  QCommandLineOption noProtectSysfiles{
      QStringLiteral("no-protect-sysfiles"),
      QStringLiteral("Scan *.sys, *.ocx, *.drv and *.dll files too.")};
  QCommandLineOption sort{QStringLiteral("sort"), QStringLiteral("Order of the files in a group."),
                          QStringLiteral("path|size|modified|created"),
                          QStringLiteral("modified")};
  QCommandLineOption ascending{QStringLiteral("ascending"),
                               QStringLiteral("Sort ascending (default: descending).")};
  QCommandLineOption report{QStringLiteral("report"),
                            QStringLiteral("Write the HTML report to FILE."),
                            QStringLiteral("FILE")};
  QCommandLineOption deleteMethod{
      QStringLiteral("delete"),
      QStringLiteral("Delete all but the first file of each group (needs --yes)."),
      QStringLiteral("recycle|direct|shred")};
  QCommandLineOption yes{QStringLiteral("yes"), QStringLiteral("Confirm --delete.")};
  QCommandLineOption trustNames{
      QStringLiteral("trust-names"),
      QStringLiteral("Allow --delete with --by name: files that share a name are taken for copies "
                     "although their contents were never compared.")};

  // Registers all fourteen options and the PATH list on the parser; it must run before
  // ParseCommandLine.
  void AddTo(QCommandLineParser& parser) const {
    parser.addOptions({by, fileClass, sameDate, sameSize, minKb, skipZero, noProtectSystem,
                       noProtectSysfiles, sort, ascending, report, deleteMethod, yes,
                       trustNames});
    parser.addPositionalArgument(QStringLiteral("PATH"),
                                 QStringLiteral("Folders to scan, with their subfolders."),
                                 QStringLiteral("PATH..."));
  }
};

// Matching is exact and case-sensitive, so "Video" gives nullopt, which the caller reports as an
// unknown class.
std::optional<FileClass> ParseClass(const QString& text) {
  static const std::pair<const char*, FileClass> kClasses[] = {
      {"video", FileClass::Video},         {"music", FileClass::Music},
      {"pictures", FileClass::Pictures},   {"documents", FileClass::Documents},
      {"zero", FileClass::Zero},           {"all", FileClass::AllFiles}};
  for (const auto& [name, value] : kClasses)
    if (text == QLatin1String(name)) return value;
  return std::nullopt;
}

std::optional<SortKey> ParseSortKey(const QString& text) {
  static const std::pair<const char*, SortKey> kKeys[] = {{"path", SortKey::Folder},
                                                          {"size", SortKey::Size},
                                                          {"modified", SortKey::Modified},
                                                          {"created", SortKey::Created}};
  for (const auto& [name, value] : kKeys)
    if (text == QLatin1String(name)) return value;
  return std::nullopt;
}

// Matching is exact, as in ParseClass; any other text gives nullopt.
std::optional<DeleteMethod> ParseDeleteMethod(const QString& text) {
  if (text == QLatin1String("recycle")) return DeleteMethod::RecycleBin;
  if (text == QLatin1String("direct")) return DeleteMethod::Direct;
  if (text == QLatin1String("shred")) return DeleteMethod::Shred;
  return std::nullopt;
}

// Fills the scan options; an error text when the command line is wrong.
QString ParseScanOptions(const QCommandLineParser& parser, const DupesOptions& o,
                         ScanOptions& options) {
  const std::optional<FileClass> fileClass = ParseClass(parser.value(o.fileClass));
  if (!fileClass) return QStringLiteral("unknown class \"%1\"").arg(parser.value(o.fileClass));
  // ChooseZeroSizeClass runs before the mode is read from --by, so its choices stand unless --by
  // overrides them.
  if (*fileClass == FileClass::Zero) ChooseZeroSizeClass(options);
  options.fileClass = *fileClass;
  // With --class zero and no --by, the mode stays as ChooseZeroSizeClass left it. Any other class
  // always takes --by, whose default is "name", e.g. --class music alone scans by name.
  if (parser.isSet(o.by) || *fileClass != FileClass::Zero) {
    const QString by = parser.value(o.by);
    if (by != QLatin1String("name") && by != QLatin1String("content"))
      return QStringLiteral("--by takes name or content, not \"%1\"").arg(by);
    options.mode = by == QLatin1String("name") ? ScanMode::Name : ScanMode::Content;
  }
  options.sameDate = parser.isSet(o.sameDate);
  options.sameSize = parser.isSet(o.sameSize);
  options.skipZero = parser.isSet(o.skipZero);
  options.protectSystem = !parser.isSet(o.noProtectSystem);
  options.protectSystemFiles = !parser.isSet(o.noProtectSysfiles);
  if (parser.isSet(o.minKb)) {
    bool ok = false;
    const int kb = parser.value(o.minKb).toInt(&ok);
    // Text that is not a number, or a number outside MinSizeLimitKb..MaxSizeLimitKb, is refused.
    // The size limit is switched on only when --min-kb is given.
    if (!ok || kb < MinSizeLimitKb || kb > MaxSizeLimitKb)
      return QStringLiteral("--min-kb takes a number from 1 to 1000000");
    options.sizeLimit = true;
    options.sizeLimitKb = kb;
  }
  return {};
}

// The path made absolute against the working folder, bytes kept.
std::string AbsolutePath(const std::string& path) {
  // A path starting with '/' is kept as it is. Otherwise the working folder is prefixed without
  // normalising, so "a/../b" becomes "<cwd>/a/../b". When getcwd fails the path stays relative.
  if (!path.empty() && path[0] == '/') return path;
  char* here = ::getcwd(nullptr, 0);
  std::string absolute = here ? std::string(here) + "/" + path : path;
  // getcwd with a null buffer allocates the result, which is why it is freed here.
  std::free(here);
  return absolute;
}

QString ParseRequest(const QCommandLineParser& parser, const DupesOptions& o,
                     DupesRequest& request) {
  if (QString error = ParseScanOptions(parser, o, request.options); !error.isEmpty()) return error;
  const std::optional<SortKey> key = ParseSortKey(parser.value(o.sort));
  if (!key) return QStringLiteral("unknown sort \"%1\"").arg(parser.value(o.sort));
  // Groups are sorted descending unless --ascending is given; the default key is "modified".
  request.sort = SortState{*key, !parser.isSet(o.ascending)};
  request.report = parser.value(o.report);
  // The checks run in a fixed order: valid method, then --yes, then --trust-names for name mode.
  // For example, "--delete shred --yes --by name" fails at the third check.
  if (parser.isSet(o.deleteMethod)) {
    request.deleteMethod = ParseDeleteMethod(parser.value(o.deleteMethod));
    if (!request.deleteMethod)
      return QStringLiteral("--delete takes recycle, direct or shred");
    if (!parser.isSet(o.yes)) return QStringLiteral("--delete needs --yes");
    if (request.options.mode == ScanMode::Name && !parser.isSet(o.trustNames))
      return QStringLiteral(
          "--delete with --by name needs --trust-names: files that only share a name were not "
          "compared and may hold different data (use --by content to compare them)");
  }
  const QStringList paths = parser.positionalArguments();
  if (paths.isEmpty()) return QStringLiteral("no folder given");
  // Each path is checked with stat, which follows symbolic links, so a link to a folder is
  // accepted. A missing path or a non-folder stops the whole request before any scan.
  for (const std::string& path : RawArguments(paths)) {
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0 || !S_ISDIR(info.st_mode))
      return QStringLiteral("not a folder: %1").arg(PrintablePath(path));
    request.roots.push_back(ScanRoot{AbsolutePath(path), false});
  }
  return {};
}

// Runs a job to its end while the event loop delivers its progress and
// result; an interrupt cancels it.
template <typename R>
R RunJob(std::function<R(JobScope&)> work, std::function<void(const JobProgress&)> onProgress = {}) {
  QEventLoop loop;
  // Filled only by the result callback, which also quits the loop.
  std::optional<R> result;
  const std::unique_ptr<Job> job = StartJob<R>(
      MainThreadDispatcher(), Lifetime::Of(&loop), std::move(work),
      [&](R value) {
        result.emplace(std::move(value));
        loop.quit();
      },
      std::move(onProgress));
  // The interrupt callback holds the job by reference; it is removed before the job goes out of
  // scope.
  OnInterrupt([&job] { job->Cancel(); });
  loop.exec();
  RemoveInterruptCallbacks();
  // If the loop ends without a result being delivered, R{} is returned, e.g. no groups for a scan.
  return result ? std::move(*result) : R{};
}

ScanGroups RunScan(const DupesRequest& request, bool showProgress) {
  std::function<void(const JobProgress&)> onProgress;
  // Progress lines reach the terminal only when showProgress is set; otherwise onProgress stays
  // empty.
  if (showProgress) onProgress = [](const JobProgress& p) { PrintProgressLine(p.text); };
  ScanGroups groups = RunJob<ScanGroups>(
      [roots = request.roots, options = request.options, showProgress](JobScope& scope) {
        DuplicateScan::ProgressFn progress;
        if (showProgress) {
          // Reports the scan's running counts and current path through the job scope, so the
          // printing happens in the loop's callback and not inside the scan.
          progress = [&scope](const ScanProgress& p) {
            scope.Progress(JobProgress{p.counters.filesInDuplicateGroups, 0,
                                       QStringLiteral("%1  groups %2, files %3  %4")
                                           .arg(ElapsedText(p.elapsed.count() / 1000))
                                           .arg(p.counters.duplicateGroups)
                                           .arg(p.counters.filesInDuplicateGroups)
                                           .arg(PrintablePath(p.currentPath))});
          };
        }
        return ScanForDuplicates(roots, options, scope.Stop(), progress,
                                 std::chrono::milliseconds(100));
      },
      onProgress);
  // Clears the progress line so the result lines do not start after leftover progress text.
  ClearProgressLine();
  return groups;
}

QString IsoTime(FileTime time) {
  return LocalDateTime(time).toString(Qt::ISODate);
}

// Collects output lines and prints them in blocks: one write per block
// instead of one per line keeps large results fast.
class LineBatch {
 public:
  ~LineBatch() { Flush(); }
  void Add(const QString& line) {
    if (lines_ > 0) text_ += QLatin1Char('\n');
    text_ += line;
    // Flushes every 512 lines; the destructor prints the rest, so the last lines appear when the
    // batch goes out of scope.
    if (++lines_ == 512) Flush();
  }
  void Flush() {
    if (lines_ > 0) PrintLine(text_);
    text_.clear();
    lines_ = 0;
  }

 private:
  QString text_;
  int lines_ = 0;
};

// Puts a path into a JSON object as text under `key`; a path that is not
// UTF-8 (its text then shows U+FFFD) also goes byte for byte, base64, under
// `key` + "Base64", so a script can still act on the file.
void InsertPath(QJsonObject& object, const QString& key, const std::string& path) {
  object.insert(key, DisplayPath(path));
  if (!IsUtf8(path)) {
    const QByteArray bytes(path.data(), static_cast<qsizetype>(path.size()));
    object.insert(key + QStringLiteral("Base64"), QString::fromLatin1(bytes.toBase64()));
  }
}

// The group number and file count, with the group's key text stored as a path under "Key".
QJsonObject GroupObject(const TSearchResult& header) {
  QJsonObject group{{QStringLiteral("Group"), header.group}, {QStringLiteral("Count"), header.count}};
  InsertPath(group, QStringLiteral("Key"), header.text);
  return group;
}

QJsonObject FileObject(const TSearchResult& row, ScanMode mode) {
  QJsonObject file{{QStringLiteral("Size"), static_cast<double>(row.size)},
                   {QStringLiteral("Modified"), IsoTime(row.modified)},
                   {QStringLiteral("Created"), IsoTime(row.created)}};
  InsertPath(file, QStringLiteral("Path"), FullPath(row, mode));
  // "SharesData" appears only when it is true.
  if (row.sharesData) file.insert(QStringLiteral("SharesData"), true);
  return file;
}

const QString& SharedDataText() {
  static const QString text = QStringLiteral(
      "  [hard link: another name of this data is listed; deleting one name frees nothing]");
  return text;
}

void PrintGroupsJson(const std::vector<TSearchResult>& rows, ScanMode mode) {
  LineBatch batch;
  // The rows are flat: each header row is followed by its file rows. The inner loop takes file
  // rows until the next header, so headers H1 F F H2 F give two lines with 2 and 1 files. The
  // first row must be a header.
  for (size_t i = 0; i < rows.size();) {
    QJsonObject group = GroupObject(rows[i]);
    QJsonArray files;
    for (++i; i < rows.size() && rows[i].kind == RowKind::File; ++i)
      files.append(FileObject(rows[i], mode));
    group.insert(QStringLiteral("Files"), files);
    batch.Add(QString::fromUtf8(QJsonDocument(group).toJson(QJsonDocument::Compact)));
  }
}

void PrintGroupsText(const std::vector<TSearchResult>& rows, ScanMode mode) {
  LineBatch batch;
  for (const TSearchResult& row : rows) {
    if (row.kind == RowKind::Header) {
      batch.Add(QStringLiteral("Group %1: %2 (%3 files)")
                    .arg(row.group)
                    .arg(PrintablePath(row.text))
                    .arg(row.count));
      continue;
    }
    // The size is right-aligned in 8 columns, followed by the modified time and the full path.
    batch.Add(QStringLiteral("  %1  %2  %3")
                  .arg(SizeText(row.size), 8)
                  .arg(DateTimeText(row.modified), PrintablePath(FullPath(row, mode))) +
              (row.sharesData ? SharedDataText() : QString()));
  }
  // A summary line ends the text output, even when there are no groups.
  batch.Add(ResultStatusText(rows));
}

bool WriteReport(const QString& file, const std::vector<TSearchResult>& rows, ScanMode mode,
                 bool json) {
  // Having no groups is not a failure: a note goes to stderr and the exit code is unaffected.
  if (rows.empty()) {
    PrintError(QStringLiteral("No duplicate groups: no report written."));
    return true;
  }
  const Result written = WriteDuplicateReport(file, rows, mode, QDateTime::currentDateTime());
  if (!written) {
    PrintError(QStringLiteral("tollimar-cli dupes: cannot write %1: %2").arg(file, written.Error()));
    return false;
  }
  if (json)
    PrintJson(QJsonObject{{QStringLiteral("Report"), file}});
  else
    PrintLine(ReportExportedText(file));
  return true;
}

// Success wins; otherwise a skipped file is told apart from a failed one.
QString StatusText(const FinishRow& file) {
  if (file.succeeded) return QStringLiteral("Succeeded");
  return file.skipped ? QStringLiteral("Skipped") : QStringLiteral("Failed");
}

void PrintFinishRow(const FinishRow& file, bool json) {
  if (json) {
    QJsonObject line{{QStringLiteral("Status"), StatusText(file)}};
    InsertPath(line, QStringLiteral("Path"), file.path);
    if (!file.reason.isEmpty()) line.insert(QStringLiteral("Reason"), file.reason);
    if (!file.note.isEmpty()) line.insert(QStringLiteral("Note"), file.note);
    PrintJson(line);
    return;
  }
  // -9 left-aligns the status in 9 columns so the paths line up.
  QString line = QStringLiteral("%1  %2").arg(StatusText(file), -9).arg(PrintablePath(file.path));
  if (!file.reason.isEmpty()) line += QStringLiteral(" (") + file.reason + QLatin1Char(')');
  if (!file.note.isEmpty()) line += QStringLiteral(" (") + file.note + QLatin1Char(')');
  PrintLine(line);
}

bool DeleteDuplicates(std::vector<TSearchResult>& rows, ScanMode mode, DeleteMethod method,
                      bool json) {
  // Marks the rows that DeleteSelected then acts on.
  SelectAllDuplicates(rows, true);
  const DeletionRun run = RunJob<DeletionRun>([&rows, mode, method, json](JobScope& scope) {
    return DeleteSelected(rows, mode, method, scope.Stop(), [&scope, json](const FinishRow& file) {
      // Deliver hands the printing to the loop, so each file's line is printed by the command's
      // own loop. The row is copied into the lambda because it is captured by value.
      scope.Deliver([file, json] { PrintFinishRow(file, json); });
    });
  });
  // The summary counts are printed only as text; JSON output gets only the per-file lines.
  if (!json) {
    const DeletionLabels labels = DeletionStatusTexts(run);
    PrintLine(labels.found);
    PrintLine(labels.succeeded);
    PrintLine(labels.failed);
  }
  // Skipped files do not count as failures; only failed ones make the command fail.
  return run.failed == 0;
}

int RunDupes(CommandContext& context) {
  QCommandLineParser parser;
  const DupesOptions options;
  options.AddTo(parser);
  if (const auto code = ParseCommandLine(context, parser)) return *code;
  DupesRequest request;
  if (const QString error = ParseRequest(parser, options, request); !error.isEmpty())
    return UsageError(context, error);

  // Progress is shown only for text output on a terminal, so JSON output and piped output stay
  // free of it.
  ScanGroups groups = RunScan(request, !context.json && StdoutIsTerminal());
  std::vector<TSearchResult> rows = BuildResultRows(groups, request.sort);
  const ScanMode mode = request.options.mode;
  if (context.json)
    PrintGroupsJson(rows, mode);
  else
    PrintGroupsText(rows, mode);
  bool ok = true;
  if (!request.report.isEmpty()) ok = WriteReport(request.report, rows, mode, context.json);
  // Nothing is deleted after an interrupt. DeleteDuplicates is called before "&& ok" so that a
  // failed report does not skip the deletion through short-circuiting.
  if (request.deleteMethod && !Interrupted())
    ok = DeleteDuplicates(rows, mode, *request.deleteMethod, context.json) && ok;
  return ok ? kExitOk : kExitFailed;
}

const CommandRegistrar kRegistrar({
    QStringLiteral("dupes"),
    QStringLiteral("dupes PATH... [--by name|content] [--class video|music|pictures|documents|zero|all] "
                   "[--same-date] [--same-size] [--min-kb N] [--skip-zero] [--no-protect-system] "
                   "[--no-protect-sysfiles] [--sort path|size|modified|created] [--ascending] "
                   "[--report FILE] [--delete recycle|direct|shred --yes [--trust-names]]"),
    QStringLiteral("Finds duplicate files by name or content; reports or deletes the extra copies. "
                   "Before a file is deleted, an unmarked copy of it must still hold its bytes. "
                   "With --json a path that is not UTF-8 also comes byte for byte as PathBase64."),
    RunDupes,
});

}  // namespace
}  // namespace tollimar::cli
