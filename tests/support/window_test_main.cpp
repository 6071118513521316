/*
 * Collects the window test classes that registered during static initialisation and runs each
 * through Qt Test under one QApplication, on the offscreen platform with the program's style. The
 * exit code is 0 only when no class reports a failure.
 */
#include "support/window_tests.h"

#include "app/chrome/program_style.h"

#include <QApplication>
#include <QTest>

#include <vector>

namespace tollimar::test {
namespace {

std::vector<WindowTestFactory>& Factories() {
  // A function-local static is built on first use, so registrations from other files' static
  // initialisers find it ready whatever the order.
  static std::vector<WindowTestFactory> factories;
  return factories;
}

}  // namespace

bool RegisterWindowTest(WindowTestFactory factory) {
  Factories().push_back(factory);
  return true;
}

}  // namespace tollimar::test

int main(int argc, char** argv) {
  // Set before QApplication is constructed, since the platform is chosen then.
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  tollimar::chrome::ApplyProgramStyle(app);
  int failed = 0;
  for (const auto factory : tollimar::test::Factories()) {
    const std::unique_ptr<QObject> test = factory();
    // Each class gets a fresh object, and any nonzero result counts towards failure.
    failed += QTest::qExec(test.get(), argc, argv);
  }
  return failed == 0 ? 0 : 1;
}
