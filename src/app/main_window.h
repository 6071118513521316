#pragma once

#include "app/chrome/frameless_window.h"
#include "app/main_window_factory.h"
#include "app/main_window_services.h"

#include <QPointer>

#include <memory>
#include <optional>

class QCheckBox;
class QLabel;
class QMenu;

namespace tollimar {

class Job;
class SkipPanel;
class TaskEngine;
class TaskGridArea;
class TaskGridView;
struct ShredOutcome;

namespace chrome {
class ModalFade;
class PictureButton;
}  // namespace chrome

// The program's main window: the task list in its grid, the toolbar that
// opens every tool, Start and Stop of the runner with the skip panel, the
// two options, and the notification-area menu. It owns the task engine
// (the one task list of the program run). Controls carry the names the
// rest of the program knows them by (`btnStart`, `StringGrid1`, ...).
//
// Commands that rewrite tasks are refused while a task is active, before
// any question is asked. Closing the window during a run asks first;
// closing it cancels its jobs and stops the run.
class TForm_BAT : public chrome::FramelessWindow {
  Q_OBJECT

 public:
  static constexpr int kWidth = 960;
  static constexpr int kHeight = 521;

  static constexpr char kTaskListHeading[] = "My Task List ( Youtube Upload, Download, Video Convert )";
  static constexpr char kCloseQuestion[] = "A task is in progress. \rAre you sure to close the application?";
  static constexpr char kShredQuestion[] = "Are You Sure To Shred The File(Unrecoverable)?";
  static constexpr char kDeleteOneQuestion[] = "Are You Sure To Delete The Task?";
  static constexpr char kDeleteSomeQuestion[] = "Are You Sure To Delete These Tasks?";
  static constexpr char kClearQuestion[] = "Are You Sure To Clear All Tasks?";

  TForm_BAT(const MainWindowContext& context, MainWindowServices services, QWidget* parent = nullptr);
  ~TForm_BAT() override;

  TaskEngine& Engine() const { return *engine_; }
  TaskGridView* StringGrid1() const { return grid_; }
  TaskGridArea* GridArea() const { return grid_area_; }
  SkipPanel* btnSkip() const { return skip_panel_; }
  QMenu* PopupMenu1() const { return grid_menu_; }
  QMenu* PopupMenu_Taskbar() const { return tray_menu_; }
  QLabel* Label_HintStr() const { return hint_; }
  QLabel* Label_MoveHint() const { return move_hint_; }
  // Whether the shred job or the update check is running.
  bool Shredding() const { return shred_job_ != nullptr; }
  bool CheckingForUpdate() const { return update_job_ != nullptr; }

  // The commands of the window (buttons and menu items call them).
  void AddDownloadTask();
  void AddConvertTask();
  void AddUploadTasks();
  void EditTask();
  void DeleteTasks();
  void ClearAllTasks();
  void ResetTaskCommand();
  void MoveTasksUp();
  void MoveTasksDown();
  void StartTasks();
  void StopTasks();
  void SkipTask();
  void OpenDestinationDirectory();
  void PlayDestinationVideo();
  void ShowLog();
  void ShredFiles();
  void CheckForUpdate();
  void OpenHelp();
  void OpenHomePage();
  void ShowMainWindow();
  void ShowAbout();

 protected:
  void MinimiseClicked() override;
  void closeEvent(QCloseEvent* event) override;

 private:
  void BuildHeader();
  void BuildToolbar();
  void BuildTaskArea();
  void BuildFooter();
  chrome::PictureButton* AddToolButton(const char* name, const QString& picture, const QString& caption,
                                       const QString& hint, int index);
  chrome::PictureButton* AddSmallButton(const char* name, const QString& picture, const QString& hint,
                                        int x, int y);
  void ShowHintWhileHovered(chrome::PictureButton* button, QLabel* label);
  QMenu* BuildGridMenu();
  QMenu* BuildTrayMenu();
  void ConnectRunner();

  void RunBegun();
  void RunEnded();
  void ShowIdle();
  void TaskAdded();
  TaskPtr CurrentTask() const;
  void ShredFinished(const ShredOutcome& outcome);
  void UpdateChecked(const Outcome<bool>& newer);

  MainWindowContext context_;
  MainWindowServices services_;
  std::unique_ptr<TaskEngine> engine_;
  TaskGridView* grid_ = nullptr;
  TaskGridArea* grid_area_ = nullptr;
  SkipPanel* skip_panel_ = nullptr;
  QMenu* grid_menu_ = nullptr;
  QMenu* tray_menu_ = nullptr;
  QLabel* hint_ = nullptr;
  QLabel* move_hint_ = nullptr;
  QLabel* shred_state_ = nullptr;
  chrome::PictureButton* start_ = nullptr;
  chrome::PictureButton* stop_ = nullptr;
  chrome::PictureButton* shred_ = nullptr;
  chrome::PictureButton* update_ = nullptr;
  QCheckBox* close_computer_ = nullptr;
  QCheckBox* next_show_ = nullptr;
  QAction* tray_shred_ = nullptr;
  std::unique_ptr<Job> shred_job_;
  std::unique_ptr<Job> update_job_;
  std::unique_ptr<chrome::ModalFade> update_fade_;
  bool ending_for_update_ = false;  // the updater took over: close without asking
};

}  // namespace tollimar
