/*
 * Drives the add/edit task dialog with simulated typing and clicks, one private slot per
 * behaviour, and checks the task it builds, the controls it shows and what it stores. Each case
 * gets a new temporary home from init and loses it in cleanup; init also creates an out/ folder
 * and writes it as the default download folder, so expected paths are built from out(). Controls
 * are found by object name through Find, which stops the whole run when a name is missing. Message
 * windows and file choosers are modal, so cases answer them through AnswerModal, which schedules
 * the answering code before the clicking code runs.
 */
#include "tasks/ui/form_add_task.h"

#include "../../convert/conversion_harness.h"
#include "account/account_store.h"
#include "account/password_cipher.h"
#include "app/chrome/message_window.h"
#include "app/chrome/picture_button.h"
#include "convert/format_list.h"
#include "convert/ui/form_vcs.h"
#include "support/temp_home.h"
#include "support/window_tests.h"
#include "tasks/settings.h"
#include "tasks/task_engine.h"
#include "tasks/ui/show_task_dialog.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QStackedWidget>
#include <QTest>
#include <QTimer>

#include <functional>
#include <memory>

using namespace tollimar;

namespace {

// Several cases reuse this address. The expected names such as yt_AbC_12.flv show that the dialog
// builds file names from the v= value.
const QString kWatchPage = QStringLiteral("http://www.youtube.com/watch?v=AbC_12");

// Looks a descendant up by object name and type. A missing or differently typed control ends the
// run with qFatal instead of failing one case, because every later step would dereference the
// pointer.
template <typename T>
T* Find(const QWidget& window, const char* name) {
  T* widget = window.findChild<T*>(QString::fromLatin1(name));
  if (!widget) qFatal("no control %s", name);
  return widget;
}

// Maps an extension such as .mp3 to the display text the output-format list holds, so cases select
// and compare items by that text without hard-coding captions. It relies on FindFormatItem giving
// a valid index into OutputFormatItems().
QString FormatItem(const char* extension) {
  return OutputFormatItems().at(FindFormatItem(QString::fromLatin1(extension)));
}

// Replaces the whole text with key events instead of setText, so the dialog's reactions to user
// editing run. Select-all followed by Delete clears the old text, and on an empty field the Delete
// does nothing.
void TypeInto(QLineEdit* edit, const QString& text) {
  edit->selectAll();
  QTest::keyClick(edit, Qt::Key_Delete);
  QTest::keyClicks(edit, text);
}

// The address field is an editable combo box, so the keys go into its line edit.
void TypeAddress(const TForm_AddTask& dialog, const QString& address) {
  TypeInto(Find<QComboBox>(dialog, "Edit_URL")->lineEdit(), address);
}

// Clicks the button through QTest so its signals fire as for a user. Any QAbstractButton works,
// including check boxes, which toggle.
void Click(const QWidget& window, const char* name) {
  QTest::mouseClick(Find<QAbstractButton>(window, name), Qt::LeftButton);
}

// Selects by display text. setCurrentIndex emits the combo's index-change signal, so the dialog's
// reaction to a new format runs. findText gives -1 for an absent item, which clears the selection.
void ChooseFormat(const TForm_AddTask& dialog, const char* extension) {
  auto* list = Find<QComboBox>(dialog, "ComboBox_FileExt");
  list->setCurrentIndex(list->findText(FormatItem(extension)));
}

// Runs `act`, which may open modal windows, and lets `answer` deal with the
// first modal window that opens meanwhile. Returns whether one opened.
bool AnswerModal(const std::function<void()>& act, const std::function<void(QWidget*)>& answer) {
  bool opened = false;
  QObject guard;  // no answer is left behind for a later window
  // A zero-delay timer fires only when control reaches an event loop. For a modal window that is
  // the nested loop started inside act(), so the lambda finds the window and answers it while
  // act() is still blocked.
  QTimer::singleShot(0, &guard, [&] {
    // A single-shot timer runs once, so only the window that is active at that moment is answered.
    if (QWidget* modal = QApplication::activeModalWidget()) {
      opened = true;
      answer(modal);
    }
  });
  // The timer must be queued before act() runs. In the other order, a blocking exec() would start
  // with nothing scheduled to close it.
  act();
  // Stays false when act() returns without entering an event loop: guard is then destroyed before
  // the timer fires, which cancels it.
  return opened;
}

// Clicks OK; returns the text of the message window it showed (answered with
// its OK button), or an empty text when none showed.
QString ClickOk(TForm_AddTask& dialog) {
  QString message;
  AnswerModal([&] { Click(dialog, "btnOK"); },
              [&](QWidget* modal) {
                // Only the program's own message window is read. Any other modal window is closed
                // without text, so the result stays empty for it.
                auto* window = qobject_cast<chrome::TFormMsg*>(modal);
                // The comma expression closes the window and returns in one statement; void()
                // keeps the lambda's return type void.
                if (!window) return modal->close(), void();
                message = window->label()->text();
                // The first button is taken as OK. Clicking it ends the message window's loop, so
                // the OK click inside act() can return.
                QTest::mouseClick(window->buttons().constFirst(), Qt::LeftButton);
              });
  return message;
}

// True when focus is on the named control or inside it. This covers composite fields such as an
// editable combo, whose line edit holds the focus. No focus widget counts as false.
bool HasFocusIn(const TForm_AddTask& dialog, const char* name) {
  const QWidget* field = Find<QWidget>(dialog, name);
  const QWidget* focus = dialog.focusWidget();
  return focus && (focus == field || field->isAncestorOf(focus));
}

}  // namespace

