#include "tasks/media_file_sink.h"

#include "support/file_bytes.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <csignal>
#include <sys/resource.h>

namespace tollimar {
namespace {

using test::ReadAll;
using test::WriteAll;

TEST(MediaFileSink, WritesBesideTheTargetAndReplacesItAtTheEnd) {
  QTemporaryDir folder;
  const QString target = folder.filePath(QStringLiteral("video.flv"));
  WriteAll(target, "older download");
  MediaFileSink sink(target);
  ASSERT_TRUE(sink.Open()) << sink.ErrorText().toStdString();
  sink.Device().write("part of the new one");
  EXPECT_EQ(ReadAll(target), "older download") << "the target is replaced only at the end";
  ASSERT_TRUE(sink.Commit()) << sink.ErrorText().toStdString();
  EXPECT_EQ(ReadAll(target), "part of the new one");
  EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"video.flv"}) << "no temporary file is left";
}

TEST(MediaFileSink, AMissingFolderIsNamedInTheError) {
  QTemporaryDir folder;
  const QString missing = folder.filePath(QStringLiteral("no such folder"));
  MediaFileSink sink(missing + QStringLiteral("/video.flv"));
  EXPECT_FALSE(sink.Open());
  EXPECT_TRUE(sink.ErrorText().contains(QStringLiteral("no such folder"))) << sink.ErrorText().toStdString();
  EXPECT_FALSE(sink.Commit());
  EXPECT_FALSE(QFile::exists(missing + QStringLiteral("/video.flv")));
}

// A file-size limit makes the disk "full" for this process only.
class FileSizeLimit {
 public:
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
    FileSizeLimit limit(64 * 1024);
    const QByteArray piece(16 * 1024, 'x');
    for (int i = 0; i < 16; ++i) sink.Device().write(piece);
    EXPECT_FALSE(sink.Commit());
  }
  EXPECT_FALSE(sink.ErrorText().isEmpty());
  EXPECT_EQ(ReadAll(target), "older download");
  EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"video.flv"});
}

}  // namespace
}  // namespace tollimar
