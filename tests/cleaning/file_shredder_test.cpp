#include "cleaning/file_shredder.h"
#include "file_tree.h"

#include <QDir>
#include <gtest/gtest.h>
#include <sys/stat.h>

namespace tollimar::cleaning {
namespace {

using test::FileTree;

std::string Pattern(size_t size) {
  std::string text;
  for (size_t i = 0; i < size; ++i) text += (i % 2 == 0) ? '0' : '1';
  return text;
}

struct SizeCase {
  size_t size;
  size_t overwrittenSize;
};
const SizeCase kSizes[] = {{5, 6}, {0, 0}, {6, 6}, {(1 << 20) + 3, (1 << 20) + 4}};

TEST(ShredFile, DeletesTheFileUnderItsNewName) {
  for (const SizeCase& c : kSizes) {
    SCOPED_TRACE(c.size);
    FileTree tree;
    const std::string path = tree.Write("f/secret.txt", std::string(c.size, 'S'));
    EXPECT_TRUE(ShredFile(path, 1));
    EXPECT_TRUE(QDir(QString::fromStdString(tree.Path("f"))).isEmpty());
  }
}

// With the new name taken the rename fails: the overwritten file stays
// under its old name, and the file that holds the new name is not touched.
TEST(ShredFile, OverwritesWholePatternsAndNeverReplacesAnotherFile) {
  for (const SizeCase& c : kSizes) {
    SCOPED_TRACE(c.size);
    FileTree tree;
    const std::string path = tree.Write("f/secret.txt", std::string(c.size, 'S'));
    const std::string other = tree.Write("f/4711", "keep me");
    EXPECT_FALSE(ShredFileTo(path, 1, 4711));
    EXPECT_EQ(FileTree::Read(path), Pattern(c.overwrittenSize));
    EXPECT_EQ(FileTree::Read(other), "keep me");
  }
}

// What the shredder did, step by step: "w<from>-<to>" for each write of a
// pass, "s" for each flush, in order.
std::string ShredSequence(const std::string& path, int passes) {
  std::string stepsSeen;
  ShredSteps steps;
  steps.write = [&](int fd, const char* data, size_t size, off_t offset) {
    stepsSeen += "w" + std::to_string(offset) + "-" + std::to_string(offset + static_cast<off_t>(size)) + " ";
    return ::pwrite(fd, data, size, offset) == static_cast<ssize_t>(size);
  };
  steps.sync = [&](int fd) {
    stepsSeen += "s ";
    return ::fsync(fd) == 0;
  };
  EXPECT_TRUE(ShredFileTo(path, passes, 4711, {}, steps));
  return stepsSeen;
}

TEST(ShredFile, EveryPassCoversTheFileAndIsFlushedBeforeTheNext) {
  struct Case {
    size_t size;
    int passes;  // as the caller passes it: one pass more is made
    const char* steps;
  };
  const Case cases[] = {
      {5, 1, "w0-6 s w0-6 s "},
      {6, 2, "w0-6 s w0-6 s w0-6 s "},
      {0, 1, ""},
      {(1 << 20) + 1, 1, "w0-1048576 w1048576-1048578 s w0-1048576 w1048576-1048578 s "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.size);
    FileTree tree;
    const std::string path = tree.Write("f/secret.txt", std::string(c.size, 'S'));
    EXPECT_EQ(ShredSequence(path, c.passes), c.steps);
    EXPECT_FALSE(FileTree::Exists(path));
  }
}

TEST(ShredFile, FailsBeforeChangingWhatItCannotOpen) {
  FileTree tree;
  tree.Folder("folder.d");
  ASSERT_EQ(::mkfifo(tree.Path("pipe.bin").c_str(), 0644), 0);
  // Read-only for everyone: refused even when the tests run as root, who
  // could open it for writing.
  const std::string readOnly = tree.Write("read-only.txt", "keep");
  ASSERT_EQ(::chmod(readOnly.c_str(), 0444), 0);
  for (const char* name : {"missing.txt", "folder.d", "pipe.bin", "read-only.txt"}) {
    const Result result = ShredFile(tree.Path(name), 1);
    EXPECT_FALSE(result) << name;
    EXPECT_FALSE(result.Error().isEmpty()) << name;
  }
  EXPECT_TRUE(FileTree::Exists(tree.Path("pipe.bin")));
  EXPECT_EQ(FileTree::Read(readOnly), "keep");
  EXPECT_EQ(ShredErrorText("/a/b.txt"), "/a/b.txtis error");
}

TEST(ShredFiles, AFailureDoesNotStopTheOthersAndAStopDoes) {
  FileTree tree;
  const std::vector<std::string> paths = {tree.Write("a.txt", "a"), tree.Path("missing.txt"),
                                          tree.Write("b.txt", "b")};
  std::vector<std::string> told;
  const std::vector<ShredOutcome> outcomes =
      ShredFiles(paths, {}, [&](const ShredOutcome& o) { told.push_back(o.path); });
  ASSERT_EQ(outcomes.size(), 3u);
  EXPECT_TRUE(outcomes[0].result);
  EXPECT_FALSE(outcomes[1].result);
  EXPECT_TRUE(outcomes[2].result);
  EXPECT_EQ(told, paths);

  const std::string c = tree.Write("c.txt", "c");
  std::stop_source stop;
  stop.request_stop();
  EXPECT_TRUE(ShredFiles({c}, stop.get_token()).empty());
  EXPECT_EQ(FileTree::Read(c), "c");
}

}  // namespace
}  // namespace tollimar::cleaning
