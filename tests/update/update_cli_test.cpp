/*
 * Runs the program's check-update command as a child process. TOLLIMAR_HOME points at a temporary
 * installation and http_proxy at the fake site. Tests check the JSON and plain output and stderr.
 * Run also requires every run to exit with 0, never start the updater, and leave no Update.VerInfo
 * in the home folder.
 */
#include "fixtures/fake_site/fake_site.h"
#include "support/cli_process.h"
#include "support/file_bytes.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace tollimar {
namespace {

using test::CliRun;
using test::FakeResponse;
using test::FakeSite;

const QString kHost = QStringLiteral("www.tollimar.example");
const QString kListPath = QStringLiteral("/update//Update.VerInfo");

// An installation in a temporary program folder, with "FileVers.ini" and an
// updater that leaves a mark when it is started.
class CheckUpdateCommand : public ::testing::Test {
 protected:
  CheckUpdateCommand() {
    // The installed version the served lists are compared against.
    test::WriteAll(home_.filePath(QStringLiteral("FileVers.ini")), "[FileVersion]\ntollimar.exe=3.11\n");
    QDir(home_.path()).mkpath(QStringLiteral("update"));
    const QString updater = home_.filePath(QStringLiteral("update/FileUpdate"));
    // The script only touches a marker file, so Run can tell whether the check started it.
    test::WriteAll(updater, "#!/bin/sh\ntouch \"$TOLLIMAR_HOME/updater-started\"\n");
    // Gives the owner execute permission so the script could be run if anything tried to start it.
    QFile::setPermissions(updater, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    environment_.insert(QStringLiteral("TOLLIMAR_HOME"), home_.path());
    environment_.insert(QStringLiteral("http_proxy"), site_.ProxyAddress());
  }

  // Exit code 0 is expected even when the check fails; failure shows only on stderr.
  CliRun Run(const QStringList& args) {
    const CliRun run = test::RunCli(args, environment_);
    EXPECT_TRUE(run.finished);
    EXPECT_EQ(run.exitCode, 0) << run.err.toStdString();
    EXPECT_FALSE(QFile::exists(home_.filePath(QStringLiteral("updater-started"))));
    EXPECT_FALSE(QFile::exists(home_.filePath(QStringLiteral("Update.VerInfo"))));
    return run;
  }

  FakeSite site_;
  QTemporaryDir home_;
  // Starts from the system environment so the child keeps its usual variables; the constructor
  // then overrides the two it needs.
  QProcessEnvironment environment_ = QProcessEnvironment::systemEnvironment();
};

TEST_F(CheckUpdateCommand, JsonSaysNewerWhenAFileIsNewer) {
  site_.Serve(kHost, kListPath, FakeResponse::Page("[FileVersion]\ntollimar.exe=3.12\n", "text/plain"));
  EXPECT_EQ(Run({"--json", "check-update"}).out, QStringLiteral("{\"newer\": true}\n"));
  EXPECT_EQ(Run({"check-update"}).out, QStringLiteral("A newer version is offered.\n"));
}

TEST_F(CheckUpdateCommand, JsonSaysNotNewerWhenNothingIsNewer) {
  site_.Serve(kHost, kListPath, FakeResponse::Page("[FileVersion]\ntollimar.exe=3.11\n", "text/plain"));
  const CliRun run = Run({"--json", "check-update"});
  EXPECT_EQ(run.out, QStringLiteral("{\"newer\": false}\n"));
  EXPECT_TRUE(run.err.isEmpty()) << run.err.toStdString();
}

TEST_F(CheckUpdateCommand, AFailedCheckOffersNothingAndSaysWhyOnStderr) {
  const CliRun run = Run({"--json", "check-update"});  // the site answers 404
  EXPECT_EQ(run.out, QStringLiteral("{\"newer\": false}\n"));
  // The error message names the list file that could not be fetched.
  EXPECT_TRUE(run.err.contains(QStringLiteral("Update.VerInfo"))) << run.err.toStdString();
}

}  // namespace
}  // namespace tollimar
