// tollimar-cli delete: deletes videos of the signed-in account.

#include "cli/account_command_line.h"
#include "cli/account_sign_in.h"
#include "account/my_videos.h"
#include "cli/command_registry.h"
#include "cli/exit_codes.h"
#include "cli/options.h"
#include "cli/output.h"
#include "sites/cookie_store.h"

#include <QJsonObject>

namespace tollimar::cli {
namespace {

// Parses the account options and the ids, signs in, loads the account's video list, picks the
// listed rows for the ids, then deletes them.
int RunDelete(CommandContext& context) {
  QCommandLineParser parser;
  parser.addOptions(account::AccountCommandLineOptions());
  parser.addPositionalArgument(QStringLiteral("VIDEO_ID"), QStringLiteral("Ids of the videos to delete."),
                               QStringLiteral("VIDEO_ID..."));
  if (auto code = ParseCommandLine(context, parser)) return *code;
  const QStringList ids = parser.positionalArguments();
  if (ids.isEmpty()) return UsageError(context, QStringLiteral("give at least one VIDEO_ID"));

  CookieStore store;
  // When signing in fails, the command ends with the code SignInOrExitCode returns, and nothing is
  // loaded.
  if (auto code = SignInOrExitCode(context, parser, store)) return *code;
  // The delete form carries the list page's token, so the videos are taken
  // from the list, in the order given.
  RWebVideoItemList list;
  account::LoadMyVideos(store, list);
  RWebVideoItemList selected;
  // Every id must be found before anything is deleted. For example, with ids "a x" where x is not
  // listed, the command exits 1 and "a" stays. An id given twice is selected twice.
  for (const QString& id : ids) {
    // Ids are compared exactly with the rows' vid field.
    const auto item = std::find_if(list.cbegin(), list.cend(), [&](const RWebVideoItem& row) { return row.vid == id; });
    if (item == list.cend()) {
      PrintError(QStringLiteral("tollimar-cli delete: video \"%1\" is not in the account's list; nothing deleted").arg(id));
      return kExitFailed;
    }
    selected.append(*item);
  }
  // No outcome of DeleteListedVideos is read here. Exit 0 and {"ok": true} follow whenever every
  // id was found in the list.
  account::DeleteListedVideos(store, selected);
  if (context.json) PrintJson(QJsonObject{{QStringLiteral("ok"), true}});
  return kExitOk;
}

const CommandRegistrar registrar({QStringLiteral("delete"),
                                  QStringLiteral("delete VIDEO_ID... [--user USER] [--password PASSWORD]"),
                                  QStringLiteral("Sign in and delete videos of the account (they must be in its list; "
                                                 "the site does not confirm, 'myvideos' shows what is left)."),
                                  &RunDelete});

}  // namespace
}  // namespace tollimar::cli
