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
  size_t overwritten_size;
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
    EXPECT_EQ(FileTree::Read(path), Pattern(c.overwritten_size));
    EXPECT_EQ(FileTree::Read(other), "keep me");
  }
}

TEST(ShredFile, FailsBeforeChangingWhatItCannotOpen) {
  FileTree tree;
  tree.Folder("folder.d");
  ASSERT_EQ(::mkfifo(tree.Path("pipe.bin").c_str(), 0644), 0);
  for (const char* name : {"missing.txt", "folder.d", "pipe.bin"})
    EXPECT_FALSE(ShredFile(tree.Path(name), 1)) << name;
  EXPECT_TRUE(FileTree::Exists(tree.Path("pipe.bin")));
  EXPECT_EQ(ShredErrorText("/a/b.txt"), "/a/b.txtis error");
}

}  // namespace
}  // namespace tollimar::cleaning