// Each private slot is a QtTest case. A _data slot supplies rows for the slot of the same name,
// and init and cleanup run around every case, including each data row.
class FormAddTaskTest : public QObject {
  Q_OBJECT

 private slots:
  void init();
  void cleanup();
  void aWatchPageShowsTheAccountGroupAndProposesItsName();
  void anUnknownFileTypeCannotBeConverted();
  void titleAndPageFollowTheMode_data();
  void titleAndPageFollowTheMode();
  void okRefusesWithTheFormsMessageAndFocusesTheField_data();
  void okRefusesWithTheFormsMessageAndFocusesTheField();
  void aConvertedDownloadGoesThroughTheTemporaryFolder();
  void editingShowsTheFormatAndAdvancedSettingsOfTheTask();
  void cancelLeavesAnEditedTaskUntouched();
  void theSameAddressIsRememberedOnce();
  void clearAllForgetsTheAddresses();
  void choosingAnAccountNameFillsOrEmptiesThePassword();
  void settingsSurviveClosingAndReopeningTheirWindow();
  void aConvertTaskShowsTheSourcesMediaDescription();
  void theSourceChooserStartsInTheSourcesFolder();
  void theFolderChooserShowsItsTitleAndEndsTheFolderWithASlash();
  void siteLinksOpenTheirPages_data();
  void siteLinksOpenTheirPages();
  void everyControlHasAnAccessibleName();
  void theEntryPointsAddAndEditTasksOfTheEngine();

 private:
  // Expected output paths are built from this, for example out() + yt_AbC_12.flv.
  QString out() const { return home_->path() + QStringLiteral("out/"); }
  // A new-task dialog for `mode`, shown.
  std::unique_ptr<TForm_AddTask> Open(TaskKinds mode, TaskPtr task = nullptr);
  // A download of the watch page, converted to `extension`, through the dialog.
  TaskPtr AddConvertedDownload(const char* extension);

  // Recreated in init and destroyed in cleanup; the files and settings each case writes live under
  // it.
  std::unique_ptr<test::TempHome> home_;
};

// mkpath also succeeds when the folder already exists. Writing out() as the default download
// folder is what makes new dialogs show it in Edit_VideoDescFolder, as titleAndPageFollowTheMode
// checks.
void FormAddTaskTest::init() {
  home_ = std::make_unique<test::TempHome>();
  QVERIFY(QDir().mkpath(out()));
  QVERIFY(WriteDefaultDownloadFolder(out()));
}

// Every dialog is a local unique_ptr, so all of them are gone before the home is dropped here.
void FormAddTaskTest::cleanup() { home_.reset(); }

// show() without exec() leaves the dialog non-modal, so cases drive it directly and only the
// windows it opens itself need AnswerModal. Passing a task opens that task for editing.
std::unique_ptr<TForm_AddTask> FormAddTaskTest::Open(TaskKinds mode, TaskPtr task) {
  auto dialog = std::make_unique<TForm_AddTask>(mode, std::move(task));
  dialog->show();
  return dialog;
}

// Returns the dialog's task even when OK was refused, after a warning that carries the message.
// Callers verify the result themselves.
TaskPtr FormAddTaskTest::AddConvertedDownload(const char* extension) {
  auto dialog = Open(tkDownload);
  TypeAddress(*dialog, kWatchPage);
  Click(*dialog, "CheckBox_ConvertVideo");
  ChooseFormat(*dialog, extension);
  const QString message = ClickOk(*dialog);
  if (!message.isEmpty() || !dialog->Accepted()) qWarning("OK refused: %s", qPrintable(message));
  return dialog->Task();
}

// The account group shows only for a recognised watch page. The proposed name keeps .flv until
// conversion is turned on.
void FormAddTaskTest::aWatchPageShowsTheAccountGroupAndProposesItsName() {
  auto dialog = Open(tkDownload);
  auto* group = Find<QGroupBox>(*dialog, "GroupBox_YouTubrAccount");
  auto* name = Find<QLineEdit>(*dialog, "Edit_VideoDescFileName");
  QVERIFY(!group->isVisible());
  TypeAddress(*dialog, kWatchPage);
  QVERIFY(group->isVisible());
  QCOMPARE(Find<QLabel>(*dialog, "Label_URLis")->text(), QStringLiteral("File is video from Youtube"));
  QCOMPARE(name->text(), QStringLiteral("yt_AbC_12.flv"));
  QVERIFY(!Find<QComboBox>(*dialog, "ComboBox_FileExt")->isEnabled());

  // Turning conversion on selects the default format, enables the format list and the
  // advanced-settings button, and switches the proposed name to that format's extension, .mp4 in
  // the expected values.
  Click(*dialog, "CheckBox_ConvertVideo");
  QCOMPARE(Find<QComboBox>(*dialog, "ComboBox_FileExt")->currentText(), DefaultFormatItem());
  QVERIFY(Find<QComboBox>(*dialog, "ComboBox_FileExt")->isEnabled());
  QVERIFY(Find<QAbstractButton>(*dialog, "btnASet")->isEnabled());
  QCOMPARE(name->text(), QStringLiteral("yt_AbC_12.mp4"));

  // An address that is not a watch page hides the account group again.
  TypeAddress(*dialog, QStringLiteral("http://media.example/clip.avi"));
  QVERIFY(!group->isVisible());
}

