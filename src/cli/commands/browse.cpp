// tollimar-cli browse: the video site's ranked lists.

#include "account/video_records.h"
#include "cli/command_registry.h"
#include "cli/commands/search_run.h"
#include "cli/options.h"
#include "search/browse_worker.h"

#include <optional>

namespace tollimar::cli {
namespace {

// The code of a name of the table (exact, then ignoring letter case), or of
// a code given as it is.
std::optional<QString> CodeOf(const RVideoItemCodeTable& table, const QString& name) {
  // CodeOfName is tried first. The loop then handles a differently cased name or a value that is
  // already a code, so "today" and a raw code both resolve.
  if (const QString code = CodeOfName(table, name); !code.isEmpty()) return code;
  for (const RVideoItemCode& pair : table)
    if (pair.Name.compare(name, Qt::CaseInsensitive) == 0 || pair.Code == name) return pair.Code;
  return std::nullopt;
}

// Builds the help text's choice list, e.g. a table with names A and B gives "A", "B".
QString Names(const RVideoItemCodeTable& table) {
  QStringList names;
  for (const RVideoItemCode& pair : table) names.append(QLatin1Char('"') + pair.Name + QLatin1Char('"'));
  return names.join(QLatin1String(", "));
}

int RunBrowse(CommandContext& context) {
  QCommandLineParser parser;
  const QCommandLineOption list(QStringLiteral("list"), QStringLiteral("the ranked list: ") + Names(BrowseLists()),
                                QStringLiteral("NAME"));
  const QCommandLineOption time(QStringLiteral("time"),
                                QStringLiteral("the time range (default \"Today\"): ") + Names(TimeRanges()),
                                QStringLiteral("NAME"), TimeRanges().front().Name);
  const QCommandLineOption category(QStringLiteral("category"),
                                    QStringLiteral("a category or All (default): ") + Names(VideoCategories()),
                                    QStringLiteral("NAME"), QStringLiteral("All"));
  const QCommandLineOption pages(QStringLiteral("pages"), QStringLiteral("pages per list at most (default 0: no limit)"),
                                 QStringLiteral("N"), QStringLiteral("0"));
  parser.addOptions({list, time, category, pages});
  if (auto code = ParseCommandLine(context, parser)) return *code;
  if (!parser.positionalArguments().isEmpty()) return UsageError(context, QStringLiteral("unexpected arguments"));

  // The list, time and category are each resolved to a code. The first unknown name stops the
  // command with a usage error before any request is made.
  if (!parser.isSet(list)) return UsageError(context, QStringLiteral("--list is required"));
  const std::optional<QString> listCode = CodeOf(BrowseLists(), parser.value(list));
  if (!listCode) return UsageError(context, QStringLiteral("unknown list \"%1\"").arg(parser.value(list)));
  const std::optional<QString> timeCode = CodeOf(TimeRanges(), parser.value(time));
  if (!timeCode) return UsageError(context, QStringLiteral("unknown time range \"%1\"").arg(parser.value(time)));
  QString categoryCode;  // empty: every category
  // "All" in any letter case is not looked up in the table; it leaves categoryCode empty, which
  // stands for every category.
  if (parser.value(category).compare(QLatin1String("All"), Qt::CaseInsensitive) != 0) {
    const std::optional<QString> code = CodeOf(VideoCategories(), parser.value(category));
    if (!code) return UsageError(context, QStringLiteral("unknown category \"%1\"").arg(parser.value(category)));
    categoryCode = *code;
  }
  bool numeric = false;
  // toInt refuses text such as "3x". Negative numbers are refused too, and 0 means no limit, as
  // the option help says.
  const int pageLimit = parser.value(pages).toInt(&numeric);
  if (!numeric || pageLimit < 0) return UsageError(context, QStringLiteral("--pages must be a number of 0 or more"));

  // The three codes become the list addresses. RunSearchWorkers then runs the one browse worker
  // started over them with the page limit.
  const QStringList addresses = search::BrowseListAddresses(*listCode, *timeCode, categoryCode);
  return RunSearchWorkers(context, [&](const search::SearchCallbacks& callbacks) {
    return SearchWorkerList{search::TBrowseWebVideo::Start(addresses, 1, pageLimit, callbacks)};
  });
}

const CommandRegistrar registrar({QStringLiteral("browse"),
                                  QStringLiteral("browse --list NAME [--time NAME] [--category NAME|All] [--pages N]"),
                                  QStringLiteral("Print the videos of one of YouTube's ranked lists, for one category "
                                                 "or all 15 in turn (exit 1 when none)."),
                                  &RunBrowse});

}  // namespace
}  // namespace tollimar::cli
