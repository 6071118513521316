/*
 * Sets the program up in a fixed order: names and registry defaults, then style and icon, then the
 * log window and the notification icon, which the main window receives by reference in its
 * context. The main window deletes itself when closed, and its destruction quits the event loop.
 * The shell's guarded pointer tells the destructor whether the window still has to be deleted.
 */
#include "app/program_shell.h"

#include "app/chrome/program_style.h"
#include "app/log_window.h"
#include "app/main_window_factory.h"
#include "app/notification_icon.h"
#include "app/program_icon.h"
#include "platform/ui_dispatcher.h"
#include "tasks/run_log.h"
#include "tasks/settings.h"

#include <QApplication>

namespace tollimar {

bool ProgramShell::StartsHidden(const QStringList& arguments, bool tray_available) {
  // With no first argument, value(1) gives a null string, which never matches, so a bare start
  // shows the window.
  return tray_available && arguments.value(1) == QStringLiteral("rtmin");
}

ProgramShell::ProgramShell(const Options& options) {
  auto* app = qApp;
  app->setApplicationName(QStringLiteral("Tollimar"));
  app->setApplicationDisplayName(QStringLiteral("Tollimar"));
  EnsureRegistryDefaults();
  const bool hidden = StartsHidden(options.arguments, options.tray_available);

  chrome::ApplyProgramStyle(*app);
  app->setWindowIcon(ProgramIcon());
  // The program ends with the main window, not with the last visible window:
  // the main window may hide into the notification area.
  app->setQuitOnLastWindowClosed(false);

  UiDispatcher& ui = MainThreadDispatcher();
  log_window_ = std::make_unique<TForm_Log>(ProgramRunLog(), ui);
  notification_icon_ = std::make_unique<NotificationIcon>(options.tray_available);

  std::unique_ptr<QWidget> window =
      CreateMainWindow(MainWindowContext{*log_window_, *notification_icon_, ProgramRunLog(), ui});
  window->setAttribute(Qt::WA_DeleteOnClose);
  main_window_ = window.release();  // deleted when closed, or by the destructor
  // Quitting on destruction, not on the last window closing, keeps the program running while the
  // main window is hidden in the notification area.
  quit_on_close_ = QObject::connect(main_window_, &QObject::destroyed, app, &QCoreApplication::quit);
  notification_icon_->SetWindow(main_window_);
  notification_icon_->Show();
  if (!hidden) main_window_->show();
}

ProgramShell::~ProgramShell() {
  if (main_window_) {
    // Disconnects first, so deleting the window here does not call quit while the shell is being
    // torn down.
    QObject::disconnect(quit_on_close_);
    delete main_window_;
  }
}

int RunProgram(const ProgramShell::Options& options) {
  const ProgramShell shell(options);
  // The shell lives until exec returns, which keeps the log window and the icon alive for the
  // whole event loop.
  return QApplication::exec();
}

}  // namespace tollimar
