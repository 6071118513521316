#pragma once

#include "app/log_window.h"
#include "app/main_window.h"
#include "app/notification_icon.h"
#include "support/temp_home.h"
#include "tasks/run_log.h"

#include <QStringList>

#include <condition_variable>
#include <memory>
#include <mutex>
#include <vector>

namespace tollimar::test {

// A main window whose questions, dialogs, tools, file manager, browser and
// power switch are fakes that record what was asked of them and answer as
// told, so the window's commands run without a modal box in the way.
struct MainWindowHarness {
  struct Asked {
    QString text;
    chrome::MessageButtons buttons;
  };

  // `shred` replaces the fake shredder (the real one, for instance).
  explicit MainWindowHarness(const QString& picture_folder = QString(), ShredFunction shred = {});
  ~MainWindowHarness();

  MainWindowServices Fakes();
  TForm_BAT& Window() { return *window; }
  TaskEngine& Engine() { return window->Engine(); }
  // Adds a download task of `source` in `state`; returns it.
  TaskPtr AddDownload(const QString& source, const QString& file, int state = TaskState::Ready);
  QAction* GridMenuItem(const QString& text) const;
  QAction* TrayMenuItem(const QString& text) const;
  void Show();
  // The texts of the grid's context menu, separators as "-".
  static QStringList MenuTexts(const QMenu* menu);

  TempHome home;
  RunLog log;
  TForm_Log log_window{log, MainThreadDispatcher()};
  NotificationIcon icon{false};

  int message_answer = chrome::kMessageYes;
  int confirm_answer = chrome::kMessageYes;
  bool dialog_answer = true;
  QStringList files_to_shred;
  std::vector<Asked> messages;
  std::vector<Asked> confirmations;
  QStringList errors;
  std::vector<TaskKinds> task_dialogs;  // the mode of each add/edit dialog opened
  int upload_edits = 0;
  QStringList played;                   // files the player was opened on
  QStringList shown_in_file_manager;
  std::vector<MainTool> tools;
  QStringList opened_addresses;
  int power_offs = 0;
  // The update check's answer, delivered from the event loop; how often the
  // updater was started and whether that start works.
  Outcome<bool> update_answer = false;
  int update_checks = 0;
  int updater_starts = 0;
  bool updater_starts_ok = true;

  // Shredding through the fake blocks until Release() when `hold_shred` is
  // set; files that exist count as shredded.
  bool hold_shred = false;
  void ReleaseShred();
  QStringList shred_calls;  // user-interface thread reads it only after the job ended

  std::unique_ptr<TForm_BAT> window;

 private:
  std::mutex shred_lock_;  // guards shred_released_ and shred_calls
  std::condition_variable shred_wake_;
  bool shred_released_ = false;
};

}  // namespace tollimar::test
