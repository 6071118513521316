// The main window driven through its real controls and menus, with the
// desktop and the other windows replaced by the harness's fakes; runs
// against the fake site.

#include "app/chrome/picture_button.h"
#include "app/destination_file.h"
#include "app/shred_adapter.h"
#include "app/custom_scroll_bar.h"
#include "app/skip_panel.h"
#include "app/task_grid_area.h"
#include "app/task_grid_view.h"
#include "fixtures/fake_site/fake_site.h"
#include "main_window_harness.h"
#include "support/window_tests.h"
#include "tasks/settings.h"
#include "tasks/task_engine.h"
#include "update/update_check.h"

#include <QAccessible>
#include <QAction>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QMenu>
#include <QSignalSpy>
#include <QSystemTrayIcon>
#include <QTemporaryDir>
#include <QTest>

using namespace tollimar;
using tollimar::test::MainWindowHarness;

namespace {

// The host the fake site serves; downloads reach it through the test proxy.
const QString kMediaHost = QStringLiteral("media.example");

// Finds a child by object name and calls qFatal if it is absent, so a renamed control stops the
// run with its name instead of crashing on null. The type defaults to PictureButton.
template <typename T = chrome::PictureButton>
T* Control(TForm_BAT& window, const char* name) {
  T* control = window.findChild<T*>(QString::fromLatin1(name));
  if (!control) qFatal("no control %s", name);
  return control;
}

// Reads column 1 of grid rows 1 to Count(), giving the task sources in grid order.
QStringList Sources(TaskEngine& engine) {
  QStringList sources;
  for (int row = 1; row <= engine.Count(); ++row) sources << engine.Grid().Cell(1, row);
  return sources;
}

// Stops the run if the file cannot be opened or fully written.
void WriteFile(const QString& path, const QByteArray& bytes) {
  QFile file(path);
  if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size()) qFatal("cannot write %s", qPrintable(path));
}

// A valid one-pixel GIF.
const QByteArray kGif = QByteArray::fromHex(
    "4749463839610100010080000000000000ffffff21f90400000000002c00000000010001000002024401003b");

}  // namespace

class MainWindowTest : public QObject {
  Q_OBJECT

 private slots:
  void commandsThatRewriteTasksAreRefusedWhileOneIsActive();
  void deleteAsksForOneOrSeveralTasks_data();
  void deleteAsksForOneOrSeveralTasks();
  void editOpensTheDialogOfTheTaskKind_data();
  void editOpensTheDialogOfTheTaskKind();
  void stopShowsIdleAtOnceAndStartWaitsForTheRunToEnd();
  void closingDuringARunAsks_data();
  void closingDuringARunAsks();
  void skipPanelFollowsTheState_data();
  void skipPanelFollowsTheState();
  void destinationFileOfEachKind_data();
  void destinationFileOfEachKind();
  void destinationCommands();
  void shredRunsOffTheWindowAndLogsEachFile();
  void shredAnsweredNoShredsNothing();
  void shredWithTheRealShredder();
  void updateButton_data();
  void updateButton();
  void hintsWhileTheMouseIsOverAButton_data();
  void hintsWhileTheMouseIsOverAButton();
  void cornerSquareShowsAndHidesTheScrollBars();
  void draggedByTheGridOutsideItsCells_data();
  void draggedByTheGridOutsideItsCells();
  void menusInTheirOrder();
  void toolButtonsOpenTheirTools();
  void nextShowOptionIsStored();
  void controlsHaveAccessibleNames();
};

