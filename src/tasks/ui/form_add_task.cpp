/*
 * Builds the add-task dialog's widgets and keeps them in step with form_, which holds the field
 * values and decides the title, page, visibility, checks and the filled task. Control signals pass
 * each change to form_, then Refresh copies form_ back onto the widgets, with signals blocked
 * where setting a value would echo back. The constructor builds the web page, the local-file page
 * and the output rows, opens form_ for the mode and task, starts a media reading for a local
 * source, and refreshes once before connecting anything. OK re-reads the advanced settings, checks
 * form_, moves focus to the field the check names, fills the task and remembers the choices before
 * accepting.
 */
#include "tasks/ui/form_add_task.h"

#include "app/chrome/message_window.h"
#include "app/chrome/picture_button.h"
#include "app/chrome/window_opacity.h"
#include "convert/format_list.h"
#include "convert/probe_job.h"
#include "convert/ui/form_vcs.h"
#include "platform/program_folder.h"
#include "sites/video_site_hosts.h"
#include "tasks/settings.h"
#include "tasks/ui/link_label.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDesktopServices>
#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace tollimar {
namespace {

// These are page indices of Notebook_Select; they must match the insertWidget order in the
// constructor.
constexpr int kWebPage = 0;
constexpr int kLocalPage = 1;

// Every face button is 24 pixels high, and its width defaults to 88.
chrome::PictureButton* FaceButton(const QString& name, const QString& caption, QWidget* parent, int width = 88) {
  return chrome::FaceButton(name, caption, QSize(width, 24), parent);
}

// The small "..." button beside a path; its accessible name says what it does.
chrome::PictureButton* BrowseButton(const QString& name, const QString& what, QWidget* parent) {
  // At 28 pixels wide the caption is only "...", so the tooltip and the accessible name carry the
  // same text describing the purpose.
  chrome::PictureButton* button = FaceButton(name, QStringLiteral("..."), parent, 28);
  button->setToolTip(what);
  button->setAccessibleName(what);
  return button;
}

QLabel* Caption(const QString& text, QWidget* parent) { return new QLabel(text, parent); }

// How a video page address of a site looks; greyed, as it is only an example.
QLabel* ExampleLine(const QString& text, QWidget* parent) {
  auto* label = new QLabel(text, parent);
  label->setEnabled(false);
  return label;
}

void ShowText(QLineEdit* edit, const QString& text) {
  // The text is set only when it differs, because setText moves the cursor to the end and would
  // disturb typing already in progress.
  if (edit->text() != text) edit->setText(text);
}

// An editable list: its items and the text in its edit box.
void ShowList(QComboBox* list, const QStringList& items, const QString& text) {
  // Signals are blocked so clearing, refilling and setting the edit text do not raise
  // editTextChanged back into form_'s handlers, which would call Refresh again.
  const QSignalBlocker block(list);
  QStringList shown;
  for (int i = 0; i < list->count(); ++i) shown << list->itemText(i);
  // The items are rebuilt only when they differ from the shown ones. For example, typing one
  // character refreshes the dialog but leaves the item list as it is.
  if (shown != items) {
    list->clear();
    list->addItems(items);
  }
  // The edit text is set after the items because addItems on an emptied list makes the first item
  // current and shows its text; this line puts form_'s text back.
  if (list->currentText() != text) list->setEditText(text);
}

}  // namespace

QUrl TForm_AddTask::SupportedSitesPage() {
  // The help path is joined by plain concatenation, so it follows DefaultHomePage directly with no
  // separator added.
  return QUrl(QString::fromLatin1(DefaultHomePage) + QStringLiteral("help/supporturl.php#introduction"));
}

