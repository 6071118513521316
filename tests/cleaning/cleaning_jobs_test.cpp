/*
 * Runs the cleaner's scan, deletion and shredding work as jobs on the main thread's dispatcher and
 * checks what they deliver. JobRun starts a job, stores the result it delivers and counts its
 * progress reports. ReportAndAwaitCancel is called from inside the work: it sends one progress
 * report, which lets CancelAfterFirstProgress see it and cancel, and then blocks until the job's
 * stop token fires. The tests check three things: a scan run as a job gives the same groups as a
 * direct DuplicateScan walk; a stopped scan keeps the groups it already found; and a cancel in the
 * middle of scanning, deleting or shredding ends the work within a second.
 */
#include "cleaning/delete_selected.h"
#include "cleaning/duplicate_scan.h"
#include "cleaning/file_shredder.h"
#include "cleaning/row_marks.h"
#include "file_tree.h"
#include "platform/job.h"
#include "support/event_loop_wait.h"

#include <QEventLoop>
#include <QObject>
#include <QTimer>
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <optional>
#include <utility>

namespace tollimar::cleaning {
namespace {

using test::FileTree;
using namespace std::chrono_literals;

using tollimar::test::RunLoopUntil;

// Names and folders of every member of every group, in order.
std::vector<std::string> Members(const ScanGroups& groups) {
  // Each line pairs a group's name with one member's folder plus name, so both the members and
  // their order are compared.
  std::vector<std::string> lines;
  for (const TSearchStatBye& g : groups.contentGroups)
    for (const TScanResultBye& m : g.members) lines.push_back(g.name + " <- " + m.folder + m.name);
  return lines;
}

// 6 folders of 12 files give 72 files in three subfolders each. Sizes run from 10 to 13 bytes and
// the fill letter is 'a' + (file + folder) % 3, so many files in different folders hold equal
// bytes.
void FillTree(FileTree& tree) {
  for (int folder = 0; folder < 6; ++folder)
    for (int file = 0; file < 12; ++file)
      tree.Write("r/d" + std::to_string(folder) + "/s" + std::to_string(file % 3) + "/f" +
                     std::to_string(file) + ".bin",
                 std::string(10 + file % 4, static_cast<char>('a' + (file + folder) % 3)));
}

ScanOptions ContentOptions() {
  ScanOptions options;
  options.mode = ScanMode::Content;
  options.fileClass = FileClass::AllFiles;
  return options;
}

// Reports progress and waits (ten seconds at most) for the job's cancel, so
// that the cancel surely falls in the middle of the work.
void ReportAndAwaitCancel(JobScope& scope) {
  // The report comes first, so that CancelAfterFirstProgress sees progress above zero and sends
  // the cancel this call is waiting for.
  scope.Progress({});
  std::mutex lock;
  std::condition_variable_any wake;
  std::unique_lock guard(lock);
  // The predicate is always false, so only a stop request on the token or the ten-second timeout
  // ends this wait, using C++20's stop_token overload of condition_variable_any::wait_for.
  wake.wait_for(guard, scope.Stop(), 10s, [] { return false; });
}

// A job of the cleaner started on the main thread's dispatcher, with what
// it delivered.
template <typename R>
struct JobRun {
  // The lifetime passed to StartJob is taken from this object.
  QObject owner;
  std::optional<R> result;
  std::atomic<int> progress{0};
  std::unique_ptr<Job> job;