// Task b is Downloading, so commands that rewrite tasks are refused. Each such menu item, a double
// click on the third task's cell and the Start button are tried on the selected stopped task c,
// and none of them asks anything or changes the engine.
void MainWindowTest::commandsThatRewriteTasksAreRefusedWhileOneIsActive() {
  MainWindowHarness h;
  h.AddDownload(QStringLiteral("a"), QStringLiteral("/tmp/a.flv"));
  h.AddDownload(QStringLiteral("b"), QStringLiteral("/tmp/b.flv"), TaskState::Downloading);
  const TaskPtr stopped = h.AddDownload(QStringLiteral("c"), QStringLiteral("/tmp/c.flv"), TaskState::Break);
  h.Show();
  TaskGridView* grid = h.Window().StringGrid1();
  // SelectRows takes 1-based grid rows, so row 3 is task c.
  grid->SelectRows(3, 3);

  for (const char* item : {"Delete Task", "Edit Task", "Clear All Task", "Reset Task", "Start"})
    h.GridMenuItem(QString::fromLatin1(item))->trigger();
  // Model row 2 is the third task; the double click opens no task dialog either.
  QTest::mouseDClick(grid->viewport(), Qt::LeftButton, {}, grid->visualRect(grid->model()->index(2, 1)).center());
  QTest::mouseClick(Control(h.Window(), "btnStart"), Qt::LeftButton);

  QVERIFY(h.confirmations.empty());  // refused before anything is asked
  QVERIFY(h.task_dialogs.empty());
  QCOMPARE(h.Engine().Count(), 3);
  QCOMPARE(SnapshotTask(stopped).State, TaskState::Break);
  QVERIFY(!h.Engine().Running());

  // Moving still works, and the selection moves with the task.
  QTest::mouseClick(Control(h.Window(), "btnSetUp"), Qt::LeftButton);
  // Moving c up swaps it with b, giving a, c, b, and the selection follows c to row 2.
  QCOMPARE(Sources(h.Engine()), (QStringList{"a", "c", "b"}));
  QCOMPARE(grid->SelectedRows(), std::make_pair(2, 2));
  h.GridMenuItem(QStringLiteral("Up"))->trigger();
  QCOMPARE(Sources(h.Engine()), (QStringList{"c", "a", "b"}));
  h.GridMenuItem(QStringLiteral("Up"))->trigger();  // already at the top
  QCOMPARE(Sources(h.Engine()), (QStringList{"c", "a", "b"}));
  // Down moves c from row 1 back to row 2.
  QTest::mouseClick(Control(h.Window(), "btnSetDown"), Qt::LeftButton);
  QCOMPARE(Sources(h.Engine()), (QStringList{"a", "c", "b"}));
  QCOMPARE(grid->SelectedRows(), std::make_pair(2, 2));
}

// first and last are the 1-based grid rows to select. The question uses the plural once more than
// one row is selected, and Cancel leaves every task in place.
void MainWindowTest::deleteAsksForOneOrSeveralTasks_data() {
  QTest::addColumn<int>("first");
  QTest::addColumn<int>("last");
  QTest::addColumn<int>("answer");
  QTest::addColumn<QString>("question");
  QTest::addColumn<QStringList>("left");
  QTest::newRow("one row, Yes") << 2 << 2 << chrome::kMessageYes << "Are You Sure To Delete The Task?"
                                << QStringList{"a", "c"};
  // Rows 1 and 2 hold a and b, so only c is left.
  QTest::newRow("two rows, Yes") << 1 << 2 << chrome::kMessageYes << "Are You Sure To Delete These Tasks?"
                                 << QStringList{"c"};
  QTest::newRow("three rows, Cancel") << 1 << 3 << chrome::kMessageCancel << "Are You Sure To Delete These Tasks?"
                                      << QStringList{"a", "b", "c"};
}

void MainWindowTest::deleteAsksForOneOrSeveralTasks() {
  QFETCH(int, first);
  QFETCH(int, last);
  QFETCH(int, answer);
  QFETCH(QString, question);
  QFETCH(QStringList, left);
  MainWindowHarness h;
  for (const char* source : {"a", "b", "c"}) h.AddDownload(QString::fromLatin1(source), QStringLiteral("/tmp/x.flv"));
  h.Window().StringGrid1()->SelectRows(first, last);
  h.confirm_answer = answer;
  h.GridMenuItem(QStringLiteral("Delete Task"))->trigger();
  QCOMPARE(h.confirmations.size(), size_t{1});
  QCOMPARE(h.confirmations[0].text, question);
  // Delete asks with Yes and Cancel whatever the number of rows.
  QCOMPARE(h.confirmations[0].buttons, chrome::MessageButton::Yes | chrome::MessageButton::Cancel);
  QCOMPARE(Sources(h.Engine()), left);
}

// Download with convert still opens the download dialog; upload opens the separate upload editor,
// marked by 0.
void MainWindowTest::editOpensTheDialogOfTheTaskKind_data() {
  QTest::addColumn<int>("kinds");
  QTest::addColumn<int>("dialog_mode");  // 0: the upload dialog
  QTest::newRow("download") << int(tkDownload) << int(tkDownload);
  QTest::newRow("download and convert") << int(tkDownload | tkConvert) << int(tkDownload);
  QTest::newRow("convert") << int(tkConvert) << int(tkConvert);
  QTest::newRow("upload") << int(tkUpload) << 0;
}

void MainWindowTest::editOpensTheDialogOfTheTaskKind() {
  QFETCH(int, kinds);
  QFETCH(int, dialog_mode);
  MainWindowHarness h;
  const TaskPtr task = h.AddDownload(QStringLiteral("a"), QStringLiteral("/tmp/a.flv"));
  // The kind is changed after AddDownload, which always creates a download.
  UpdateTask(task, [kinds](TzelTaskItem& record) { record.Kinds = static_cast<TaskKinds>(kinds); });
  h.Window().StringGrid1()->SelectRows(1, 1);
  h.GridMenuItem(QStringLiteral("Edit Task"))->trigger();
  if (dialog_mode == 0) {
    QCOMPARE(h.upload_edits, 1);
    QVERIFY(h.task_dialogs.empty());
  } else {
    QCOMPARE(h.task_dialogs, std::vector<TaskKinds>{static_cast<TaskKinds>(dialog_mode)});
    // The fake dialog's fixed source on the task shows the edit went through and was kept, since
    // dialog_answer is true.
    QCOMPARE(SnapshotTask(task).Source, QStringLiteral("http://media.example/from-dialog.flv"));
  }
}