// The convert box is checked before the address is typed. This shows that an unknown type both
// unchecks and disables it, with the format list and settings button following, while the proposed
// name keeps the source's own name, song.wma.
void FormAddTaskTest::anUnknownFileTypeCannotBeConverted() {
  auto dialog = Open(tkDownload);
  Click(*dialog, "CheckBox_ConvertVideo");
  TypeAddress(*dialog, QStringLiteral("http://media.example/song.wma"));
  QCOMPARE(Find<QLabel>(*dialog, "Label_URLis")->text(), QStringLiteral("File is unknown"));
  auto* convert = Find<QCheckBox>(*dialog, "CheckBox_ConvertVideo");
  QVERIFY(!convert->isChecked());
  QVERIFY(!convert->isEnabled());
  QVERIFY(!Find<QComboBox>(*dialog, "ComboBox_FileExt")->isEnabled());
  QVERIFY(!Find<QAbstractButton>(*dialog, "btnASet")->isEnabled());
  QCOMPARE(Find<QLineEdit>(*dialog, "Edit_VideoDescFileName")->text(), QStringLiteral("song.wma"));
}

// mode is stored as an int and cast back to TaskKinds in the case. The combined row expects the
// download title and the WebURL page, so tkDownload decides the page even when tkConvert is also
// set.
void FormAddTaskTest::titleAndPageFollowTheMode_data() {
  QTest::addColumn<int>("mode");
  QTest::addColumn<QString>("title");
  QTest::addColumn<QString>("page");
  QTest::addColumn<bool>("convertEnabled");
  QTest::addRow("download") << int(tkDownload) << "Download Video" << "WebURL" << true;
  QTest::addRow("download and convert") << int(tkDownload | tkConvert) << "Download Video" << "WebURL" << true;
  QTest::addRow("convert") << int(tkConvert) << "Convert Video" << "LocalFile" << false;
}

// In every row both kind-selection radio buttons must stay hidden, and the folder field must show
// out().
void FormAddTaskTest::titleAndPageFollowTheMode() {
  QFETCH(int, mode);
  QFETCH(QString, title);
  QFETCH(QString, page);
  QFETCH(bool, convertEnabled);
  auto dialog = Open(static_cast<TaskKinds>(mode));
  QCOMPARE(dialog->titleBar()->titleLabel()->text(), title);
  QCOMPARE(Find<QStackedWidget>(*dialog, "Notebook_Select")->currentWidget()->objectName(), page);
  QCOMPARE(Find<QCheckBox>(*dialog, "CheckBox_ConvertVideo")->isEnabled(), convertEnabled);
  QVERIFY(!Find<QWidget>(*dialog, "RadioButton_SelectDownload")->isVisible());
  QVERIFY(!Find<QWidget>(*dialog, "RadioButton_SelectConvert")->isVisible());
  QCOMPARE(Find<QLineEdit>(*dialog, "Edit_VideoDescFolder")->text(), out());
}

// Each row fills only what it needs: an empty address, source or folder is skipped, while the file
// name is always typed. field names the control that must hold focus after the refusal.
void FormAddTaskTest::okRefusesWithTheFormsMessageAndFocusesTheField_data() {
  QTest::addColumn<int>("mode");
  QTest::addColumn<QString>("address");
  QTest::addColumn<QString>("source");
  QTest::addColumn<QString>("fileName");
  QTest::addColumn<QString>("folder");
  QTest::addColumn<QString>("message");
  QTest::addColumn<QString>("field");
  const QString blocked = QStringLiteral("<file>");  // a folder path running through a file
  // An address made only of spaces must count as no address.
  QTest::addRow("address of spaces") << int(tkDownload) << "   " << "" << "a.flv" << "" << "Please enter the URL of the video!"
                                     << "Edit_URL";
  // The source path does not exist, and the expected message is the one asking for the local file
  // name.
  QTest::addRow("missing source") << int(tkConvert) << "" << "/nonexistent/in.avi" << "a.mp4" << ""
                                  << "Please enter the File Name of the local video!" << "Edit_LocalVideoFileName";
  QTest::addRow("no file name") << int(tkDownload) << kWatchPage << "" << "  " << ""
                                << "Please enter the File Name of the video!" << "Edit_VideoDescFileName";
  // The folder would lie under a plain file, so it cannot be created.
  QTest::addRow("folder cannot be made") << int(tkDownload) << kWatchPage << "" << "a.flv" << blocked
                                         << "Video output directory could not be created,please redesignate."
                                         << "Edit_VideoDescFolder";
}

