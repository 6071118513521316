// The build installed as a person installs it: the program folder under the
// prefix is read-only, so both programs keep what they write in the user's
// data folder.

#include "support/file_wait.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <filesystem>

#include <unistd.h>

namespace tollimar {
namespace {

namespace fs = std::filesystem;

// Removes every write bit from each entry under `root` and then from `root` itself; symlinks are
// skipped because `fs::permissions` follows links by default, so it would change the link's target
// rather than the link.
void MakeReadOnly(const QString& root) {
  const fs::perms write = fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write;
  for (const auto& entry : fs::recursive_directory_iterator(root.toStdString())) {
    if (!entry.is_symlink()) fs::permissions(entry.path(), write, fs::perm_options::remove);
  }
  fs::permissions(root.toStdString(), write, fs::perm_options::remove);
}

// Gives the owner write access back on `root` and every entry under it, so that the
// `QTemporaryDir` destructor can delete the tree. It returns early when the prefix was never made,
// because `recursive_directory_iterator` throws on a missing path.
void MakeWritableAgain(const QString& root) {
  if (!QFileInfo::exists(root)) return;
  fs::permissions(root.toStdString(), fs::perms::owner_write, fs::perm_options::add);
  for (const auto& entry : fs::recursive_directory_iterator(root.toStdString())) {
    if (!entry.is_symlink()) fs::permissions(entry.path(), fs::perms::owner_write, fs::perm_options::add);
  }
}

class InstalledProgram : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(work_.isValid());
    // An ordinary user (below) must reach the prefix and write the home.
    QFile::setPermissions(work_.path(), QFileDevice::Permissions(0x7777));
    QProcess install;
    // Runs the build tree's install step into the temporary prefix, so each test starts from a
    // fresh installation.
    install.start(QStringLiteral(TOLLIMAR_CMAKE),
                  {QStringLiteral("--install"), QStringLiteral(TOLLIMAR_BUILD_DIR), QStringLiteral("--prefix"), Prefix()});
    // A hung install fails `SetUp` after 120 s, and the `ASSERT` keeps the test body from running.
    ASSERT_TRUE(install.waitForFinished(120000));
    ASSERT_EQ(install.exitCode(), 0) << install.readAllStandardError().toStdString();
    ASSERT_TRUE(QDir().mkpath(Home()));
    // The home is made after the install and opened to everyone, so the unprivileged user can
    // create `.local/share` under it.
    QFile::setPermissions(Home(), QFileDevice::Permissions(0x7777));
  }
  // Runs after every test, including tests that never made the prefix read-only; restoring write
  // bits that are already set changes nothing.
  void TearDown() override { MakeWritableAgain(Prefix()); }

  QString Prefix() const { return work_.filePath(QStringLiteral("prefix")); }
  QString Home() const { return work_.filePath(QStringLiteral("home")); }
  // With `HOME` set by `Prepare` and no `XDG_DATA_HOME` in the environment, this is the XDG
  // default data location. The trailing slash lets file names be appended directly.
  QString DataFolder() const { return Home() + QStringLiteral("/.local/share/tollimar/"); }
  QString ProgramFolder() const {
    // `canonicalPath` resolves links, so if `bin/tollimar-cli` is a link, this gives the folder
    // holding the real file. The trailing slash lets names be appended directly.
    return QFileInfo(Prefix() + QStringLiteral("/bin/tollimar-cli")).canonicalPath() + QLatin1Char('/');
  }

  // Runs `program` as an ordinary user: root may write anywhere, and the
  // read-only folder must be read-only to the program.
  void Prepare(QProcess& process, const QString& program, const QStringList& args) const {
    // The environment starts empty instead of copying the test's own, so only these variables
    // reach the program. The offscreen platform lets the window program run without a display.
    QProcessEnvironment env;
    env.insert(QStringLiteral("PATH"), QStringLiteral("/usr/bin:/bin"));
    env.insert(QStringLiteral("HOME"), Home());
    env.insert(QStringLiteral("XDG_RUNTIME_DIR"), Home());
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    process.setProcessEnvironment(env);
    // Root ignores the write bits that `MakeReadOnly` removed, so under root the program is
    // started through `setpriv` as nobody/nogroup with no supplementary groups.
    if (geteuid() == 0) {
      process.setProgram(QStringLiteral("setpriv"));
      process.setArguments(QStringList{QStringLiteral("--reuid=nobody"), QStringLiteral("--regid=nogroup"),
                                       QStringLiteral("--clear-groups"), QStringLiteral("--"), program} +
                           args);
    } else {
      process.setProgram(program);
      process.setArguments(args);
    }
  }