// Stop must show the idle buttons at once, even though the runner is still finishing its step.
// Start is refused until RunEnded and works again after it. The endless response keeps the first
// download running long enough to be stopped.
void MainWindowTest::stopShowsIdleAtOnceAndStartWaitsForTheRunToEnd() {
  test::FakeSite site;
  test::ProxyThroughFakeSite proxy(site);
  site.Serve(kMediaHost, "/endless.flv", test::FakeResponse::SlowEndless(std::chrono::milliseconds(10)));
  site.Serve(kMediaHost, "/clip.flv", test::FakeResponse::Page(QByteArray(2000, 'v'), "video/x-flv"));
  QTemporaryDir folder;
  MainWindowHarness h;
  h.Show();
  h.AddDownload(QStringLiteral("http://media.example/endless.flv"), folder.filePath(QStringLiteral("e.flv")));
  h.AddDownload(QStringLiteral("http://media.example/clip.flv"), folder.filePath(QStringLiteral("c.flv")));
  auto* start = Control(h.Window(), "btnStart");
  auto* stop = Control(h.Window(), "btnStop");
  // With this ticked, the ended run calls the fake power switch once.
  Control<QCheckBox>(h.Window(), "CheckBox_CloseComputer")->setChecked(true);
  QSignalSpy begun(&h.Engine(), &TaskEngine::RunBegun);
  QSignalSpy ended(&h.Engine(), &TaskEngine::RunEnded);

  QTest::mouseClick(start, Qt::LeftButton);
  // The skip panel appears while downloading, so waiting for it shows the run reached that state.
  QTRY_VERIFY_WITH_TIMEOUT(!h.Window().btnSkip()->isHidden(), 10000);  // downloading
  QVERIFY(start->isHidden());
  QVERIFY(!stop->isHidden());
  QTest::mouseClick(stop, Qt::LeftButton);
  // Idle at once, before the runner has ended its step.
  QVERIFY(!start->isHidden());
  QVERIFY(stop->isHidden());
  QVERIFY(h.Window().btnSkip()->isHidden());
  QTest::mouseClick(start, Qt::LeftButton);  // refused: the stopped runner still runs
  QCOMPARE(h.power_offs, 0);
  // begun stays at 1, so the refused Start did not begin a second run.
  QTRY_COMPARE_WITH_TIMEOUT(ended.count(), 1, 10000);
  QCOMPARE(begun.count(), 1);
  // Stop with the shutdown option ticked still powers off once the run ended.
  QCOMPARE(h.power_offs, 1);

  // Once the run has ended, Start works again.
  site.Serve(kMediaHost, "/endless.flv", test::FakeResponse::Page(QByteArray(100, 'x'), "video/x-flv"));
  // Unticked, so the second run must not power off again.
  Control<QCheckBox>(h.Window(), "CheckBox_CloseComputer")->setChecked(false);
  QTest::mouseClick(start, Qt::LeftButton);
  QTRY_COMPARE_WITH_TIMEOUT(ended.count(), 2, 10000);
  QCOMPARE(begun.count(), 2);
  QCOMPARE(h.power_offs, 1);
  QVERIFY(!start->isHidden());
  // The run wrote to the program's log, which the log window shows.
  QVERIFY(!h.log.Lines().filter(QStringLiteral("Vedio download begin:")).isEmpty());
}

// An idle window closes without asking; a running one asks Yes/No, even while hidden in the tray.
void MainWindowTest::closingDuringARunAsks_data() {
  QTest::addColumn<bool>("running");
  QTest::addColumn<bool>("hidden_in_tray");
  QTest::addColumn<int>("answer");
  QTest::addColumn<bool>("closes");
  QTest::newRow("idle: no question") << false << false << chrome::kMessageNo << true;
  QTest::newRow("running, No stays") << true << false << chrome::kMessageNo << false;
  QTest::newRow("running, Yes closes") << true << false << chrome::kMessageYes << true;
  QTest::newRow("running in the tray, No stays") << true << true << chrome::kMessageNo << false;
}

