/*
 * Turns upload command lines into upload tasks by filling an UploadForm the way the upload dialog
 * fills it. The account comes first, then the single or batch page, then the sharing choices. The
 * form's own Check decides whether the input is valid, and HintFor maps its failing field to the
 * option or action that fills that field. File paths are made absolute first and are checked to be
 * regular files only after the form's check passes, just before the form makes the tasks.
 */
#include "cli/upload_options.h"

#include "cli/account_command_line.h"
#include "account/category_choice.h"
#include "cli/sharing_options.h"
#include "tasks/upload_form.h"

#include <QFileInfo>

namespace tollimar::cli {
namespace {

using tollimar::UploadField;

// The option names are shared by SetUpUploadParser and the readers, so every lookup matches a
// registered option.
const QString kUser = QStringLiteral("user");
const QString kPassword = QStringLiteral("password");
const QString kTitle = QStringLiteral("title");
const QString kTags = QStringLiteral("tags");
const QString kCategory = QStringLiteral("category");
const QString kDescription = QStringLiteral("description");

// What the command line can do about the field a check names.
QString HintFor(UploadField field, const QCommandLineParser& parser) {
  switch (field) {
    case UploadField::ComboBox_UserName:
      return QStringLiteral("no account: give --user (and --password), or save one with 'accounts save'");
    case UploadField::MaskEdit_Password: return QStringLiteral("--password");
    case UploadField::Edit_Title: return QStringLiteral("--title");
    case UploadField::Edit_Keyword:
    case UploadField::Edit_KeywordB: return QStringLiteral("--tags");
    case UploadField::ComboBox_Category:
    case UploadField::ComboBox_CategoryB:
      // When --category was given but the check still fails, the name matched no category, so the
      // hint quotes the value and lists the valid names.
      if (!parser.isSet(kCategory)) return QStringLiteral("--category");
      return QStringLiteral("\"%1\" is none of: %2")
          .arg(parser.value(kCategory).trimmed(), account::QuotedCategoryNames());
    case UploadField::Memo_Description:
    case UploadField::Memo_DescriptionB: return QStringLiteral("--description");
    case UploadField::Edit_FileName:
    case UploadField::ListView_Files: return QStringLiteral("name one file or more");
    // None gives an empty hint, so the message ends in "()".
    case UploadField::None: break;
  }
  return {};
}

void FillAccount(const QCommandLineParser& parser, UploadForm& form) {
  // Auto-save is turned off before any account field changes, so filling the account from the
  // command line does not save it.
  form.Account.CheckBox_AutoSaveUserAccount = false;
  // Without --user, the user name keeps whatever the form held after Open.
  if (parser.isSet(kUser)) form.Account.ComboBox_UserNameChange(parser.value(kUser));
  if (parser.isSet(kPassword)) form.Account.MaskEdit_Password = parser.value(kPassword);
}

void FillPages(const QCommandLineParser& parser, const QStringList& files, UploadForm& form) {
  // Two or more files choose the batch page, where --title is not read.
  form.BatchMode = files.size() > 1;
  if (form.BatchMode) {
    form.Edit_KeywordB = parser.value(kTags);
    form.ComboBox_CategoryB = parser.value(kCategory);
    form.Memo_DescriptionB = parser.value(kDescription);
    form.SpeedButton_AddFilesClick(files);
  } else {
    form.Edit_Title = parser.value(kTitle);
    form.Edit_Keyword = parser.value(kTags);
    form.ComboBox_Category = parser.value(kCategory);
    form.Memo_Description = parser.value(kDescription);
    // files is never empty here, because BuildUploadTasks returns early when no file is named.
    form.Edit_FileName = files.first();
  }
}

}  // namespace

void SetUpUploadParser(QCommandLineParser& parser) {
  parser.addPositionalArgument(QStringLiteral("FILE"),
                               QStringLiteral("Files to upload (several: each titled with its file name)."),
                               QStringLiteral("FILE..."));
  parser.addOptions(account::AccountCommandLineOptions());
  parser.addOption(QCommandLineOption(kTitle, QStringLiteral("Title."), QStringLiteral("T")));
  parser.addOption(QCommandLineOption(kTags, QStringLiteral("Tags, space separated."), QStringLiteral("K")));
  parser.addOption(QCommandLineOption(kCategory, QStringLiteral("Category name."), QStringLiteral("NAME")));
  parser.addOption(QCommandLineOption(kDescription, QStringLiteral("Description."), QStringLiteral("D")));
  parser.addOptions(SharingCommandLineOptions());
}

bool BuildUploadTasks(const QCommandLineParser& parser, QList<TaskPtr>& tasks, QString& error) {
  QStringList files;
  // Relative paths are resolved against the current directory at parse time.
  for (const QString& file : parser.positionalArguments()) files.append(QFileInfo(file).absoluteFilePath());
  if (files.isEmpty()) {
    error = QStringLiteral("File ? (name one file or more)");
    return false;
  }
  UploadForm form;
  // Open runs before any field is filled, so Check sees the command-line values on top of whatever
  // Open set.
  form.Open();
  FillAccount(parser, form);
  FillPages(parser, files, form);
  // A sharing-option error is reported before any form check.
  if (!ChooseSharingOptions(parser, form.Sharing, error)) return false;
  if (const UploadCheck check = form.Check(); !check) {
    // For example, a failing title check gives the form's message followed by "(--title)".
    error = QStringLiteral("%1 (%2)").arg(check.Status.Error(), HintFor(check.Field, parser));
    return false;
  }
  // The form leaves the file to the upload; a command line names it now.
  for (const QString& file : files) {
    // This check comes after the form's check, so form errors are reported first; a directory also
    // fails here.
    if (!QFileInfo(file).isFile()) {
      error = QStringLiteral("File ? (%1 is not a file)").arg(file);
      return false;
    }
  }
  tasks.append(form.NewUploadTasks());
  return true;
}

}  // namespace tollimar::cli