void FormAddTaskTest::okRefusesWithTheFormsMessageAndFocusesTheField() {
  QFETCH(int, mode);
  QFETCH(QString, address);
  QFETCH(QString, source);
  QFETCH(QString, fileName);
  QFETCH(QString, folder);
  QFETCH(QString, message);
  QFETCH(QString, field);
  auto dialog = Open(static_cast<TaskKinds>(mode));
  if (!address.isEmpty()) TypeAddress(*dialog, address);
  if (!source.isEmpty()) TypeInto(Find<QLineEdit>(*dialog, "Edit_LocalVideoFileName"), source);
  TypeInto(Find<QLineEdit>(*dialog, "Edit_VideoDescFileName"), fileName);
  // The marker becomes <home>/plain/sub/. plain is created as an empty file, so no folder can be
  // made beneath it. QFile closes the file at the end of the block.
  if (folder == QStringLiteral("<file>")) {
    QFile file(home_->file(QStringLiteral("plain")));
    QVERIFY(file.open(QIODevice::WriteOnly));
    folder = file.fileName() + QStringLiteral("/sub/");
  }
  if (!folder.isEmpty()) TypeInto(Find<QLineEdit>(*dialog, "Edit_VideoDescFolder"), folder);
  // Focus starts on OK, so finding focus on the field afterwards shows that the dialog moved it
  // there.
  Find<QWidget>(*dialog, "btnOK")->setFocus();

  // The message must match exactly, and the dialog must stay open and unaccepted.
  QCOMPARE(ClickOk(*dialog), message);
  QVERIFY(!dialog->Accepted());
  QVERIFY(dialog->isVisible());
  QVERIFY2(HasFocusIn(*dialog, field.toLatin1().constData()), qPrintable(field));
}

// With .3gp, the result goes to out() under the page's name. The download is kept in DlTemp under
// the home, with .flv appended, as in DlTemp/yt_AbC_12.3gp.flv. The 3gp preset also sets 8000 Hz
// audio.
void FormAddTaskTest::aConvertedDownloadGoesThroughTheTemporaryFolder() {
  const TaskPtr task = AddConvertedDownload(".3gp");
  QVERIFY(task);
  QCOMPARE(task->Kinds, tkDownload | tkConvert);
  QCOMPARE(task->Source, kWatchPage);
  QCOMPARE(task->ConvertFile, out() + QStringLiteral("yt_AbC_12.3gp"));
  QCOMPARE(task->DownloadFile, home_->file(QStringLiteral("DlTemp/yt_AbC_12.3gp.flv")));
  QCOMPARE(task->OutputExt, QStringLiteral(".3gp"));
  QCOMPARE(task->OutputOptions.FileName, task->ConvertFile);
  QCOMPARE(task->OutputOptions.AudioSampleRate, 8000);

  // Without "Convert Video" the download goes straight to the folder.
  auto dialog = Open(tkDownload);
  TypeAddress(*dialog, kWatchPage);
  QCOMPARE(ClickOk(*dialog), QString());
  QVERIFY(dialog->Accepted());
  QCOMPARE(dialog->Task()->DownloadFile, out() + QStringLiteral("yt_AbC_12.flv"));
  QCOMPARE(dialog->Task()->Kinds, tkDownload);
}

void FormAddTaskTest::editingShowsTheFormatAndAdvancedSettingsOfTheTask() {
  TaskPtr task;
  {
    // This first dialog is destroyed at the end of the block, so the editing dialog below is built
    // only from the stored task.
    auto dialog = Open(tkDownload);
    TypeAddress(*dialog, kWatchPage);
    Click(*dialog, "CheckBox_ConvertVideo");
    ChooseFormat(*dialog, ".mp3");
    // btnASet opens the settings window. The volume check box and value set there must reach the
    // task on OK.
    Click(*dialog, "btnASet");
    TForm_VCS* settings = dialog->SettingsWindow();
    QVERIFY(settings->isVisible());
    QTest::mouseClick(Find<QCheckBox>(*settings, "chkAudioVolume"), Qt::LeftButton);
    TypeInto(Find<QLineEdit>(*settings, "edtAudioVolume"), QStringLiteral("100"));
    QCOMPARE(ClickOk(*dialog), QString());
    task = dialog->Task();
  }
  QVERIFY(task);
  QCOMPARE(task->OutputOptions.AudioVolume, 100);

  // Reopened with the task, every control must show what was stored, including those in the
  // settings window. The mp3 preset's encoder and 44100 rate are kept, and the unchanged box stays
  // unchecked.
  auto dialog = Open(tkDownload, task);
  QCOMPARE(Find<QComboBox>(*dialog, "Edit_URL")->currentText(), kWatchPage);
  QVERIFY(Find<QCheckBox>(*dialog, "CheckBox_ConvertVideo")->isChecked());
  QCOMPARE(Find<QComboBox>(*dialog, "ComboBox_FileExt")->currentText(), FormatItem(".mp3"));
  QCOMPARE(Find<QLineEdit>(*dialog, "Edit_VideoDescFileName")->text(), QStringLiteral("yt_AbC_12.mp3"));
  QCOMPARE(Find<QLineEdit>(*dialog, "Edit_VideoDescFolder")->text(), out());
  TForm_VCS* settings = dialog->SettingsWindow();
  QVERIFY(Find<QCheckBox>(*settings, "chkAudioVolume")->isChecked());
  QCOMPARE(Find<QLineEdit>(*settings, "edtAudioVolume")->text(), QStringLiteral("100"));
  QVERIFY(!Find<QCheckBox>(*settings, "CheckBox_Ev")->isChecked());
  QCOMPARE(Find<QComboBox>(*settings, "ComboBox_AudioEncode")->currentText(), QStringLiteral("libmp3lame"));
  QCOMPARE(Find<QComboBox>(*settings, "ComboBox_SampleRate")->currentText(), QStringLiteral("44100"));
}

