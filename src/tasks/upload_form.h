#pragma once

#include "account/account_fields.h"
#include "account/sharing_choices.h"
#include "platform/result.h"
#include "tasks/task_item.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace tollimar {

// The controls an OK check of the upload form can send the user back to.
enum class UploadField {
  None,
  ComboBox_UserName,
  MaskEdit_Password,
  Edit_Title,
  Edit_Keyword,
  ComboBox_Category,
  Memo_Description,
  Edit_FileName,
  Edit_KeywordB,
  ComboBox_CategoryB,
  Memo_DescriptionB,
  ListView_Files,
};

// The OK checks: passed, or the first failure with its message and the
// control to put the focus on (on the "Upload Setting" page).
struct UploadCheck {
  Result Status = Result::Ok();
  UploadField Field = UploadField::None;
  explicit operator bool() const { return Status.IsOk(); }
};

// One row of the batch file list: "Video File Name" and "File Size".
struct UploadFileRow {
  QString Path;
  QString SizeText;
};

// The upload dialog as plain values: one file described on the single page,
// or several files sharing tags, category and description on the batch
// page, with the sharing options, giving one upload task per file. Members
// hold the text, check state or list of the control they are named after.
// The dialog binds its widgets to one of these, tollimar-cli fills one from
// its options. User-interface thread only (it reads and writes settings).
//
// Lifecycle: Open (new tasks) or Open(task) (edit one), UseAccount when an
// account is handed in, any handlers, then Check; when it passes,
// NewUploadTasks or EditUploadTask gives the result and RememberAccount
// keeps the account when "Save my password" is ticked.
struct UploadForm {
  account::AccountFields Account;

  // "Single Upload" or "Batch Upload"; batch is offered for new tasks only.
  bool BatchMode = false;
  bool BatchModeVisible = true;

  // Single page.
  QString Edit_Title;
  QString Edit_Keyword;
  QString ComboBox_Category = QStringLiteral("---");  // a category name (any letter case) or "---"
  QString Memo_Description;
  QString Edit_FileName;

  // Batch page.
  QString Edit_KeywordB;
  QString ComboBox_CategoryB = QStringLiteral("---");
  QString Memo_DescriptionB;
  QList<UploadFileRow> ListView_Files;

  // "YouTube Options".
  account::SharingChoices Sharing;

  // While the dialog is shown, every change of a sharing option, of "Save
  // my password" and btnSetDefault store the options in the settings.
  bool Visible = false;

  // The category drop-downs' items: "---" and the 15 names.
  static QStringList ComboBox_CategoryItems();

  // Opening for new tasks: stored accounts, categories on "---", the date
  // today unticked, the sharing options from the settings, the default
  // account.
  void Open();
  // Opening to edit an upload task: the same, but the fields, the sharing
  // options and the account come from the task, and batch mode is hidden.
  void Open(TaskPtr task);
  // An account handed in by the caller (the manager's signed-in account)
  // replaces the account fields; an empty user name hands in nothing.
  void UseAccount(const QString& userName, const QString& password);

  // The fields of a record (the task being edited, or defaults).
  void ShowRecord(const RYoutubeUploadParameter& record);

  // "+": every path not listed yet (letter case ignored) becomes a row.
  void SpeedButton_AddFilesClick(const QStringList& paths);
  // "-": removes the rows at these positions.
  void SpeedButton_DelFilesClick(QList<int> rows);

  // A sharing option chosen on the options page (a value of one of the
  // group's buttons), the "Save my password" box, the default options.
  void SharingOptionClick(QString account::SharingChoices::*group, const QString& value);
  void CheckBox_AutoSaveUserAccountClick(bool checked);
  void btnSetDefaultClick();
  // "Save To INI" / "Load From INI": the sharing options and "Save my
  // password" in section [Options] of the settings.
  void Button_SaveToIniClick() const;
  void Button_LoadFromIniClick();

  // The OK checks in order: account, then the fields of the current mode.
  UploadCheck Check() const;

  // The records of the current mode: one for the single page, one per
  // listed file (in list order, titled with the file's name) for batch.
  QList<RYoutubeUploadParameter> BuildRecords() const;

  // After Check passed: one new upload task (Row -1) per record, in order,
  // with the trimmed account and the size of the file.
  QList<TaskPtr> NewUploadTasks() const;
  // After Check passed: the task given to Open becomes an upload of the
  // first record. Returns it (null when Open was not given one).
  TaskPtr EditUploadTask() const;

  // What OK keeps: the account, when "Save my password" is ticked.
  void RememberAccount() const { Account.RememberIfTicked(); }

  const TaskPtr& Task() const { return task_; }

 private:
  void OpenCommon();
  void SaveWhileVisible() const;
  RYoutubeUploadParameter SingleRecord() const;
  RYoutubeUploadParameter BatchRecord(const QString& path) const;

  TaskPtr task_;
};

}  // namespace tollimar