void MainWindowTest::closingDuringARunAsks() {
  QFETCH(bool, running);
  QFETCH(bool, hidden_in_tray);
  QFETCH(int, answer);
  QFETCH(bool, closes);
  test::FakeSite site;
  test::ProxyThroughFakeSite proxy(site);
  site.Serve(kMediaHost, "/endless.flv", test::FakeResponse::SlowEndless(std::chrono::milliseconds(10)));
  QTemporaryDir folder;
  MainWindowHarness h;
  h.Show();
  if (running) {
    h.AddDownload(QStringLiteral("http://media.example/endless.flv"), folder.filePath(QStringLiteral("e.flv")));
    // The engine is started directly, and the hidden Start button shows that the window noticed
    // the run.
    QVERIFY(h.Engine().Start());
    QTRY_VERIFY_WITH_TIMEOUT(Control(h.Window(), "btnStart")->isHidden(), 10000);
  }
  if (hidden_in_tray) h.Window().hide();
  h.message_answer = answer;
  // close() returns whether the close was accepted, which here follows the fake's answer.
  QCOMPARE(h.Window().close(), closes);
  QCOMPARE(h.messages.size(), size_t{running ? 1u : 0u});
  if (running) {
    QCOMPARE(h.messages[0].text, QStringLiteral("A task is in progress. \rAre you sure to close the application?"));
    QCOMPARE(h.messages[0].buttons, chrome::kButtonsYesNo);
  }
  // A refused close leaves visibility as it was: shown, or still hidden in the tray.
  if (!closes) QCOMPARE(h.Window().isVisible(), !hidden_in_tray);
}

// Only the downloading, converting and uploading rows show the panel, each with its own animation
// file from the picture folder; when the file is missing the panel shows without a movie.
void MainWindowTest::skipPanelFollowsTheState_data() {
  QTest::addColumn<int>("state");
  QTest::addColumn<bool>("with_files");
  QTest::addColumn<bool>("shown");
  QTest::addColumn<QString>("animation");
  QTest::newRow("downloading") << 10 << true << true << "download.gif";
  QTest::newRow("converting") << 30 << true << true << "Convert.gif";
  QTest::newRow("uploading") << 70 << true << true << "Upload.gif";
  QTest::newRow("analysing: hidden") << 1 << true << false << "";
  QTest::newRow("signing in: hidden") << 50 << true << false << "";
  QTest::newRow("downloaded: hidden") << 20 << true << false << "";
  QTest::newRow("downloading, no file: shown empty") << 10 << false << true << "";
}

void MainWindowTest::skipPanelFollowsTheState() {
  QFETCH(int, state);
  QFETCH(bool, with_files);
  QFETCH(bool, shown);
  QFETCH(QString, animation);
  QTemporaryDir pictures;
  if (with_files)
    for (const char* name : {"download.gif", "Convert.gif", "Upload.gif"})
      WriteFile(pictures.filePath(QString::fromLatin1(name)), kGif);
  MainWindowHarness h(pictures.path() + QLatin1Char('/'));
  SkipPanel* panel = h.Window().btnSkip();
  // A panel showing another step's picture first: the new state replaces it.
  emit h.Engine().StateChanged(TaskState::Uploading);
  // A panel already showing the upload picture is switched to the row's state, so stale pictures
  // are replaced.
  emit h.Engine().StateChanged(state);
  QCOMPARE(!panel->isHidden(), shown);
  QCOMPARE(panel->ShownAnimation(), animation);
  // A movie is attached only when an animation is shown.
  QCOMPARE(panel->Image_StateGIF()->movie() != nullptr, !animation.isEmpty());
  // TaskEnded hides the panel and clears the animation whatever state it showed.
  emit h.Engine().TaskEnded();
  QVERIFY(panel->isHidden());
  QVERIFY(panel->ShownAnimation().isEmpty());
}

// Download with convert ends in the converted file; upload uses the upload parameters' file name.
void MainWindowTest::destinationFileOfEachKind_data() {
  QTest::addColumn<int>("kinds");
  QTest::addColumn<QString>("destination");
  QTest::newRow("download") << int(tkDownload) << "/v/download.flv";
  QTest::newRow("download and convert") << int(tkDownload | tkConvert) << "/v/convert.mp4";
  QTest::newRow("convert") << int(tkConvert) << "/v/convert.mp4";
  QTest::newRow("upload") << int(tkUpload) << "/v/upload.avi";
}

void MainWindowTest::destinationFileOfEachKind() {
  QFETCH(int, kinds);
  QFETCH(QString, destination);
  TzelTaskItem task;
  task.Kinds = static_cast<TaskKinds>(kinds);
  task.DownloadFile = QStringLiteral("/v/download.flv");
  task.ConvertFile = QStringLiteral("/v/convert.mp4");
  task.UploadParams.FileName = QStringLiteral("/v/upload.avi");
  QCOMPARE(DestinationFile(task), destination);
}