TForm_AddTask::TForm_AddTask(TaskKinds mode, TaskPtr task, QWidget* parent, UiDispatcher& ui)
    : FramelessDialog(QStringLiteral("Task"), true, parent), OpenUrl(&QDesktopServices::openUrl), ui_(ui) {
  setObjectName(QStringLiteral("TForm_AddTask"));
  titleBar()->closeButton()->setObjectName(QStringLiteral("btnExit"));
  // The advanced-settings window is a child of the dialog; it receives form_'s settings once form_
  // is opened below.
  vcs_ = new TForm_VCS(this);

  RadioButton_SelectDownload = new QRadioButton(QStringLiteral("Video Download"), body());
  RadioButton_SelectDownload->setObjectName(QStringLiteral("RadioButton_SelectDownload"));
  RadioButton_SelectDownload->setAccessibleName(RadioButton_SelectDownload->text());
  RadioButton_SelectConvert = new QRadioButton(QStringLiteral("Video Convert"), body());
  RadioButton_SelectConvert->setObjectName(QStringLiteral("RadioButton_SelectConvert"));
  RadioButton_SelectConvert->setAccessibleName(RadioButton_SelectConvert->text());
  // A mode is always given, so the page is never chosen by hand.
  RadioButton_SelectDownload->hide();
  RadioButton_SelectConvert->hide();

  Notebook_Select = new QStackedWidget(body());
  Notebook_Select->setObjectName(QStringLiteral("Notebook_Select"));
  auto* web = new QWidget(Notebook_Select);
  web->setObjectName(QStringLiteral("WebURL"));
  auto* local = new QWidget(Notebook_Select);
  local->setObjectName(QStringLiteral("LocalFile"));
  BuildWebPage(web);
  BuildLocalPage(local);
  // The pages are inserted at kWebPage and kLocalPage, the indices Refresh uses to choose the
  // page.
  Notebook_Select->insertWidget(kWebPage, web);
  Notebook_Select->insertWidget(kLocalPage, local);

  auto* output = new QWidget(body());
  BuildOutputRows(output);

  btnOK = FaceButton(QStringLiteral("btnOK"), QStringLiteral("OK"), body());
  btnCancel = FaceButton(QStringLiteral("btnCancel"), QStringLiteral("Cancel"), body());
  // StrongFocus lets both buttons take keyboard focus by Tab as well as by click.
  btnOK->setFocusPolicy(Qt::StrongFocus);
  btnCancel->setFocusPolicy(Qt::StrongFocus);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch(1);
  buttons->addWidget(btnOK);
  buttons->addWidget(btnCancel);

  auto* layout = new QVBoxLayout(body());
  layout->setContentsMargins(12, 10, 12, 12);
  layout->setSpacing(8);
  layout->addWidget(Notebook_Select);
  layout->addWidget(output);
  layout->addLayout(buttons);
  // Only the width is fixed; the height follows the layout, and the account group keeps its space
  // even when hidden.
  setFixedWidth(600);

  // The SetSettings, StartProbe and Refresh calls below all read form_, so it is opened first.
  form_.Open(mode, std::move(task));
  vcs_->SetSettings(form_.Settings);
  // A convert task opened with a source already named gets its media description read at once,
  // just as typing a path would trigger.
  if (!form_.IsDownloadPage()) StartProbe(form_.Edit_LocalVideoFileName);
  Refresh();
  // Signals are connected only after the first Refresh, so filling the controls from form_ cannot
  // feed back into form_'s handlers.
  Connect();
  // Typing starts in the page's first box.
  (form_.IsDownloadPage() ? static_cast<QWidget*>(Edit_URL) : Edit_LocalVideoFileName)->setFocus();
}

// Any reading still under way is cancelled in the destructor body, before the members and child
// widgets its callback uses are destroyed.
TForm_AddTask::~TForm_AddTask() { probe_.reset(); }

