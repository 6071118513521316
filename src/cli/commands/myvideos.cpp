// tollimar-cli myvideos: the signed-in account's own videos.

#include "account/account_command_line.h"
#include "account/my_videos.h"
#include "cli/command_registry.h"
#include "cli/exit_codes.h"
#include "cli/options.h"
#include "cli/output.h"
#include "sites/cookie_store.h"

#include <QJsonObject>

namespace tollimar::cli {
namespace {

QJsonObject ItemObject(const RWebVideoItem& item) {
  return QJsonObject{
      {QStringLiteral("PageToken"), item.PageToken},     {QStringLiteral("vid"), item.vid},
      {QStringLiteral("Title"), item.Title},             {QStringLiteral("Description"), item.Description},
      {QStringLiteral("DateAdded"), item.DateAdded},     {QStringLiteral("Duration"), item.Duration},
      {QStringLiteral("Views"), item.Views},             {QStringLiteral("Rating"), item.Rating},
      {QStringLiteral("Comments"), item.Comments},       {QStringLiteral("Responses"), item.Responses},
      {QStringLiteral("Privacy"), item.Privacy},         {QStringLiteral("RawFile"), item.RawFile},
      {QStringLiteral("Messages"), item.Messages},       {QStringLiteral("imgurl"), item.imgurl},
      {QStringLiteral("fileurl"), item.fileurl},         {QStringLiteral("sitetype"), item.sitetype},
  };
}

// One line per video: id, date added, duration, views, privacy and title.
QString ItemLine(const RWebVideoItem& item) {
  return QStringList{item.vid,   item.DateAdded.trimmed(), item.Duration.trimmed(), item.Views.trimmed(),
                     item.Privacy.trimmed(), item.Title}
      .join(QLatin1Char('\t'));
}

int RunMyVideos(CommandContext& context) {
  QCommandLineParser parser;
  parser.addOptions(account::AccountCommandLineOptions());
  if (auto code = ParseCommandLine(context, parser)) return *code;
  if (!parser.positionalArguments().isEmpty()) return UsageError(context, QStringLiteral("no arguments expected"));
  QString error;
  const auto credentials = account::AccountFromCommandLine(parser, error);
  if (!credentials) return UsageError(context, error);

  CookieStore store;
  if (!account::SignInAccount(store, *credentials)) {
    PrintError(QStringLiteral("unable to sign in!"));
    return kExitFailed;
  }
  RWebVideoItemList list;
  if (!account::LoadMyVideos(store, list)) {
    PrintError(QStringLiteral("tollimar-cli myvideos: the video list could not be loaded"));
    return kExitFailed;
  }
  for (const RWebVideoItem& item : list) {
    if (context.json)
      PrintJson(ItemObject(item));
    else
      PrintLine(ItemLine(item));
  }
  return kExitOk;
}

const CommandRegistrar registrar({QStringLiteral("myvideos"),
                                  QStringLiteral("myvideos [--user USER] [--password PASSWORD]"),
                                  QStringLiteral("Sign in and list the account's own videos with their statistics "
                                                 "(id, added, duration, views, privacy, title)."),
                                  &RunMyVideos});

}  // namespace
}  // namespace tollimar::cli
