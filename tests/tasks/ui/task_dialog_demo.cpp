// Shows the add/edit task dialog (and optionally its advanced settings
// window) for looking at it under a real X server:
//   task_dialog_demo [--convert] [--address URL] [--source FILE] [--settings]
// It prints "shown" once the windows are on screen and runs until closed.

#include "app/chrome/program_style.h"
#include "convert/ui/form_vcs.h"
#include "tasks/ui/form_add_task.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QTest>

#include <cstdio>

using namespace tollimar;

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  chrome::ApplyProgramStyle(app);
  const QStringList args = app.arguments();
  const auto value = [&](const char* option) {
    const int at = args.indexOf(QLatin1String(option));
    return at >= 0 && at + 1 < args.size() ? args.at(at + 1) : QString();
  };
  const bool convert = args.contains(QStringLiteral("--convert"));
  TForm_AddTask dialog(convert ? tkConvert : tkDownload, nullptr);
  dialog.show();
  if (!value("--address").isEmpty())
    QTest::keyClicks(dialog.findChild<QComboBox*>(QStringLiteral("Edit_URL"))->lineEdit(), value("--address"));
  if (!value("--source").isEmpty())
    QTest::keyClicks(dialog.findChild<QLineEdit*>(QStringLiteral("Edit_LocalVideoFileName")), value("--source"));
  if (args.contains(QStringLiteral("--settings"))) {
    if (!convert) dialog.findChild<QAbstractButton*>(QStringLiteral("CheckBox_ConvertVideo"))->click();
    dialog.SettingsWindow()->ShowModeless();
    if (!QTest::qWaitForWindowExposed(dialog.SettingsWindow())) return 1;
  }
  if (!QTest::qWaitForWindowExposed(&dialog)) return 1;
  std::puts("shown");
  std::fflush(stdout);
  return app.exec();
}
