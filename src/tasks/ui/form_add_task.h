#pragma once

#include "app/chrome/frameless_dialog.h"
#include "platform/job.h"
#include "tasks/add_task_form.h"

#include <QUrl>

#include <functional>
#include <map>
#include <memory>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QRadioButton;
class QStackedWidget;

namespace tollimar {

namespace chrome {
class PictureButton;
}
class TForm_VCS;

// The add/edit task dialog: one download task (a web video, optionally
// converted afterwards) or one convert task (a local file), new or edited.
// Every rule lives in the AddTaskForm it binds to; the dialog copies what
// the user does into the form, lets the form react, and shows the form's
// values again. The media description of a source file is read by a job off
// this thread. The dialog owns its advanced settings window for its whole
// lifetime. User-interface thread only.
class TForm_AddTask : public chrome::FramelessDialog {
  Q_OBJECT

 public:
  // `mode` picks the page (download when it holds tkDownload); `task` is the
  // task to edit or a prefilled one, or null for a new task.
  TForm_AddTask(TaskKinds mode, TaskPtr task, QWidget* parent = nullptr,
                UiDispatcher& ui = MainThreadDispatcher());
  ~TForm_AddTask() override;

  // True once OK succeeded; Task() then is the filled task.
  bool Accepted() const { return ok_; }
  TaskPtr Task() const { return form_.Task(); }

  TForm_VCS* SettingsWindow() const { return vcs_; }

  // Opens the site links; the default browser unless replaced.
  std::function<bool(const QUrl&)> OpenUrl;

  // The address of the page on the sites the program supports.
  static QUrl SupportedSitesPage();

 private:
  void BuildWebPage(QWidget* page);
  void BuildAccountGroup(QWidget* page);
  void BuildLocalPage(QWidget* page);
  void BuildOutputRows(QWidget* parent);
  QLabel* Link(const QString& name, const QString& caption, const QUrl& url, QWidget* parent);
  void Connect();

  void Edit_URLChange(const QString& text);
  void SourceFileChange(const QString& path);
  void StartProbe(const QString& path);
  void SpeedButton1Click();
  void SpeedButton2Click();
  void ComboBox_FileExtChange(int index);
  void btnOKClick();
  QWidget* FieldWidget(AddTaskField field) const;
  void Refresh();

  UiDispatcher& ui_;
  AddTaskForm form_;
  bool ok_ = false;
  TForm_VCS* vcs_ = nullptr;

  QRadioButton* RadioButton_SelectDownload = nullptr;
  QRadioButton* RadioButton_SelectConvert = nullptr;
  QStackedWidget* Notebook_Select = nullptr;
  QComboBox* Edit_URL = nullptr;
  QLabel* Label_URLis = nullptr;
  chrome::PictureButton* btnClearAllURL = nullptr;
  QGroupBox* GroupBox_YouTubrAccount = nullptr;
  QComboBox* ComboBox_UserName = nullptr;
  QLineEdit* MaskEdit_Password = nullptr;
  QCheckBox* CheckBox_AutoSaveUserAccount = nullptr;
  chrome::PictureButton* Button_LoadDefaultAccount = nullptr;
  QLineEdit* Edit_LocalVideoFileName = nullptr;
  chrome::PictureButton* SpeedButton2 = nullptr;
  QPlainTextEdit* Memo_InfileInfo = nullptr;
  QCheckBox* CheckBox_ConvertVideo = nullptr;
  QComboBox* ComboBox_FileExt = nullptr;
  chrome::PictureButton* btnASet = nullptr;
  QLineEdit* Edit_VideoDescFolder = nullptr;
  chrome::PictureButton* SpeedButton1 = nullptr;
  QLineEdit* Edit_VideoDescFileName = nullptr;
  chrome::PictureButton* btnOK = nullptr;
  chrome::PictureButton* btnCancel = nullptr;

  // Media description reads still running, by number; each goes when its
  // result has arrived (a result for an older source is dropped by the form).
  std::map<int, std::unique_ptr<Job>> probes_;
  int next_probe_ = 0;
};

// Runs the dialog modally for `mode` and `task` (the task to edit, a
// prefilled one, or null) and returns whether it was accepted. When `task`
// was null and the dialog was accepted, it receives the new task. An edited
// task changes only when the dialog is accepted. The owner fades meanwhile.
bool RunTaskDialog(QWidget* parent, TaskKinds mode, TaskPtr& task);

}  // namespace tollimar