  void Start(std::function<R(JobScope&)> work) {
    // The result callback fills result and the progress callback increments progress; the tests
    // poll these two fields in RunLoopUntil.
    job = StartJob<R>(
        MainThreadDispatcher(), Lifetime::Of(&owner), std::move(work),
        [this](R value) { result.emplace(std::move(value)); },
        [this](const JobProgress&) { ++progress; });
  }
  // Cancels after the first progress report; the time from the cancel to
  // the result.
  std::chrono::milliseconds CancelAfterFirstProgress() {
    // A job that finishes before it ever reports also ends this wait, so the test cannot hang
    // here.
    RunLoopUntil([this] { return progress > 0 || result.has_value(); });
    const auto cancelled = std::chrono::steady_clock::now();
    job->Cancel();
    RunLoopUntil([this] { return result.has_value(); });
    // The time is measured from the Cancel call until the result is delivered, not from the start
    // of the job.
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() -
                                                                 cancelled);
  }
};

TEST(ScanJob, GivesTheSameGroupsInTheSameOrderAsTheWalk) {
  FileTree tree;
  FillTree(tree);
  // A single root, with its subfolders included.
  const std::vector<ScanRoot> roots = {{tree.Path("r"), false}};
  DuplicateScan walk(ContentOptions());
  walk.Run(roots);

  JobRun<ScanGroups> run;
  run.Start([&](JobScope& scope) {
    return ScanForDuplicates(roots, ContentOptions(), scope.Stop(),
                             [&scope](const ScanProgress& p) { scope.Progress({p.counters.duplicateGroups, 0, {}}); },
                             0ms);
  });
  RunLoopUntil([&] { return run.result.has_value(); });
  ASSERT_TRUE(run.result.has_value());
  EXPECT_GT(run.progress.load(), 0);
  EXPECT_FALSE(run.result->contentGroups.empty());
  // The job must give the same members in the same order as the direct walk.
  EXPECT_EQ(Members(*run.result), Members(walk.groups()));
}

TEST(ScanJob, StopKeepsTheGroupsFoundSoFar) {
  FileTree tree;
  FillTree(tree);
  std::stop_source stop;
  int progressCalls = 0;
  const ScanGroups groups = ScanForDuplicates(
      {{tree.Path("r"), false}}, ContentOptions(), stop.get_token(),
      [&](const ScanProgress& progress) {
        if (++progressCalls == 20) stop.request_stop();
        // Every group counted holds at least two files, so the number of grouped files can never
        // fall below twice the number of groups.
        EXPECT_GE(progress.counters.filesInDuplicateGroups,
                  2 * progress.counters.duplicateGroups);
      },
      0ms);
  EXPECT_EQ(progressCalls, 20);
  size_t members = 0;
  for (const TSearchStatBye& g : groups.contentGroups) members += g.members.size();
  EXPECT_GT(members, 0u);
  // Some files were grouped, but not all 72, because the stop cut the walk short.
  EXPECT_LT(members, 72u);
}

// Each long piece of cleaning work, cancelled in the middle, ends within a
// second. The large files hold no data, so reading them costs no disk; the
// shredder's writes are counted instead of made.
TEST(CleaningJobs, CancelEndsTheWorkWithinOneSecond) {
  // 64 GiB is 64 << 30 bytes.
  constexpr int64_t kHuge = int64_t{64} << 30;
  FileTree tree;
  // Sized makes a file of that size that holds no data; an empty returned path means it could not
  // be made.
  ASSERT_FALSE(tree.Sized("big/a.bin", kHuge).empty());
  ASSERT_FALSE(tree.Sized("big/b.bin", kHuge).empty());
  // 400 files with equal bytes form one group of 400.
  for (int i = 0; i < 400; ++i) tree.Write("many/f" + std::to_string(i) + ".bin", "same");

  {
    SCOPED_TRACE("scan comparing two equal 64 GiB files");
    JobRun<ScanGroups> run;
    run.Start([&](JobScope& scope) {
      int ticks = 0;  // past the walk's own ticks, the compare's blocks
      return ScanForDuplicates({{tree.Path("big"), false}}, ContentOptions(), scope.Stop(),
                               [&](const ScanProgress&) {
                                 // The tenth progress call blocks until the cancel arrives.
                                 if (++ticks == 10) ReportAndAwaitCancel(scope);
                               },
                               0ms);
    });
    EXPECT_LT(run.CancelAfterFirstProgress(), 1000ms);
    ASSERT_TRUE(run.result.has_value());
    // The cancelled compare must not have joined the two big files: either no group was formed, or
    // the first group holds only one file.
    EXPECT_TRUE(run.result->contentGroups.size() < 2 ||
                run.result->contentGroups[0].count() == 1);
  }
  {
    SCOPED_TRACE("deleting many marked files");
    std::vector<TSearchResult> rows;
    {
      // This scan runs directly, with an empty stop token and no progress callback.
      ScanGroups groups = ScanForDuplicates({{tree.Path("many"), false}}, ContentOptions(), {});
      rows = BuildResultRows(groups, SortState{});
    }
    SelectAllDuplicates(rows, true);
    JobRun<DeletionRun> run;
    run.Start([&](JobScope& scope) {
      bool first = true;
      return DeleteSelected(rows, ScanMode::Content, DeleteMethod::Direct, scope.Stop(),
                            [&](const FinishRow&) {
                              // std::exchange returns the old value and stores false, so only the
                              // first finished row blocks.
                              if (std::exchange(first, false)) ReportAndAwaitCancel(scope);
                            });
    });
    EXPECT_LT(run.CancelAfterFirstProgress(), 1000ms);
    ASSERT_TRUE(run.result.has_value());
    EXPECT_TRUE(run.result->stopped);
    // Only the one row finished before the cancel was tried.
    EXPECT_EQ(run.result->tried(), 1);
    EXPECT_EQ(run.result->selected, 399);
  }
  {
    SCOPED_TRACE("shredding a 64 GiB file");
    std::atomic<int64_t> written{0};
    JobRun<bool> run;
    run.Start([&](JobScope& scope) {
      ShredSteps steps;
      // This hook replaces the real writes and only counts their bytes. fetch_add returns the
      // previous total, so only the first write sees zero and blocks for the cancel.
      steps.write = [&](int, const char*, size_t size, off_t) {
        if (written.fetch_add(static_cast<int64_t>(size)) == 0) ReportAndAwaitCancel(scope);
        return true;
      };
      return ShredFileTo(tree.Path("big/a.bin"), 1, 1, scope.Stop(), steps).IsOk();
    });
    EXPECT_LT(run.CancelAfterFirstProgress(), 1000ms);
    ASSERT_TRUE(run.result.has_value());
    // A cancelled shred reports failure and leaves the file in place.
    EXPECT_FALSE(*run.result);
    // The count must stay under 2 * 64 GiB, so the writes did not run to the end.
    EXPECT_LT(written.load(), 2 * kHuge);
    EXPECT_TRUE(FileTree::Exists(tree.Path("big/a.bin")));
  }
}

}  // namespace
}  // namespace tollimar::cleaning
