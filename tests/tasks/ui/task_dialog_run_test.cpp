// Tasks made in the add/edit task dialog run to finished files: a download,
// a download converted afterwards and a conversion of a local file, the
// downloads from the fake site.

#include "../../convert/conversion_harness.h"
#include "fixtures/fake_site/fake_site.h"
#include "support/temp_home.h"
#include "support/window_tests.h"
#include "tasks/settings.h"
#include "tasks/task_engine.h"
#include "tasks/ui/form_add_task.h"
#include "tasks/ui/show_task_dialog.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>

#include <functional>

using namespace tollimar;

namespace {

const QString kAddress = QStringLiteral("http://media.example/holiday.avi");

// Fills the add/edit task dialog that is about to open and clicks OK.
void FillNextDialog(const std::function<void(TForm_AddTask&)>& fill) {
  QTimer::singleShot(0, qApp, [fill] {
    auto* dialog = qobject_cast<TForm_AddTask*>(QApplication::activeModalWidget());
    if (!dialog) return;
    fill(*dialog);
    QTest::mouseClick(dialog->findChild<QAbstractButton*>(QStringLiteral("btnOK")), Qt::LeftButton);
  });
}

void Type(TForm_AddTask& dialog, const char* box, const QString& text) {
  auto* edit = dialog.findChild<QLineEdit*>(QString::fromLatin1(box));
  if (!edit) edit = dialog.findChild<QComboBox*>(QString::fromLatin1(box))->lineEdit();
  edit->selectAll();
  QTest::keyClicks(edit, text);
}

}  // namespace

class TaskDialogRunTest : public QObject {
  Q_OBJECT

 private slots:
  void tasksFromTheDialogRunToFinishedFiles();
};

void TaskDialogRunTest::tasksFromTheDialogRunToFinishedFiles() {
  test::TempHome home;
  QVERIFY(QFile::link(test::PluginFolder(), home.file(QStringLiteral("LibAV"))));
  const QString out = home.file(QStringLiteral("out/"));
  QVERIFY(QDir().mkpath(out));
  QVERIFY(WriteDefaultDownloadFolder(out));
  const QString clip = test::TestClip();
  QFile clipFile(clip);
  QVERIFY(clipFile.open(QIODevice::ReadOnly));

  test::FakeSite site;
  test::ProxyThroughFakeSite proxy(site);
  site.Serve(QStringLiteral("media.example"), QStringLiteral("/holiday.avi"),
             test::FakeResponse::Page(clipFile.readAll(), "video/x-msvideo"));

  TaskEngine engine(home.file(QStringLiteral("LibAV")));
  QWidget owner;
  FillNextDialog([](TForm_AddTask& dialog) { Type(dialog, "Edit_URL", kAddress); });
  QVERIFY(ShowTaskDialog(&owner, engine, tkDownload));
  FillNextDialog([](TForm_AddTask& dialog) {
    Type(dialog, "Edit_URL", kAddress);
    QTest::mouseClick(dialog.findChild<QAbstractButton*>(QStringLiteral("CheckBox_ConvertVideo")), Qt::LeftButton);
    Type(dialog, "Edit_VideoDescFileName", QStringLiteral("converted.mp4"));
  });
  QVERIFY(ShowTaskDialog(&owner, engine, tkDownload));
  FillNextDialog([clip](TForm_AddTask& dialog) { Type(dialog, "Edit_LocalVideoFileName", clip); });
  QVERIFY(ShowTaskDialog(&owner, engine, tkConvert));
  QCOMPARE(engine.Count(), 3);

  QSignalSpy ended(&engine, &TaskEngine::RunEnded);
  QVERIFY(engine.Start());
  QVERIFY(ended.wait(120000));

  const QString expected[] = {out + QStringLiteral("holiday.avi"), out + QStringLiteral("converted.mp4"),
                              out + QStringLiteral("clip.mp4")};
  for (int row = 1; row <= 3; ++row) {
    const TaskPtr task = engine.TaskAt(row);
    QVERIFY2(IsTaskFinished(*task), qPrintable(QStringLiteral("row %1 state %2").arg(row).arg(task->State)));
    const QString& file = expected[row - 1];
    QVERIFY2(QFileInfo(file).size() > 0, qPrintable(file));
  }
  QCOMPARE(QFileInfo(out + QStringLiteral("holiday.avi")).size(), QFileInfo(clip).size());
}

TOLLIMAR_WINDOW_TEST(TaskDialogRunTest)
#include "task_dialog_run_test.moc"
