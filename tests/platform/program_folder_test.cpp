/*
 * Checks that ProgramFolder is the executable's folder with one trailing slash unless
 * TOLLIMAR_HOME is set, and that BesideProgram joins a name onto it.
 */
#include "platform/program_folder.h"
#include "support/temp_home.h"

#include <QCoreApplication>
#include <gtest/gtest.h>

namespace tollimar {
namespace {

TEST(ProgramFolder, IsTheExecutablesFolderWithTrailingSlash) {
  // Clearing the variable makes the executable's own folder apply.
  qunsetenv("TOLLIMAR_HOME");
  EXPECT_EQ(ProgramFolder(), QCoreApplication::applicationDirPath() + QLatin1Char('/'));
}

TEST(ProgramFolder, EnvironmentOverridesAndGetsOneTrailingSlash) {
  test::TempHome home;
  EXPECT_TRUE(ProgramFolder().endsWith(QLatin1Char('/')));
  EXPECT_FALSE(ProgramFolder().endsWith(QLatin1String("//")));
  EXPECT_EQ(BesideProgram(QStringLiteral("LibAV")), home.path() + QStringLiteral("LibAV"));
}

}  // namespace
}  // namespace tollimar
