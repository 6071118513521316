#pragma once

#include "convert/conversion_settings.h"
#include "platform/result.h"
#include "sites/video_address.h"
#include "tasks/task_item.h"

#include <QString>
#include <QStringList>

#include <functional>

namespace tollimar {

// The controls an OK check can send the user back to.
enum class AddTaskField { None, Edit_URL, Edit_LocalVideoFileName, Edit_VideoDescFileName, Edit_VideoDescFolder };

// The OK checks: passed, or the first failure with its message and the
// control to put the focus on.
struct AddTaskCheck {
  Result Status = Result::Ok();
  AddTaskField Field = AddTaskField::None;
  explicit operator bool() const { return Status.IsOk(); }
};

// The add/edit task dialog as plain values: one download task (a web video,
// optionally converted afterwards) or one convert task (a local file). Each
// member holds the text, check state or list of the control it is named
// after; the handlers keep them consistent as the dialog's own rules do. The
// dialog binds its widgets to one of these, tollimar-cli fills one from its
// options. User-interface thread only (it reads and writes the settings).
//
// Lifecycle: Open, then any handlers, then Check; when it passes, FillTask
// makes or changes the task, and RememberChoices keeps what the dialog
// remembers for next time. An edited task changes in FillTask only.
struct AddTaskForm {
  // The two pages: "WebURL" (download) and "LocalFile" (convert).
  bool RadioButton_SelectDownload = true;

  // "WebURL": the address with its history, and what the analysis found.
  QString Edit_URL;
  QStringList Edit_URLItems;
  QString Label_URLis = QStringLiteral("...");
  sites::VideoSiteKind AddressKind = sites::VideoSiteKind::vsEmpty;
  QString DownloadExt = QStringLiteral(".flv");  // extension of the downloaded file

  // "YouTube Account": shown only for a YouTube watch page.
  bool GroupBox_YouTubrAccountVisible = false;
  QStringList ComboBox_UserNameItems;  // stored account names
  QStringList StoredPasswords;         // their encrypted passwords, same positions
  QString ComboBox_UserName;
  QString MaskEdit_Password;           // plain text
  bool CheckBox_AutoSaveUserAccount = true;  // "Save my password"

  // "LocalFile": the source file and its media description.
  QString Edit_LocalVideoFileName;
  QStringList Memo_InfileInfo;

  // "Convert Video", the output format list and the advanced settings.
  bool CheckBox_ConvertVideo = false;
  bool CheckBox_ConvertVideoEnabled = true;
  QString ComboBox_FileExt;        // the selected item; empty when none is
  ConversionSettings Settings;     // the values of the advanced settings dialog

  // "Save to" and "File name".
  QString Edit_VideoDescFolder;
  QString Edit_VideoDescFileName;

  // Applied to the output options read from the advanced settings before
  // they are completed for the job: free-form values (a codec or frame size
  // the fixed lists do not hold, further converter options) that a caller
  // other than the dialog has.
  std::function<void(TOutputOptions&)> RefineOutputOptions;

  bool IsDownloadPage() const { return RadioButton_SelectDownload; }
  // "Download Video" or "Convert Video": the title label of the page.
  QString Title() const;
  // The format list and the settings button are usable exactly while
  // "Convert Video" is checked.
  bool ComboBox_FileExtEnabled() const { return CheckBox_ConvertVideo; }
  // The extension of the selected format item (empty when none is).
  QString SelectedExtension() const;
  // The task being edited or prefilled; null until FillTask for a new one.
  const TaskPtr& Task() const { return task_; }

  // Opening: stored accounts, the page of `mode` (download when it holds
  // tkDownload), the format list on its default item, the default download
  // folder, the address history, then the values of `task` when there is
  // one, else the default account.
  void Open(TaskKinds mode, TaskPtr task = nullptr);

  // A click on a page's radio button: the page, and "Convert Video" usable
  // only for downloads (always checked for a conversion).
  void SelectPage(bool download);

  // The address analysis, run on every change of the address text.
  void Edit_URLChange(const QString& text);

  // Forgets every address: the box, its list and the stored history.
  void btnClearAllURLClick();

  // "Convert Video" ticked or unticked (by the user or the form itself).
  void CheckBox_ConvertVideoClick(bool checked);

  // Choosing an output format: the advanced settings reset to the format's
  // preset and the file name takes its extension.
  void ComboBox_FileExtChange(const QString& item);

  // A new source file: the file name box follows it with the format's
  // extension, and the media description is emptied until it is read.
  void SourceFileChange(const QString& path);

  // The media description read for `path`; dropped (false) when the source
  // has changed since.
  bool ShowMediaDescription(const QString& path, const QStringList& lines);

  // A folder chosen in the folder browser, shown with a trailing "/".
  void ChooseFolder(const QString& folder);

  // Choosing an account name: its stored password, or an empty one for a
  // name that is not stored or a password that cannot be read.
  void ComboBox_UserNameChange(const QString& name);

  // The default account into the account fields, when one is stored.
  void LoadDefaultAccount();

  // The OK checks, in order: the address (download page), the source file
  // (convert page), the file name, then the folder, which is created with
  // its parents when missing.
  AddTaskCheck Check();

  // Makes the task (a new one when none was given) or changes the one
  // given, from the form's values. Call after Check passed. Fails, leaving
  // the task untouched, when the temporary download folder cannot be made.
  Outcome<TaskPtr> FillTask();

  // What the dialog keeps after OK: the address in the history (unless it
  // is there), the folder as default download folder, and the account with
  // its password when "Save my password" is ticked.
  void RememberChoices() const;

 private:
  void ApplyExtensionRule();
  void ShowTask(const TzelTaskItem& task);
  TOutputOptions OutputOptionsFor(const QString& convertFile, const QString& extension) const;

  TaskPtr task_;
};

// The folder in which downloads that are converted afterwards wait:
// "DlTemp" beside the program, with a trailing "/".
QString DownloadTemporaryFolder();

}  // namespace tollimar
