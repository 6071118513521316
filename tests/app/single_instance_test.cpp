/*
 * Tests the SingleInstance lock in four ways: one holder at a time in-process, startup when no
 * lock file can be made, a symbolic link planted at the lock path, and real runs of the built GUI
 * program. The helpers build the lock path inside a temporary folder and read back the process id
 * stored in the lock file. The process test compares that id with each child's id to tell which
 * program holds the lock.
 */
#include "app/single_instance.h"
#include "support/file_wait.h"
#include "support/window_tests.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

using tollimar::SingleInstance;

namespace {

// The process test expects the program to put its lock under this same name inside the folder that
// XDG_RUNTIME_DIR names.
QString LockPathIn(const QTemporaryDir& dir) {
  return dir.filePath(QString::fromLatin1(tollimar::kSingleInstanceName) + QStringLiteral(".lock"));
}

// Returns 0 when the file cannot be opened, and also when its trimmed text is empty or not a
// number, because toLongLong yields 0 then. So 0 never equals a real pid.
qint64 HolderIn(const QString& lock_path) {
  QFile file(lock_path);
  if (!file.open(QIODevice::ReadOnly)) return 0;
  return file.readAll().trimmed().toLongLong();
}

// Returns WaitForFile's verdict on whether the lock file came to name pid within timeout_ms.
bool WaitForHolder(const QString& lock_path, qint64 pid, int timeout_ms) {
  return tollimar::test::WaitForFile(lock_path, [&] { return HolderIn(lock_path) == pid; }, timeout_ms);
}

}  // namespace

class SingleInstanceTest : public QObject {
  Q_OBJECT

 private slots:
  void oneHolderAtATime();
  void startsWhereNoLockFileCanBeMade();
  void plantedLinkIsNotFollowed();
  void secondProgramEndsSilentlyAndAStartAfterTheFirstWorks();
};

void SingleInstanceTest::oneHolderAtATime() {
  QTemporaryDir dir;
  const QString path = LockPathIn(dir);
  // Held through unique_ptr so that reset can destroy it partway through, which frees the lock
  // before third tries to take it.
  auto first = std::make_unique<SingleInstance>(path);
  QVERIFY(!first->AnotherInstanceRuns());
  QCOMPARE(HolderIn(path), QCoreApplication::applicationPid());
  {
    // Scoped so that second is destroyed before the next check. A refused instance's destructor
    // must not rewrite or remove the holder's file.
    const SingleInstance second(path);
    QVERIFY(second.AnotherInstanceRuns());
  }
  QCOMPARE(HolderIn(path), QCoreApplication::applicationPid());  // the refused start left it alone
  // Destroying the first holder must release the lock, or third would be refused.
  first.reset();
  const SingleInstance third(path);
  QVERIFY(!third.AnotherInstanceRuns());
}

// The lock file cannot be created in a folder that does not exist, and the instance must still
// report no rival so that the program can start.
void SingleInstanceTest::startsWhereNoLockFileCanBeMade() {
  const SingleInstance instance(QStringLiteral("/nonexistent-folder/TollimarEvent20090123.lock"));
  QVERIFY(!instance.AnotherInstanceRuns());
}

// A symbolic link at the lock path points to a file that has content. Taking the lock must neither
// write through the link nor report a rival.
void SingleInstanceTest::plantedLinkIsNotFollowed() {
  QTemporaryDir dir;
  const QString victim = dir.filePath(QStringLiteral("victim.txt"));
  QFile file(victim);
  QVERIFY(file.open(QIODevice::WriteOnly));
  file.write("keep me");
  file.close();
  QVERIFY(QFile::link(victim, LockPathIn(dir)));

  const SingleInstance instance(LockPathIn(dir));
  QVERIFY(!instance.AnotherInstanceRuns());
  QVERIFY(file.open(QIODevice::ReadOnly));
  QCOMPARE(file.readAll(), QByteArray("keep me"));
}

void SingleInstanceTest::secondProgramEndsSilentlyAndAStartAfterTheFirstWorks() {
  // The lock lands in runtime, where LockPathIn looks. The offscreen platform lets the GUI run
  // without a display.
  QTemporaryDir runtime;
  QTemporaryDir home;
  QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
  environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime.path());
  environment.insert(QStringLiteral("TOLLIMAR_HOME"), home.path());
  environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
  const QString lock_path = LockPathIn(runtime);
  // Starts the built GUI with the shared environment. The lambda reports whether the program
  // started within 10 s.
  const auto start = [&](QProcess& process) {
    process.setProcessEnvironment(environment);
    process.start(QStringLiteral(TOLLIMAR_GUI), {});
    return process.waitForStarted(10000);
  };

  QProcess first;
  QVERIFY(start(first));
  // Waiting until the lock names the first program keeps the second program from starting while no
  // one holds the lock.
  QVERIFY(WaitForHolder(lock_path, first.processId(), 20000));

  QProcess second;
  QVERIFY(start(second));
  // The refused program must end by itself with code 0 and print nothing on either stream, while
  // the first program keeps running.
  QVERIFY(second.waitForFinished(20000));
  QCOMPARE(second.exitStatus(), QProcess::NormalExit);
  QCOMPARE(second.exitCode(), 0);
  QCOMPARE(second.readAllStandardOutput(), QByteArray());
  QCOMPARE(second.readAllStandardError(), QByteArray());
  QCOMPARE(first.state(), QProcess::Running);

  // Once the first holder is stopped, a fresh start must be able to take its lock.
  first.terminate();
  QVERIFY(first.waitForFinished(20000));

  QProcess third;
  QVERIFY(start(third));
  QVERIFY(WaitForHolder(lock_path, third.processId(), 20000));
  // Stopped so that no child outlives the test.
  third.terminate();
  QVERIFY(third.waitForFinished(20000));
}

TOLLIMAR_WINDOW_TEST(SingleInstanceTest)
#include "single_instance_test.moc"
