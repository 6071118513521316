/*
 * Builds result rows from a real content scan of three equal files and runs DeleteSelected on
 * them. The tests check that each deletion method removes the marked files and carries on past a
 * failure, and that marking a header row deletes nothing. They also check that a file is deleted
 * only while an unmarked copy with the same bytes is left, and how second names of one file's data
 * are handled. TrashHome points XDG_DATA_HOME at the test tree, so that MoveToTrash writes into
 * share/Trash there and the real trash is left alone.
 */
#include "cleaning/delete_selected.h"
#include "cleaning/duplicate_scan.h"
#include "cleaning/row_marks.h"
#include "cleaning/trash_can.h"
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
    // The modification times are 3000, 2999 and 2998, so r0/a.bin is the newest.
    tree.SetModified(paths[i], 3000 - i);
  }
  ScanOptions options;
  options.mode = ScanMode::Content;
  options.fileClass = FileClass::AllFiles;
  DuplicateScan scan(options);
  scan.Run({{tree.Path("r0"), false}, {tree.Path("r1"), false}, {tree.Path("r2"), false}});
  ScanGroups groups = scan.TakeGroups();
  // The rows are one header row followed by the three members, which makes the four rows the tests
  // assert.
  return BuildResultRows(groups, SortState{});
}

// Points the freedesktop trash at a folder of the test for its lifetime.
class TrashHome {
 public:
  // The constructor saves the variable's old value and whether it was set at all. The destructor
  // then restores it, or unsets it if it was not set before.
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
  const DeleteMethod methods[] = {DeleteMethod::RecycleBin, DeleteMethod::Direct,
                                  DeleteMethod::Shred};
  for (const DeleteMethod method : methods) {
    SCOPED_TRACE(static_cast<int>(method));
    FileTree tree;
    // The trash goes into share/ of this tree and is undone at the end of each loop pass.
    const TrashHome trash(tree.Folder("share"));
    std::vector<TSearchResult> rows = ScanThreeCopies(tree);
    ASSERT_EQ(rows.size(), 4u);
    // This marks b.bin and c.bin and leaves a.bin unmarked as the kept copy.
    SelectAllDuplicates(rows, true);
    ::unlink(tree.Path("r1/b.bin").c_str());  // gone before its turn: it fails

    std::vector<std::string> told;
    const DeletionRun run = DeleteSelected(rows, ScanMode::Content, method, {},
                                           [&](const FinishRow& f) { told.push_back(f.path); });
    // found counts the files. selected counts the marked rows. succeeded and failed split the rows
    // that were tried.
    EXPECT_EQ(run.found, 3);
    EXPECT_EQ(run.selected, 2);
    EXPECT_EQ(run.succeeded, 1);
    EXPECT_EQ(run.failed, 1);
    ASSERT_EQ(run.finishRows.size(), 2u);
    EXPECT_EQ(run.finishRows[0].path, tree.Path("r1/b.bin"));
    EXPECT_FALSE(run.finishRows[0].succeeded);
    EXPECT_TRUE(run.finishRows[1].succeeded);
    // The callback is called once for every finished row, in row order, and the failed row is
    // included.
    EXPECT_EQ(told, (std::vector<std::string>{tree.Path("r1/b.bin"), tree.Path("r2/c.bin")}));
    EXPECT_TRUE(FileTree::Exists(tree.Path("r0/a.bin")));
    EXPECT_FALSE(FileTree::Exists(tree.Path("r2/c.bin")));
    // The r2 folder must be empty afterwards, so none of the three methods leaves anything behind
    // in the folder.
    EXPECT_TRUE(QDir(QString::fromStdString(tree.Path("r2"))).isEmpty());
    if (method == DeleteMethod::RecycleBin) {
      // With the recycle bin, the file must keep its bytes under the trash's files folder.
      EXPECT_EQ(FileTree::Read(tree.Path("share/Trash/files/c.bin")), "same bytes");
    }
    const DeletionLabels labels = DeletionStatusTexts(run);
    EXPECT_EQ(labels.found, "3 files have been found. 2 files were selected for deletion.");
    EXPECT_EQ(labels.succeeded, "1 files have been deleted successfully.");
    EXPECT_EQ(labels.failed, "Fail to delete 1 files.");
    EXPECT_TRUE(labels.failedRed);
  }
}