// Play and Open act on the current row's destination. A missing file gives an error made of the
// path, a CR and a fixed message, and with no current row both commands do nothing.
void MainWindowTest::destinationCommands() {
  QTemporaryDir folder;
  const QString present = folder.filePath(QStringLiteral("here.flv"));
  const QString missing = folder.filePath(QStringLiteral("gone.flv"));
  WriteFile(present, "video");
  MainWindowHarness h;
  h.AddDownload(QStringLiteral("a"), present);
  h.AddDownload(QStringLiteral("b"), missing);
  TaskGridView* grid = h.Window().StringGrid1();

  grid->SelectRows(1, 1);
  h.GridMenuItem(QStringLiteral("Play Destination Video"))->trigger();
  h.GridMenuItem(QStringLiteral("Open Destination Directory"))->trigger();
  QCOMPARE(h.played, QStringList{present});
  QCOMPARE(h.shown_in_file_manager, QStringList{present});

  grid->SelectRows(2, 2);
  h.GridMenuItem(QStringLiteral("Play Destination Video"))->trigger();
  QCOMPARE(h.errors, QStringList{missing + QStringLiteral("\rVideo File Not Exists!")});
  QCOMPARE(h.played.size(), 1);

  // Clearing both the selection and the current index leaves no current row.
  grid->clearSelection();
  grid->setCurrentIndex(QModelIndex());
  h.GridMenuItem(QStringLiteral("Play Destination Video"))->trigger();  // no current row: nothing
  h.GridMenuItem(QStringLiteral("Open Destination Directory"))->trigger();
  QCOMPARE(h.errors.size(), 1);
  QCOMPARE(h.shown_in_file_manager.size(), 1);
}

// hold_shred keeps the first file's shred blocked on its worker, so the window can be checked
// mid-job. The missing file fails and is logged and reported, and the remaining file is still
// shredded.
void MainWindowTest::shredRunsOffTheWindowAndLogsEachFile() {
  QTemporaryDir folder;
  const QString first = folder.filePath(QStringLiteral("first.bin"));
  const QString second = folder.filePath(QStringLiteral("second.bin"));
  const QString missing = folder.filePath(QStringLiteral("missing.bin"));
  WriteFile(first, "1");
  WriteFile(second, "2");
  MainWindowHarness h;
  h.Show();
  h.files_to_shred = {first, missing, second};
  h.hold_shred = true;
  auto* shred = Control(h.Window(), "btnFilePulverizer");
  QTest::mouseClick(shred, Qt::LeftButton);
  QCOMPARE(h.messages.size(), size_t{1});
  QCOMPARE(h.messages[0].text, QStringLiteral("Are You Sure To Shred The File(Unrecoverable)?"));
  QCOMPARE(h.messages[0].buttons, chrome::kButtonsYesNo);

  // The first file is being shredded on another thread while the window
  // goes on handling events: its progress arrives, the button waits.
  auto* state = Control<QLabel>(h.Window(), "Label_ShredState");
  // QTRY keeps the event loop running, letting the worker's progress reach the label as "1 of 3".
  QTRY_COMPARE(state->text(), QStringLiteral("Shredding 1 of 3: first.bin"));
  // Shredding() is true and the button disabled while the job is held.
  QVERIFY(h.Window().Shredding());
  QVERIFY(!shred->isEnabled());
  QTest::mouseClick(shred, Qt::LeftButton);  // a second shred waits for the first
  QCOMPARE(h.messages.size(), size_t{1});

  h.ReleaseShred();
  QTRY_VERIFY(!h.Window().Shredding());
  QVERIFY(shred->isEnabled());
  QCOMPARE(h.shred_calls, (QStringList{first, missing, second}));  // a failure does not stop the rest
  // Each file gets one log line, in the order the files were passed.
  QCOMPARE(h.log.Lines(), (QStringList{QStringLiteral("File shredded: ") + first, missing + QStringLiteral("is error"),
                                       QStringLiteral("File shredded: ") + second}));
  QCOMPARE(h.messages.size(), size_t{2});
  // The failure is also reported as a second message, after the confirmation.
  QCOMPARE(h.messages[1].text, missing + QStringLiteral("is error"));
}

// Answering No starts no job. An empty chooser result skips even the question, so messages stays
// at one.
void MainWindowTest::shredAnsweredNoShredsNothing() {
  MainWindowHarness h;
  h.files_to_shred = {h.home.file(QStringLiteral("x"))};
  h.message_answer = chrome::kMessageNo;
  h.TrayMenuItem(QStringLiteral("Shred Files"))->trigger();
  QVERIFY(!h.Window().Shredding());
  QVERIFY(h.shred_calls.isEmpty());
  h.files_to_shred.clear();  // the chooser cancelled: not even the question
  h.TrayMenuItem(QStringLiteral("Shred Files"))->trigger();
  QCOMPARE(h.messages.size(), size_t{1});
}

