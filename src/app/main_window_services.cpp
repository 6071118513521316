/*
 * Assembles the program's own MainWindowServices by binding each callback slot to the real dialog,
 * tool, power, shred and update functions. The help and home addresses are read once from the
 * registry, with built-in defaults. Two local helpers adapt functions whose shape differs from
 * their slots: the shred file chooser keeps the owner faded while the modal file dialog is open,
 * and OpenTool turns a MainTool into a call to that tool's opener.
 */
#include "app/main_window_services.h"

#include "app/chrome/system_boxes.h"
#include "app/chrome/window_opacity.h"
#include "app/destination_file.h"
#include "app/power_off.h"
#include "app/shred_adapter.h"
#include "app/task_dialog_opener.h"
#include "app/tool_openers.h"
#include "platform/program_folder.h"
#include "platform/registry_store.h"
#include "tasks/settings.h"
#include "update/update_job.h"
#include "update/updater.h"

#include <QDesktopServices>
#include <QFileDialog>

namespace tollimar {
namespace {

// Reads `name` under the settings key; when that value is absent, `fallback` is returned instead.
QString RegistryText(const char* name, const char* fallback) {
  const RegistryStore store;
  return store.ReadString(QString::fromLatin1(SettingsRegistryKey), QString::fromLatin1(name))
      .value_or(QString::fromLatin1(fallback));
}

QStringList ChooseFilesToShred(QWidget* owner) {
  // The fade object lives until the function returns, so it covers exactly the time the modal
  // dialog is open.
  const chrome::ModalFade fade(owner);
  return QFileDialog::getOpenFileNames(owner, QStringLiteral("Shred Files"));
}

void OpenTool(QWidget* owner, MainTool tool) {
  // A value outside the four enumerators opens nothing.
  switch (tool) {
    case MainTool::Search: OpenSearchWindow(owner); break;
    case MainTool::Manager: OpenManagerWindow(owner); break;
    case MainTool::Cleaner: OpenCleanerWindow(owner); break;
    case MainTool::Capture: ShowCaptureWindow(owner); break;
  }
}

}  // namespace

MainWindowServices MainWindowServices::System() {
  MainWindowServices services;
  services.message = [](QWidget* owner, const QString& text, chrome::MessageButtons buttons) {
    return chrome::ShowMessageWindow(text, chrome::MessageKind::Confirmation, buttons, owner);
  };
  services.confirm = chrome::ShowSystemConfirmation;
  services.error = chrome::ShowSystemError;
  services.choose_files_to_shred = ChooseFilesToShred;
  services.task_dialog = ShowTaskDialogFor;
  services.upload_dialog = ShowUploadDialog;
  services.edit_upload_task = EditUploadTask;
  services.open_player = OpenPlayerWindow;
  services.open_tool = OpenTool;
  services.show_in_file_manager = ShowInFileManager;
  services.open_url = [](const QUrl& address) { QDesktopServices::openUrl(address); };
  services.power_off = RequestPowerOff;
  services.shred_file = ShredOneFile;
  // Binds the program's own update request, so callers pass only the dispatcher, the lifetime
  // token and the completion callback.
  services.check_for_update = [](UiDispatcher& ui, LifetimeToken owner, std::function<void(Outcome<bool>)> done) {
    return StartUpdateCheck(ui, std::move(owner), ProgramUpdateCheckRequest(), std::move(done));
  };
  services.start_updater = [] { return StartUpdater(ProgramUpdateCheckRequest()); };
  // Both addresses are read once, when the services are built; registry changes made later do not
  // reach these copies.
  services.help_address = RegistryText("HelpURL", DefaultHelpUrl);
  services.home_address = RegistryText("HomePage", DefaultHomePage);
  services.picture_folder = ProgramFolder();
  return services;
}

}  // namespace tollimar
