#include "cli/task_command_options.h"

#include "account/account_command_line.h"
#include "account/sharing_options.h"
#include "account/video_records.h"
#include "cli/conversion_options.h"
#include "convert/format_list.h"
#include "platform/program_folder.h"
#include "sites/video_address.h"
#include "tasks/settings.h"

#include <QDir>
#include <QFileInfo>

namespace tollimar::cli {
namespace {

const QString kOutput = QStringLiteral("o");
const QString kFolder = QStringLiteral("d");
const QString kFormat = QStringLiteral("format");

QCommandLineOption ValueOption(const QStringList& names, const QString& description, const QString& value) {
  return QCommandLineOption(names, description, value);
}

// Doubled "/" become one, as the dialogs join folders and names.
QString CollapseSlashes(QString path) {
  while (path.contains(QLatin1String("//"))) path.replace(QLatin1String("//"), QLatin1String("/"));
  return path;
}

// The folder exists or could be created with its parents.
bool EnsureFolder(const QString& folder, QString& error) {
  if (QDir().mkpath(folder)) return true;
  error = QStringLiteral("Video output directory could not be created,please redesignate. (%1)").arg(folder);
  return false;
}

bool OnePositional(const QCommandLineParser& parser, const QString& what, QString& value, QString& error) {
  const QStringList positional = parser.positionalArguments();
  if (positional.size() != 1) {
    error = positional.isEmpty() ? QStringLiteral("%1 is missing").arg(what)
                                 : QStringLiteral("one %1 expected, %2 given").arg(what).arg(positional.size());
    return false;
  }
  value = positional.first();
  return true;
}

// --- download ---------------------------------------------------------------

// Folder and file name of the task's final file: -o as given, or the
// proposed name (with the format's extension when converting) in -d or the
// default download folder.
bool DownloadDestination(const QCommandLineParser& parser, const sites::VideoAddressInfo& info,
                         const QString& formatItem, QString& path, QString& error) {
  if (parser.isSet(kOutput) && parser.isSet(kFolder)) {
    error = QStringLiteral("give either -o FILE or -d DIR, not both");
    return false;
  }
  QString folder;
  QString name;
  if (parser.isSet(kOutput)) {
    const QFileInfo output(parser.value(kOutput));
    folder = output.absolutePath();
    name = output.fileName();
  } else {
    folder = parser.isSet(kFolder) ? parser.value(kFolder) : ReadDefaultDownloadFolder();
    name = info.FileName;
    if (!formatItem.isEmpty() && !name.isEmpty()) name = ChangeFileExt(name, ExtensionOfItem(formatItem));
  }
  if (name.trimmed().isEmpty()) {
    error = QStringLiteral("Please enter the File Name of the video! (no file name follows from the address; give -o FILE)");
    return false;
  }
  if (!EnsureFolder(folder, error)) return false;
  path = CollapseSlashes(QDir(folder).absolutePath() + QLatin1Char('/') + name);
  return true;
}

bool BuildDownloadTask(const QCommandLineParser& parser, QList<TaskPtr>& tasks, QString& error) {
  QString address;
  if (!OnePositional(parser, QStringLiteral("the address of the video"), address, error)) return false;
  if (address.trimmed().isEmpty()) {
    error = QStringLiteral("Please enter the URL of the video!");
    return false;
  }
  QString formatItem;
  if (!FormatItemOption(parser, formatItem, error)) return false;
  if (formatItem.isEmpty() && AnyConversionOptionSet(parser)) {
    error = QStringLiteral("conversion options need --format");
    return false;
  }
  const sites::VideoAddressInfo info = sites::ClassifyVideoAddress(address);
  if (!formatItem.isEmpty() && !info.ConvertAllowed) {
    error = QStringLiteral("the address does not name a video, so it cannot be converted");
    return false;
  }
  QString destination;
  if (!DownloadDestination(parser, info, formatItem, destination, error)) return false;

  TaskPtr task = TaskNew();
  task->Row = -1;
  task->Source = address;
  task->Kinds = tkDownload;
  task->DownloadExt = info.SourceExt.isEmpty() ? QStringLiteral(".flv") : info.SourceExt.toLower();
  // As in the add-task dialog, a YouTube page signs in first with the account
  // given, or else with the stored default account, when there is one.
  QString noAccount;
  const auto account = account::AccountFromCommandLine(parser, noAccount);
  if (info.Kind == sites::VideoSiteKind::vsYouTube && account) {
    task->UserName = account->UserName.trimmed();
    task->Password = account->Password;
  }
  if (formatItem.isEmpty()) {
    task->DownloadFile = destination;
    task->OutputExt = task->DownloadExt;
  } else {
    const QString temporaryFolder = ProgramFolder() + QStringLiteral("DlTemp");
    if (!EnsureFolder(temporaryFolder, error)) return false;
    task->Kinds |= tkConvert;
    task->ConvertFile = destination;
    task->DownloadFile = temporaryFolder + QLatin1Char('/') + QFileInfo(destination).fileName() + task->DownloadExt;
    task->OutputExt = ExtensionOfItem(formatItem);
    const auto options = ConversionOutputOptions(parser, formatItem, destination, task->OutputExt, error);
    if (!options) return false;
    task->OutputOptions = *options;
  }
  tasks.append(task);
  return true;
}

// --- convert ----------------------------------------------------------------

bool BuildConvertTask(const QCommandLineParser& parser, QList<TaskPtr>& tasks, QString& error) {
  QString input;
  if (!OnePositional(parser, QStringLiteral("the input file"), input, error)) return false;
  const QFileInfo source(input);
  if (!source.isFile()) {
    error = QStringLiteral("Please enter the File Name of the local video! (%1 is not a file)").arg(input);
    return false;
  }
  if (!parser.isSet(kOutput) || QFileInfo(parser.value(kOutput)).fileName().trimmed().isEmpty()) {
    error = QStringLiteral("Please enter the File Name of the video! (give -o OUTPUT)");
    return false;
  }
  const QFileInfo output(parser.value(kOutput));
  QString formatItem;
  if (!FormatItemOption(parser, formatItem, error)) return false;
  const QString outputExt = sites::FileExtension(output.fileName()).toLower();
  if (formatItem.isEmpty()) {
    const int index = FindFormatItem(outputExt);
    if (index >= 0) formatItem = OutputFormatItems().at(index);
  }
  if (formatItem.isEmpty() && outputExt.isEmpty()) {
    error = QStringLiteral("the output file has no extension; give --format");
    return false;
  }
  if (!EnsureFolder(output.absolutePath(), error)) return false;

  TaskPtr task = TaskNew();
  task->Row = -1;
  task->Kinds = tkConvert;
  task->Source = source.absoluteFilePath();
  task->SourceSize = source.size();
  task->DownloadExt = QStringLiteral(".flv");
  task->ConvertFile = CollapseSlashes(output.absoluteFilePath());
  task->DownloadFile = ProgramFolder() + QStringLiteral("DlTemp/") + output.fileName() + task->DownloadExt;
  task->OutputExt = formatItem.isEmpty() ? outputExt : ExtensionOfItem(formatItem);
  const auto options = ConversionOutputOptions(parser, formatItem, task->ConvertFile, task->OutputExt, error);
  if (!options) return false;
  task->OutputOptions = *options;
  tasks.append(task);
  return true;
}

// --- upload -----------------------------------------------------------------

// The checks of the upload dialog, in its order (the account is checked first).
bool CheckUploadFields(const QCommandLineParser& parser, bool batch, QString& error) {
  struct Check { QString option; QString message; bool batchToo; };
  const Check checks[] = {
      {QStringLiteral("title"), QStringLiteral("Title ?"), false},
      {QStringLiteral("tags"), QStringLiteral("Tags ?"), true},
      {QStringLiteral("category"), QStringLiteral("Category ?"), true},
      {QStringLiteral("description"), QStringLiteral("Description ?"), true},
  };
  for (const Check& check : checks) {
    if (batch && !check.batchToo) continue;
    if (parser.value(check.option).trimmed().isEmpty()) {
      error = QStringLiteral("%1 (--%2)").arg(check.message, check.option);
      return false;
    }
  }
  return true;
}

bool BuildUploadTasks(const QCommandLineParser& parser, QList<TaskPtr>& tasks, QString& error) {
  const QStringList files = parser.positionalArguments();
  if (files.isEmpty()) {
    error = QStringLiteral("File ? (name one file or more)");
    return false;
  }
  const bool batch = files.size() > 1;
  QString noAccount;
  const auto account = account::AccountFromCommandLine(parser, noAccount);
  if (!account) {
    error = QStringLiteral("User Name ? (%1)").arg(noAccount);
    return false;
  }
  if (account->Password.trimmed().isEmpty()) {
    error = QStringLiteral("Password ? (--password)");
    return false;
  }
  if (!CheckUploadFields(parser, batch, error)) return false;
  const QString categoryName = parser.value(QStringLiteral("category")).trimmed();
  const QString category = CodeOfName(VideoCategories(), categoryName);
  if (category.isEmpty()) {
    QStringList names;
    for (const RVideoItemCode& each : VideoCategories()) names << each.Name;
    error = QStringLiteral("Category ? (\"%1\" is none of: %2)").arg(categoryName, names.join(QStringLiteral(", ")));
    return false;
  }
  RYoutubeUploadParameter shared;
  SetDefaultUploadParameter(shared);
  ReadUploadOptions(shared);
  if (!account::ApplySharingOptions(parser, shared, error)) return false;
  shared.Keywords = parser.value(QStringLiteral("tags")).trimmed();
  shared.Description = parser.value(QStringLiteral("description"));
  shared.Category = category;

  QList<TaskPtr> built;
  for (const QString& file : files) {
    const QFileInfo info(file);
    if (!info.isFile()) {
      error = QStringLiteral("File ? (%1 is not a file)").arg(file);
      return false;
    }
    TaskPtr task = TaskNew();
    task->Row = -1;
    task->Kinds = tkUpload;
    task->UserName = account->UserName.trimmed();
    task->Password = account->Password.trimmed();
    task->UploadParams = shared;
    task->UploadParams.FileName = info.absoluteFilePath();
    task->UploadParams.Title = batch ? info.fileName() : parser.value(QStringLiteral("title")).trimmed();
    task->SourceSize = info.size();
    built.append(task);
  }
  tasks.append(built);
  return true;
}

}  // namespace

bool TaskCommandOf(const QString& name, TaskCommand& command) {
  if (name == QLatin1String("download")) command = TaskCommand::Download;
  else if (name == QLatin1String("convert")) command = TaskCommand::Convert;
  else if (name == QLatin1String("upload")) command = TaskCommand::Upload;
  else return false;
  return true;
}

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
      parser.addPositionalArgument(QStringLiteral("FILE"), QStringLiteral("Files to upload (several: each titled with its file name)."), QStringLiteral("FILE..."));
      parser.addOptions(account::AccountCommandLineOptions());
      parser.addOption(ValueOption({QStringLiteral("title")}, QStringLiteral("Title."), QStringLiteral("T")));
      parser.addOption(ValueOption({QStringLiteral("tags")}, QStringLiteral("Tags, space separated."), QStringLiteral("K")));
      parser.addOption(ValueOption({QStringLiteral("category")}, QStringLiteral("Category name."), QStringLiteral("NAME")));
      parser.addOption(ValueOption({QStringLiteral("description")}, QStringLiteral("Description."), QStringLiteral("D")));
      parser.addOptions(account::SharingCommandLineOptions());
      break;
  }
}

bool BuildTasks(TaskCommand command, const QCommandLineParser& parser, QList<TaskPtr>& tasks, QString& error) {
  switch (command) {
    case TaskCommand::Download: return BuildDownloadTask(parser, tasks, error);
    case TaskCommand::Convert: return BuildConvertTask(parser, tasks, error);
    case TaskCommand::Upload: return BuildUploadTasks(parser, tasks, error);
  }
  return false;
}

}  // namespace tollimar::cli
