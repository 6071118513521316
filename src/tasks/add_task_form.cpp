/*
 * Holds the add/edit task dialog's values and moves them between the task list, the stored
 * settings and one task. Open loads stored accounts, the address history and default folder and
 * format, then either shows a copy of the given task or loads the default account. The change
 * handlers rewrite dependent fields, chiefly the file name's extension through ApplyExtensionRule.
 * Check validates the fields in order and creates the output folder. FillTask then writes the
 * values into the given or a new task under TaskLock, and RememberChoices stores the address, the
 * folder and the account for next time.
 */
#include "tasks/add_task_form.h"

#include "account/account_store.h"
#include "account/password_cipher.h"
#include "convert/format_list.h"
#include "platform/program_folder.h"
#include "tasks/collapse_backslashes.h"
#include "tasks/settings.h"

#include <QDir>
#include <QFileInfo>

#include <mutex>

namespace tollimar {
namespace {

// A failed check: the message, and the control the dialog puts the focus back on.
AddTaskCheck Refuse(AddTaskField field, const QString& message) { return {Result::Fail(message), field}; }

// The text after the last "/" of a path, and the text up to and including it.
QString FileNamePart(const QString& path) { return path.mid(path.lastIndexOf(QLatin1Char('/')) + 1); }
// With no "/" at all, lastIndexOf gives -1, so FolderPart is empty and FileNamePart is the whole
// text; "/v/a.mp4" gives "/v/" and "a.mp4".
QString FolderPart(const QString& path) { return path.left(path.lastIndexOf(QLatin1Char('/')) + 1); }

}  // namespace

QString DownloadTemporaryFolder() { return InDataFolder(QStringLiteral("DlTemp/")); }

QString AddTaskForm::Title() const {
  return IsDownloadPage() ? QStringLiteral("Download Video") : QStringLiteral("Convert Video");
}

QString AddTaskForm::SelectedExtension() const {
  return ComboBox_FileExt.isEmpty() ? QString() : ExtensionOfItem(ComboBox_FileExt);
}

// Order matters: the page and the default format item are set first, then the file name is
// cleared, so the task's own values in ShowTask are applied last.
void AddTaskForm::Open(TaskKinds mode, TaskPtr task) {
  task_ = std::move(task);
  account::LoadAccounts(ComboBox_UserNameItems, StoredPasswords);
  SelectPage((mode & tkDownload) != 0);
  ComboBox_FileExtChange(DefaultFormatItem());
  Edit_VideoDescFileName.clear();
  Edit_VideoDescFolder = ReadDefaultDownloadFolder();
  Edit_URLItems = ReadAddressHistory();
  if (!task_) {
    LoadDefaultAccount();
    return;
  }
  // The task is copied under TaskLock and the lock is released before ShowTask, so none of the
  // handlers it calls runs with the lock held.
  TzelTaskItem snapshot;
  {
    const std::lock_guard lock(TaskLock());
    snapshot = *task_;
  }
  ShowTask(snapshot);
}

void AddTaskForm::ShowTask(const TzelTaskItem& task) {
  // An empty extension in the task leaves the form's current DownloadExt in place.
  if (!task.DownloadExt.isEmpty()) DownloadExt = task.DownloadExt;
  if (task.Kinds & tkDownload) {
    SelectPage(true);
    // The address analysis runs first because it can untick and disable "Convert Video"; the
    // task's own flag is applied after it.
    Edit_URLChange(task.Source);
    CheckBox_ConvertVideoClick((task.Kinds & tkConvert) != 0);
    ComboBox_UserName = task.UserName;
    MaskEdit_Password = task.Password;
  } else {
    SelectPage(false);
    // SelectPage(false) ticks "Convert Video", so a convert task always takes the ConvertFile
    // branch below.
    SourceFileChange(task.Source);
  }
  if (CheckBox_ConvertVideo) {
    Edit_VideoDescFolder = FolderPart(task.ConvertFile);
    Edit_VideoDescFileName = FileNamePart(task.ConvertFile);
    // A -1 index (an extension the list lacks) leaves no item selected, so FillTask later takes
    // the output extension from the file name.
    const int index = FindFormatItem(task.OutputExt);
    ComboBox_FileExt = index < 0 ? QString() : OutputFormatItems().at(index);
    // From the defaults, so the task's settings come back exactly as they
    // were read, whatever the format chosen on opening had set.
    Settings.btnDefaultClick();
    Settings.ShowSettings(task.OutputOptions);
  } else {
    Edit_VideoDescFolder = FolderPart(task.DownloadFile);
    Edit_VideoDescFileName = FileNamePart(task.DownloadFile);
  }
}

void AddTaskForm::SelectPage(bool download) {
  RadioButton_SelectDownload = download;
  CheckBox_ConvertVideoEnabled = download;
  // The convert page always converts; the download page keeps whatever tick it had.
  if (!download) CheckBox_ConvertVideo = true;
  ApplyExtensionRule();
}

void AddTaskForm::Edit_URLChange(const QString& text) {
  Edit_URL = text;
  const sites::VideoAddressInfo info = sites::ClassifyVideoAddress(text);
  AddressKind = info.Kind;
  Label_URLis = info.DisplayText;
  GroupBox_YouTubrAccountVisible = info.Kind == sites::VideoSiteKind::vsYouTube;
  Edit_VideoDescFileName = info.FileName;
  // An empty address keeps the last DownloadExt rather than taking the analysis's.
  if (info.Kind != sites::VideoSiteKind::vsEmpty) DownloadExt = info.SourceExt;
  CheckBox_ConvertVideoEnabled = info.ConvertAllowed;
  if (!info.ConvertAllowed) CheckBox_ConvertVideo = false;
  ApplyExtensionRule();
}

// The list is emptied first, then the analysis reruns on empty text to reset the label, the
// account group and the file name.
void AddTaskForm::btnClearAllURLClick() {
  Edit_URLItems.clear();
  Edit_URLChange(QString());
  ClearAddressHistory();
}

void AddTaskForm::CheckBox_ConvertVideoClick(bool checked) {
  CheckBox_ConvertVideo = checked;
  ApplyExtensionRule();
}

// The file name follows "Convert Video": the chosen format's extension while
// it is checked, the downloaded file's own extension otherwise.
void AddTaskForm::ApplyExtensionRule() {
  // Nothing changes while "Convert Video" is disabled (the convert page, or an address that
  // forbids it) or while the name is blank.
  if (!CheckBox_ConvertVideoEnabled || Edit_VideoDescFileName.trimmed().isEmpty()) return;
  const QString extension = CheckBox_ConvertVideo ? SelectedExtension() : DownloadExt;
  // When converting with no format item selected, the name keeps its extension.
  if (CheckBox_ConvertVideo && extension.isEmpty()) return;
  Edit_VideoDescFileName = ChangeFileExt(Edit_VideoDescFileName, extension);
}

void AddTaskForm::ComboBox_FileExtChange(const QString& item) {
  ComboBox_FileExt = item;
  // The file name box is handed to the settings only for a real item; an empty item passes null.
  Settings.ComboBox_FileExtChange(item, item.isEmpty() ? nullptr : &Edit_VideoDescFileName);
}

void AddTaskForm::SourceFileChange(const QString& path) {
  Edit_LocalVideoFileName = path;
  // For "/v/in.avi" with a ".mp4" item, the name becomes ChangeFileExt("in.avi", ".mp4"); an empty
  // path gives an empty name.
  const QString name = QFileInfo(path).fileName();
  const QString extension = SelectedExtension();
  Edit_VideoDescFileName = name.isEmpty() || extension.isEmpty() ? name : ChangeFileExt(name, extension);
  Memo_InfileInfo.clear();
}

bool AddTaskForm::ShowMediaDescription(const QString& path, const QStringList& lines) {
  // A description that arrives for an earlier source path is ignored, so a slow read cannot
  // overwrite the current file's.
  if (path != Edit_LocalVideoFileName) return false;
  Memo_InfileInfo = lines;
  return true;
}

void AddTaskForm::ChooseFolder(const QString& folder) {
  // "/v/" becomes "/v//" and then "/v/"; "/v" becomes "/v/".
  Edit_VideoDescFolder = CollapseBackslashes(folder + QLatin1Char('/'));
}

void AddTaskForm::ComboBox_UserNameChange(const QString& name) {
  ComboBox_UserName = name;
  // The name is looked up in the paired name and password lists, and the stored value is read back
  // as plain text.
  const QString encrypted = account::FindAccountPassword(ComboBox_UserNameItems, StoredPasswords, name);
  MaskEdit_Password = account::ReadStoredPassword(encrypted, name);
}

void AddTaskForm::LoadDefaultAccount() {
  const account::StoredAccount stored = account::ReadDefaultAccount();
  // An account is shown only when both its name and its stored password are present.
  if (stored.UserName.isEmpty() || stored.Password.isEmpty()) return;
  ComboBox_UserName = stored.UserName;
  MaskEdit_Password = account::ReadStoredPassword(stored.Password, stored.UserName);
}

AddTaskCheck AddTaskForm::Check() {
  if (IsDownloadPage() && Edit_URL.trimmed().isEmpty())
    return Refuse(AddTaskField::Edit_URL, QStringLiteral("Please enter the URL of the video!"));
  if (!IsDownloadPage() && !QFileInfo(Edit_LocalVideoFileName).isFile())
    return Refuse(AddTaskField::Edit_LocalVideoFileName, QStringLiteral("Please enter the File Name of the local video!"));
  // A name ending in "/", such as "sub/", has an empty last part and is refused.
  if (FileNamePart(Edit_VideoDescFileName).trimmed().isEmpty())
    return Refuse(AddTaskField::Edit_VideoDescFileName, QStringLiteral("Please enter the File Name of the video!"));
  // An empty folder would put the file at the root of the file system.
  if (Edit_VideoDescFolder.trimmed().isEmpty())
    return Refuse(AddTaskField::Edit_VideoDescFolder, QStringLiteral("Unable to create directory"));
  // The file's own folder: the folder box, and any folder the name adds.
  const QString folder = FolderPart(JoinFolderAndName(Edit_VideoDescFolder, Edit_VideoDescFileName));
  // "/v/" with "sub/a.mp4" joins to "/v/sub/a.mp4", so "/v/sub/" is created with any missing
  // parents; an existing folder passes.
  if (!QDir().mkpath(folder))
    return Refuse(AddTaskField::Edit_VideoDescFolder,
                  QStringLiteral("Video output directory could not be created,please redesignate."));
  // A default check is Ok with no field.
  return {};
}

TOutputOptions AddTaskForm::OutputOptionsFor(const QString& convertFile, const QString& extension) const {
  // The hook sees the advanced settings before the job completion, so CompleteForJob's values are
  // applied after any refinement.
  TOutputOptions options = Settings.ReadSettings();
  if (RefineOutputOptions) RefineOutputOptions(options);
  CompleteForJob(options, convertFile, extension);
  return options;
}

Outcome<TaskPtr> AddTaskForm::FillTask() {
  const bool download = IsDownloadPage();
  const bool convert = CheckBox_ConvertVideo;
  const QString destination = JoinFolderAndName(Edit_VideoDescFolder, Edit_VideoDescFileName);
  // The temporary folder is needed only for a download that is converted afterwards.
  if (download && convert && !QDir().mkpath(DownloadTemporaryFolder())) {
    return Result::Fail(QStringLiteral("Video output directory could not be created,please redesignate. (%1)")
                            .arg(DownloadTemporaryFolder()));
  }
  // Without a format item (a task whose extension the list does not hold)
  // the output keeps the extension of its file name.
  const QString outputExt = SelectedExtension().isEmpty() ? sites::FileExtension(destination).toLower()
                                                          : SelectedExtension();
  const TOutputOptions options = convert ? OutputOptionsFor(destination, outputExt) : TOutputOptions{};
  // The source size is read before TaskLock is taken, so no file system call is made while the
  // lock is held.
  const qint64 sourceSize = download ? 0 : QFileInfo(Edit_LocalVideoFileName).size();

  // A new task starts off every list row (Row -1) with ".flv" for both extensions; fields that the
  // branches below do not set keep these values.
  TaskPtr task = task_;
  if (!task) {
    task = TaskNew();
    task->Row = -1;
    task->DownloadExt = QStringLiteral(".flv");
    task->OutputExt = QStringLiteral(".flv");
  }
  // From here to the return, every field is written under the lock the runner reads with.
  const std::lock_guard lock(TaskLock());
  if (download) {
    task->Source = Edit_URL;
    task->Kinds = convert ? (tkDownload | tkConvert) : tkDownload;
    task->DownloadExt = DownloadExt;
    // The account is kept only while the account group is shown, that is, for a YouTube address.
    task->UserName = GroupBox_YouTubrAccountVisible ? ComboBox_UserName.trimmed() : QString();
    task->Password = GroupBox_YouTubrAccountVisible ? MaskEdit_Password : QString();
  } else {
    task->Source = Edit_LocalVideoFileName;
    task->Kinds = tkConvert;
    task->SourceSize = sourceSize;
  }
  if (convert) {
    task->ConvertFile = destination;
    // The download waits in the temporary folder under the whole output name plus DownloadExt:
    // "/v/a.mp4" with ".flv" gives "DlTemp/a.mp4.flv".
    task->DownloadFile = DownloadTemporaryFolder() + FileNamePart(destination) + task->DownloadExt;
    task->OutputExt = outputExt;
    task->OutputOptions = options;
  } else {
    task->DownloadFile = destination;
    // Without conversion, the output is the downloaded file itself.
    task->OutputExt = task->DownloadExt;
  }
  // Keeping the task makes a second FillTask change the same task rather than make another.
  task_ = task;
  return task;
}

void AddTaskForm::RememberChoices() const {
  if (IsDownloadPage()) RememberAddress(Edit_URL);
  WriteDefaultDownloadFolder(CollapseBackslashes(Edit_VideoDescFolder + QLatin1Char('/')));
  const QString userName = ComboBox_UserName.trimmed();
  // The account is saved only on the download page, with the account group shown, a non-blank name
  // and "Save my password" ticked.
  if (!IsDownloadPage() || !GroupBox_YouTubrAccountVisible || userName.isEmpty() || !CheckBox_AutoSaveUserAccount)
    return;
  // The password is encrypted with a key built from the user name.
  account::SaveAccount(userName, account::EncryptPassword(MaskEdit_Password, account::AccountKeyText(userName)));
}

}  // namespace tollimar