void MainWindowTest::shredWithTheRealShredder() {
  QTemporaryDir folder;
  const QString file = folder.filePath(QStringLiteral("secret.txt"));
  WriteFile(file, "secret");
  // The fake shredder is replaced with ShredOneFile; afterwards the file must be gone and the
  // folder empty.
  MainWindowHarness h(QString(), ShredOneFile);
  h.files_to_shred = {file};
  h.Window().ShredFiles();
  QTRY_VERIFY(!h.Window().Shredding());
  QVERIFY(!QFileInfo::exists(file));
  QCOMPARE(QDir(folder.path()).entryList(QDir::Files), QStringList());
  QCOMPARE(h.log.Lines(), QStringList{QStringLiteral("File shredded: ") + file});
}

// told lists the first line, up to the first CR, of each message shown, in order. closes says
// whether the window ends up hidden, which happens only after a started updater.
void MainWindowTest::updateButton_data() {
  QTest::addColumn<bool>("fetched");
  QTest::addColumn<bool>("newer");
  QTest::addColumn<int>("answer");
  QTest::addColumn<bool>("updater_works");
  QTest::addColumn<QStringList>("told");  // first line of each message, in order
  QTest::addColumn<int>("updater_starts");
  QTest::addColumn<bool>("closes");
  // Only the question's first line is compared, the same way the test cuts each shown message.
  const QString question = QString::fromLatin1(kUpdateQuestion).section(QLatin1Char('\r'), 0, 0);
  QTest::newRow("latest") << true << false << chrome::kMessageYes << true
                          << QStringList{"The current version is the latest version!"} << 0 << false;
  QTest::newRow("newer, No") << true << true << chrome::kMessageNo << true << QStringList{question} << 0 << false;
  QTest::newRow("newer, Yes: the updater takes over") << true << true << chrome::kMessageYes << true
                                                      << QStringList{question} << 1 << true;
  QTest::newRow("newer, Yes, the updater cannot start: the program stays")
      << true << true << chrome::kMessageYes << false
      << QStringList{question, "The updater could not be started:"} << 1 << false;
  // Not "the latest version": nothing was learnt.
  QTest::newRow("not fetched") << false << false << chrome::kMessageYes << true
                               << QStringList{"Could not check for updates:"} << 0 << false;
}

void MainWindowTest::updateButton() {
  QFETCH(bool, fetched);
  QFETCH(bool, newer);
  QFETCH(int, answer);
  QFETCH(bool, updater_works);
  QFETCH(QStringList, told);
  QFETCH(int, updater_starts);
  QFETCH(bool, closes);
  MainWindowHarness h;
  h.Show();
  // A failed Outcome stands for a check that fetched nothing, which must not be reported as
  // "latest".
  h.update_answer = fetched ? Outcome<bool>(newer) : Outcome<bool>(Result::Fail(QStringLiteral("404")));
  h.message_answer = answer;
  h.updater_starts_ok = updater_works;
  auto* button = Control(h.Window(), "btnUpdate");
  QTest::mouseClick(button, Qt::LeftButton);
  QCOMPARE(h.update_checks, 1);
  QTest::mouseClick(button, Qt::LeftButton);  // one check at a time
  QCOMPARE(h.update_checks, 1);
  // The check ends from the event loop, after which the button is enabled again.
  QTRY_VERIFY(!h.Window().CheckingForUpdate());
  QVERIFY(button->isEnabled());
  QStringList first_lines;
  for (const auto& asked : h.messages) first_lines << asked.text.section(QLatin1Char('\r'), 0, 0);
  QCOMPARE(first_lines, told);
  QCOMPARE(h.updater_starts, updater_starts);
  // Only a started updater hides the window.
  QCOMPARE(h.Window().isVisible(), !closes);
}

// Hints go to one of two labels, a general one or the move hint, each hidden until the mouse is
// over its button.
void MainWindowTest::hintsWhileTheMouseIsOverAButton_data() {
  QTest::addColumn<QString>("button");
  QTest::addColumn<QString>("label");
  QTest::addColumn<QString>("hint");
  QTest::newRow("download") << "btnDownload" << "Label_HintStr"
                            << "Add a task to download a video from YouTube, Google, Yahoo";
  QTest::newRow("shred") << "btnFilePulverizer" << "Label_HintStr" << "Shred a File (can't be recovered)";
  QTest::newRow("capture") << "btnCapture" << "Label_HintStr" << "Capture videos and audios, pictures";
  QTest::newRow("up") << "btnSetUp" << "Label_MoveHint" << "Advance task";
  QTest::newRow("down") << "btnSetDown" << "Label_MoveHint" << "Disadvance task";
}