void TForm_AddTask::BuildWebPage(QWidget* page) {
  Edit_URL = new QComboBox(page);
  Edit_URL->setObjectName(QStringLiteral("Edit_URL"));
  Edit_URL->setEditable(true);
  // NoInsert keeps typed text out of the item list; the remembered addresses come only from form_
  // through Refresh.
  Edit_URL->setInsertPolicy(QComboBox::NoInsert);
  Edit_URL->setAccessibleName(QStringLiteral("Video URL"));
  Edit_URL->lineEdit()->setAccessibleName(QStringLiteral("Video URL"));
  Edit_URL->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
  Edit_URL->setMinimumContentsLength(20);
  btnClearAllURL = FaceButton(QStringLiteral("btnClearAllURL"), QStringLiteral("Clear All"), page);
  btnClearAllURL->SetHint(QStringLiteral("Forget all remembered addresses"));
  Label_URLis = new QLabel(QStringLiteral("..."), page);
  Label_URLis->setObjectName(QStringLiteral("Label_URLis"));
  Label_URLis->setProperty("hint", true);

  auto* sites = new QGridLayout;
  sites->setHorizontalSpacing(12);
  sites->setVerticalSpacing(2);
  sites->addWidget(Link(QStringLiteral("Label_YouTubeURL"), QStringLiteral("YouTube"),
                        QUrl(QString::fromLatin1(sites::YouTubeRoot)), page), 0, 0);
  sites->addWidget(ExampleLine(QStringLiteral("http://www.youtube.com/watch?v=XXXXXXXXXXX"), page), 0, 1);
  sites->addWidget(Link(QStringLiteral("Label_GoogleURL"), QStringLiteral("Google"),
                        QUrl(QString::fromLatin1(sites::GoogleVideoRoot)), page), 1, 0);
  sites->addWidget(ExampleLine(QStringLiteral("http://video.google.com/videoplay?docid=XXXXXXXXXX"), page), 1, 1);
  sites->addWidget(Link(QStringLiteral("Label_YahooURL"), QStringLiteral("Yahoo"),
                        QUrl(QString::fromLatin1(sites::YahooVideoRoot)), page), 2, 0);
  sites->addWidget(ExampleLine(QStringLiteral("http://video.yahoo.com/watch/XXXXXX/XXXXXXX"), page), 2, 1);
  sites->addWidget(Link(QStringLiteral("Label_MoreURL"), QStringLiteral("support more video websites ..."),
                        SupportedSitesPage(), page), 3, 0, 1, 2);
  sites->setColumnStretch(1, 1);

  auto* address = new QHBoxLayout;
  address->addWidget(Caption(QStringLiteral("URL:"), page));
  address->addWidget(Edit_URL, 1);
  address->addWidget(btnClearAllURL);

  auto* layout = new QVBoxLayout(page);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(6);
  layout->addLayout(address);
  layout->addWidget(Label_URLis);
  layout->addLayout(sites);
  // BuildAccountGroup creates GroupBox_YouTubrAccount, so it must run before the group is added to
  // the layout.
  BuildAccountGroup(page);
  layout->addWidget(GroupBox_YouTubrAccount);
  layout->addStretch(1);
}

void TForm_AddTask::BuildAccountGroup(QWidget* page) {
  GroupBox_YouTubrAccount = new QGroupBox(
      QStringLiteral("YouTube Account ( Optional, Sign In Before Download From YouTube ) "), page);
  GroupBox_YouTubrAccount->setObjectName(QStringLiteral("GroupBox_YouTubrAccount"));
  // The page keeps its height whether the group shows or not.
  QSizePolicy policy = GroupBox_YouTubrAccount->sizePolicy();
  policy.setRetainSizeWhenHidden(true);
  GroupBox_YouTubrAccount->setSizePolicy(policy);

  QWidget* group = GroupBox_YouTubrAccount;
  ComboBox_UserName = new QComboBox(group);
  ComboBox_UserName->setObjectName(QStringLiteral("ComboBox_UserName"));
  ComboBox_UserName->setEditable(true);
  ComboBox_UserName->setInsertPolicy(QComboBox::NoInsert);
  ComboBox_UserName->setAccessibleName(QStringLiteral("User Name"));
  ComboBox_UserName->lineEdit()->setAccessibleName(QStringLiteral("User Name"));
  MaskEdit_Password = new QLineEdit(group);
  MaskEdit_Password->setObjectName(QStringLiteral("MaskEdit_Password"));
  MaskEdit_Password->setEchoMode(QLineEdit::Password);
  MaskEdit_Password->setAccessibleName(QStringLiteral("Password"));
  CheckBox_AutoSaveUserAccount = new QCheckBox(QStringLiteral("Save my password"), group);
  CheckBox_AutoSaveUserAccount->setObjectName(QStringLiteral("CheckBox_AutoSaveUserAccount"));
  CheckBox_AutoSaveUserAccount->setAccessibleName(CheckBox_AutoSaveUserAccount->text());
  Button_LoadDefaultAccount = FaceButton(QStringLiteral("Button_LoadDefaultAccount"),
                                         QStringLiteral("Load Default Account"), group, 140);
  // This button is hidden here and Refresh never shows it, though its click handler is still
  // connected.
  Button_LoadDefaultAccount->hide();
  auto* note = new QLabel(
      QStringLiteral("* Please input your account and password if you want to download videos that is "
                     "inappropriate for minors"),
      group);
  note->setWordWrap(true);
  note->setProperty("hint", true);

  auto* grid = new QGridLayout(group);
  grid->setHorizontalSpacing(8);
  grid->addWidget(Caption(QStringLiteral("User Name:"), group), 0, 0);
  grid->addWidget(ComboBox_UserName, 0, 1);
  grid->addWidget(Caption(QStringLiteral("Password:"), group), 0, 2);
  grid->addWidget(MaskEdit_Password, 0, 3);
  grid->addWidget(CheckBox_AutoSaveUserAccount, 1, 1, Qt::AlignLeft);
  grid->addWidget(Button_LoadDefaultAccount, 1, 3, Qt::AlignRight);
  grid->addWidget(note, 2, 0, 1, 4);
  grid->setColumnStretch(1, 1);
  grid->setColumnStretch(3, 1);
}

