// tollimar-cli edit: changes the information of one of the account's videos.

#include "account/account_command_line.h"
#include "cli/account_sign_in.h"
#include "account/my_videos.h"
#include "account/sharing_options.h"
#include "cli/command_registry.h"
#include "cli/exit_codes.h"
#include "cli/options.h"
#include "cli/output.h"
#include "sites/cookie_store.h"

#include <QJsonObject>

#include <algorithm>

namespace tollimar::cli {
namespace {

const QCommandLineOption kTitle(QStringLiteral("title"), QStringLiteral("New title."), QStringLiteral("T"));
const QCommandLineOption kTags(QStringLiteral("tags"), QStringLiteral("New tags, space separated."), QStringLiteral("K"));
const QCommandLineOption kCategory(QStringLiteral("category"), QStringLiteral("New category, by name (\"Music\")."),
                                   QStringLiteral("NAME"));
const QCommandLineOption kDescription(QStringLiteral("description"), QStringLiteral("New description."),
                                      QStringLiteral("D"));
const QCommandLineOption kPublic(QStringLiteral("public"), QStringLiteral("Make the video public."));

// The category code of a name, letter case ignored; empty when unknown.
QString CategoryCode(const QString& name) {
  const RVideoItemCodeTable& table = VideoCategories();
  const auto pair = std::find_if(table.cbegin(), table.cend(), [&](const RVideoItemCode& entry) {
    return entry.Name.compare(name.trimmed(), Qt::CaseInsensitive) == 0;
  });
  return pair == table.cend() ? QString() : pair->Code;
}

QString CategoryNames() {
  QStringList names;
  for (const RVideoItemCode& entry : VideoCategories()) names.append(QLatin1Char('"') + entry.Name + QLatin1Char('"'));
  return names.join(QStringLiteral(", "));
}

// What the edit form shows for the opened record, with the changes given on
// the command line: a category code outside the list is no category, and the
// texts are trimmed. Sharing options the site did not show stay unknown
// unless given. The sharing options were checked before signing in.
RYoutubeUploadParameter EnteredValues(const QCommandLineParser& parser, const RYoutubeUploadParameter& opened) {
  RYoutubeUploadParameter entered = opened;
  entered.Category = NameOfCode(VideoCategories(), opened.Category).isEmpty() ? QString() : opened.Category;
  if (parser.isSet(kTitle)) entered.Title = parser.value(kTitle);
  if (parser.isSet(kTags)) entered.Keywords = parser.value(kTags);
  if (parser.isSet(kDescription)) entered.Description = parser.value(kDescription);
  if (parser.isSet(kCategory)) entered.Category = CategoryCode(parser.value(kCategory));
  if (parser.isSet(kPublic)) entered.Privacy = QStringLiteral("public");
  QString unused;
  account::ApplySharingOptions(parser, entered, unused);
  entered.Title = entered.Title.trimmed();
  entered.Keywords = entered.Keywords.trimmed();
  return entered;
}

// The checks of the edit form, in its order; empty when all pass.
QString MissingValue(const RYoutubeUploadParameter& entered) {
  if (entered.Title.isEmpty()) return QStringLiteral("Title ? (give --title)");
  if (entered.Keywords.isEmpty()) return QStringLiteral("Tags ? (give --tags)");
  if (entered.Category.isEmpty()) return QStringLiteral("Category ? (give --category)");
  if (entered.Description.isEmpty()) return QStringLiteral("Description ? (give --description)");
  return QString();
}

int RunEdit(CommandContext& context) {
  QCommandLineParser parser;
  parser.addOptions(account::AccountCommandLineOptions());
  parser.addOptions({kTitle, kTags, kCategory, kDescription, kPublic});
  parser.addOptions(account::SharingCommandLineOptions());
  parser.addPositionalArgument(QStringLiteral("VIDEO_ID"), QStringLiteral("Id of the video to edit."));
  if (auto code = ParseCommandLine(context, parser)) return *code;
  if (parser.positionalArguments().size() != 1) return UsageError(context, QStringLiteral("give one VIDEO_ID"));
  if (parser.isSet(kCategory) && CategoryCode(parser.value(kCategory)).isEmpty())
    return UsageError(context, QStringLiteral("unknown category \"%1\"; one of %2").arg(parser.value(kCategory), CategoryNames()));
  if (parser.isSet(kPublic) && parser.isSet(QStringLiteral("private")))
    return UsageError(context, QStringLiteral("--public and --private exclude each other"));
  QString error;
  RYoutubeUploadParameter probe;
  if (!account::ApplySharingOptions(parser, probe, error)) return UsageError(context, error);

  CookieStore store;
  if (auto code = SignInOrExitCode(context, parser, store)) return *code;
  const QString videoId = parser.positionalArguments().first();
  RWebVideoItemList list;
  account::LoadMyVideos(store, list);
  const auto row = std::find_if(list.cbegin(), list.cend(), [&](const RWebVideoItem& item) { return item.vid == videoId; });
  if (row == list.cend()) {
    PrintError(QStringLiteral("tollimar-cli edit: video \"%1\" is not in the account's list").arg(videoId));
    return kExitFailed;
  }
  const RYoutubeUploadParameter opened = account::OpenVideoEdit(store, *row);
  const RYoutubeUploadParameter entered = EnteredValues(parser, opened);
  if (const QString missing = MissingValue(entered); !missing.isEmpty()) {
    PrintError(QStringLiteral("tollimar-cli edit: ") + missing);
    if (context.json) PrintJson(QJsonObject{{QStringLiteral("ok"), false}});
    return kExitFailed;
  }
  if (const QString refusal = account::UnknownSharingRefusal(entered); !refusal.isEmpty())
    return UsageError(context, refusal);
  const bool ok = account::SendVideoEdit(store, opened, entered);
  if (!ok) PrintError(QStringLiteral("update failed!"));
  if (context.json) PrintJson(QJsonObject{{QStringLiteral("ok"), ok}});
  return ok ? kExitOk : kExitFailed;
}

const CommandRegistrar registrar(
    {QStringLiteral("edit"),
     QStringLiteral("edit VIDEO_ID [--user USER] [--password PASSWORD] [--title T] [--tags K] [--category NAME] "
                    "[--description D] [--private | --public] [--comments Yes|Friends|Kinda|No] "
                    "[--comment-voting Yes|No] [--responses Yes|Kinda|No] [--ratings Yes|No] [--embedding Yes|No] "
                    "[--syndication Yes|No] [--recorded YYYY-MM-DD]"),
     QStringLiteral("Sign in and change a video's title, tags, category, description and sharing options "
                    "(what is not given keeps the value the site shows; a sharing option the site does not show must be "
                    "given)."),
     &RunEdit});

}  // namespace
}  // namespace tollimar::cli
