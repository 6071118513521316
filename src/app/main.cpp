#include "app/program_shell.h"
#include "app/single_instance.h"

#include <QApplication>
#include <QSystemTrayIcon>

// Start-up of the windowed program: a second instance ends at once, before
// it connects to the display, and shows nothing.
int main(int argc, char** argv) {
  const tollimar::SingleInstance instance;
  if (instance.AnotherInstanceRuns()) return 0;
  QApplication app(argc, argv);
  return tollimar::RunProgram({QApplication::arguments(), QSystemTrayIcon::isSystemTrayAvailable()});
}