void TForm_AddTask::BuildLocalPage(QWidget* page) {
  Edit_LocalVideoFileName = new QLineEdit(page);
  Edit_LocalVideoFileName->setObjectName(QStringLiteral("Edit_LocalVideoFileName"));
  Edit_LocalVideoFileName->setAccessibleName(QStringLiteral("Local video file"));
  SpeedButton2 = BrowseButton(QStringLiteral("SpeedButton2"), QStringLiteral("Choose the local video file"), page);
  Memo_InfileInfo = new QPlainTextEdit(page);
  Memo_InfileInfo->setObjectName(QStringLiteral("Memo_InfileInfo"));
  Memo_InfileInfo->setAccessibleName(QStringLiteral("Media information"));
  // The memo is read-only and unwrapped, showing the reading's lines as form_ keeps them, one per
  // row.
  Memo_InfileInfo->setReadOnly(true);
  Memo_InfileInfo->setLineWrapMode(QPlainTextEdit::NoWrap);

  auto* source = new QHBoxLayout;
  source->addWidget(Caption(QStringLiteral("Local video file:"), page));
  source->addWidget(Edit_LocalVideoFileName, 1);
  source->addWidget(SpeedButton2);
  auto* layout = new QVBoxLayout(page);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(6);
  layout->addLayout(source);
  layout->addWidget(Memo_InfileInfo, 1);
}

void TForm_AddTask::BuildOutputRows(QWidget* parent) {
  CheckBox_ConvertVideo = new QCheckBox(QStringLiteral("Convert Video"), parent);
  CheckBox_ConvertVideo->setObjectName(QStringLiteral("CheckBox_ConvertVideo"));
  CheckBox_ConvertVideo->setAccessibleName(CheckBox_ConvertVideo->text());
  ComboBox_FileExt = new QComboBox(parent);
  ComboBox_FileExt->setObjectName(QStringLiteral("ComboBox_FileExt"));
  ComboBox_FileExt->setAccessibleName(QStringLiteral("Output format"));
  // The format names come from OutputFormatItems. Refresh later selects one by its text with
  // findText, so form_'s format name must match an item exactly.
  ComboBox_FileExt->addItems(OutputFormatItems());
  ComboBox_FileExt->setMaxVisibleItems(16);
  btnASet = FaceButton(QStringLiteral("btnASet"), QStringLiteral("Advanced"), parent);
  btnASet->SetHint(QStringLiteral("Convert Video Advanced Setting"));
  Edit_VideoDescFolder = new QLineEdit(parent);
  Edit_VideoDescFolder->setObjectName(QStringLiteral("Edit_VideoDescFolder"));
  Edit_VideoDescFolder->setAccessibleName(QStringLiteral("Save to"));
  SpeedButton1 = BrowseButton(QStringLiteral("SpeedButton1"), QStringLiteral("Choose the output folder"), parent);
  Edit_VideoDescFileName = new QLineEdit(parent);
  Edit_VideoDescFileName->setObjectName(QStringLiteral("Edit_VideoDescFileName"));
  Edit_VideoDescFileName->setAccessibleName(QStringLiteral("File name"));

  auto* grid = new QGridLayout(parent);
  grid->setContentsMargins(0, 0, 0, 0);
  grid->setHorizontalSpacing(8);
  grid->addWidget(CheckBox_ConvertVideo, 0, 0, 1, 3, Qt::AlignLeft);
  grid->addWidget(Caption(QStringLiteral("Output format"), parent), 1, 0);
  grid->addWidget(ComboBox_FileExt, 1, 1);
  grid->addWidget(btnASet, 1, 2, 1, 2);
  grid->addWidget(Caption(QStringLiteral("Save to"), parent), 2, 0);
  grid->addWidget(Edit_VideoDescFolder, 2, 1, 1, 2);
  grid->addWidget(SpeedButton1, 2, 3);
  grid->addWidget(Caption(QStringLiteral("File name"), parent), 3, 0);
  grid->addWidget(Edit_VideoDescFileName, 3, 1, 1, 3);
  grid->setColumnStretch(1, 1);
}

