/*
 * Tests the background duplicate scanner against a direct walk over the same folder tree. One test
 * runs DuplicateScan synchronously, then starts the scanner on the same roots and options, waits,
 * and requires its groups to match the walk's, member by member and in the same order. The other
 * test calls Stop from inside the twentieth progress callback. It checks that no further callbacks
 * arrive and that the groups found so far are kept. They must be non-empty but cover fewer than
 * all files. Both tests allow Wait thirty seconds.
 */
#include "cleaning/duplicate_scanner.h"
#include "file_tree.h"

#include <gtest/gtest.h>

#include <atomic>

namespace tollimar::cleaning {
namespace {

using test::FileTree;
using namespace std::chrono_literals;

// Names and folders of every member of every group, in order.
std::vector<std::string> Members(const ScanGroups& groups) {
  std::vector<std::string> lines;
  for (const TSearchStatBye& g : groups.content_groups)
    for (const TScanResultBye& m : g.members) lines.push_back(g.name + " <- " + m.folder + m.name);
  return lines;
}

// Writes 6 folders of 12 files each, 72 in all, spread over three subfolders per folder. Length is
// 10 plus file % 4 and the letter comes from (file + folder) % 3, so equal contents recur across
// folders: d0/s0/f0.bin and d3/s0/f0.bin both hold ten 'a' bytes.
void FillTree(FileTree& tree) {
  for (int folder = 0; folder < 6; ++folder)
    for (int file = 0; file < 12; ++file)
      tree.Write("r/d" + std::to_string(folder) + "/s" + std::to_string(file % 3) + "/f" +
                     std::to_string(file) + ".bin",
                 std::string(10 + file % 4, static_cast<char>('a' + (file + folder) % 3)));
}

ScanOptions ContentOptions() {
  ScanOptions options;
  options.mode = ScanMode::kContent;
  options.file_class = FileClass::kAllFiles;
  return options;
}

TEST(DuplicateScanner, WorkerGivesTheSameGroupsInTheSameOrderAsTheWalk) {
  FileTree tree;
  FillTree(tree);
  const std::vector<ScanRoot> roots = {{tree.Path("r"), false}};
  DuplicateScan walk(ContentOptions());
  walk.Run(roots);

  DuplicateScanner scanner;
  std::atomic<int> progress_calls{0};
  std::atomic<bool> finished{false};
  ASSERT_TRUE(scanner.Start(
      roots, ContentOptions(), [&](const ScanProgress&) { ++progress_calls; },
      [&] { finished = true; }, 0ms));
  ASSERT_TRUE(scanner.Wait(30s));
  EXPECT_TRUE(finished);
  EXPECT_GT(progress_calls.load(), 0);
  EXPECT_EQ(scanner.state(), ScanState::kFinished);
  const ScanGroups groups = scanner.TakeGroups();
  EXPECT_FALSE(groups.content_groups.empty());
  // Members lists groups and members in order, so this also checks that the scanner keeps the
  // walk's ordering.
  EXPECT_EQ(Members(groups), Members(walk.groups()));
}

TEST(DuplicateScanner, StopKeepsTheGroupsFoundSoFar) {
  FileTree tree;
  FillTree(tree);
  DuplicateScanner scanner;
  std::atomic<int> progress_calls{0};
  ASSERT_TRUE(scanner.Start(
      {{tree.Path("r"), false}}, ContentOptions(),
      [&](const ScanProgress& progress) {
        // Stop is requested from within the callback; the count of exactly 20 below requires that
        // no progress is reported after it.
        if (++progress_calls == 20) scanner.Stop();
        // Each reported group must hold at least two files, even in a partial result.
        EXPECT_GE(progress.counters.files_in_duplicate_groups,
                  2 * progress.counters.duplicate_groups);
      },
      {}, 0ms));
  ASSERT_TRUE(scanner.Wait(30s));
  // A stopped scan reports kStopRequested rather than kFinished, even after Wait returns true.
  EXPECT_EQ(scanner.state(), ScanState::kStopRequested);
  EXPECT_EQ(progress_calls.load(), 20);
  size_t members = 0;
  for (const TSearchStatBye& g : scanner.TakeGroups().content_groups) members += g.members.size();
  EXPECT_GT(members, 0u);
  // Fewer than all 72 files written by FillTree, so the scan really ended early.
  EXPECT_LT(members, 72u);
}

}  // namespace
}  // namespace tollimar::cleaning
