// tollimar-cli search: keyword search on the video site and the second site.

#include "cli/command_registry.h"
#include "cli/commands/search_run.h"
#include "cli/options.h"
#include "search/keyword_search.h"
#include "search/result_page_parser.h"

namespace tollimar::cli {
namespace {

int RunSearch(CommandContext& context) {
  QCommandLineParser parser;
  parser.addPositionalArgument(QStringLiteral("KEYWORDS"), QStringLiteral("the words to search for"));
  // Without --site, both sites are searched.
  const QCommandLineOption site(QStringLiteral("site"), QStringLiteral("youtube, yahoo or both (default both)"),
                                QStringLiteral("SITE"), QStringLiteral("both"));
  const QCommandLineOption safe(QStringLiteral("safe"), QStringLiteral("filter videos that may not suit minors"));
  parser.addOption(site);
  parser.addOption(safe);
  if (auto code = ParseCommandLine(context, parser)) return *code;

  // All positional words are joined with single spaces, so the keywords need no quoting. Input of
  // only spaces trims to empty and is a usage error.
  const QString words = parser.positionalArguments().join(u' ').trimmed();
  if (words.isEmpty()) return UsageError(context, QStringLiteral("no keywords"));
  // The site name is lowercased first, so "YouTube" or "BOTH" are accepted.
  const QString which = parser.value(site).toLower();
  const bool youtube = which == QLatin1String("youtube") || which == QLatin1String("both");
  const bool yahoo = which == QLatin1String("yahoo") || which == QLatin1String("both");
  // Any other site name selects neither site and is refused before anything starts.
  if (!youtube && !yahoo) return UsageError(context, QStringLiteral("--site must be youtube, yahoo or both"));

  // The query is encoded once and shared by every worker started below.
  const QByteArray query = search::EncodeSearchQuery(words);
  const bool safeSearch = parser.isSet(safe);
  // RunSearchWorkers calls this lambda once with its printing callbacks. The lambda starts one
  // worker per wanted site, YouTube first, each with the same query and safe-search flag.
  return RunSearchWorkers(context, [&](const search::SearchCallbacks& callbacks) {
    SearchWorkerList workers;
    for (const auto& [wanted, site] : {std::pair{youtube, search::SearchSite::YouTube},
                                       std::pair{yahoo, search::SearchSite::Yahoo}})
      if (wanted) workers.push_back(search::TSearchWebVideo::Start(site, query, safeSearch, 1, callbacks));
    return workers;
  });
}

// Registers "search" with its usage line and help text.
const CommandRegistrar registrar({QStringLiteral("search"),
                                  QStringLiteral("search KEYWORDS... [--site youtube|yahoo|both] [--safe]"),
                                  QStringLiteral("Search videos by keywords on YouTube and Yahoo Video and print "
                                                 "every video found (exit 1 when none)."),
                                  &RunSearch});

}  // namespace
}  // namespace tollimar::cli