QLabel* TForm_AddTask::Link(const QString& name, const QString& caption, const QUrl& url, QWidget* parent) {
  auto* link = new LinkLabel(caption, parent);
  link->setObjectName(name);
  // OpenUrl is checked at click time, so an emptied OpenUrl makes the links do nothing.
  connect(link, &LinkLabel::clicked, this, [this, url] {
    if (OpenUrl) OpenUrl(url);
  });
  return link;
}

void TForm_AddTask::Connect() {
  // Most handlers pass the new value to form_ and then call Refresh, since one change can alter
  // other fields, the title or visibility. Plain fields such as the password or the file name only
  // store their text.
  connect(Edit_URL, &QComboBox::editTextChanged, this, &TForm_AddTask::Edit_URLChange);
  connect(btnClearAllURL, &QAbstractButton::clicked, this, [this] {
    form_.btnClearAllURLClick();
    Refresh();
  });
  connect(ComboBox_UserName, &QComboBox::editTextChanged, this, [this](const QString& name) {
    form_.ComboBox_UserNameChange(name);
    Refresh();
  });
  // textEdited fires only for user edits, unlike textChanged, so ShowText in Refresh never writes
  // back into form_.
  connect(MaskEdit_Password, &QLineEdit::textEdited, this,
          [this](const QString& text) { form_.MaskEdit_Password = text; });
  connect(CheckBox_AutoSaveUserAccount, &QCheckBox::toggled, this,
          [this](bool checked) { form_.CheckBox_AutoSaveUserAccount = checked; });
  connect(Button_LoadDefaultAccount, &QAbstractButton::clicked, this, [this] {
    form_.LoadDefaultAccount();
    Refresh();
  });
  connect(Edit_LocalVideoFileName, &QLineEdit::textEdited, this, &TForm_AddTask::SourceFileChange);
  connect(SpeedButton2, &QAbstractButton::clicked, this, &TForm_AddTask::SpeedButton2Click);
  connect(CheckBox_ConvertVideo, &QCheckBox::toggled, this, [this](bool checked) {
    form_.CheckBox_ConvertVideoClick(checked);
    Refresh();
  });
  connect(ComboBox_FileExt, &QComboBox::currentIndexChanged, this, &TForm_AddTask::ComboBox_FileExtChange);
  // The advanced window opens without blocking, and each settingsChanged signal copies its
  // settings into form_.
  connect(btnASet, &QAbstractButton::clicked, vcs_, &TForm_VCS::ShowModeless);
  connect(vcs_, &TForm_VCS::settingsChanged, this, [this] { form_.Settings = vcs_->Settings(); });
  connect(Edit_VideoDescFolder, &QLineEdit::textEdited, this,
          [this](const QString& text) { form_.Edit_VideoDescFolder = text; });
  connect(SpeedButton1, &QAbstractButton::clicked, this, &TForm_AddTask::SpeedButton1Click);
  connect(Edit_VideoDescFileName, &QLineEdit::textEdited, this,
          [this](const QString& text) { form_.Edit_VideoDescFileName = text; });
  connect(btnOK, &QAbstractButton::clicked, this, &TForm_AddTask::btnOKClick);
  connect(btnCancel, &QAbstractButton::clicked, this, &QDialog::reject);
}

void TForm_AddTask::Edit_URLChange(const QString& text) {
  form_.Edit_URLChange(text);
  Refresh();
}

void TForm_AddTask::SourceFileChange(const QString& path) {
  form_.SourceFileChange(path);
  // Each user edit restarts the reading, so typing a path character by character cancels and
  // restarts it every time.
  StartProbe(path);
  Refresh();
}