// The cancel and exit buttons are both tried on the same task. A changed address, file name and
// format must all be discarded, compared field by field against a copy taken first.
void FormAddTaskTest::cancelLeavesAnEditedTaskUntouched() {
  const TaskPtr task = AddConvertedDownload(".avi");
  QVERIFY(task);
  // A copy by value, so changes made through task cannot alter it.
  const TzelTaskItem before = *task;
  for (const char* close : {"btnCancel", "btnExit"}) {
    auto dialog = Open(tkDownload, task);
    TypeAddress(*dialog, QStringLiteral("http://media.example/other.mpg"));
    TypeInto(Find<QLineEdit>(*dialog, "Edit_VideoDescFileName"), QStringLiteral("changed.mp4"));
    ChooseFormat(*dialog, ".wmv");
    Click(*dialog, close);
    QVERIFY2(!dialog->isVisible(), close);
    QVERIFY(!dialog->Accepted());
    QCOMPARE(task->Source, before.Source);
    QCOMPARE(task->ConvertFile, before.ConvertFile);
    QCOMPARE(task->DownloadFile, before.DownloadFile);
    QCOMPARE(task->OutputExt, before.OutputExt);
    QCOMPARE(task->OutputOptions.VideoCodec, before.OutputOptions.VideoCodec);
  }
}

// Two accepted dialogs with the same address must leave a single history entry. A new dialog lists
// that entry but starts with empty text.
void FormAddTaskTest::theSameAddressIsRememberedOnce() {
  for (int i = 0; i < 2; ++i) {
    auto dialog = Open(tkDownload);
    TypeAddress(*dialog, kWatchPage);
    QCOMPARE(ClickOk(*dialog), QString());
  }
  auto dialog = Open(tkDownload);
  auto* address = Find<QComboBox>(*dialog, "Edit_URL");
  QCOMPARE(address->count(), 1);
  QCOMPARE(address->itemText(0), kWatchPage);
  QCOMPARE(address->currentText(), QString());
  // Picking the remembered address analyses it like a typed one.
  address->setCurrentIndex(0);
  QCOMPARE(Find<QLineEdit>(*dialog, "Edit_VideoDescFileName")->text(), QStringLiteral("yt_AbC_12.flv"));
}

void FormAddTaskTest::clearAllForgetsTheAddresses() {
  // The history is written directly, so the dialog starts with one entry. Selecting it shows the
  // account group, which lets the clear be seen to reset the analysis as well as the list and the
  // stored history.
  QVERIFY(RememberAddress(kWatchPage));
  auto dialog = Open(tkDownload);

  auto* address = Find<QComboBox>(*dialog, "Edit_URL");
  address->setCurrentIndex(0);
  QVERIFY(Find<QGroupBox>(*dialog, "GroupBox_YouTubrAccount")->isVisible());
  Click(*dialog, "btnClearAllURL");
  QCOMPARE(address->count(), 0);
  QCOMPARE(address->currentText(), QString());
  QCOMPARE(Find<QLabel>(*dialog, "Label_URLis")->text(), QStringLiteral("..."));
  QVERIFY(!Find<QGroupBox>(*dialog, "GroupBox_YouTubrAccount")->isVisible());
  QVERIFY(ReadAddressHistory().isEmpty());
}

