#pragma once

#include "app/chrome/message_window.h"
#include "app/shred_job.h"
#include "platform/job.h"
#include "platform/result.h"
#include "tasks/task_item.h"

#include <QString>
#include <QStringList>
#include <QUrl>

#include <functional>
#include <memory>
#include <vector>

class QWidget;

namespace tollimar {

// The tools the main window opens besides the task dialogs.
enum class MainTool { Search, Manager, Cleaner, Capture };

// What the main window asks of the desktop and of other windows: questions
// and notices, dialogs, tools, the file manager, the browser, the power
// switch and live update. System() gives the program's own; window tests
// give fakes, so no test waits on a modal box, opens a browser or powers
// the machine off.
struct MainWindowServices {
  using Ask = std::function<int(QWidget* owner, const QString& text, chrome::MessageButtons buttons)>;

  Ask message;  // the program's message window (result codes of message_window.h)
  Ask confirm;  // the system's confirmation box
  std::function<void(QWidget* owner, const QString& text)> error;  // the system's error box
  std::function<QStringList(QWidget* owner)> choose_files_to_shred;
  std::function<bool(QWidget* owner, TaskKinds mode, TzelTaskItem& task)> task_dialog;
  std::function<std::vector<TaskPtr>(QWidget* owner)> upload_dialog;
  std::function<bool(QWidget* owner, TzelTaskItem& task)> edit_upload_task;
  std::function<void(QWidget* owner, const QString& file)> open_player;
  std::function<void(QWidget* owner, MainTool tool)> open_tool;
  std::function<void(const QString& path)> show_in_file_manager;
  std::function<void(const QUrl& address)> open_url;
  std::function<void()> power_off;
  ShredFunction shred_file;
  std::function<std::unique_ptr<Job>(UiDispatcher& ui, LifetimeToken owner,
                                     std::function<void(Outcome<bool>)> on_result)>
      check_for_update;
  std::function<Result()> start_updater;
  QString help_address;
  QString home_address;
  QString picture_folder;  // where the skip panel's animations are read from

  static MainWindowServices System();
};

}  // namespace tollimar
