#include "cleaning/delete_selected.h"
#include "cleaning/duplicate_scan.h"
#include "cleaning/row_marks.h"
#include "file_tree.h"

#include <QDir>
#include <gtest/gtest.h>

namespace tollimar::cleaning {
namespace {

using test::FileTree;

// One content group of three equal files, r0/a.bin the newest.
std::vector<TSearchResult> ScanThreeCopies(FileTree& tree) {
  const char* paths[] = {"r0/a.bin", "r1/b.bin", "r2/c.bin"};
  for (int i = 0; i < 3; ++i) {
    tree.Write(paths[i], "same bytes");
    tree.SetModified(paths[i], 3000 - i);
  }
  ScanOptions options;
  options.mode = ScanMode::kContent;
  options.file_class = FileClass::kAllFiles;
  DuplicateScan scan(options);
  scan.Run({{tree.Path("r0"), false}, {tree.Path("r1"), false}, {tree.Path("r2"), false}});
  ScanGroups groups = scan.TakeGroups();
  return BuildResultRows(groups, SortState{});
}

// Points the freedesktop trash at a folder of the test for its lifetime.
class TrashHome {
 public:
  explicit TrashHome(const std::string& folder)
      : previous_(qgetenv("XDG_DATA_HOME")), had_(qEnvironmentVariableIsSet("XDG_DATA_HOME")) {
    qputenv("XDG_DATA_HOME", QByteArray::fromStdString(folder));
  }
  ~TrashHome() {
    if (had_)
      qputenv("XDG_DATA_HOME", previous_);
    else
      qunsetenv("XDG_DATA_HOME");
  }

 private:
  QByteArray previous_;
  bool had_;
};

TEST(DeleteSelected, EveryWayDeletesTheMarkedFilesAndAFailureDoesNotStopTheRun) {
  const DeleteMethod methods[] = {DeleteMethod::kRecycleBin, DeleteMethod::kDirect,
                                  DeleteMethod::kShred};
  for (const DeleteMethod method : methods) {
    SCOPED_TRACE(static_cast<int>(method));
    FileTree tree;
    const TrashHome trash(tree.Folder("share"));
    std::vector<TSearchResult> rows = ScanThreeCopies(tree);
    ASSERT_EQ(rows.size(), 4u);
    SelectAllDuplicates(rows, true);
    ::unlink(tree.Path("r1/b.bin").c_str());  // gone before its turn: it fails

    std::vector<std::string> told;
    const DeletionRun run = DeleteSelected(rows, ScanMode::kContent, method,
                                           [&](const FinishRow& f) { told.push_back(f.path); });
    EXPECT_EQ(run.found, 3);
    EXPECT_EQ(run.selected, 2);
    EXPECT_EQ(run.succeeded, 1);
    EXPECT_EQ(run.failed, 1);
    ASSERT_EQ(run.finish_rows.size(), 2u);
    EXPECT_EQ(run.finish_rows[0].path, tree.Path("r1/b.bin"));
    EXPECT_FALSE(run.finish_rows[0].succeeded);
    EXPECT_TRUE(run.finish_rows[1].succeeded);
    EXPECT_EQ(told, (std::vector<std::string>{tree.Path("r1/b.bin"), tree.Path("r2/c.bin")}));
    EXPECT_TRUE(FileTree::Exists(tree.Path("r0/a.bin")));
    EXPECT_FALSE(FileTree::Exists(tree.Path("r2/c.bin")));
    EXPECT_TRUE(QDir(QString::fromStdString(tree.Path("r2"))).isEmpty());
    if (method == DeleteMethod::kRecycleBin) {
      EXPECT_EQ(FileTree::Read(tree.Path("share/Trash/files/c.bin")), "same bytes");
    }
    const DeletionLabels labels = DeletionStatusTexts(run);
    EXPECT_EQ(labels.found, "3 files have been found. 2 files were selected for deletion.");
    EXPECT_EQ(labels.succeeded, "1 files have been deleted successfully.");
    EXPECT_EQ(labels.failed, "Fail to delete 1 files.");
    EXPECT_TRUE(labels.failed_red);
  }
}

TEST(DeleteSelected, HeaderMarksNeverDelete) {
  FileTree tree;
  std::vector<TSearchResult> rows = ScanThreeCopies(tree);
  rows[0].selected = true;
  const DeletionRun run = DeleteSelected(rows, ScanMode::kContent, DeleteMethod::kDirect);
  EXPECT_EQ(run.tried(), 0);
  EXPECT_EQ(run.found, 3);
  for (const char* path : {"r0/a.bin", "r1/b.bin", "r2/c.bin"})
    EXPECT_TRUE(FileTree::Exists(tree.Path(path))) << path;
  EXPECT_FALSE(DeletionStatusTexts(run).failed_red);
}

}  // namespace
}  // namespace tollimar::cleaning