// One reading at a time: a new source cancels the reading of the old one.
void TForm_AddTask::StartProbe(const QString& path) {
  // The old reading is reset first, so an empty path still cancels it and leaves no reading
  // running.
  probe_.reset();
  if (path.isEmpty()) return;
  probe_ = StartProbeJob(ui_, Lifetime::Of(this), path, BesideProgram(QStringLiteral("LibAV")),
                         [this, path](Outcome<QStringList> lines) {
                           // form_ receives the path the reading was started for, and an empty
                           // list when the reading fails. The dialog refreshes only when
                           // ShowMediaDescription returns true.
                           if (form_.ShowMediaDescription(path, lines ? lines.Value() : QStringList())) Refresh();
                         });
}

void TForm_AddTask::SpeedButton1Click() {
  const chrome::ModalFade fade(this);
  QFileDialog chooser(this, QStringLiteral("Select Output Directory!"), form_.Edit_VideoDescFolder);
  chooser.setObjectName(QStringLiteral("FolderChooser"));
  chooser.setFileMode(QFileDialog::Directory);
  chooser.setOption(QFileDialog::ShowDirsOnly);
  // A cancelled chooser or an empty selection leaves form_ unchanged.
  if (chooser.exec() != QDialog::Accepted || chooser.selectedFiles().isEmpty()) return;
  form_.ChooseFolder(chooser.selectedFiles().constFirst());
  Refresh();
}

void TForm_AddTask::SpeedButton2Click() {
  const chrome::ModalFade fade(this);
  const QString current = form_.Edit_LocalVideoFileName;
  // The chooser opens in the current source's folder, or in its default folder when no source is
  // set yet.
  QFileDialog chooser(this, QStringLiteral("Open"), current.isEmpty() ? QString() : QFileInfo(current).absolutePath());
  chooser.setObjectName(QStringLiteral("SourceChooser"));
  chooser.setFileMode(QFileDialog::ExistingFile);
  if (chooser.exec() != QDialog::Accepted || chooser.selectedFiles().isEmpty()) return;
  // The chosen file goes through SourceFileChange like typing, so the reading restarts for it.
  SourceFileChange(chooser.selectedFiles().constFirst());
}

void TForm_AddTask::ComboBox_FileExtChange(int index) {
  // A cleared selection (index -1) passes an empty name. The advanced window is then given form_'s
  // settings again so both agree after the format change.
  form_.ComboBox_FileExtChange(index < 0 ? QString() : ComboBox_FileExt->itemText(index));
  vcs_->SetSettings(form_.Settings);
  Refresh();
}

void TForm_AddTask::keyPressEvent(QKeyEvent* event) {
  // Enter or keypad Enter with no other modifier is taken as OK. Other keys, and Enter with a
  // modifier, go to the base dialog.
  if (event->modifiers() == Qt::NoModifier || event->modifiers() == Qt::KeypadModifier) {
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
      event->accept();
      btnOKClick();
      return;
    }
  }
  FramelessDialog::keyPressEvent(event);
}

QWidget* TForm_AddTask::FieldWidget(AddTaskField field) const {
  // Maps the field named by a failed check to its control; None gives null, and then focus does
  // not move.
  switch (field) {
    case AddTaskField::Edit_URL:
      return Edit_URL;
    case AddTaskField::Edit_LocalVideoFileName:
      return Edit_LocalVideoFileName;
    case AddTaskField::Edit_VideoDescFileName:
      return Edit_VideoDescFileName;
    case AddTaskField::Edit_VideoDescFolder:
      return Edit_VideoDescFolder;
    case AddTaskField::None:
      break;
  }
  return nullptr;
}

void TForm_AddTask::btnOKClick() {
  // Settings are read from the advanced window again right before the check, rather than relying
  // only on settingsChanged.
  form_.Settings = vcs_->Settings();
  const AddTaskCheck check = form_.Check();
  if (!check) {
    chrome::ShowMessageWindow(check.Status.Error(), chrome::MessageKind::Information, chrome::kButtonsOk, this);
    // Focus moves to the control of the field the check names, when there is one.
    if (QWidget* field = FieldWidget(check.Field)) field->setFocus(Qt::OtherFocusReason);
    return;
  }
  const Outcome<TaskPtr> filled = form_.FillTask();
  // A task that cannot be filled keeps the dialog open, just as a failed check does.
  if (!filled) {
    chrome::ShowMessageWindow(filled.Error(), chrome::MessageKind::Information, chrome::kButtonsOk, this);
    return;
  }
  // Choices are remembered only after a successful fill, so a rejected or failed entry is not
  // stored.
  form_.RememberChoices();
  // ok_ is set only on this path, after both the check and the fill pass; Cancel and the close
  // button never reach it.
  ok_ = true;
  accept();
}