TEST(DeleteSelected, HeaderMarksNeverDelete) {
  FileTree tree;
  std::vector<TSearchResult> rows = ScanThreeCopies(tree);
  // Only the header row is marked, so no file is tried.
  rows[0].selected = true;
  const DeletionRun run = DeleteSelected(rows, ScanMode::Content, DeleteMethod::Direct);
  EXPECT_EQ(run.tried(), 0);
  EXPECT_EQ(run.found, 3);
  for (const char* path : {"r0/a.bin", "r1/b.bin", "r2/c.bin"})
    EXPECT_TRUE(FileTree::Exists(tree.Path(path))) << path;
  EXPECT_FALSE(DeletionStatusTexts(run).failedRed);
}

// Rows 1 to 3 are r0/a.bin (unmarked, kept), r1/b.bin and r2/c.bin (marked).
// Whatever changed between the scan and the deletion, a file goes only
// while an unmarked file of its group still holds the same bytes.
TEST(DeleteSelected, NeverDeletesAFileWithoutAnUnmarkedCopyLeft) {
  struct Case {
    const char* title;
    std::function<void(FileTree&, std::vector<TSearchResult>&)> change;
    const char* deleted;  // of b and c, in that order: "+" deleted, "-" kept
    // The number of marked rows that were not deleted for safety.
    int skipped;
  };
  const Case cases[] = {
      {"nothing changed", [](FileTree&, auto&) {}, "++", 0},
      {"every file of the group marked", [](FileTree&, auto& rows) { rows[1].selected = true; },
       "--", 3},
      {"the unmarked copy was deleted",
       [](FileTree& t, auto&) { ::unlink(t.Path("r0/a.bin").c_str()); }, "--", 2},
      {"the unmarked copy now holds other bytes of the same size",
       [](FileTree& t, auto&) { t.Write("r0/a.bin", "SAME BYTES"); }, "--", 2},
      {"a marked file changed since the scan",
       [](FileTree& t, auto&) { t.Write("r2/c.bin", "now longer than it was"); }, "+-", 1},
      {"a second unmarked copy still holds the bytes",
       [](FileTree& t, auto& rows) {
         // b.bin is unmarked and still holds the scanned bytes, so c.bin may go even though a.bin
         // changed.
         rows[2].selected = false;
         t.Write("r0/a.bin", "SAME BYTES");
       },
       "-+", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.title);
    FileTree tree;
    std::vector<TSearchResult> rows = ScanThreeCopies(tree);
    ASSERT_EQ(rows.size(), 4u);
    SelectAllDuplicates(rows, true);
    c.change(tree, rows);
    const DeletionRun run = DeleteSelected(rows, ScanMode::Content, DeleteMethod::Direct);
    std::string deleted;
    for (const char* path : {"r1/b.bin", "r2/c.bin"})
      deleted += FileTree::Exists(tree.Path(path)) ? '-' : '+';
    EXPECT_EQ(deleted, c.deleted);
    EXPECT_EQ(run.skipped, c.skipped);
    for (const FinishRow& row : run.finishRows)
      EXPECT_EQ(row.skipped, !row.reason.isEmpty() && !row.succeeded) << row.path;
  }
}

