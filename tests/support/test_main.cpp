#include <QCoreApplication>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

// Every test program has a QCoreApplication, so engine code that posts to
// the main thread or uses QObject timers works as it does in the program.
int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  ::testing::InitGoogleMock(&argc, argv);
  return RUN_ALL_TESTS();
}
