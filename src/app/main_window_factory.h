#pragma once

#include <QWidget>

#include <memory>

namespace tollimar {

class NotificationIcon;
class RunLog;
class TForm_Log;
class UiDispatcher;

// What start-up hands the main window: the windows and services it shares
// with the rest of the program. They outlive the main window.
struct MainWindowContext {
  TForm_Log& log_window;                // "Show Log"
  NotificationIcon& notification_icon;  // takes the main window's tray menu
  RunLog& run_log;
  UiDispatcher& ui;
};

// Creates the program's main window (not yet shown). Start-up knows the main
// window only through this function and QWidget: the program ends when the
// window is closed (and deleted), and the notification icon brings it back.
std::unique_ptr<QWidget> CreateMainWindow(const MainWindowContext& context);

}  // namespace tollimar
