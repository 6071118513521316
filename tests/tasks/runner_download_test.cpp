#include "runner_harness.h"
#include "support/file_bytes.h"

#include "tasks/task_grid.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>

namespace tollimar::test {
namespace {

const QString kMediaHost = QStringLiteral("media.example");
const QString kClip = QStringLiteral("http://media.example/clip.flv");

class RunnerDownload : public RunnerTest {
 protected:
  RunnerDownload() { site_.Serve(kMediaHost, "/clip.flv", FakeResponse::Page(kBody, "video/x-flv")); }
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
  const Case cases[] = {
      {"whole body", FakeResponse::Page(body, "video/x-flv"), TaskState::Downloaded, body},
      {"body stops halfway", FakeResponse::StopsHalfway(body), TaskState::DownloadFailed, body.left(4096)},
      {"not found", FakeResponse::Status(404, "no such video"), TaskState::DownloadFailed, QByteArray()},
  };
  for (const Case& c : cases) {
    site_.Serve(kMediaHost, "/case.flv", c.answer);
    const QString file = PathOf(QString::fromLatin1(c.name) + QStringLiteral(".flv"));
    QFile::remove(file);
    const TaskPtr task = AddDownload(QStringLiteral("http://media.example/case.flv"), file);
    RunToEnd();
    const TzelTaskItem record = SnapshotTask(task);
    EXPECT_EQ(record.State, c.state) << c.name;
    EXPECT_EQ(ReadAll(file), c.file) << c.name;
    EXPECT_EQ(record.MediaUrl, QStringLiteral("http://media.example/case.flv")) << c.name;
    EXPECT_TRUE(LogHas(QStringLiteral("Downloaded video save to:") + file)) << c.name;
    EXPECT_TRUE(record.DownloadStart.isValid() && record.DownloadEnd >= record.DownloadStart) << c.name;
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
  EXPECT_EQ(states_, (std::vector<int>{TaskState::Analyzing, TaskState::Downloading, TaskState::Downloaded,
                                       TaskState::Downloaded}));
  const QStringList lines = log_.Lines();
  ASSERT_EQ(lines.size(), 3);
  EXPECT_TRUE(lines[0].startsWith(QStringLiteral("Vedio download begin:")));
  EXPECT_TRUE(lines[1].startsWith(QStringLiteral("Vedio download end:")));
  EXPECT_EQ(lines[2], QStringLiteral("Downloaded video save to:") + record.DownloadFile);
}

TEST_F(RunnerDownload, AFailedTaskIsRunAgainAndAFinishedOneSkipped) {
  const TaskPtr failed = AddDownload(kClip, QStringLiteral("again.flv"));
  const TaskPtr finished = AddDownload(QStringLiteral("http://media.example/done.flv"), QStringLiteral("done.flv"));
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
    if (state == TaskState::Downloading && !added) added = AddDownload(kClip, QStringLiteral("added.flv"));
  };
  RunToEnd(hooks);
  ASSERT_TRUE(added);
  EXPECT_EQ(StateOf(added), TaskState::Downloaded);
  EXPECT_EQ(ReadAll(PathOf(QStringLiteral("added.flv"))), kBody);
  EXPECT_EQ(runs_ended_, 1);
}

TEST_F(RunnerDownload, StopDuringADownloadKeepsThePartialDataAndBreaksTheRest) {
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
  EXPECT_GE(ReadAll(PathOf(QStringLiteral("partial.flv"))).size(), seen);
  EXPECT_TRUE(LogHas(QStringLiteral("Downloaded video save to:") + PathOf(QStringLiteral("partial.flv"))));
  EXPECT_TRUE(site_.RequestsTo(kMediaHost, "/clip.flv").isEmpty());
}

TEST_F(RunnerDownload, AnHttpsMediaAddressFailsWithTwoLogLines) {
  const QString address = QStringLiteral("https://media.example/clip.flv");
  const TaskPtr task = AddDownload(address, QStringLiteral("secure.flv"));
  RunToEnd();
  EXPECT_EQ(StateOf(task), TaskState::Failed);
  EXPECT_EQ(log_.Lines(), (QStringList{QStringLiteral("Support only http URLs!"), QStringLiteral("url:") + address}));
  EXPECT_EQ(site_.RequestCount(), 0);
}

TEST_F(RunnerDownload, AFileThatCannotBeWrittenFailsTheTaskAndTheRunGoesOn) {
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
  EXPECT_LE(draws, 20 * seconds + 4) << draws << " draws in " << seconds << " s";
  EXPECT_EQ(last_drawn, big.BodyLength()) << "the last progress value must be drawn";
}

}  // namespace
}  // namespace tollimar::test
