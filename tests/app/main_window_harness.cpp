/*
 * Builds a main window whose services are fakes that record each request on the harness's public
 * fields and return the answer fields the test sets. The constructor takes the services from
 * Fakes, can swap in a given shred function and picture folder, and then creates the window with
 * the harness's own log window, tray icon, log and main-thread dispatcher. The fake shredder can
 * hold its worker thread on a condition variable until ReleaseShred. The destructor also calls
 * ReleaseShred before destroying the window, so a held shred job can end.
 */
#include "main_window_harness.h"

#include "platform/ui_dispatcher.h"
#include "tasks/task_engine.h"

#include <QAction>
#include <QFileInfo>
#include <QMenu>
#include <QTest>

#include <chrono>

namespace tollimar::test {

MainWindowHarness::MainWindowHarness(const QString& picture_folder, ShredFunction shred) {
  MainWindowServices services = Fakes();
  if (shred) services.shred_file = std::move(shred);
  // An empty folder argument falls back to the temporary home's path.
  services.picture_folder = picture_folder.isEmpty() ? home.path() : picture_folder;
  window = std::make_unique<TForm_BAT>(MainWindowContext{log_window, icon, log, MainThreadDispatcher()},
                                       std::move(services));
}

MainWindowHarness::~MainWindowHarness() {
  ReleaseShred();
  window.reset();
}

MainWindowServices MainWindowHarness::Fakes() {
  MainWindowServices services;
  // Each fake captures this, so the services must not outlive the harness. Answer fields are read
  // when a fake is called, so a test may change them after construction.
  services.message = [this](QWidget*, const QString& text, chrome::MessageButtons buttons) {
    messages.push_back({text, buttons});
    return message_answer;
  };
  services.confirm = [this](QWidget*, const QString& text, chrome::MessageButtons buttons) {
    confirmations.push_back({text, buttons});
    return confirm_answer;
  };
  services.error = [this](QWidget*, const QString& text) { errors << text; };
  services.choose_files_to_shred = [this](QWidget*) { return files_to_shred; };
  services.task_dialog = [this](QWidget*, TaskKinds mode, TzelTaskItem& task) {
    task_dialogs.push_back(mode);
    // Writing a fixed source lets tests see that the dialog worked on the task; dialog_answer is
    // the dialog's accept result.
    task.Source = QStringLiteral("http://media.example/from-dialog.flv");
    return dialog_answer;
  };
  services.upload_dialog = [](QWidget*) { return std::vector<TaskPtr>{}; };
  services.edit_upload_task = [this](QWidget*, TzelTaskItem&) {
    ++upload_edits;
    return dialog_answer;
  };
  services.open_player = [this](QWidget*, const QString& file) { played << file; };
  services.open_tool = [this](QWidget*, MainTool tool) { tools.push_back(tool); };
  services.show_in_file_manager = [this](const QString& path) { shown_in_file_manager << path; };
  services.open_url = [this](const QUrl& address) { opened_addresses << address.toString(); };
  services.power_off = [this] { ++power_offs; };
  services.shred_file = [this](const QString& path, std::stop_token stop) {
    // shred_calls is appended under the lock. The wait releases the lock while blocked and returns
    // on release, on a stop request, or after 20 seconds, whichever comes first.
    std::unique_lock lock(shred_lock_);
    shred_calls << path;
    if (hold_shred)
      shred_wake_.wait_for(lock, std::chrono::seconds(20), [this, &stop] { return shred_released_ || stop.stop_requested(); });
    // Success is only whether the path exists, so a missing file reports failure.
    return QFileInfo::exists(path);
  };
  services.check_for_update = [this](UiDispatcher& ui, LifetimeToken owner,
                                     std::function<void(Outcome<bool>)> on_result) {
    ++update_checks;
    // update_answer is copied into the job when the check starts, so changing it later does not
    // affect a check already under way.
    return StartJob<Outcome<bool>>(
        ui, std::move(owner), [answer = update_answer](JobScope&) { return answer; }, std::move(on_result));
  };
  services.start_updater = [this] {
    ++updater_starts;
    return updater_starts_ok ? Result::Ok() : Result::Fail(QStringLiteral("no updater"));
  };
  services.help_address = QStringLiteral("http://www.tollimar.example/help/");
  services.home_address = QStringLiteral("http://www.tollimar.example/");
  return services;
}

// The flag is set under the lock and notify_all runs after the lock is released, so a woken shred
// sees it. The flag is never reset, so every later shred also passes straight through.
void MainWindowHarness::ReleaseShred() {
  {
    const std::lock_guard lock(shred_lock_);
    shred_released_ = true;
  }
  shred_wake_.notify_all();
}

TaskPtr MainWindowHarness::AddDownload(const QString& source, const QString& file, int state) {
  TaskPtr task = TaskNew();
  task->Row = -1;
  task->Kinds = tkDownload;
  task->Source = source;
  task->DownloadFile = file;
  task->OutputExt = QStringLiteral(".flv");
  Engine().Add(task);
  // The state is written through UpdateTask after the task is in the engine.
  UpdateTask(task, [state](TzelTaskItem& record) { record.State = state; });
  return task;
}

namespace {

// A missing item stops the run with qFatal instead of returning null, so callers can chain
// ->trigger().
QAction* MenuItem(const QMenu* menu, const QString& text) {
  for (QAction* action : menu->actions())
    if (action->text() == text) return action;
  qFatal("no menu item %s", qPrintable(text));
}

}  // namespace

QAction* MainWindowHarness::GridMenuItem(const QString& text) const { return MenuItem(window->PopupMenu1(), text); }

QAction* MainWindowHarness::TrayMenuItem(const QString& text) const {
  return MenuItem(window->PopupMenu_Taskbar(), text);
}

void MainWindowHarness::Show() {
  window->show();
  if (!QTest::qWaitForWindowExposed(window.get())) qFatal("the main window was not shown");
}

QStringList MainWindowHarness::MenuTexts(const QMenu* menu) {
  QStringList texts;
  // Separators become "-", so tests can compare a menu's order, separators included, as one list.
  for (const QAction* action : menu->actions()) texts << (action->isSeparator() ? QStringLiteral("-") : action->text());
  return texts;
}

}  // namespace tollimar::test