// Shows the form's values; controls that already show theirs are left
// alone, so typing is never disturbed.
void TForm_AddTask::Refresh() {
  // Both the frameless title bar and the system window title take form_'s title.
  titleBar()->SetTitle(form_.Title());
  setWindowTitle(form_.Title());
  {
    // The hidden radio buttons only mirror the current page; their signals are blocked while they
    // are set.
    const QSignalBlocker download(RadioButton_SelectDownload);
    const QSignalBlocker convert(RadioButton_SelectConvert);
    RadioButton_SelectDownload->setChecked(form_.IsDownloadPage());
    RadioButton_SelectConvert->setChecked(!form_.IsDownloadPage());
  }
  // The page follows form_ alone, since the radio buttons that could choose it are hidden.
  Notebook_Select->setCurrentIndex(form_.IsDownloadPage() ? kWebPage : kLocalPage);

  // ShowList leaves the address box untouched when both its items and its text already match
  // form_.
  ShowList(Edit_URL, form_.Edit_URLItems, form_.Edit_URL);
  Label_URLis->setText(form_.Label_URLis);
  GroupBox_YouTubrAccount->setVisible(form_.GroupBox_YouTubrAccountVisible);
  ShowList(ComboBox_UserName, form_.ComboBox_UserNameItems, form_.ComboBox_UserName);
  ShowText(MaskEdit_Password, form_.MaskEdit_Password);
  {
    const QSignalBlocker block(CheckBox_AutoSaveUserAccount);
    CheckBox_AutoSaveUserAccount->setChecked(form_.CheckBox_AutoSaveUserAccount);
  }

  ShowText(Edit_LocalVideoFileName, form_.Edit_LocalVideoFileName);
  const QString description = form_.Memo_InfileInfo.join(QLatin1Char('\n'));
  // The lines are compared as one joined text, so the memo and its scroll position are reset only
  // when they change. For example, lines "a" and "b" give "a\nb".
  if (Memo_InfileInfo->toPlainText() != description) Memo_InfileInfo->setPlainText(description);

  {
    const QSignalBlocker block(CheckBox_ConvertVideo);
    // Signals are blocked so mirroring form_'s flag does not call CheckBox_ConvertVideoClick,
    // which would call Refresh again.
    CheckBox_ConvertVideo->setChecked(form_.CheckBox_ConvertVideo);
    CheckBox_ConvertVideo->setEnabled(form_.CheckBox_ConvertVideoEnabled);
  }
  {
    const QSignalBlocker block(ComboBox_FileExt);
    // An empty format name clears the selection (-1); a name not in the list also gets -1 from
    // findText, so nothing is selected.
    ComboBox_FileExt->setCurrentIndex(
        form_.ComboBox_FileExt.isEmpty() ? -1 : ComboBox_FileExt->findText(form_.ComboBox_FileExt));
  }
  ComboBox_FileExt->setEnabled(form_.ComboBox_FileExtEnabled());
  // The Advanced button is enabled by the same rule as the format list.
  btnASet->setEnabled(form_.ComboBox_FileExtEnabled());
  ShowText(Edit_VideoDescFolder, form_.Edit_VideoDescFolder);
  ShowText(Edit_VideoDescFileName, form_.Edit_VideoDescFileName);
}

bool RunTaskDialog(QWidget* parent, TaskKinds mode, TaskPtr& task) {
  const chrome::ModalFade fade(parent);
  TForm_AddTask dialog(mode, task, parent);
  dialog.exec();
  // A cancelled or closed dialog leaves task as it was and returns false.
  if (!dialog.Accepted()) return false;
  // A caller that passed a task keeps its pointer; only a caller that passed none takes Task()
  // from the dialog.
  if (!task) task = dialog.Task();
  return true;
}

}  // namespace tollimar
