#pragma once

#include <QPointer>
#include <QStringList>
#include <QWidget>

#include <memory>

namespace tollimar {

class NotificationIcon;
class TForm_Log;

// The running program once it knows it is the only instance: the title and
// registry defaults, the log window, the notification icon and the main
// window, in that order. The program ends when the main window is closed.
class ProgramShell {
 public:
  struct Options {
    QStringList arguments;        // the program's arguments, the program name first
    bool tray_available = false;  // whether the desktop has a notification area
  };

  explicit ProgramShell(const Options& options);
  ~ProgramShell();
  ProgramShell(const ProgramShell&) = delete;
  ProgramShell& operator=(const ProgramShell&) = delete;

  // Null once the main window has been closed.
  QWidget* mainWindow() const { return main_window_; }
  TForm_Log& logWindow() const { return *log_window_; }
  NotificationIcon& notificationIcon() const { return *notification_icon_; }

  // "rtmin" as the first argument starts the program in the notification
  // area: only the icon shows. Without a notification area the window shows
  // anyway, or nothing would lead back to it.
  static bool StartsHidden(const QStringList& arguments, bool tray_available);

 private:
  std::unique_ptr<TForm_Log> log_window_;
  std::unique_ptr<NotificationIcon> notification_icon_;
  QPointer<QWidget> main_window_;
  QMetaObject::Connection quit_on_close_;
};

// main() after the single-instance test: the shell and the event loop.
int RunProgram(const ProgramShell::Options& options);

}  // namespace tollimar
