/*
 * Checks MediaFileSink, which writes a download into a temporary file beside its target and moves
 * it over the target only when Commit succeeds. The order is Open, then writes through Device(),
 * then Commit. A failed Open or a failed write leaves any older target in place and no temporary
 * file behind. Disk-full is simulated with a per-process file-size limit. Further cases check
 * target names up to the file system's limit and the permissions of new and replaced files.
 */
#include "tasks/media_file_sink.h"

#include "support/file_bytes.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include "support/test_printers.h"

#include <gtest/gtest.h>

#include <csignal>
#include <sys/resource.h>
#include <sys/stat.h>

namespace tollimar {
namespace {

using test::ReadAll;
using test::WriteAll;

TEST(MediaFileSink, WritesBesideTheTargetAndReplacesItAtTheEnd) {
  QTemporaryDir folder;
  const QString target = folder.filePath(QStringLiteral("video.flv"));
  WriteAll(target, "older download");
  MediaFileSink sink(target);
  ASSERT_TRUE(sink.Open());
  sink.Device().write("part of the new one");
  EXPECT_EQ(ReadAll(target), "older download") << "the target is replaced only at the end";
  ASSERT_TRUE(sink.Commit());
  EXPECT_EQ(ReadAll(target), "part of the new one");
  // QDir::Hidden is included so that a leftover temporary with a dot-prefixed name would also be
  // counted.
  EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"video.flv"}) << "no temporary file is left";
}

TEST(MediaFileSink, AMissingFolderIsNamedInTheError) {
  QTemporaryDir folder;
  const QString missing = folder.filePath(QStringLiteral("no such folder"));
  MediaFileSink sink(missing + QStringLiteral("/video.flv"));
  const Result opened = sink.Open();
  EXPECT_FALSE(opened);
  EXPECT_TRUE(opened.Error().contains(QStringLiteral("no such folder"))) << opened.Error().toStdString();
  // Commit after a failed Open repeats the Open error instead of trying to write anything.
  EXPECT_EQ(sink.Commit().Error(), opened.Error());
  EXPECT_FALSE(QFile::exists(missing + QStringLiteral("/video.flv")));
}

// A file-size limit makes the disk "full" for this process only.
class FileSizeLimit {
 public:
  // Only the soft limit is lowered, so the destructor can raise it back. SIGXFSZ is ignored so
  // that writing past the limit makes the write fail instead of ending the process.
  explicit FileSizeLimit(rlim_t bytes) {
    getrlimit(RLIMIT_FSIZE, &previous_);
    previous_handler_ = std::signal(SIGXFSZ, SIG_IGN);
    rlimit limit = previous_;
    limit.rlim_cur = bytes;
    setrlimit(RLIMIT_FSIZE, &limit);
  }
  ~FileSizeLimit() {
    setrlimit(RLIMIT_FSIZE, &previous_);
    std::signal(SIGXFSZ, previous_handler_);
  }

 private:
  rlimit previous_{};
  void (*previous_handler_)(int) = nullptr;
};

TEST(MediaFileSink, DataThatCannotBeWrittenLeavesTheOlderFileAndNoTemporaryFile) {
  QTemporaryDir folder;
  const QString target = folder.filePath(QStringLiteral("video.flv"));
  WriteAll(target, "older download");
  MediaFileSink sink(target);
  ASSERT_TRUE(sink.Open());
  {
    // The limit is 64 KiB, but 16 writes of 16 KiB put 256 KiB through the device. The test
    // ignores the return values of the writes and expects the failure to come out of Commit.
    FileSizeLimit limit(64 * 1024);
    const QByteArray piece(16 * 1024, 'x');
    for (int i = 0; i < 16; ++i) sink.Device().write(piece);
    const Result committed = sink.Commit();
    EXPECT_FALSE(committed);
    EXPECT_FALSE(committed.Error().isEmpty());
  }
  // These checks run after the limit has been lifted, so reading the old file is not affected by
  // it.
  EXPECT_EQ(ReadAll(target), "older download");
  EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"video.flv"});
}

