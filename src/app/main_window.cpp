/*
 * Builds the fixed-size main window by hand, placing the header, toolbar, task area and footer
 * with absolute geometry computed from the constants below. The constructor then builds both
 * menus, hands the tray menu to the notification icon, wires the runner and shows the idle state.
 * Several buttons are found again by object name with findChild, so a name in one Build step must
 * match the lookup that wires it. BuildFooter wires header buttons, so it must run after
 * BuildHeader. The engine is created in the initializer list because BuildTaskArea gives its grid
 * model to the view.
 */
#include "app/main_window.h"

#include "app/chrome/picture_button.h"
#include "app/chrome/window_opacity.h"
#include "app/notification_icon.h"
#include "app/skip_panel.h"
#include "app/task_grid_area.h"
#include "app/task_grid_view.h"
#include "platform/program_folder.h"
#include "tasks/settings.h"
#include "tasks/task_engine.h"

#include <QCheckBox>
#include <QLabel>
#include <QMenu>
#include <QScreen>

namespace tollimar {
namespace {

// The body size follows from the fixed window size: 960 - 2 = 958 wide, and 521 - 2 high less the
// title bar.
constexpr int kBodyWidth = TForm_BAT::kWidth - 2;
constexpr int kBodyHeight = TForm_BAT::kHeight - 2 - chrome::TitleBar::kHeight;
constexpr int kMargin = 12;
constexpr int kToolbarTop = 78;
// Nine tool buttons share the width between the margins by integer division: (958 - 24) / 9 = 103,
// leaving 7 pixels unused at the right.
constexpr int kToolPitch = (kBodyWidth - 2 * kMargin) / 9;
constexpr int kHintTop = 146;
constexpr int kHeadingTop = 164;
constexpr int kGridTop = 186;
// The grid fills the space from kGridTop to 6 pixels above the footer, 438 - 6 - 186 = 246 pixels
// high.
constexpr int kFooterTop = 438;

// The object name is what findChild looks the label up by. The accessible name is copied once from
// the initial text, so a later setText must update it by hand, as the shred status does.
QLabel* NewLabel(const QString& text, const char* name, QWidget* parent) {
  auto* label = new QLabel(text, parent);
  label->setObjectName(QString::fromLatin1(name));
  label->setAccessibleName(text);
  return label;
}

// Hint labels start empty and hidden and carry the dynamic property "hint", which a style sheet
// can match; ShowHintWhileHovered fills and shows them.
QLabel* NewHintLabel(const char* name, QWidget* parent) {
  QLabel* label = NewLabel(QString(), name, parent);
  label->setProperty("hint", true);
  label->hide();
  return label;
}

}  // namespace

TForm_BAT::TForm_BAT(const MainWindowContext& context, MainWindowServices services, QWidget* parent)
    : FramelessWindow(QStringLiteral("Tollimar"), chrome::CaptionButton::Minimise | chrome::CaptionButton::Close,
                      parent),
      context_(context),
      services_(std::move(services)),
      engine_(std::make_unique<TaskEngine>(BesideProgram(QStringLiteral("LibAV")), context.run_log, context.ui)) {
  setObjectName(QStringLiteral("TForm_BAT"));
  setFixedSize(kWidth, kHeight);
  BuildHeader();
  BuildToolbar();
  BuildTaskArea();
  BuildFooter();
  grid_menu_ = BuildGridMenu();
  tray_menu_ = BuildTrayMenu();
  // The icon only receives the menu; the window stays the menu's parent.
  context_.notification_icon.SetMenu(tray_menu_);
  ConnectRunner();
  ShowIdle();
  // Centres the window on its screen's available area. When screen() is null the window keeps its
  // default position.
  if (const QScreen* display = screen()) move(display->availableGeometry().center() - rect().center());
}

TForm_BAT::~TForm_BAT() {
  // Jobs first (nothing arrives after), then the run; the grid lets go of
  // the engine's model before the engine goes.
  shred_job_.reset();
  update_job_.reset();
  engine_->Close();
  // engine_ is a member, so it is destroyed before the base QWidget destructor deletes grid_ as a
  // child; the model is detached here for that reason.
  grid_->setModel(nullptr);
}

void TForm_BAT::BuildHeader() {
  auto* logo = new chrome::PictureButton(QStringLiteral("logo"), QString(), QStringLiteral("Tollimar home page"),
                                         chrome::PictureButton::Look::Picture, body());
  logo->setObjectName(QStringLiteral("Image_Logo"));
  logo->setGeometry(kMargin, 6, 64, 64);
  connect(logo, &QAbstractButton::clicked, this, &TForm_BAT::OpenHomePage);

  QLabel* description = NewLabel(
      QStringLiteral("Integrated Youtube Client Toolkit\nSearch, upload, download, convert & capture videos and "
                     "shred duplicate files"),
      "Label_Description", body());
  description->setGeometry(88, 10, 560, 36);
  QLabel* version = NewLabel(QStringLiteral("Version 3.11"), "Label_Version", body());
  version->setGeometry(88, 48, 200, 18);

  // Five header buttons sit 30 pixels apart up to the right margin. With right = 958 - 12 = 946,
  // btnLog is at 946 - 150 + 8 = 804 and btnAbout at 946 - 30 + 8 = 924.
  const int right = kBodyWidth - kMargin;
  constexpr int kPitch = 30;
  AddSmallButton("btnLog", QStringLiteral("log"), QStringLiteral("Show Log"), right - 5 * kPitch + 8, 10);
  // Only update_ is kept, since CheckForUpdate disables it. The other header buttons are wired by
  // name in BuildFooter.
  update_ = AddSmallButton("btnUpdate", QStringLiteral("update"), QStringLiteral("Check for update"),
                           right - 4 * kPitch + 8, 10);
  AddSmallButton("btnHelp", QStringLiteral("help"), QStringLiteral("Help"), right - 3 * kPitch + 8, 10);
  AddSmallButton("btnNetSite", QStringLiteral("home"), QStringLiteral("Home page"), right - 2 * kPitch + 8, 10);
  AddSmallButton("btnAbout", QStringLiteral("about"), QStringLiteral("About"), right - kPitch + 8, 10);
}

// This sets only the position and leaves the size to the PictureButton itself.
chrome::PictureButton* TForm_BAT::AddSmallButton(const char* name, const QString& picture, const QString& hint,
                                                 int x, int y) {
  auto* button = new chrome::PictureButton(picture, QString(), hint, chrome::PictureButton::Look::Picture, body());
  button->setObjectName(QString::fromLatin1(name));
  button->move(x, y);
  return button;
}

chrome::PictureButton* TForm_BAT::AddToolButton(const char* name, const QString& picture, const QString& caption,
                                                const QString& hint, int index) {
  auto* button =
      new chrome::PictureButton(picture, caption, hint, chrome::PictureButton::Look::PictureAboveCaption, body());
  button->setObjectName(QString::fromLatin1(name));
  // Tool i starts at 12 + i * 103 and is 97 wide, leaving 6 pixels between neighbours. For
  // example, index 8 spans 836 to 933, inside the right margin at 946.
  button->setGeometry(kMargin + index * kToolPitch, kToolbarTop, kToolPitch - 6, button->sizeHint().height());
  ShowHintWhileHovered(button, hint_);
  return button;
}

// Moves the button's hint from its tooltip to the shared label: entering shows the hint, and
// leaving empties and hides the label. The label is the connection's context, and one label can
// serve several buttons, as up and down share move_hint_.
void TForm_BAT::ShowHintWhileHovered(chrome::PictureButton* button, QLabel* label) {
  button->SetHintAsToolTip(false);
  connect(button, &chrome::PictureButton::hoverChanged, label, [button, label](bool inside) {
    label->setText(inside ? button->hint() : QString());
    label->setVisible(inside);
  });
}

void TForm_BAT::BuildToolbar() {
  hint_ = NewHintLabel("Label_HintStr", body());
  hint_->setGeometry(kMargin, kHintTop, kBodyWidth - 2 * kMargin, 16);
  struct Tool {
    const char* name;
    const char* picture;
    const char* caption;
    const char* hint;
    void (TForm_BAT::*command)();
  };
  // Array order is the left-to-right order of the buttons, since index counts up through it.
  // Entries with a null command are wired afterwards by name, because they need a MainTool or the
  // player, which a plain member pointer cannot carry.
  static const Tool kTools[] = {
      {"btnDownload", "download", "Download", "Add a task to download a video from YouTube, Google, Yahoo",
       &TForm_BAT::AddDownloadTask},
      {"btnConvert", "convert", "Convert", "Add a task to convert a video on your computer",
       &TForm_BAT::AddConvertTask},
      {"btnUpload", "upload", "Upload", "Add tasks to upload videos to YouTube", &TForm_BAT::AddUploadTasks},
      {"btnPlay", "play", "Play", "Play videos on your computer", nullptr},
      {"btnYoutubeManager", "manager", "Manager",
       "Manage your YouTube account. Change password to YouTube, view and edit details of your videos, download "
       "your uploaded videos,delete videos",
       nullptr},
      {"btnDeleteDuplicates", "duplicates", "Duplicates", "Scan and destroy duplicate files to save your disc space",
       nullptr},
      {"btnFilePulverizer", "shred", "Shred", "Shred a File (can't be recovered)", &TForm_BAT::ShredFiles},
      {"btnSearchVideo", "search", "Search", "Search web videos and download", nullptr},
      {"btnCapture", "capture", "Capture", "Capture videos and audios, pictures", nullptr},
  };
  int index = 0;
  for (const Tool& tool : kTools) {
    chrome::PictureButton* button =
        AddToolButton(tool.name, QString::fromLatin1(tool.picture), QString::fromLatin1(tool.caption),
                      QString::fromLatin1(tool.hint), index++);
    if (tool.command) connect(button, &QAbstractButton::clicked, this, tool.command);
  }
  // shred_ is found by name rather than kept from the loop, so this name must match its kTools
  // entry.
  shred_ = body()->findChild<chrome::PictureButton*>(QStringLiteral("btnFilePulverizer"));
  const auto open = [this](const char* name, MainTool tool) {
    connect(body()->findChild<chrome::PictureButton*>(QString::fromLatin1(name)), &QAbstractButton::clicked, this,
            [this, tool] { services_.open_tool(this, tool); });
  };
  open("btnYoutubeManager", MainTool::Manager);
  open("btnDeleteDuplicates", MainTool::Cleaner);
  open("btnSearchVideo", MainTool::Search);
  open("btnCapture", MainTool::Capture);
  connect(body()->findChild<chrome::PictureButton*>(QStringLiteral("btnPlay")), &QAbstractButton::clicked, this,
          [this] { services_.open_player(this, QString()); });
}

void TForm_BAT::BuildTaskArea() {
  QLabel* heading = NewLabel(QString::fromLatin1(kTaskListHeading), "Label_TaskList", body());
  heading->setGeometry(kMargin, kHeadingTop, 520, 18);

  const int right = kBodyWidth - kMargin;
  // Up sits at 946 - 48 = 898 and down at 924, 4 pixels above the heading. move_hint_ is
  // right-aligned to their left, from 686 to 890.
  chrome::PictureButton* up = AddSmallButton("btnSetUp", QStringLiteral("up"), QStringLiteral("Advance task"),
                                             right - 48, kHeadingTop - 4);
  chrome::PictureButton* down = AddSmallButton("btnSetDown", QStringLiteral("down"),
                                               QStringLiteral("Disadvance task"), right - 22, kHeadingTop - 4);
  move_hint_ = NewHintLabel("Label_MoveHint", body());
  move_hint_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  move_hint_->setGeometry(right - 260, kHeadingTop, 204, 18);
  ShowHintWhileHovered(up, move_hint_);
  ShowHintWhileHovered(down, move_hint_);
  connect(up, &QAbstractButton::clicked, this, &TForm_BAT::MoveTasksUp);
  connect(down, &QAbstractButton::clicked, this, &TForm_BAT::MoveTasksDown);

  // The view works directly on the engine's grid model.
  grid_ = new TaskGridView(engine_->Grid());
  grid_area_ = new TaskGridArea(grid_, body());
  grid_area_->setGeometry(kMargin, kGridTop, kBodyWidth - 2 * kMargin, kFooterTop - 6 - kGridTop);
  connect(grid_, &TaskGridView::rowDoubleClicked, this, &TForm_BAT::EditTask);
  // Double-clicking a row edits the current task. The context menu pops up at the point the view
  // reports, which QMenu::popup takes as a global position.
  connect(grid_, &TaskGridView::contextMenuWanted, this,
          [this](const QPoint& at) { grid_menu_->popup(at); });
}

void TForm_BAT::BuildFooter() {
  close_computer_ = new QCheckBox(QStringLiteral("Shut down my computer after all tasks are completed."), body());
  close_computer_->setObjectName(QStringLiteral("CheckBox_CloseComputer"));
  close_computer_->setGeometry(kMargin, kFooterTop + 2, 420, 20);
  next_show_ = new QCheckBox(QStringLiteral("Show latest videos on YouTube after program runs."), body());
  next_show_->setObjectName(QStringLiteral("CheckBox_NextShow"));
  next_show_->setGeometry(kMargin, kFooterTop + 24, 420, 20);
  // The option is read from settings once and written back on each toggle as 1 or 0. Any stored
  // value above zero counts as checked.
  next_show_->setChecked(ReadPopBoxShowFlag() > 0);
  connect(next_show_, &QCheckBox::toggled, this, [](bool checked) { WritePopBoxShowFlag(checked ? 1 : 0); });

  // The shred status label stays hidden until ShredFiles shows it.
  shred_state_ = NewLabel(QString(), "Label_ShredState", body());
  shred_state_->setGeometry(440, kFooterTop + 14, 230, 20);
  shred_state_->hide();

  constexpr int kStartWidth = 80;
  const int start_left = kBodyWidth - kMargin - kStartWidth;
  start_ = new chrome::PictureButton(QStringLiteral("start"), QStringLiteral("Start"), QStringLiteral("Start"),
                                     chrome::PictureButton::Look::PictureAboveCaption, body());
  start_->setObjectName(QStringLiteral("btnStart"));
  start_->SetPictureSize({32, 32});
  start_->setGeometry(start_left, kFooterTop, kStartWidth, start_->sizeHint().height());
  stop_ = new chrome::PictureButton(QStringLiteral("stop"), QStringLiteral("Stop"), QStringLiteral("Stop"),
                                    chrome::PictureButton::Look::PictureAboveCaption, body());
  stop_->setObjectName(QStringLiteral("btnStop"));
  stop_->SetPictureSize({32, 32});
  // Stop is placed exactly over Start, so the two share one spot.
  stop_->setGeometry(start_->geometry());
  connect(start_, &QAbstractButton::clicked, this, &TForm_BAT::StartTasks);
  connect(stop_, &QAbstractButton::clicked, this, &TForm_BAT::StopTasks);

  skip_panel_ = new SkipPanel(services_.picture_folder, body());
  // start_left is 958 - 12 - 80 = 866, and the skip panel ends 8 pixels to its left.
  skip_panel_->move(start_left - 8 - SkipPanel::kWidth, kFooterTop);
  connect(skip_panel_->btnSkipSub(), &QAbstractButton::clicked, this, &TForm_BAT::SkipTask);

  // This wires the header buttons by object name, so BuildHeader must already have created them.
  const auto wire = [this](const char* name, void (TForm_BAT::*command)()) {
    connect(body()->findChild<chrome::PictureButton*>(QString::fromLatin1(name)), &QAbstractButton::clicked, this,
            command);
  };
  wire("btnLog", &TForm_BAT::ShowLog);
  wire("btnUpdate", &TForm_BAT::CheckForUpdate);
  wire("btnHelp", &TForm_BAT::OpenHelp);
  wire("btnNetSite", &TForm_BAT::OpenHomePage);
  connect(body()->findChild<chrome::PictureButton*>(QStringLiteral("btnAbout")), &QAbstractButton::clicked, this,
          [this] { ShowAbout(); });
}

void TForm_BAT::MinimiseClicked() {
  // Into the notification area where there is one; where not, the window is
  // minimised so it stays reachable.
  if (context_.notification_icon.IsAvailable())
    hide();
  else
    showMinimized();
}

// Showing goes through the notification icon rather than show(), so this command and the tray item
// restore the window the same way.
void TForm_BAT::ShowMainWindow() { context_.notification_icon.ShowWindow(); }

}  // namespace tollimar
