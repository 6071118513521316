// tollimar-cli myvideos: the signed-in account's own videos.

#include "cli/account_command_line.h"
#include "cli/account_sign_in.h"
#include "account/my_videos.h"
#include "cli/command_registry.h"
#include "cli/commands/video_item_json.h"
#include "cli/exit_codes.h"
#include "cli/options.h"
#include "cli/output.h"
#include "sites/cookie_store.h"

#include <QJsonObject>

namespace tollimar::cli {
namespace {

// One line per video: id, date added, duration, views, privacy and title.
QString ItemLine(const RWebVideoItem& item) {
  // The fields are tab-separated in the order the help text names: id, date added, duration,
  // views, privacy, title. Every field except id and title is trimmed.
  return QStringList{item.vid,   item.DateAdded.trimmed(), item.Duration.trimmed(), item.Views.trimmed(),
                     item.Privacy.trimmed(), item.Title}
      .join(QLatin1Char('\t'));
}

int RunMyVideos(CommandContext& context) {
  QCommandLineParser parser;
  parser.addOptions(account::AccountCommandLineOptions());
  if (auto code = ParseCommandLine(context, parser)) return *code;
  // Only the account options are accepted; any positional word is a usage error.
  if (!parser.positionalArguments().isEmpty()) return UsageError(context, QStringLiteral("no arguments expected"));

  CookieStore store;
  // When sign-in fails, the command ends with the code given. Otherwise store holds the session
  // that LoadMyVideos uses.
  if (auto code = SignInOrExitCode(context, parser, store)) return *code;
  RWebVideoItemList list;
  if (!account::LoadMyVideos(store, list)) {
    PrintError(QStringLiteral("tollimar-cli myvideos: the video list could not be loaded"));
    return kExitFailed;
  }
  for (const RWebVideoItem& item : list) {
    // With --json each video is printed as its own JSON object from VideoItemJson, instead of a
    // tab-separated line.
    if (context.json)
      PrintJson(VideoItemJson(item));
    else
      PrintLine(ItemLine(item));
  }
  // An account with no videos still exits with success.
  return kExitOk;
}

const CommandRegistrar registrar({QStringLiteral("myvideos"),
                                  QStringLiteral("myvideos [--user USER] [--password PASSWORD]"),
                                  QStringLiteral("Sign in and list the account's own videos with their statistics "
                                                 "(id, added, duration, views, privacy, title)."),
                                  &RunMyVideos});

}  // namespace
}  // namespace tollimar::cli
