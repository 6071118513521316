/*
 * Runs the task runner on plain media downloads from a fake host. The tests check that the
 * transfer outcome decides the state, what is kept on disk, and the log lines. They also cover
 * re-running failed tasks, tasks added mid-run, Stop, Skip, time-outs, coalesced progress redraws
 * and percent-encoded addresses. Hooks passed to RunToEnd act on the runner from its drawing and
 * state notifications.
 */
#include "runner_harness.h"
#include "support/file_bytes.h"

#include "tasks/task_grid.h"

#include "sites/http_transfer.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>

#include <algorithm>
#include <set>

namespace tollimar::test {
namespace {

const QString kMediaHost = QStringLiteral("media.example");
const QString kClip = QStringLiteral("http://media.example/clip.flv");

class RunnerDownload : public RunnerTest {
 protected:
  RunnerDownload() { site_.Serve(kMediaHost, "/clip.flv", FakeResponse::Page(kBody, "video/x-flv")); }
  // The member initialiser runs before the constructor body, so the body it serves is ready: "FLV"
  // plus 100000 bytes.
  const QByteArray kBody = QByteArray("FLV") + QByteArray(100000, 'v');
};

TEST_F(RunnerDownload, TheTransferOutcomeDecidesTheStateAndWhatArrivedIsKept) {
  struct Case {
    const char* name;
    FakeResponse answer;
    int state;
    QByteArray file;
  };
  const QByteArray body = QByteArray(4096, 'a') + QByteArray(4096, 'b');
  // The body is 4096 'a' bytes followed by 4096 'b' bytes. A transfer that stops halfway keeps
  // only the 'a' half, and a 404 leaves no file.
  const Case cases[] = {
      {"whole body", FakeResponse::Page(body, "video/x-flv"), TaskState::Downloaded, body},
      {"body stops halfway", FakeResponse::StopsHalfway(body), TaskState::DownloadFailed, body.left(4096)},
      {"not found", FakeResponse::Status(404, "no such video"), TaskState::DownloadFailed, QByteArray()},
  };
  for (const Case& c : cases) {
    states_.clear();
    site_.Serve(kMediaHost, "/case.flv", c.answer);
    const QString file = PathOf(QString::fromLatin1(c.name) + QStringLiteral(".flv"));
    // Each case starts with no file at its path.
    QFile::remove(file);
    const TaskPtr task = AddDownload(QStringLiteral("http://media.example/case.flv"), file);
    RunToEnd();
    const TzelTaskItem record = SnapshotTask(task);
    EXPECT_EQ(record.State, c.state) << c.name;
    EXPECT_EQ(ReadAll(file), c.file) << c.name;
    // The media address is recorded, and the save line is logged, whatever the outcome.
    EXPECT_EQ(record.MediaUrl, QStringLiteral("http://media.example/case.flv")) << c.name;
    EXPECT_TRUE(LogHas(QStringLiteral("Downloaded video save to:") + file)) << c.name;
    EXPECT_TRUE(record.DownloadStart.isValid() && record.DownloadEnd >= record.DownloadStart) << c.name;
    // A failed transfer must never pass through Downloaded.
    if (c.state != TaskState::Downloaded) {
      EXPECT_EQ(std::count(states_.begin(), states_.end(), TaskState::Downloaded), 0)
          << c.name << ": a failed transfer never shows Downloaded";
    }
  }
}

TEST_F(RunnerDownload, AFailedTransferThatBroughtNothingKeepsAnEarlierFile) {
  site_.Serve(kMediaHost, "/gone.flv", FakeResponse::Status(404));
  const QString file = PathOf(QStringLiteral("earlier.flv"));
  WriteAll(file, "a complete earlier download");
  const TaskPtr task = AddDownload(QStringLiteral("http://media.example/gone.flv"), file);
  RunToEnd();
  EXPECT_EQ(StateOf(task), TaskState::DownloadFailed);
  EXPECT_EQ(ReadAll(file), "a complete earlier download");
  EXPECT_TRUE(LogHas(QStringLiteral("Vedio download failed:HTTP status 404")));
  EXPECT_TRUE(LogHas(QStringLiteral("Downloaded video save to:") + file));
  // The 404 brought no data, so the earlier file is not replaced and no temporary file is left
  // beside it.
  EXPECT_EQ(QDir(dir_.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"earlier.flv"});
}

TEST_F(RunnerDownload, ShowsProgressWithTheAnnouncedSizeAndLogsTheMilestones) {
  const TaskPtr task = AddDownload(kClip, QStringLiteral("clip.flv"));
  RunToEnd();
  const TzelTaskItem record = SnapshotTask(task);
  EXPECT_EQ(record.State, TaskState::Downloaded);
  EXPECT_EQ(record.SourceSize, kBody.size());
  EXPECT_EQ(record.WorkPos, kBody.size());
  EXPECT_EQ(ShownState(task), QStringLiteral("Finished"));
  EXPECT_EQ(ReadAll(record.DownloadFile), kBody);
  // Downloaded is recorded twice at the end of a good download.
  EXPECT_EQ(states_, (std::vector<int>{TaskState::Analyzing, TaskState::Downloading, TaskState::Downloaded,
                                       TaskState::Downloaded}));
  const QStringList lines = log_.Lines();
  // A good download logs exactly three lines: begin, end and where the file was saved.
  ASSERT_EQ(lines.size(), 3);
  EXPECT_TRUE(lines[0].startsWith(QStringLiteral("Vedio download begin:")));
  EXPECT_TRUE(lines[1].startsWith(QStringLiteral("Vedio download end:")));
  EXPECT_EQ(lines[2], QStringLiteral("Downloaded video save to:") + record.DownloadFile);
}

TEST_F(RunnerDownload, AFailedTaskIsRunAgainAndAFinishedOneSkipped) {
  const TaskPtr failed = AddDownload(kClip, QStringLiteral("again.flv"));
  const TaskPtr finished = AddDownload(QStringLiteral("http://media.example/done.flv"), QStringLiteral("done.flv"));
  // A task marked DownloadFailed is run again, and one marked Downloaded is passed over. done.flv
  // is not even served, and no request for it is made.
  UpdateTask(failed, [](TzelTaskItem& t) { t.State = TaskState::DownloadFailed; });
  UpdateTask(finished, [](TzelTaskItem& t) { t.State = TaskState::Downloaded; });
  RunToEnd();
  EXPECT_EQ(StateOf(failed), TaskState::Downloaded);
  EXPECT_EQ(StateOf(finished), TaskState::Downloaded);
  EXPECT_TRUE(site_.RequestsTo(kMediaHost, "/done.flv").isEmpty());
}

TEST_F(RunnerDownload, ATaskAddedDuringTheRunIsRunByIt) {
  AddDownload(kClip, QStringLiteral("first.flv"));
  TaskPtr added;
  RunnerNotifications hooks;
  hooks.StateChanged = [&](int state) {
    // The second task is added from the state hook while the first is downloading. runs_ended_ of
    // 1 shows that the same run picked it up.
    if (state == TaskState::Downloading && !added) added = AddDownload(kClip, QStringLiteral("added.flv"));
  };
  RunToEnd(hooks);
  ASSERT_TRUE(added);
  EXPECT_EQ(StateOf(added), TaskState::Downloaded);
  EXPECT_EQ(ReadAll(PathOf(QStringLiteral("added.flv"))), kBody);
  EXPECT_EQ(runs_ended_, 1);
}

TEST_F(RunnerDownload, StopDuringADownloadKeepsThePartialDataAndBreaksTheRest) {
  // The endless answer keeps sending slowly. Stop comes once at least 640 bytes have shown, which
  // breaks the running task and also the waiting one.
  site_.Serve(kMediaHost, "/endless.flv", FakeResponse::SlowEndless(std::chrono::milliseconds(10)));
  const TaskPtr running = AddDownload(QStringLiteral("http://media.example/endless.flv"), QStringLiteral("partial.flv"));
  const TaskPtr waiting = AddDownload(kClip, QStringLiteral("waiting.flv"));
  qint64 seen = 0;
  RunnerNotifications hooks;
  hooks.TaskDrawn = [&](const TaskPtr& task) {
    const TzelTaskItem record = SnapshotTask(task);
    if (record.State == TaskState::Downloading && record.WorkPos >= 640 && seen == 0) {
      seen = record.WorkPos;
      runner_->Stop();
    }
  };
  RunToEnd(hooks);
  EXPECT_GE(seen, 640);
  EXPECT_EQ(StateOf(running), TaskState::Break);
  EXPECT_EQ(StateOf(waiting), TaskState::Break);
  EXPECT_EQ(ShownState(running), QStringLiteral("Break"));
  EXPECT_EQ(ShownState(waiting), QStringLiteral("Break"));
  // The file keeps at least the data that had been shown when Stop came, and the save line is
  // still logged.
  EXPECT_GE(ReadAll(PathOf(QStringLiteral("partial.flv"))).size(), seen);
  EXPECT_TRUE(LogHas(QStringLiteral("Downloaded video save to:") + PathOf(QStringLiteral("partial.flv"))));
  EXPECT_TRUE(site_.RequestsTo(kMediaHost, "/clip.flv").isEmpty());
}

// An https address is refused before any request, ending in Failed rather than DownloadFailed,
// with two log lines.
TEST_F(RunnerDownload, AnHttpsMediaAddressFailsWithTwoLogLines) {
  const QString address = QStringLiteral("https://media.example/clip.flv");
  const TaskPtr task = AddDownload(address, QStringLiteral("secure.flv"));
  RunToEnd();
  EXPECT_EQ(StateOf(task), TaskState::Failed);
  EXPECT_EQ(log_.Lines(), (QStringList{QStringLiteral("Support only http URLs!"), QStringLiteral("url:") + address}));
  EXPECT_EQ(site_.RequestCount(), 0);
}

TEST_F(RunnerDownload, AFileThatCannotBeWrittenFailsTheTaskAndTheRunGoesOn) {
  // The folder does not exist, so the sink cannot be opened. The task fails with the save-failed
  // line, and the next task still downloads in the same run.
  const QString unwritable = PathOf(QStringLiteral("missing folder/clip.flv"));
  const TaskPtr failing = AddDownload(kClip, unwritable);
  const TaskPtr next = AddDownload(kClip, QStringLiteral("next.flv"));
  RunToEnd();
  EXPECT_EQ(StateOf(failing), TaskState::DownloadFailed);
  EXPECT_TRUE(LogHasPrefix(QStringLiteral("Downloaded video save failed:") + unwritable));
  EXPECT_EQ(StateOf(next), TaskState::Downloaded);
  EXPECT_EQ(runs_ended_, 1);
}

TEST_F(RunnerDownload, ADownloadThatFailsIsNotConverted) {
  site_.Serve(kMediaHost, "/gone.flv", FakeResponse::Status(404));
  // A task that is both a download and a conversion skips the conversion when its download fails.
  // It is shown as "Download Failed", and no output file is made.
  const TaskPtr task = AddDownload(QStringLiteral("http://media.example/gone.flv"), QStringLiteral("gone.flv"),
                                   tkDownload | tkConvert);
  UpdateTask(task, [this](TzelTaskItem& t) {
    t.ConvertFile = PathOf(QStringLiteral("gone.mp4"));
    t.OutputExt = QStringLiteral(".mp4");
  });
  RunToEnd();
  EXPECT_EQ(StateOf(task), TaskState::DownloadFailed);
  EXPECT_EQ(ShownState(task), QStringLiteral("Download Failed"));
  EXPECT_FALSE(LogHasPrefix(QStringLiteral("Vedio convert begin:")));
  EXPECT_FALSE(QFile::exists(PathOf(QStringLiteral("gone.mp4"))));
}

TEST_F(RunnerDownload, ProgressRedrawsAreCoalescedAndTheLastValueIsDrawn) {
  const QByteArray piece(64 * 1024, 'm');
  FakeResponse big = FakeResponse::Page(piece, "video/x-flv");
  // 512 pieces of 64 KiB make 32 MiB, enough for many progress updates.
  big.repeat = 512;  // 32 MiB
  site_.Serve(kMediaHost, "/big.flv", big);
  const TaskPtr task = AddDownload(QStringLiteral("http://media.example/big.flv"), QStringLiteral("big.flv"));
  int draws = 0;
  qint64 last_drawn = -1;
  QElapsedTimer clock;
  RunnerNotifications hooks;
  hooks.TaskDrawn = [&](const TaskPtr& drawn) {
    const TzelTaskItem record = SnapshotTask(drawn);
    if (record.State != TaskState::Downloading) return;
    if (draws++ == 0) clock.start();
    last_drawn = record.WorkPos;
  };
  RunToEnd(hooks);
  ASSERT_EQ(StateOf(task), TaskState::Downloaded);
  EXPECT_EQ(QFile(PathOf(QStringLiteral("big.flv"))).size(), big.BodyLength());
  const double seconds = clock.elapsed() / 1000.0;
  // Draws are limited to 20 per second since the first draw, plus 4 for slack. The final size must
  // still be drawn.
  EXPECT_LE(draws, 20 * seconds + 4) << draws << " draws in " << seconds << " s";
  EXPECT_EQ(last_drawn, big.BodyLength()) << "the last progress value must be drawn";
}

// Skip breaks the task before it ends the task's transfer, so the transfer's
// failure is never taken for the task's: every skipped task shows Break, and
// no task ever shows Downloaded on the way.
TEST_F(RunnerDownload, EverySkipEndsItsTaskInBreak) {
  site_.Serve(kMediaHost, "/endless.flv", FakeResponse::SlowEndless(std::chrono::milliseconds(5)));
  constexpr int kTasks = 60;
  std::vector<TaskPtr> tasks;
  for (int i = 0; i < kTasks; ++i)
    tasks.push_back(AddDownload(QStringLiteral("http://media.example/endless.flv"), QStringLiteral("skip%1.flv").arg(i)));
  std::set<const TzelTaskItem*> skipped;
  RunnerNotifications hooks;
  hooks.TaskDrawn = [&](const TaskPtr& task) {
    const TzelTaskItem record = SnapshotTask(task);
    // The insert succeeds only the first time a task shows progress, so Skip is asked for exactly
    // once per task.
    if (record.State == TaskState::Downloading && record.WorkPos > 0 && skipped.insert(task.get()).second)
      runner_->Skip();
  };
  RunToEnd(hooks, std::chrono::seconds(60));
  EXPECT_EQ(skipped.size(), static_cast<size_t>(kTasks));
  for (int i = 0; i < kTasks; ++i) EXPECT_EQ(ShownState(tasks[i]), QStringLiteral("Break")) << "task " << i;
  EXPECT_EQ(std::count(states_.begin(), states_.end(), TaskState::Downloaded), 0);
  EXPECT_EQ(std::count(states_.begin(), states_.end(), TaskState::DownloadFailed), 0);
  // Each skipped task still logs where its partial file was saved.
  EXPECT_EQ(log_.Lines().filter(QStringLiteral("Downloaded video save to:")).size(), kTasks);
}

// A server that stops sending ends the run's wait: the resolver's page fetch
// after the page time-out, the media transfer after the runner's stall
// time-out; what arrived of the media is kept.
TEST_F(RunnerDownload, AStalledServerFailsTheTaskAfterItsTimeOut) {
  struct Case {
    const char* name;
    QString source;
    int state;
    QString logLine;
  };
  // The first piece, "FLV stalled", arrives, and after it nothing comes for an hour.
  const FakeResponse stalled = FakeResponse::SlowEndless(std::chrono::hours(1), "FLV stalled");
  site_.Serve(kMediaHost, "/stalled.flv", stalled);
  site_.Serve(QStringLiteral("www.youtube.com"), "/watch", stalled);
  const Case cases[] = {
      {"media", QStringLiteral("http://media.example/stalled.flv"), TaskState::DownloadFailed,
       QStringLiteral("Vedio download failed:nothing received for 300 ms")},
      {"page", QStringLiteral("http://www.youtube.com/watch?v=abc"), TaskState::Failed, QString()},
  };
  // The page time-out is saved and put back at the end. The loop uses only EXPECT checks, so the
  // restore is always reached.
  const int pageTimeout = PageReadTimeout();
  SetPageReadTimeout(300);
  // Both time-outs are 300 ms, so each case must end well inside the 5 s check. The media case
  // names the stall in its log line and keeps the first piece. The page case ends in Failed.
  stall_timeout_ = std::chrono::milliseconds(300);
  for (const Case& c : cases) {
    log_.Clear();
    const QString file = PathOf(QString::fromLatin1(c.name) + QStringLiteral(".flv"));
    const TaskPtr task = AddDownload(c.source, file);
    QElapsedTimer clock;
    clock.start();
    RunToEnd({}, std::chrono::seconds(10));
    EXPECT_LT(clock.elapsed(), 5000) << c.name;
    EXPECT_EQ(StateOf(task), c.state) << c.name;
    if (!c.logLine.isEmpty()) {
      EXPECT_TRUE(LogHas(c.logLine)) << c.name << ": " << log_.Lines().join(QLatin1Char('\n')).toStdString();
      EXPECT_EQ(ReadAll(file), "FLV stalled") << c.name;
    }
  }
  SetPageReadTimeout(pageTimeout);
}

// Addresses are sent percent-encoded where they hold what may not stand in
// a request line.
TEST_F(RunnerDownload, AnAddressWithSpacesAndLettersBeyondAsciiIsFetched) {
  // The served path is the address's percent-encoded form: a space becomes %20, "é" becomes its
  // UTF-8 bytes %C3%A9, and the quote becomes %22.
  site_.Serve(kMediaHost, "/my%20clips/caf%C3%A9%22.flv", FakeResponse::Page(kBody, "video/x-flv"));
  const TaskPtr task = AddDownload(QStringLiteral("http://media.example/my clips/caf\u00e9\".flv"), QStringLiteral("cafe.flv"));
  RunToEnd();
  EXPECT_EQ(StateOf(task), TaskState::Downloaded);
  EXPECT_EQ(ReadAll(PathOf(QStringLiteral("cafe.flv"))), kBody);
}

}  // namespace
}  // namespace tollimar::test
