/*
 * Tests StartUpdater. With the home folder holding update/FileUpdate, it must launch it with four
 * arguments in a fixed order. Without it, it must report an error that names the updater's path.
 */
#include "support/file_bytes.h"
#include "support/file_wait.h"
#include "support/temp_home.h"
#include "update/updater.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

namespace tollimar {
namespace {

TEST(Updater, GetsItsFourArgumentsInOrder) {
  const test::TempHome home;
  QDir(home.path()).mkpath(QStringLiteral("update"));
  const QString updater = home.file(QStringLiteral("update/FileUpdate"));
  // Writes its arguments one per line, then moves the file into place, so
  // the test sees it whole.
  test::WriteAll(updater,
                 "#!/bin/sh\nprintf '%s\\n' \"$@\" > \"$TOLLIMAR_HOME/args.tmp\"\n"
                 "mv \"$TOLLIMAR_HOME/args.tmp\" \"$TOLLIMAR_HOME/args.txt\"\n");
  // Gives the owner execute permission so the script can be launched.
  QFile::setPermissions(updater, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);

  UpdateCheckRequest request;
  request.local_version_file = home.file(QStringLiteral("FileVers.ini"));
  // Only the launch is awaited; the script runs on its own, so the test then polls for args.txt
  // for up to ten seconds.
  ASSERT_TRUE(StartUpdater(request).IsOk());
  const QString args = home.file(QStringLiteral("args.txt"));
  ASSERT_TRUE(test::WaitForFile(args, [&] { return QFile::exists(args); }, 10000));
  const QStringList lines = QString::fromUtf8(test::ReadAll(args)).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
  ASSERT_EQ(lines.size(), 4);
  // The arguments are the base address, the list name, the local version file, and a fourth ending
  // in "update_tests".
  EXPECT_EQ(lines[0], QStringLiteral("http://www.tollimar.example/update/"));
  EXPECT_EQ(lines[1], QStringLiteral("Update.VerInfo"));
  EXPECT_EQ(lines[2], request.local_version_file);
  EXPECT_TRUE(lines[3].endsWith(QStringLiteral("update_tests"))) << lines[3].toStdString();
}

TEST(Updater, AMissingUpdaterIsReported) {
  const test::TempHome home;
  // A default request with no update folder in the home.
  const Result started = StartUpdater(UpdateCheckRequest{});
  EXPECT_FALSE(started.IsOk());
  EXPECT_TRUE(started.Error().contains(QStringLiteral("update/FileUpdate")));
}

}  // namespace
}  // namespace tollimar
