// tollimar-cli edit: changes the information of one of the account's videos.

#include "cli/account_command_line.h"
#include "cli/account_sign_in.h"
#include "account/my_videos.h"
#include "account/category_choice.h"
#include "account/video_edit_record.h"
#include "account/video_info_form.h"
#include "cli/command_registry.h"
#include "cli/exit_codes.h"
#include "cli/options.h"
#include "cli/output.h"
#include "cli/sharing_options.h"
#include "sites/cookie_store.h"

#include <QJsonObject>

#include <algorithm>

namespace tollimar::cli {
namespace {

// Each of these four options takes a value, and the short names (T, K, NAME, D) appear only in the
// help text. --public below is a plain switch.
const QCommandLineOption kTitle(QStringLiteral("title"), QStringLiteral("New title."), QStringLiteral("T"));
const QCommandLineOption kTags(QStringLiteral("tags"), QStringLiteral("New tags, space separated."), QStringLiteral("K"));
const QCommandLineOption kCategory(QStringLiteral("category"), QStringLiteral("New category, by name (\"Music\")."),
                                   QStringLiteral("NAME"));
const QCommandLineOption kDescription(QStringLiteral("description"), QStringLiteral("New description."),
                                      QStringLiteral("D"));
const QCommandLineOption kPublic(QStringLiteral("public"), QStringLiteral("Make the video public."));

// The form opened with what the site shows, changed as the command line
// says. The sharing options were checked before signing in.
void EnterChanges(const QCommandLineParser& parser, account::VideoInfoForm& form) {
  // Only the options that were given change the form. Every other field keeps the value the site
  // showed when the form was opened.
  if (parser.isSet(kTitle)) form.Edit_Title = parser.value(kTitle);
  if (parser.isSet(kTags)) form.Edit_Keyword = parser.value(kTags);
  if (parser.isSet(kDescription)) form.Memo_Description = parser.value(kDescription);
  if (parser.isSet(kCategory)) form.ComboBox_Category = parser.value(kCategory);
  // --public writes over the privacy the site showed. ChooseSharingOptions runs next, so the
  // sharing options it sets from the command line also land on top of the opened values.
  if (parser.isSet(kPublic)) form.Sharing.BroadcastOptions = QStringLiteral("public");
  // The error text is dropped: RunEdit already ran ChooseSharingOptions on a throwaway
  // SharingChoices before signing in, and stopped on failure. Here it is called only for its
  // effect on form.Sharing.
  QString unused;
  ChooseSharingOptions(parser, form.Sharing, unused);
}

// What the command line can do about the field a check names.
QString HintFor(account::VideoInfoField field) {
  // Each field a form check can name maps to the option that sets it. None gives an empty hint.
  switch (field) {
    case account::VideoInfoField::Edit_Title: return QStringLiteral("give --title");
    case account::VideoInfoField::Edit_Keyword: return QStringLiteral("give --tags");
    case account::VideoInfoField::ComboBox_Category: return QStringLiteral("give --category");
    case account::VideoInfoField::Memo_Description: return QStringLiteral("give --description");
    case account::VideoInfoField::None: break;
  }
  return {};
}

// The refusal of an edit that would post a sharing option the site did not
// show and the command line did not give; empty when there is none.
QString UnknownSharingRefusal(const QCommandLineParser& parser, const RYoutubeUploadParameter& opened) {
  // Maps the field names UnknownSharingFields reports to the sharing option that supplies each
  // one. field_privacy is also covered by --public, which is checked beside --private.
  static const std::pair<const char*, const char*> kOptionOfField[] = {
      {"field_privacy", "private"},          {"allow_comments", "comments"},   {"allow_comment_ratings", "comment-voting"},
      {"allow_responses", "responses"},      {"allow_ratings", "ratings"},     {"allow_embedding", "embedding"},
      {"allow_syndication", "syndication"},
  };
  QStringList missing;
  // Each field the site left unshown adds its option to missing unless the user gave it. Example:
  // allow_comments and field_privacy are unknown and only --public is given; missing holds just
  // "--comments" and the text says "this sharing option".
  for (const QString& field : account::UnknownSharingFields(opened)) {
    for (const auto& [name, option] : kOptionOfField) {
      if (field != QLatin1String(name)) continue;
      const bool privacy = field == QLatin1String("field_privacy");
      if (parser.isSet(QString::fromLatin1(option)) || (privacy && parser.isSet(kPublic))) continue;
      missing.append(privacy ? QStringLiteral("--private or --public") : QStringLiteral("--") + QLatin1String(option));
    }
  }
  // An empty string tells RunEdit there is nothing to refuse.
  if (missing.isEmpty()) return QString();
  return QStringLiteral("the site does not show the current value of %1; give %2 so that nothing is changed "
                        "that was not asked for (nothing was sent)")
      .arg(missing.size() == 1 ? QStringLiteral("this sharing option") : QStringLiteral("these sharing options"),
           missing.join(QStringLiteral(", ")));
}

int RunEdit(CommandContext& context) {
  QCommandLineParser parser;
  parser.addOptions(account::AccountCommandLineOptions());
  parser.addOptions({kTitle, kTags, kCategory, kDescription, kPublic});
  parser.addOptions(SharingCommandLineOptions());
  parser.addPositionalArgument(QStringLiteral("VIDEO_ID"), QStringLiteral("Id of the video to edit."));
  // When ParseCommandLine returns a code, the command ends with it. Otherwise the parser holds the
  // options for the checks below.
  if (auto code = ParseCommandLine(context, parser)) return *code;
  if (parser.positionalArguments().size() != 1) return UsageError(context, QStringLiteral("give one VIDEO_ID"));
  // The category name is checked before signing in, so a misspelt name fails without any network
  // use and lists the known names.
  if (parser.isSet(kCategory) && account::CategoryCodeOfName(parser.value(kCategory)).isEmpty())
    return UsageError(context, QStringLiteral("unknown category \"%1\"; one of %2")
                                   .arg(parser.value(kCategory), account::QuotedCategoryNames()));
  if (parser.isSet(kPublic) && parser.isSet(QStringLiteral("private")))
    return UsageError(context, QStringLiteral("--public and --private exclude each other"));
  QString error;
  // probe only validates the sharing options before sign-in. EnterChanges applies them to the real
  // form after the edit page is opened.
  account::SharingChoices probe;
  if (!ChooseSharingOptions(parser, probe, error)) return UsageError(context, error);

  CookieStore store;
  if (auto code = SignInOrExitCode(context, parser, store)) return *code;
  const QString videoId = parser.positionalArguments().first();
  RWebVideoItemList list;
  account::LoadMyVideos(store, list);
  // The video must be in the account's own list, because OpenVideoEdit is given that list row, not
  // the bare id.
  const auto row = std::find_if(list.cbegin(), list.cend(), [&](const RWebVideoItem& item) { return item.vid == videoId; });
  if (row == list.cend()) {
    PrintError(QStringLiteral("tollimar-cli edit: video \"%1\" is not in the account's list").arg(videoId));
    return kExitFailed;
  }
  // opened holds the values the site shows. The form starts from them, and UnknownSharingRefusal
  // later reads them to find fields the site did not show.
  const RYoutubeUploadParameter opened = account::OpenVideoEdit(store, *row);
  account::VideoInfoForm form;
  form.Open(opened);
  EnterChanges(parser, form);
  // The form check runs before the sharing refusal, so a field problem is reported first. This
  // failure prints {"ok": false} with --json, unlike the usage errors.
  if (const account::VideoInfoCheck check = form.Check(); !check) {
    PrintError(QStringLiteral("tollimar-cli edit: %1 (%2)").arg(check.Status.Error(), HintFor(check.Field)));
    if (context.json) PrintJson(QJsonObject{{QStringLiteral("ok"), false}});
    return kExitFailed;
  }
  // Refusing here, after sign-in but before SendVideoEdit, keeps an unknown sharing value from
  // being posted as a guess.
  if (const QString refusal = UnknownSharingRefusal(parser, opened); !refusal.isEmpty())
    return UsageError(context, refusal);
  // SendVideoEdit gets both the opened and the entered values of the form.
  const bool ok = account::SendVideoEdit(store, form.Opened(), form.Entered());
  if (!ok) PrintError(QLatin1String(account::VideoInfoUpdateFailed));
  if (context.json) PrintJson(QJsonObject{{QStringLiteral("ok"), ok}});
  return ok ? kExitOk : kExitFailed;
}

// The static registrar makes "edit" known to the command registry, with its usage line, help text
// and RunEdit as the handler.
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