void FormAddTaskTest::choosingAnAccountNameFillsOrEmptiesThePassword() {
  // Stores two accounts, each password encrypted with a key text derived from its own name.
  // Choosing a name in the dialog must show the plain password again.
  for (const auto& [name, password] : {std::pair{"alice", "secret-a"}, std::pair{"bob", "secret-b"}}) {
    account::SaveAccount(QString::fromLatin1(name),
                         account::EncryptPassword(QString::fromLatin1(password),
                                                  account::AccountKeyText(QString::fromLatin1(name))));
  }
  auto dialog = Open(tkDownload);
  TypeAddress(*dialog, kWatchPage);
  auto* names = Find<QComboBox>(*dialog, "ComboBox_UserName");
  auto* password = Find<QLineEdit>(*dialog, "MaskEdit_Password");
  QCOMPARE(password->echoMode(), QLineEdit::Password);
  QVERIFY(names->findText(QStringLiteral("alice")) >= 0);

  names->setCurrentIndex(names->findText(QStringLiteral("bob")));
  QCOMPARE(password->text(), QStringLiteral("secret-b"));
  // Name matching ignores case and surrounding spaces, so "  ALICE " brings alice's password.
  TypeInto(names->lineEdit(), QStringLiteral("  ALICE "));
  QCOMPARE(password->text(), QStringLiteral("secret-a"));
  // A name with no stored account empties the password.
  TypeInto(names->lineEdit(), QStringLiteral("carol"));
  QCOMPARE(password->text(), QString());

  // A new account typed in is saved with its password on OK.
  TypeInto(password, QStringLiteral("secret-c"));
  // Auto-save is on by default. That is what lets the next dialog find carol.
  QVERIFY(Find<QCheckBox>(*dialog, "CheckBox_AutoSaveUserAccount")->isChecked());
  QCOMPARE(ClickOk(*dialog), QString());
  QCOMPARE(dialog->Task()->UserName, QStringLiteral("carol"));
  QCOMPARE(dialog->Task()->Password, QStringLiteral("secret-c"));
  // The next dialog preselects the last saved account together with its password.
  auto next = Open(tkDownload);
  TypeAddress(*next, kWatchPage);
  QCOMPARE(Find<QComboBox>(*next, "ComboBox_UserName")->currentText(), QStringLiteral("carol"));
  QCOMPARE(Find<QLineEdit>(*next, "MaskEdit_Password")->text(), QStringLiteral("secret-c"));
}

void FormAddTaskTest::settingsSurviveClosingAndReopeningTheirWindow() {
  auto dialog = Open(tkDownload);
  TypeAddress(*dialog, kWatchPage);
  Click(*dialog, "CheckBox_ConvertVideo");
  TForm_VCS* settings = dialog->SettingsWindow();
  // One pass closes the settings window with OK and one with Exit. Either way the window is hidden
  // but keeps the typed frame rate, and SettingsWindow returns the same object.
  for (const char* close : {"btnOK", "btnExit"}) {
    Click(*dialog, "btnASet");
    QVERIFY(settings->isVisible());
    // The settings window is modeless, so the main dialog stays usable while it is open.
    QVERIFY(!settings->isModal());
    auto* rate = Find<QComboBox>(*settings, "ComboBox_VideoFrameRate");
    TypeInto(rate->lineEdit(), QStringLiteral("15"));
    Click(*settings, close);
    QVERIFY(!settings->isVisible());
    Click(*dialog, "btnASet");
    QCOMPARE(Find<QComboBox>(*settings, "ComboBox_VideoFrameRate")->currentText(), QStringLiteral("15"));
    QCOMPARE(dialog->SettingsWindow(), settings);
    Click(*settings, close);
  }
  QCOMPARE(ClickOk(*dialog), QString());
  // The frame rate reaches the task as the text "15", not as a number.
  QCOMPARE(dialog->Task()->OutputOptions.FrameRate, QStringLiteral("15"));

  // Choosing a format starts again from its preset.
  auto next = Open(tkDownload);
  TypeAddress(*next, kWatchPage);
  Click(*next, "CheckBox_ConvertVideo");
  TypeInto(Find<QComboBox>(*next->SettingsWindow(), "ComboBox_VideoFrameRate")->lineEdit(), QStringLiteral("15"));
  // Choosing .3gp after typing 15 restores that format's preset: the frame rate goes back to the
  // no-change value and the width becomes 352.
  ChooseFormat(*next, ".3gp");
  QCOMPARE(Find<QComboBox>(*next->SettingsWindow(), "ComboBox_VideoFrameRate")->currentText(),
           ConversionSettings::NoChange());
  QCOMPARE(Find<QComboBox>(*next->SettingsWindow(), "ComboBox_VideoFrameSizeW")->currentText(), QStringLiteral("352"));
}