// Names up to the longest the file system takes can be downloaded, although
// the temporary name beside them is longer.
TEST(MediaFileSink, NamesUpToTheLongestAllowedCanBeWritten) {
  struct Case {
    const char* what;
    QString name;
  };
  // The byte counts are UTF-8 lengths. 239 + 4 = 243 and 251 + 4 = 255. The letter U+00E9 takes
  // two bytes, so 125 × 2 + 5 = 255. The letter U+6F22 takes three bytes, so 83 × 3 + 5 = 254.
  const Case cases[] = {
      {"243 bytes", QString(239, QLatin1Char('n')) + QStringLiteral(".flv")},
      {"250 bytes", QString(246, QLatin1Char('n')) + QStringLiteral(".flv")},
      {"255 bytes", QString(251, QLatin1Char('n')) + QStringLiteral(".flv")},
      {"255 bytes, mostly two-byte letters", QString(125, QChar(0xE9)) + QStringLiteral("a.flv")},
      {"254 bytes, mostly three-byte letters", QString(83, QChar(0x6F22)) + QStringLiteral("a.flv")},
  };
  for (const Case& c : cases) {
    // Each case gets a fresh folder, so the entry list at the end sees only this case's file.
    QTemporaryDir folder;
    const QString target = folder.filePath(c.name);
    MediaFileSink sink(target);
    const Result opened = sink.Open();
    ASSERT_TRUE(opened) << c.what << ": " << opened.Error().toStdString();
    sink.Device().write("data");
    const Result committed = sink.Commit();
    ASSERT_TRUE(committed) << c.what << ": " << committed.Error().toStdString();
    EXPECT_EQ(ReadAll(target), "data") << c.what;
    EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files | QDir::Hidden), QStringList{c.name}) << c.what;
  }
}

// Sets the process's umask for the object's lifetime.
class ScopedUmask {
 public:
  // umask returns the mask it replaces, and the destructor puts that mask back.
  explicit ScopedUmask(mode_t mask) : previous_(::umask(mask)) {}
  ~ScopedUmask() { ::umask(previous_); }

 private:
  mode_t previous_;
};

TEST(MediaFileSink, ANewFileTakesItsPermissionsFromTheUmaskAndAReplacedOneKeepsItsOwn) {
  struct Case {
    mode_t umask;
    mode_t existing;  // 0: no earlier file
    mode_t expected;
  };
  // A new file gets 0666 with the umask bits removed: 022 gives 0644 and 027 gives 0640. A file
  // that already exists keeps its own mode under any umask, so 0664 survives a 077 mask.
  const Case cases[] = {
      {022, 0, 0644}, {077, 0, 0600}, {002, 0, 0664}, {027, 0, 0640}, {077, 0664, 0664}, {022, 0600, 0600},
  };
  for (const Case& c : cases) {
    QTemporaryDir folder;
    const QString target = folder.filePath(QStringLiteral("video.flv"));
    if (c.existing) {
      // The earlier file is made and chmod'ed before the test umask is set, so its mode is exactly
      // the one the case gives.
      WriteAll(target, "older");
      ASSERT_EQ(::chmod(QFile::encodeName(target).constData(), c.existing), 0);
    }
    ScopedUmask mask(c.umask);
    EXPECT_EQ(ProcessUmask(), c.umask);
    MediaFileSink sink(target);
    ASSERT_TRUE(sink.Open());
    ASSERT_TRUE(sink.Commit());
    struct stat written {};
    ASSERT_EQ(::stat(QFile::encodeName(target).constData(), &written), 0);
    // The & 07777 mask drops the file-type bits from st_mode and keeps the permission, setuid,
    // setgid and sticky bits.
    EXPECT_EQ(written.st_mode & 07777, c.expected) << std::oct << "umask " << c.umask << ", earlier " << c.existing;
  }
}

}  // namespace
}  // namespace tollimar