void MainWindowTest::hintsWhileTheMouseIsOverAButton() {
  QFETCH(QString, button);
  QFETCH(QString, label);
  QFETCH(QString, hint);
  MainWindowHarness h;
  h.Show();
  auto* control = h.Window().findChild<chrome::PictureButton*>(button);
  auto* shown = h.Window().findChild<QLabel*>(label);
  QVERIFY(control && shown);
  QVERIFY(shown->isHidden());
  QTest::mouseMove(control, control->rect().center());
  QTRY_VERIFY(!shown->isHidden());
  QCOMPARE(shown->text(), hint);
  QVERIFY(control->toolTip().isEmpty());  // the label shows it, not a tool tip
  // Moving to the grid's viewport leaves the button, which hides the label again.
  QTest::mouseMove(h.Window().StringGrid1()->viewport(), QPoint(300, 100));
  QTRY_VERIFY(shown->isHidden());
}

// The corner square toggles between "+", where the bars stay, and empty, where the bars hide once
// the mouse leaves and come back while the mouse is over the square or a bar. With the bars
// hidden, the grid takes the whole area's width.
void MainWindowTest::cornerSquareShowsAndHidesTheScrollBars() {
  MainWindowHarness h;
  h.Show();
  TaskGridArea* area = h.Window().GridArea();
  QLabel* square = area->cornerSquare();
  const QPoint away = area->grid()->viewport()->rect().center();
  QCOMPARE(square->text(), QStringLiteral("+"));
  QVERIFY(area->BarsShown());
  QVERIFY(!area->verticalBar()->isHidden());

  QTest::mouseMove(square, square->rect().center());
  QTest::mouseClick(square, Qt::LeftButton, {}, square->rect().center());  // empty: the bars hide once the mouse is gone
  QCOMPARE(square->text(), QString());
  QTest::mouseMove(area->grid()->viewport(), away);
  QTRY_VERIFY(!area->BarsShown());
  QVERIFY(area->verticalBar()->isHidden());
  QCOMPARE(area->grid()->width(), area->width());

  QTest::mouseMove(square, square->rect().center());  // pointing at it shows them
  QTRY_VERIFY(area->BarsShown());
  QVERIFY(area->grid()->width() < area->width());
  // Moving on to a bar keeps them, so they can be used.
  QTest::mouseMove(area->verticalBar(), QPoint(5, 40));
  // Lets queued events run before checking that the bars really stayed.
  QCoreApplication::processEvents();
  QVERIFY(area->BarsShown());
  QTest::mouseMove(area->grid()->viewport(), away);
  QTRY_VERIFY(!area->BarsShown());

  QTest::mouseMove(square, square->rect().center());
  QTRY_VERIFY(area->BarsShown());
  QTest::mouseClick(square, Qt::LeftButton, {}, square->rect().center());  // "+" again: the bars stay
  QCOMPARE(square->text(), QStringLiteral("+"));
  QTest::mouseMove(area->grid()->viewport(), away);
  // Lets queued events run, so a hide that was wrongly scheduled would show up here.
  QCoreApplication::processEvents();
  QVERIFY(area->BarsShown());
}

// Pressing empty grid space below the rows drags the window, but pressing a cell does not.
void MainWindowTest::draggedByTheGridOutsideItsCells_data() {
  QTest::addColumn<int>("row");  // model row pressed, -1 for below the last row
  QTest::addColumn<bool>("moves");
  QTest::newRow("below the rows") << -1 << true;
  QTest::newRow("a cell keeps its press") << 0 << false;
}

void MainWindowTest::draggedByTheGridOutsideItsCells() {
  QFETCH(int, row);
  QFETCH(bool, moves);
  MainWindowHarness h;
  h.AddDownload(QStringLiteral("a"), QStringLiteral("/tmp/a.flv"));
  h.Window().move(50, 50);
  h.Show();
  TaskGridView* grid = h.Window().StringGrid1();
  // 10 pixels above the viewport's bottom edge lies below the single task row.
  const QPoint at = row < 0 ? QPoint(100, grid->viewport()->height() - 10)
                            : grid->visualRect(grid->model()->index(row, 1)).center();
  const QPoint start = h.Window().pos();
  QTest::mousePress(grid->viewport(), Qt::LeftButton, {}, at);
  QTest::mouseMove(grid->viewport(), at + QPoint(30, 20));
  QTest::mouseRelease(grid->viewport(), Qt::LeftButton, {}, at + QPoint(30, 20));
  // The window moves by the (30,20) drag, for example from (50,50) to (80,70).
  QCOMPARE(h.Window().pos(), moves ? start + QPoint(30, 20) : start);
}