void FormAddTaskTest::aConvertTaskShowsTheSourcesMediaDescription() {
  // Media analysis needs the plugin folder, which is linked in as LibAV under the home, and a test
  // clip.
  QVERIFY(QFile::link(test::PluginFolder(), home_->file(QStringLiteral("LibAV"))));
  const QString clip = test::TestClip();
  QVERIFY(!clip.isEmpty());
  auto dialog = Open(tkConvert);
  auto* source = Find<QLineEdit>(*dialog, "Edit_LocalVideoFileName");
  auto* memo = Find<QPlainTextEdit>(*dialog, "Memo_InfileInfo");
  // Typing a source proposes its base name with the default extension, here clip.mp4.
  TypeInto(source, clip);
  QCOMPARE(Find<QLineEdit>(*dialog, "Edit_VideoDescFileName")->text(), QStringLiteral("clip.mp4"));
  // The description is filled asynchronously, so QTRY polls for up to 10 seconds.
  QTRY_VERIFY_WITH_TIMEOUT(memo->toPlainText().startsWith(QStringLiteral("File Name: ") + clip), 10000);

  // A source that is not there empties the description.
  TypeInto(source, clip + QStringLiteral(".missing"));
  // Compared at once, without waiting: an absent source clears the description right away.
  QCOMPARE(memo->toPlainText(), QString());

  TypeInto(source, clip);
  QCOMPARE(ClickOk(*dialog), QString());
  const TaskPtr task = dialog->Task();
  QCOMPARE(task->Kinds, tkConvert);
  QCOMPARE(task->Source, clip);
  // SourceSize must equal the file's size on disk.
  QCOMPARE(task->SourceSize, QFileInfo(clip).size());
  QCOMPARE(task->ConvertFile, out() + QStringLiteral("clip.mp4"));

  // Editing the task reads the description again.
  auto edit = Open(tkConvert, task);
  QCOMPARE(Find<QLineEdit>(*edit, "Edit_LocalVideoFileName")->text(), clip);
  QTRY_VERIFY_WITH_TIMEOUT(
      Find<QPlainTextEdit>(*edit, "Memo_InfileInfo")->toPlainText().contains(QStringLiteral("Format Name: avi")),
      10000);
}

// Two empty files are made in a videos folder. With a.avi typed, the chooser must open in that
// folder, and picking b.avi must update both the source and the proposed name, b.mp4.
void FormAddTaskTest::theSourceChooserStartsInTheSourcesFolder() {
  const QString folder = home_->file(QStringLiteral("videos"));
  QVERIFY(QDir().mkpath(folder));
  for (const char* name : {"a.avi", "b.avi"}) {
    QFile file(folder + QLatin1Char('/') + QLatin1String(name));
    QVERIFY(file.open(QIODevice::WriteOnly));
  }
  auto dialog = Open(tkConvert);
  TypeInto(Find<QLineEdit>(*dialog, "Edit_LocalVideoFileName"), folder + QStringLiteral("/a.avi"));
  QString started;
  const bool opened = AnswerModal([&] { Click(*dialog, "SpeedButton2"); },
                                  [&](QWidget* modal) {
                                    auto* chooser = qobject_cast<QFileDialog*>(modal);
                                    if (!chooser) return modal->close(), void();
                                    started = chooser->directory().absolutePath();
                                    chooser->selectFile(folder + QStringLiteral("/b.avi"));
                                    // Called through the QDialog interface; since accept is
                                    // virtual, the file dialog's own accept still runs.
                                    static_cast<QDialog*>(chooser)->accept();
                                  });
  QVERIFY(opened);
  QCOMPARE(started, folder);
  QCOMPARE(Find<QLineEdit>(*dialog, "Edit_LocalVideoFileName")->text(), folder + QStringLiteral("/b.avi"));
  QCOMPARE(Find<QLineEdit>(*dialog, "Edit_VideoDescFileName")->text(), QStringLiteral("b.mp4"));
}

// The chosen folder is selected without a trailing slash, and the expected chosen + '/' shows that
// the dialog appends one.
void FormAddTaskTest::theFolderChooserShowsItsTitleAndEndsTheFolderWithASlash() {
  const QString chosen = home_->file(QStringLiteral("chosen"));
  QVERIFY(QDir().mkpath(chosen));
  auto dialog = Open(tkDownload);
  QString title;
  const bool opened = AnswerModal([&] { Click(*dialog, "SpeedButton1"); },
                                  [&](QWidget* modal) {
                                    auto* chooser = qobject_cast<QFileDialog*>(modal);
                                    if (!chooser) return modal->close(), void();
                                    title = chooser->windowTitle();
                                    chooser->setDirectory(chosen);
                                    chooser->selectFile(chosen);
                                    static_cast<QDialog*>(chooser)->accept();
                                  });
  QVERIFY(opened);
  QCOMPARE(title, QStringLiteral("Select Output Directory!"));
  QCOMPARE(Find<QLineEdit>(*dialog, "Edit_VideoDescFolder")->text(), chosen + QLatin1Char('/'));
}

// Each row gives a link label's object name, its caption and the page a click must open.
void FormAddTaskTest::siteLinksOpenTheirPages_data() {
  QTest::addColumn<QString>("link");
  QTest::addColumn<QString>("caption");
  QTest::addColumn<QString>("page");
  QTest::addRow("YouTube") << "Label_YouTubeURL" << "YouTube" << "http://www.youtube.com";
  QTest::addRow("Google") << "Label_GoogleURL" << "Google" << "http://video.google.com";
  QTest::addRow("Yahoo") << "Label_YahooURL" << "Yahoo" << "http://video.yahoo.com";
  QTest::addRow("more") << "Label_MoreURL" << "support more video websites ..."
                        << "http://www.tollimar.example/help/supporturl.php#introduction";
}