// a.bin and b.bin are two names of one file's data; c.bin is a real copy.
TEST(DeleteSelected, NamesOfKeptDataAreNeverShreddedNorMarkedByDefault) {
  struct Case {
    const char* title;
    DeleteMethod method;
    bool bDeleted;
    bool note;
  };
  const Case cases[] = {
      {"shredding a second name would overwrite the kept data", DeleteMethod::Shred, false, false},
      {"unlinking a second name keeps the data and frees nothing", DeleteMethod::Direct, true, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.title);
    FileTree tree;
    tree.Write("r0/a.bin", "precious");
    tree.Folder("r1");
    // b.bin becomes a second name for the data of a.bin.
    ASSERT_EQ(::link(tree.Path("r0/a.bin").c_str(), tree.Path("r1/b.bin").c_str()), 0);
    tree.SetModified("r0/a.bin", 3000);
    ScanOptions options;
    options.mode = ScanMode::Content;
    options.fileClass = FileClass::AllFiles;
    DuplicateScan scan(options);
    scan.Run({{tree.Path("r0"), false}, {tree.Path("r1"), false}});
    ScanGroups groups = scan.TakeGroups();
    std::vector<TSearchResult> rows = BuildResultRows(groups, SortState{});
    // The rows are a header plus the two names.
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_TRUE(rows[1].sharesData);
    EXPECT_TRUE(rows[2].sharesData);
    SelectAllDuplicates(rows, true);
    // Automatic selection leaves a second name of the kept data unmarked.
    EXPECT_FALSE(rows[2].selected) << "a second name of the kept data was marked";

    rows[2].selected = true;  // the user marks it anyway
    const DeletionRun run = DeleteSelected(rows, ScanMode::Content, c.method);
    ASSERT_EQ(run.finishRows.size(), 1u);
    // Shredding is refused because it would overwrite the kept data. Unlinking succeeds and adds a
    // note, since no space is freed.
    EXPECT_EQ(run.finishRows[0].succeeded, c.bDeleted) << run.finishRows[0].reason.toStdString();
    EXPECT_EQ(!run.finishRows[0].note.isEmpty(), c.note);
    EXPECT_EQ(FileTree::Exists(tree.Path("r1/b.bin")), !c.bDeleted);
    // In both cases a.bin keeps its bytes.
    EXPECT_EQ(FileTree::Read(tree.Path("r0/a.bin")), "precious");
  }
}

// The trash keeps names byte for byte and never replaces what it holds.
TEST(MoveToTrash, KeepsNamesThatAreNotUtf8AndNeverReplacesATrashedFile) {
  FileTree tree;
  const TrashHome trash(tree.Folder("share"));
  // One name that is not valid UTF-8, and two files that share the base name same.txt.
  const std::string names[] = {"\xfe.txt", "same.txt", "r2/same.txt"};
  const std::string first = tree.Write(names[0], "first");
  const std::string second = tree.Write(names[1], "second");
  const std::string third = tree.Write(names[2], "third");
  for (const std::string& path : {first, second, third}) EXPECT_TRUE(MoveToTrash(path)) << path;
  EXPECT_EQ(FileTree::Read(tree.Path("share/Trash/files/\xfe.txt")), "first");
  EXPECT_EQ(FileTree::Read(tree.Path("share/Trash/files/same.txt")), "second");
  // The second same.txt gets a ".2" suffix instead of replacing the file already in the trash.
  EXPECT_EQ(FileTree::Read(tree.Path("share/Trash/files/same.txt.2")), "third");
  const std::string info = FileTree::Read(tree.Path("share/Trash/info/\xfe.txt.trashinfo"));
  // The info file must begin with the header and a Path line. The path is percent-encoded with '/'
  // left as it is, so byte 0xFE appears as %FE, and a DeletionDate line follows.
  EXPECT_EQ(info.find("[Trash Info]\nPath=" + QByteArray::fromStdString(tree.root()).toPercentEncoding("/").toStdString() +
                      "%FE.txt\nDeletionDate="),
            0u)
      << info;
  EXPECT_FALSE(MoveToTrash(tree.Path("missing.txt")));
  // A missing file and a relative path are both refused.
  EXPECT_FALSE(MoveToTrash("relative.txt"));
}

}  // namespace
}  // namespace tollimar::cleaning
