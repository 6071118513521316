/*
 * Sets up the parser of each task command and turns its parsed options into tasks through an
 * AddTaskForm, driven as a user would drive it. The steps are: open the form for the task kind,
 * enter the address or source, pick the format, fill the settings and destination, run the form's
 * checks, then take the task it fills. Each step stops at the first problem and leaves a message
 * in error, which RunTaskCommand reports as a usage error. Upload is handed to the upload option
 * code. ReadStallTimeout turns --stall-timeout into milliseconds, zero when it is not given.
 */
#include "cli/task_command_options.h"

#include "cli/account_command_line.h"
#include "cli/conversion_options.h"
#include "cli/upload_options.h"
#include "convert/format_list.h"
#include "sites/video_address.h"
#include "tasks/add_task_form.h"

#include <QDir>
#include <QFileInfo>

#include <algorithm>

namespace tollimar::cli {
namespace {

const QString kOutput = QStringLiteral("o");
const QString kFolder = QStringLiteral("d");
const QString kFormat = QStringLiteral("format");
const QString kStallTimeout = QStringLiteral("stall-timeout");

QCommandLineOption ValueOption(const QStringList& names, const QString& description, const QString& value) {
  return QCommandLineOption(names, description, value);
}

bool OnePositional(const QCommandLineParser& parser, const QString& what, QString& value, QString& error) {
  const QStringList positional = parser.positionalArguments();
  // No argument gives "WHAT is missing"; two or more give the count, so two inputs report "2
  // given".
  if (positional.size() != 1) {
    error = positional.isEmpty() ? QStringLiteral("%1 is missing").arg(what)
                                 : QStringLiteral("one %1 expected, %2 given").arg(what).arg(positional.size());
    return false;
  }
  value = positional.first();
  return true;
}

// The form's first failing check as a usage error, with what the command
// line can do about the field it names.
struct FieldHint {
  AddTaskField field;
  QString hint;
};

bool PassesChecks(AddTaskForm& form, std::initializer_list<FieldHint> hints, QString& error) {
  // Check names one failing field; each hint registered for that field is appended to the form's
  // message, and a field with no hint gets the bare message.
  const AddTaskCheck check = form.Check();
  if (check) return true;
  error = check.Status.Error();
  for (const FieldHint& each : hints)
    if (each.field == check.Field) error += QLatin1Char(' ') + each.hint;
  return false;
}

bool TakeFilledTask(AddTaskForm& form, QList<TaskPtr>& tasks, QString& error) {
  Outcome<TaskPtr> task = form.FillTask();
  if (!task) {
    error = task.Error();
    return false;
  }
  // On success the task is moved out of the outcome into the list.
  tasks.append(std::move(task).Value());
  return true;
}

// --- download ---------------------------------------------------------------

// Where the download goes: -o as given, or the proposed name in -d or the
// default download folder.
void PlaceDownload(const QCommandLineParser& parser, AddTaskForm& form) {
  // -o splits into an absolute folder and a bare file name; otherwise only the folder is set, made
  // absolute, and the file name stays as the form proposed it.
  if (parser.isSet(kOutput)) {
    const QFileInfo output(parser.value(kOutput));
    form.Edit_VideoDescFolder = output.absolutePath();
    form.Edit_VideoDescFileName = output.fileName();
  } else {
    const QString folder = parser.isSet(kFolder) ? parser.value(kFolder) : form.Edit_VideoDescFolder;
    form.Edit_VideoDescFolder = QDir(folder).absolutePath();
  }
}

// A YouTube page signs in first with the account given, or else with the
// stored default account, when there is one. Nothing is saved. An account
// named with --user needs its password ("Password ?"); a default account
// whose password cannot be read is left out, since signing in is optional
// and would only fail.
bool SetDownloadAccount(const QCommandLineParser& parser, AddTaskForm& form, QString& error) {
  QString noAccount;
  // The message from reading the account is dropped: having no account is not a failure for a
  // download.
  auto account = account::AccountFromCommandLine(parser, noAccount);
  if (account && account->Password.isEmpty()) {
    if (parser.isSet(QStringLiteral("user"))) {
      error = QStringLiteral("Password ?");
      return false;
    }
    account.reset();
  }
  form.ComboBox_UserName = account ? account->UserName : QString();
  form.MaskEdit_Password = account ? account->Password : QString();
  form.CheckBox_AutoSaveUserAccount = false;
  return true;
}

bool BuildDownloadTask(const QCommandLineParser& parser, QList<TaskPtr>& tasks, QString& error) {
  QString address;
  if (!OnePositional(parser, QStringLiteral("the address of the video"), address, error)) return false;
  QString formatItem;
  if (!FormatItemOption(parser, formatItem, error)) return false;
  // Conversion options without --format are refused up front, because only a chosen format turns
  // conversion on below.
  if (formatItem.isEmpty() && AnyConversionOptionSet(parser)) {
    error = QStringLiteral("conversion options need --format");
    return false;
  }
  if (parser.isSet(kOutput) && parser.isSet(kFolder)) {
    error = QStringLiteral("give either -o FILE or -d DIR, not both");
    return false;
  }
  AddTaskForm form;
  form.Open(tkDownload);
  form.Edit_URLChange(address);
  // The conversion steps run only after the address is entered, since they read the enabled state
  // the form is left in; a blank address skips them and is left to PassesChecks.
  if (!formatItem.isEmpty() && !address.trimmed().isEmpty()) {
    if (!form.CheckBox_ConvertVideoEnabled) {
      error = QStringLiteral("the address does not name a video, so it cannot be converted");
      return false;
    }
    // The format is picked before the box is ticked and before ApplyConversionOptions, which
    // expects the form's format to be chosen first.
    form.ComboBox_FileExtChange(formatItem);
    form.CheckBox_ConvertVideoClick(true);
    if (!ApplyConversionOptions(parser, form, error)) return false;
  }
  PlaceDownload(parser, form);
  if (!SetDownloadAccount(parser, form, error)) return false;
  if (!PassesChecks(form,
                    {{AddTaskField::Edit_VideoDescFileName,
                      QStringLiteral("(no file name follows from the address; give -o FILE)")},
                     {AddTaskField::Edit_VideoDescFolder, QStringLiteral("(%1)").arg(form.Edit_VideoDescFolder)}},
                    error))
    return false;
  return TakeFilledTask(form, tasks, error);
}

// --- convert ----------------------------------------------------------------

bool BuildConvertTask(const QCommandLineParser& parser, QList<TaskPtr>& tasks, QString& error) {
  QString input;
  if (!OnePositional(parser, QStringLiteral("the input file"), input, error)) return false;
  QString formatItem;
  if (!FormatItemOption(parser, formatItem, error)) return false;
  // Without -o the output name is empty, which leaves the file-name field empty for the form's
  // check and its "give -o OUTPUT" hint.
  const QFileInfo output(parser.isSet(kOutput) ? parser.value(kOutput) : QString());
  const QString outputExt = sites::FileExtension(output.fileName()).toLower();
  // Without --format the output's extension picks the format, when the
  // list has it.
  if (formatItem.isEmpty() && FindFormatItem(outputExt) >= 0)
    formatItem = OutputFormatItems().at(FindFormatItem(outputExt));
  // For example -o clip.mp4 with no --format picks the .mp4 item when the list has one, and then
  // this check passes.
  if (!CheckOutputMatchesFormat(formatItem, output.fileName(), error)) return false;

  AddTaskForm form;
  form.Open(tkConvert);
  // An empty item is passed when neither --format nor the output's extension names one.
  form.ComboBox_FileExtChange(formatItem);
  // The input is made absolute so the task does not depend on the working directory.
  form.SourceFileChange(QFileInfo(input).absoluteFilePath());
  form.Edit_VideoDescFolder = output.absolutePath();
  form.Edit_VideoDescFileName = output.fileName();
  if (!ApplyConversionOptions(parser, form, error)) return false;
  if (!PassesChecks(form,
                    {{AddTaskField::Edit_LocalVideoFileName, QStringLiteral("(%1 is not a file)").arg(input)},
                     {AddTaskField::Edit_VideoDescFileName, QStringLiteral("(give -o OUTPUT)")},
                     {AddTaskField::Edit_VideoDescFolder, QStringLiteral("(%1)").arg(form.Edit_VideoDescFolder)}},
                    error))
    return false;
  // This runs after the form's checks, so a missing -o is reported first. An output with no
  // extension needs --format, while an unlisted extension without --format passes.
  if (formatItem.isEmpty() && outputExt.isEmpty()) {
    error = QStringLiteral("the output file has no extension; give --format");
    return false;
  }
  return TakeFilledTask(form, tasks, error);
}

}  // namespace

// command is left untouched when the name is none of the three.
bool TaskCommandOf(const QString& name, TaskCommand& command) {
  if (name == QLatin1String("download")) command = TaskCommand::Download;
  else if (name == QLatin1String("convert")) command = TaskCommand::Convert;
  else if (name == QLatin1String("upload")) command = TaskCommand::Upload;
  else return false;
  return true;
}

// Download and convert share the conversion options; only download takes -d and the account
// options.
void SetUpTaskParser(TaskCommand command, QCommandLineParser& parser) {
  switch (command) {
    case TaskCommand::Download:
      parser.addPositionalArgument(QStringLiteral("TEXT"), QStringLiteral("Video page address, embed code or media address."));
      parser.addOption(ValueOption({kOutput}, QStringLiteral("Save to this file."), QStringLiteral("FILE")));
      parser.addOption(ValueOption({kFolder}, QStringLiteral("Save into this folder under the proposed name."), QStringLiteral("DIR")));
      parser.addOptions(ConversionCommandLineOptions());
      parser.addOptions(account::AccountCommandLineOptions());
      break;
    case TaskCommand::Convert:
      parser.addPositionalArgument(QStringLiteral("INPUT"), QStringLiteral("The media file to convert."));
      parser.addOption(ValueOption({kOutput}, QStringLiteral("The output file."), QStringLiteral("OUTPUT")));
      parser.addOptions(ConversionCommandLineOptions());
      break;
    case TaskCommand::Upload:
      SetUpUploadParser(parser);
      break;
  }
}

bool BuildTasks(TaskCommand command, const QCommandLineParser& parser, QList<TaskPtr>& tasks, QString& error) {
  switch (command) {
    case TaskCommand::Download: return BuildDownloadTask(parser, tasks, error);
    case TaskCommand::Convert: return BuildConvertTask(parser, tasks, error);
    case TaskCommand::Upload: return BuildUploadTasks(parser, tasks, error);
  }
  // Reached only with a value outside the enum.
  return false;
}

QCommandLineOption StallTimeoutOption() {
  return ValueOption({kStallTimeout},
                     QStringLiteral("Give up a download that receives nothing for this many seconds (default: wait)."),
                     QStringLiteral("SECONDS"));
}

bool ReadStallTimeout(const QCommandLineParser& parser, std::chrono::milliseconds& timeout, QString& error) {
  // Reset first, so an absent option leaves zero.
  timeout = std::chrono::milliseconds::zero();
  if (!parser.isSet(kStallTimeout)) return true;
  bool ok = false;
  const double seconds = parser.value(kStallTimeout).trimmed().toDouble(&ok);
  // Up to a day: the client counts milliseconds in an int.
  if (!ok || !(seconds > 0) || seconds > 86400) {
    error = QStringLiteral("--stall-timeout needs a number of seconds above 0 (at most 86400), not \"%1\"")
                .arg(parser.value(kStallTimeout));
    return false;
  }
  // Truncated to whole milliseconds but kept at least 1, so 0.0004 s gives 1 ms instead of the
  // zero that means unset; 2.5 s gives 2500 ms.
  timeout = std::chrono::milliseconds(std::max<long long>(1, static_cast<long long>(seconds * 1000)));
  return true;
}

}  // namespace tollimar::cli