void FormAddTaskTest::siteLinksOpenTheirPages() {
  QFETCH(QString, link);
  QFETCH(QString, caption);
  QFETCH(QString, page);
  auto dialog = Open(tkDownload);
  QList<QUrl> opened;
  // Replacing OpenUrl makes a click record the address instead of opening it; returning true
  // reports success.
  dialog->OpenUrl = [&](const QUrl& url) {
    opened << url;
    return true;
  };
  auto* label = Find<QLabel>(*dialog, link.toLatin1().constData());
  QCOMPARE(label->text(), caption);
  QTest::mouseClick(label, Qt::LeftButton);
  // Exactly one page must open for each click.
  QCOMPARE(opened, QList<QUrl>{QUrl(page)});
}

// Covers buttons, combo boxes, line edits and text boxes in the dialog and in its settings window.
// Qt's internal children, named qt_..., are skipped, and a failure names the object and its class.
void FormAddTaskTest::everyControlHasAnAccessibleName() {
  auto dialog = Open(tkDownload);
  const QList<QWidget*> windows{dialog.get(), dialog->SettingsWindow()};
  for (const QWidget* window : windows) {
    for (const QWidget* control : window->findChildren<QWidget*>()) {
      const bool isControl = qobject_cast<const QAbstractButton*>(control) || qobject_cast<const QComboBox*>(control) ||
                             qobject_cast<const QLineEdit*>(control) || qobject_cast<const QPlainTextEdit*>(control);
      if (!isControl || control->objectName().startsWith(QLatin1String("qt_"))) continue;
      QVERIFY2(!control->accessibleName().isEmpty(),
               qPrintable(control->objectName() + QLatin1Char(' ') + control->metaObject()->className()));
    }
  }
}

// Runs the entry points against a real engine. They show the dialog modally, so AnswerModal
// answers each one while the call is blocked.
void FormAddTaskTest::theEntryPointsAddAndEditTasksOfTheEngine() {
  TaskEngine engine(home_->file(QStringLiteral("LibAV")));
  QWidget owner;
  // fill builds an answer that types an address into the task dialog and clicks OK. Any other
  // modal window is closed instead.
  const auto fill = [](const QString& address) {
    return [address](QWidget* modal) {
      auto* dialog = qobject_cast<TForm_AddTask*>(modal);
      if (!dialog) return modal->close(), void();
      TypeAddress(*dialog, address);
      Click(*dialog, "btnOK");
    };
  };
  bool added = false;
  QVERIFY(AnswerModal([&] { added = ShowTaskDialog(&owner, engine, tkDownload); }, fill(kWatchPage)));
  QVERIFY(added);
  QCOMPARE(engine.Count(), 1);
  // The engine numbers its tasks from 1, so the first task added is TaskAt(1).
  QCOMPARE(engine.TaskAt(1)->Source, kWatchPage);

  // A prefilled task is shown and added as it was completed.
  TaskPtr prefilled = TaskNew();
  prefilled->Kinds = tkDownload;
  prefilled->Source = QStringLiteral("http://video.google.com/videoplay?docid=77");
  prefilled->DownloadFile = out() + QStringLiteral("gl_77.flv");
  // The prefilled task is accepted unchanged with OK, and its download file must be kept as given.
  QVERIFY(AnswerModal([&] { added = ShowTaskDialog(&owner, engine, tkDownload, prefilled); },
                      [](QWidget* modal) { QTest::mouseClick(Find<QAbstractButton>(*modal, "btnOK"), Qt::LeftButton); }));
  QVERIFY(added);
  QCOMPARE(engine.Count(), 2);
  QCOMPARE(engine.TaskAt(2)->DownloadFile, out() + QStringLiteral("gl_77.flv"));

  bool edited = false;
  const QString changed = QStringLiteral("http://www.youtube.com/watch?v=Zz9");
  // Editing entry 1 replaces its address in place. The count stays 2, Row stays 1, and the
  // download file is rebuilt from the new v= value as yt_Zz9.flv.
  QVERIFY(AnswerModal([&] { edited = ShowEditTaskDialog(&owner, engine, 1); }, fill(changed)));
  QVERIFY(edited);
  QCOMPARE(engine.Count(), 2);
  QCOMPARE(engine.TaskAt(1)->Source, changed);
  QCOMPARE(engine.TaskAt(1)->Row, 1);
  QCOMPARE(engine.TaskAt(1)->DownloadFile, out() + QStringLiteral("yt_Zz9.flv"));

  // Cancelled, neither adds nor edits.
  const auto cancel = [](QWidget* modal) {
    QTest::mouseClick(Find<QAbstractButton>(*modal, "btnCancel"), Qt::LeftButton);
  };
  QVERIFY(AnswerModal([&] { added = ShowTaskDialog(&owner, engine, tkConvert); }, cancel));
  QVERIFY(!added);
  QVERIFY(AnswerModal([&] { edited = ShowEditTaskDialog(&owner, engine, 1); }, cancel));
  QVERIFY(!edited);
  QCOMPARE(engine.Count(), 2);
  QCOMPARE(engine.TaskAt(1)->Source, changed);
}

// The .moc file included below holds the meta-object code for the Q_OBJECT class declared in this
// source.
TOLLIMAR_WINDOW_TEST(FormAddTaskTest)
#include "form_add_task_test.moc"