void MainWindowTest::menusInTheirOrder() {
  MainWindowHarness h;
  QCOMPARE(MainWindowHarness::MenuTexts(h.Window().PopupMenu1()),
           (QStringList{"Add Download Task", "Add Convert Task", "Add Upload Task", "-", "Edit Task", "Delete Task",
                        "-", "Reset Task", "-", "Up", "Down", "-", "Clear All Task", "-", "Start", "Stop", "-",
                        "Open Destination Directory", "Play Destination Video", "-", "Show Log"}));
  // The tray menu must be the very object the notification icon uses as its context menu.
  QCOMPARE(MainWindowHarness::MenuTexts(h.Window().PopupMenu_Taskbar()),
           (QStringList{"Main Window", "-", "Upload Video", "Download Video", "Convert Video", "-", "Search Video",
                        "Capture Video", "Play Video", "YouTube Manager", "-", "Destroy Duplicates", "Shred Files",
                        "-", "About...", "Exit"}));
  QCOMPARE(h.icon.icon()->contextMenu(), h.Window().PopupMenu_Taskbar());
}

void MainWindowTest::toolButtonsOpenTheirTools() {
  MainWindowHarness h;
  h.Show();
  // Each tool button passes its tool to open_tool, in click order.
  for (const char* name : {"btnSearchVideo", "btnYoutubeManager", "btnDeleteDuplicates", "btnCapture"})
    QTest::mouseClick(Control(h.Window(), name), Qt::LeftButton);
  QCOMPARE(h.tools, (std::vector<MainTool>{MainTool::Search, MainTool::Manager, MainTool::Cleaner, MainTool::Capture}));
  QTest::mouseClick(Control(h.Window(), "btnPlay"), Qt::LeftButton);
  QCOMPARE(h.played, QStringList{QString()});  // an empty player

  // A new download task starts in the default download folder; on OK it is added.
  QTest::mouseClick(Control(h.Window(), "btnDownload"), Qt::LeftButton);
  QCOMPARE(h.task_dialogs, std::vector<TaskKinds>{tkDownload});
  QCOMPARE(h.Engine().Count(), 1);
  // TaskAt(1) is the first task, so the engine numbers tasks from 1.
  QCOMPARE(SnapshotTask(h.Engine().TaskAt(1)).Kinds, TaskKinds{tkDownload});
  h.dialog_answer = false;
  // With dialog_answer false the convert dialog counts as cancelled, so no task is added.
  QTest::mouseClick(Control(h.Window(), "btnConvert"), Qt::LeftButton);
  QCOMPARE(h.Engine().Count(), 1);

  QTest::mouseClick(Control(h.Window(), "btnHelp"), Qt::LeftButton);
  QTest::mouseClick(Control(h.Window(), "Image_Logo"), Qt::LeftButton);
  // Help and the logo open the two addresses set in Fakes, in click order.
  QCOMPARE(h.opened_addresses,
           (QStringList{"http://www.tollimar.example/help/", "http://www.tollimar.example/"}));
}

// Unticking the next-show box stores 0 at once. A second window built on the same context reads it
// back and starts unticked, and its shutdown option starts unticked as well.
void MainWindowTest::nextShowOptionIsStored() {
  MainWindowHarness h;
  h.Show();
  auto* option = Control<QCheckBox>(h.Window(), "CheckBox_NextShow");
  QVERIFY(option->isChecked());  // the flag's default is 1
  // A click at x 6, vertically centred, toggles the box.
  QTest::mouseClick(option, Qt::LeftButton, {}, QPoint(6, option->height() / 2));
  QCOMPARE(ReadPopBoxShowFlag(), 0);
  // A new window reads it back.
  TForm_BAT again(MainWindowContext{h.log_window, h.icon, h.log, MainThreadDispatcher()}, h.Fakes());
  QVERIFY(!Control<QCheckBox>(again, "CheckBox_NextShow")->isChecked());
  QVERIFY(!Control<QCheckBox>(again, "CheckBox_CloseComputer")->isChecked());
  // The click goes to the first window's box again and stores 1.
  QTest::mouseClick(option, Qt::LeftButton, {}, QPoint(6, option->height() / 2));
  QCOMPARE(ReadPopBoxShowFlag(), 1);
}

// Every button in the window must expose a non-empty accessible name, and a failure names the
// object and its class.
void MainWindowTest::controlsHaveAccessibleNames() {
  MainWindowHarness h;
  for (QAbstractButton* button : h.Window().findChildren<QAbstractButton*>()) {
    QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(button);
    QVERIFY(accessible);
    QVERIFY2(!accessible->text(QAccessible::Name).isEmpty(),
             qPrintable(button->objectName() + QLatin1Char(' ') + button->metaObject()->className()));
  }
  QCOMPARE(Control(h.Window(), "btnSetUp")->accessibleName(), QStringLiteral("Advance task"));
  QCOMPARE(Control(h.Window(), "btnStart")->accessibleName(), QStringLiteral("Start"));
}

TOLLIMAR_WINDOW_TEST(MainWindowTest)
#include "main_window_test.moc"