  // Runs the installed command-line program, waits up to 30 s, and returns its standard output.
  // The checks are `EXPECT`s, so a failed run still returns whatever output there was and the test
  // continues.
  QByteArray RunCli(const QStringList& args) const {
    QProcess cli;
    Prepare(cli, Prefix() + QStringLiteral("/bin/tollimar-cli"), args);
    cli.start();
    EXPECT_TRUE(cli.waitForFinished(30000));
    EXPECT_EQ(cli.exitCode(), 0) << cli.readAllStandardError().toStdString();
    return cli.readAllStandardOutput();
  }

  // Holds both the prefix and the home; the whole tree is removed when the fixture is destroyed.
  QTemporaryDir work_;
};

TEST_F(InstalledProgram, PutsEverythingUnderThePrefix) {
  const QString program = ProgramFolder();
  for (const QString& name : {QStringLiteral("tollimar"), QStringLiteral("tollimar-cli"), QStringLiteral("tollmux.ax"),
                              QStringLiteral("tollmux-host")}) {
    EXPECT_TRUE(QFileInfo::exists(program + name)) << name.toStdString();
  }
  EXPECT_FALSE(QDir(program + QStringLiteral("LibAV")).isEmpty());
  EXPECT_TRUE(QFileInfo(Prefix() + QStringLiteral("/bin/tollimar")).isExecutable());
  EXPECT_TRUE(QFileInfo::exists(Prefix() + QStringLiteral("/share/applications/tollimar.desktop")));
  EXPECT_TRUE(QFileInfo::exists(Prefix() + QStringLiteral("/share/icons/hicolor/scalable/apps/tollimar.svg")));
}

TEST_F(InstalledProgram, KeepsWhatItWritesInTheDataFolder) {
  // The prefix is made read-only before either program runs, so any attempt to write into the
  // program folder fails instead of succeeding unnoticed.
  MakeReadOnly(Prefix());

  RunCli({QStringLiteral("accounts"), QStringLiteral("save"), QStringLiteral("alice"), QStringLiteral("secret")});
  EXPECT_TRUE(QFileInfo::exists(DataFolder() + QStringLiteral("Tollimar.ini")));
  EXPECT_TRUE(RunCli({QStringLiteral("accounts"), QStringLiteral("list")}).startsWith("alice"));
  // Besides finding the file in the data folder, the test checks that nothing landed beside the
  // binaries.
  EXPECT_FALSE(QFileInfo::exists(ProgramFolder() + QStringLiteral("Tollimar.ini")));

  QProcess window;
  Prepare(window, Prefix() + QStringLiteral("/bin/tollimar"), {});
  window.start();
  ASSERT_TRUE(window.waitForStarted(10000));
  const QString store = DataFolder() + QStringLiteral("Tollimar.reg");
  // Waits up to 20 s for the window program to create its store in the data folder; on failure the
  // program's error output is printed.
  EXPECT_TRUE(test::WaitForFile(store, [&] { return QFileInfo::exists(store); }, 20000))
      << window.readAllStandardError().toStdString();
  // The program must still be running after writing the store, not have exited or crashed.
  EXPECT_EQ(window.state(), QProcess::Running);
  window.terminate();
  // `terminate` only asks the program to end; after 10 s it is killed, and the last wait reaps it
  // before the `QProcess` is destroyed.
  if (!window.waitForFinished(10000)) window.kill();
  window.waitForFinished(5000);
}

}  // namespace
}  // namespace tollimar
