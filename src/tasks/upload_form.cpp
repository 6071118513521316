/*
 * Holds the upload dialog's state as plain values and turns it into upload tasks. Open or
 * Open(task) fills it from stored accounts and settings, or from a copy of the task taken under
 * the task lock. Handlers change the file list and sharing options, writing the options to the
 * settings only while Visible is set. Check validates the current mode, then BuildRecords gives
 * one record per file, which NewUploadTasks wraps in new tasks or EditUploadTask writes into the
 * edited task under the lock.
 */
#include "tasks/upload_form.h"

#include "account/category_choice.h"
#include "tasks/format_size.h"
#include "tasks/settings.h"

#include <QFileInfo>

#include <algorithm>
#include <mutex>

namespace tollimar {
namespace {

using account::CategoryCodeOfName;

UploadCheck Refuse(UploadField field, const char* message) { return {Result::Fail(QLatin1String(message)), field}; }

// Every record starts from the defaults, so fields the form never sets keep their default values.
RYoutubeUploadParameter DefaultRecord() {
  RYoutubeUploadParameter record;
  SetDefaultUploadParameter(record);
  return record;
}

// Paths match case-insensitively, so "C:/a.mp4" and "c:/A.MP4" are one row.
bool IsListed(const QList<UploadFileRow>& rows, const QString& path) {
  return std::any_of(rows.cbegin(), rows.cend(),
                     [&](const UploadFileRow& row) { return row.Path.compare(path, Qt::CaseInsensitive) == 0; });
}

}  // namespace

QStringList UploadForm::ComboBox_CategoryItems() { return account::CategoryItems(); }

void UploadForm::OpenCommon() {
  BatchMode = false;
  Account.LoadAccounts();
  ComboBox_Category = ComboBox_CategoryB = QLatin1String(account::NoCategoryItem);
  Sharing.DateTimePicker_DateRecorded = QDate::currentDate();
  Sharing.DateTimePicker_DateRecordedChecked = false;
}

void UploadForm::Open() {
  // Drops any task from an earlier Open(task), so EditUploadTask then returns null.
  task_.reset();
  OpenCommon();
  BatchModeVisible = true;
  Button_LoadFromIniClick();
  Account.LoadDefaultAccount();
}

void UploadForm::Open(TaskPtr task) {
  // A null task means a new-task opening.
  if (!task) return Open();
  task_ = std::move(task);
  OpenCommon();
  BatchModeVisible = false;
  TzelTaskItem snapshot;
  {
    // The shared task is read only under TaskLock; the copy lets the fields be filled after the
    // lock is released.
    const std::lock_guard lock(TaskLock());
    snapshot = *task_;
  }
  // Also fills the sharing options from the task, replacing what OpenCommon set.
  ShowRecord(snapshot.UploadParams);
  Account.ComboBox_UserName = snapshot.UserName;
  Account.MaskEdit_Password = snapshot.Password;
}

void UploadForm::UseAccount(const QString& userName, const QString& password) {
  if (userName.isEmpty()) return;
  Account.ComboBox_UserName = userName;
  Account.MaskEdit_Password = password;
}

void UploadForm::ShowRecord(const RYoutubeUploadParameter& record) {
  Edit_Keyword = record.Keywords;
  Edit_Title = record.Title;
  Memo_Description = record.Description;
  ComboBox_Category = account::CategoryItemOfCode(record.Category);
  Edit_FileName = record.FileName;
  Sharing.ShowRecord(record);
}

void UploadForm::SpeedButton_AddFilesClick(const QStringList& paths) {
  for (const QString& path : paths) {
    // Rows appended earlier in this loop count too, so a path repeated within one call adds one
    // row.
    if (IsListed(ListView_Files, path)) continue;
    ListView_Files.append({path, FormatSize(QFileInfo(path).size())});
  }
}

void UploadForm::SpeedButton_DelFilesClick(QList<int> rows) {
  // Removing from the highest index down keeps lower indices pointing at their rows; duplicates go
  // so a row is not removed twice. E.g. {1,3,1} becomes {3,1}: remove 3, then 1.
  std::sort(rows.begin(), rows.end(), std::greater<>());
  rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
  // Out-of-range and negative positions are ignored.
  for (const int row : rows)
    if (row >= 0 && row < ListView_Files.size()) ListView_Files.removeAt(row);
}

void UploadForm::SaveWhileVisible() const {
  // Filling the form from code while hidden writes nothing to the settings.
  if (Visible) Button_SaveToIniClick();
}

void UploadForm::SharingOptionClick(QString account::SharingChoices::*group, const QString& value) {
  // The member pointer picks which sharing group receives the value.
  Sharing.*group = value;
  SaveWhileVisible();
}

void UploadForm::CheckBox_AutoSaveUserAccountClick(bool checked) {
  Account.CheckBox_AutoSaveUserAccount = checked;
  SaveWhileVisible();
}

// Resets the options page only: the texts of the other page are the
// user's and stay.
void UploadForm::btnSetDefaultClick() {
  Sharing.ShowRecord(DefaultRecord());
  SaveWhileVisible();
}

void UploadForm::Button_SaveToIniClick() const {
  // Starting from defaults keeps the page texts out of what is written; only the sharing options
  // are applied.
  RYoutubeUploadParameter record = DefaultRecord();
  Sharing.ApplyTo(record);
  WriteUploadOptions(record);
  WriteAutoSaveUserAccount(Account.CheckBox_AutoSaveUserAccount);
}

void UploadForm::Button_LoadFromIniClick() {
  RYoutubeUploadParameter record = DefaultRecord();
  ReadUploadOptions(record);
  Account.CheckBox_AutoSaveUserAccount = ReadAutoSaveUserAccount();
  Sharing.ShowRecord(record);
}

UploadCheck UploadForm::Check() const {
  // The first failing field wins, so the user gets one message and one focus target at a time; the
  // account comes first in both modes.
  if (Account.ComboBox_UserName.trimmed().isEmpty()) return Refuse(UploadField::ComboBox_UserName, "User Name ?");
  if (Account.MaskEdit_Password.trimmed().isEmpty()) return Refuse(UploadField::MaskEdit_Password, "Password ?");
  if (!BatchMode) {
    if (Edit_Title.trimmed().isEmpty()) return Refuse(UploadField::Edit_Title, "Title ?");
    if (Edit_Keyword.trimmed().isEmpty()) return Refuse(UploadField::Edit_Keyword, "Tags ?");
    // The category passes only when its name maps to a non-empty code.
    if (CategoryCodeOfName(ComboBox_Category).isEmpty()) return Refuse(UploadField::ComboBox_Category, "Category ?");
    if (Memo_Description.trimmed().isEmpty()) return Refuse(UploadField::Memo_Description, "Description ?");
    if (Edit_FileName.trimmed().isEmpty()) return Refuse(UploadField::Edit_FileName, "File Name ?");
    return {};
  }
  // Batch needs no title or file name: each file's name becomes its title and its path the file
  // name.
  if (Edit_KeywordB.trimmed().isEmpty()) return Refuse(UploadField::Edit_KeywordB, "Tags ?");
  if (CategoryCodeOfName(ComboBox_CategoryB).isEmpty()) return Refuse(UploadField::ComboBox_CategoryB, "Category ?");
  if (Memo_DescriptionB.trimmed().isEmpty()) return Refuse(UploadField::Memo_DescriptionB, "Description ?");
  if (ListView_Files.isEmpty()) return Refuse(UploadField::ListView_Files, "File ?");
  return {};
}

RYoutubeUploadParameter UploadForm::SingleRecord() const {
  RYoutubeUploadParameter record = DefaultRecord();
  record.Keywords = Edit_Keyword.trimmed();
  record.Title = Edit_Title.trimmed();
  // The description keeps its surrounding whitespace, unlike the other texts.
  record.Description = Memo_Description;
  record.Category = CategoryCodeOfName(ComboBox_Category);
  record.FileName = Edit_FileName.trimmed();
  Sharing.ApplyTo(record);
  return record;
}

RYoutubeUploadParameter UploadForm::BatchRecord(const QString& path) const {
  RYoutubeUploadParameter record = DefaultRecord();
  record.Keywords = Edit_KeywordB.trimmed();
  // E.g. "/v/clip.mp4" is titled "clip.mp4".
  record.Title = QFileInfo(path).fileName();
  record.Description = Memo_DescriptionB;
  record.Category = CategoryCodeOfName(ComboBox_CategoryB);
  record.FileName = path;
  Sharing.ApplyTo(record);
  return record;
}

QList<RYoutubeUploadParameter> UploadForm::BuildRecords() const {
  // Single mode ignores the batch file list.
  if (!BatchMode) return {SingleRecord()};
  QList<RYoutubeUploadParameter> records;
  for (const UploadFileRow& row : ListView_Files) records.append(BatchRecord(row.Path));
  return records;
}

QList<TaskPtr> UploadForm::NewUploadTasks() const {
  QList<TaskPtr> tasks;
  for (const RYoutubeUploadParameter& record : BuildRecords()) {
    TaskPtr task = TaskNew();
    task->Row = -1;
    task->Kinds = tkUpload;
    task->UserName = Account.ComboBox_UserName.trimmed();
    task->Password = Account.MaskEdit_Password.trimmed();
    task->UploadParams = record;
    // The size is read now; QFileInfo gives 0 for a file that does not exist.
    task->SourceSize = QFileInfo(record.FileName).size();
    tasks.append(std::move(task));
  }
  return tasks;
}

TaskPtr UploadForm::EditUploadTask() const {
  if (!task_) return nullptr;
  const QList<RYoutubeUploadParameter> records = BuildRecords();
  // An empty record list (batch with no files) leaves the task unchanged.
  if (records.isEmpty()) return task_;
  // The file size is read before the lock is taken, keeping file-system work outside it.
  const qint64 size = QFileInfo(records.first().FileName).size();
  const std::lock_guard lock(TaskLock());
  task_->Kinds = tkUpload;
  task_->UserName = Account.ComboBox_UserName.trimmed();
  task_->Password = Account.MaskEdit_Password.trimmed();
  task_->UploadParams = records.first();
  task_->SourceSize = size;
  return task_;
}

}  // namespace tollimar
