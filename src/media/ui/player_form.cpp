/*
 * Builds the player window, a video area above a control panel, and ties its controls to one
 * MediaPlayer that the window owns. The player reports back through its opened, stateChanged,
 * finished and positionSettled signals: these reset the seek bar, swap Play and Pause, and start
 * the end-of-media stop timer. A repeating timer refreshes the time and the seek position while
 * the player is active. Every change the code makes to the seek bar is wrapped in
 * showing_position_, so only the user's moves turn into seeks. ReleasePlayer runs from close and
 * from the destructor and frees the player; after that, the click, timer and slider handlers find
 * player_ null and return.
 */
#include "media/ui/player_form.h"

#include "app/chrome/picture_button.h"
#include "app/chrome/skin_picture.h"
#include "app/chrome/window_opacity.h"
#include "media/play_time.h"
#include "media/player_volume.h"
#include "media/ui/player_video_area.h"
#include "media/ui/ticked_slider.h"

#include <QCloseEvent>
#include <QFileDialog>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QScreen>
#include <QSlider>
#include <QStackedLayout>
#include <QTimer>
#include <QUrl>
#include <QVBoxLayout>

#include <cmath>

namespace tollimar::media {
namespace {

constexpr int kMinimumWidth = 600;
constexpr int kMinimumHeight = 450;
// The designed size is larger than the minimum in both directions, so the resize in the
// constructor is never clamped.
constexpr QSize kDesignedSize(640, 520);
constexpr int kButtonSize = 32;

// The seek bar counts milliseconds.
int SeekBarValue(double seconds) {
  // A NaN, infinite, zero or negative length maps to 0. The bar then keeps the range 0..0 and
  // stays disabled.
  if (!std::isfinite(seconds) || seconds <= 0) return 0;
  // The value is capped at 2e9 ms, below INT_MAX, so the cast cannot overflow. For example, 90.5 s
  // gives 90500.
  return static_cast<int>(std::min(seconds * 1000.0, 2.0e9));
}

// A picture-only button: its text is empty, the hint goes to the button, and the picture is drawn
// as a kButtonSize square.
chrome::PictureButton* ControlButton(const QString& name, const QString& picture, const QString& hint,
                                     QWidget* parent) {
  auto* button = new chrome::PictureButton(picture, QString(), hint, chrome::PictureButton::Look::Picture, parent);
  button->setObjectName(name);
  button->SetPictureSize(QSize(kButtonSize, kButtonSize));
  return button;
}

// The parent owns the timer, so it is freed with the window. It is not started here; showEvent and
// the player's signals start the timers.
QTimer* WindowTimer(const QString& name, int interval_ms, bool single_shot, QObject* parent) {
  auto* timer = new QTimer(parent);
  timer->setObjectName(name);
  timer->setInterval(interval_ms);
  timer->setSingleShot(single_shot);
  return timer;
}

// What the file-name caption shows: the name without its folder (for an
// address, its last part).
QString ShownFileName(const QString& path) {
  const QUrl url(path);
  if (url.isValid() && !url.isLocalFile() && !url.scheme().isEmpty() && url.scheme().size() > 1) {
    const QString name = url.fileName();
    return name.isEmpty() ? path : name;
  }
  return QFileInfo(path).fileName();
}

}  // namespace

TPlayerForm::TPlayerForm(PlayerOutputs outputs, QWidget* parent)
    : FramelessWindow(QStringLiteral("Media Player"), chrome::CaptionButton::Maximise | chrome::CaptionButton::Close,
                      parent),
      player_(std::make_unique<MediaPlayer>(std::move(outputs))) {
  setObjectName(QStringLiteral("TPlayerForm"));
  setWindowTitle(QStringLiteral("Video Player"));
  setMinimumSize(kMinimumWidth, kMinimumHeight);
  resize(kDesignedSize);

  btnMaximize()->setObjectName(QStringLiteral("btnMaximize"));
  // MaximiseClicked is overridden to enter full screen, so the maximise button's hint says so.
  btnMaximize()->SetHint(QStringLiteral("Full Screen"));
  btnExit()->setObjectName(QStringLiteral("btnExit"));

  // The video area gets stretch 1 in the layout, so extra height goes to the picture and the
  // controls keep their natural height.
  video_ = new PlayerVideoArea(body());
  controls_ = BuildControls();
  auto* layout = new QVBoxLayout(body());
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  layout->addWidget(video_, 1);
  layout->addWidget(controls_);

  // The time timer repeats every kTimeTickMs. The file-name timer fires once and hides the
  // caption. The stop timer fires once, kStopAfterEndMs after the media ends.
  time_timer_ = WindowTimer(QStringLiteral("Timer"), kTimeTickMs, false, this);
  file_name_timer_ = WindowTimer(QStringLiteral("Timer_ShowFileName"), kFileNameShownMs, true, this);
  monitor_stop_timer_ = WindowTimer(QStringLiteral("Timer_MonitorStop"), kStopAfterEndMs, true, this);
  connect(time_timer_, &QTimer::timeout, this, &TPlayerForm::TimerTimer);
  connect(file_name_timer_, &QTimer::timeout, StaticText_FileName(), &QWidget::hide);
  connect(monitor_stop_timer_, &QTimer::timeout, this, &TPlayerForm::Timer_MonitorStopTimer);

  connect(video_, &PlayerVideoArea::doubleClicked, this, [this] {
    if (full_screen_)
      LeaveFullScreen();
    else
      EnterFullScreen();
  });
  // Any key in the video area only leaves full screen. Outside full screen, LeaveFullScreen
  // returns at once.
  connect(video_, &PlayerVideoArea::keyPressed, this, &TPlayerForm::LeaveFullScreen);

  // BindPlayer must run after BuildControls and after the video area exists: it reads the volume
  // slider and attaches the player to video_.
  BindPlayer();
  ShowPauseButton(false);
  ShowTimes(0, 0);
}

// When closeEvent has already released the player, player_ is null and this call returns at once.
TPlayerForm::~TPlayerForm() { ReleasePlayer(); }

chrome::PictureButton* TPlayerForm::btnMaximize() const { return titleBar()->maximiseButton(); }
chrome::PictureButton* TPlayerForm::btnExit() const { return titleBar()->closeButton(); }
QLabel* TPlayerForm::StaticText_FileName() const { return video_->StaticText_FileName(); }

QWidget* TPlayerForm::BuildControls() {
  auto* panel = new QWidget(body());
  panel->setObjectName(QStringLiteral("Panel_Controls"));

  // Values are milliseconds. The range stays 0..0 and the bar stays disabled until PlayerOpened or
  // TimerTimer learns a positive length.
  seek_bar_ = new QSlider(Qt::Horizontal, panel);
  seek_bar_->setObjectName(QStringLiteral("DSTrackBar1"));
  seek_bar_->setAccessibleName(QStringLiteral("Seek"));
  seek_bar_->setRange(0, 0);
  seek_bar_->setEnabled(false);
  connect(seek_bar_, &QSlider::valueChanged, this, &TPlayerForm::SeekBarMoved);

  play_ = ControlButton(QStringLiteral("Video_Continue"), QStringLiteral("play"), QStringLiteral("Play"), panel);
  pause_ = ControlButton(QStringLiteral("Button_PasuePlay"), QStringLiteral("pause"), QStringLiteral("Pause"), panel);
  stop_ = ControlButton(QStringLiteral("Button_VideoStop"), QStringLiteral("stop"), QStringLiteral("Stop"), panel);
  open_file_ = ControlButton(QStringLiteral("ImageEx_OpenFile"), QStringLiteral("open_file"), QStringLiteral("Play"),
                             panel);
  open_file_->setAccessibleDescription(QStringLiteral("Open a media file and play it"));
  connect(play_, &QAbstractButton::clicked, this, &TPlayerForm::Video_ContinueClick);
  connect(pause_, &QAbstractButton::clicked, this, &TPlayerForm::Button_PasuePlayClick);
  connect(stop_, &QAbstractButton::clicked, this, &TPlayerForm::Button_VideoStopClick);
  connect(open_file_, &QAbstractButton::clicked, this, &TPlayerForm::ImageEx_OpenFileClick);

  // Play and Pause share one place; one of them is shown.
  auto* play_pause_place = new QWidget(panel);
  // A stacked layout shows only its current widget. play_ was added first, so it is current until
  // ShowPauseButton switches.
  play_pause_ = new QStackedLayout(play_pause_place);
  play_pause_->setContentsMargins(0, 0, 0, 0);
  play_pause_->addWidget(play_);
  play_pause_->addWidget(pause_);

  time_label_ = new QLabel(panel);
  time_label_->setObjectName(QStringLiteral("Label_TimeLong"));
  time_label_->setAccessibleName(QStringLiteral("Time"));

  auto* volume_picture = new QLabel(panel);
  volume_picture->setObjectName(QStringLiteral("Image_Volume"));
  volume_picture->setPixmap(chrome::SkinPixmap(QStringLiteral("volume"), QSize(20, 20), devicePixelRatioF()));

  sound_level_ = new TickedSlider(panel);
  sound_level_->setObjectName(QStringLiteral("SoundLevel"));
  sound_level_->setAccessibleName(QStringLiteral("Volume"));
  sound_level_->setRange(kVolumeLevelMin, kVolumeLevelMax);
  sound_level_->setTickInterval(kVolumeLevelTick);
  // Arrow keys move a tenth of a tick (integer division) and Page Up/Down a whole tick.
  sound_level_->setSingleStep(kVolumeLevelTick / 10);
  sound_level_->setPageStep(kVolumeLevelTick);
  sound_level_->setValue(kVolumeLevelInitial);
  sound_level_->setFixedWidth(140);
  // Once the player is released the slider still moves, but nothing is sent.
  connect(sound_level_, &QSlider::valueChanged, this, [this](int level) {
    if (player_) player_->SetVolumeLevel(level);
  });

  auto* buttons = new QHBoxLayout;
  buttons->setSpacing(6);
  buttons->addWidget(play_pause_place);
  buttons->addWidget(stop_);
  buttons->addWidget(open_file_);
  buttons->addSpacing(10);
  buttons->addWidget(time_label_);
  buttons->addStretch(1);
  buttons->addWidget(volume_picture);
  buttons->addWidget(sound_level_);

  auto* layout = new QVBoxLayout(panel);
  layout->setContentsMargins(8, 4, 8, 6);
  layout->setSpacing(2);
  layout->addWidget(seek_bar_);
  layout->addLayout(buttons);
  return panel;
}

// The current slider level is pushed before any media opens. On finished, only the stop timer is
// started, so the stop waits kStopAfterEndMs. positionSettled refreshes the time and seek bar
// without waiting for the next tick.
void TPlayerForm::BindPlayer() {
  player_->SetVolumeLevel(sound_level_->value());
  connect(player_.get(), &MediaPlayer::opened, this, &TPlayerForm::PlayerOpened);
  connect(player_.get(), &MediaPlayer::stateChanged, this, &TPlayerForm::PlayerStateChanged);
  connect(player_.get(), &MediaPlayer::finished, this, [this] { monitor_stop_timer_->start(); });
  connect(player_.get(), &MediaPlayer::positionSettled, this, &TPlayerForm::TimerTimer);
  video_->AttachPlayer(player_.get());
}

void TPlayerForm::showEvent(QShowEvent* event) {
  FramelessWindow::showEvent(event);
  // Later shows (after a hide) neither restart the timer nor reopen the file.
  if (shown_once_) return;
  shown_once_ = true;
  time_timer_->start();
  // The video area takes focus so that key presses reach it and can leave full screen.
  video_->setFocus(Qt::OtherFocusReason);
  // Opened once the window's own show is done, so the video area has its
  // drawing context before the first picture.
  if (!file_path_.isEmpty()) QTimer::singleShot(0, this, [this] { OpenAndPlay(file_path_); });
}

void TPlayerForm::OpenAndPlay(const QString& path) {
  if (!player_) return;
  // The path is remembered so that Play after Stop reopens it and the open dialog starts in its
  // folder. The volume is applied again before each Open.
  file_path_ = path;
  player_->SetVolumeLevel(sound_level_->value());
  player_->Open(path);
}

void TPlayerForm::PlayerOpened(const QString& path) {
  StaticText_FileName()->setText(ShownFileName(path));
  StaticText_FileName()->adjustSize();
  StaticText_FileName()->show();
  // raise() keeps the caption above the OpenGL canvas, its sibling in the video area. Restarting
  // the timer gives every newly opened file a full kFileNameShownMs.
  StaticText_FileName()->raise();
  file_name_timer_->start();
  // The range and value are reset under showing_position_ so that they cause no seek. With an
  // unknown length the bar stays disabled until TimerTimer sees one.
  showing_position_ = true;
  seek_bar_->setRange(0, SeekBarValue(player_->Length()));
  seek_bar_->setValue(0);
  seek_bar_->setEnabled(seek_bar_->maximum() > 0);
  showing_position_ = false;
  TimerTimer();
}

void TPlayerForm::PlayerStateChanged(PlayerState state) {
  ShowPauseButton(state == PlayerState::Playing);
  const bool active = player_ && player_->IsActive();
  // The seek bar is usable only while the player is active and the length is known (maximum above
  // 0).
  seek_bar_->setEnabled(active && seek_bar_->maximum() > 0);
  if (state == PlayerState::Stopped) {
    // Stopping cancels a pending end-of-media stop. TimerTimer returns early on an inactive
    // player, so this branch is what clears the bar and the time to zero.
    monitor_stop_timer_->stop();
    showing_position_ = true;
    seek_bar_->setValue(0);
    showing_position_ = false;
    ShowTimes(0, 0);
  }
}

void TPlayerForm::ShowPauseButton(bool playing) {
  play_pause_->setCurrentWidget(playing ? static_cast<QWidget*>(pause_) : static_cast<QWidget*>(play_));
}

void TPlayerForm::ShowTimes(double position, double length) {
  time_label_->setText(FormatPlayTime(position, length));
}

void TPlayerForm::Video_ContinueClick() {
  if (!player_) return;
  // After a stop with a remembered file, the file is reopened from its start. In any other state,
  // including Stopped with no file, Play() is passed on.
  if (player_->State() == PlayerState::Stopped && !file_path_.isEmpty()) {
    OpenAndPlay(file_path_);
    return;
  }
  player_->Play();
}

void TPlayerForm::Button_PasuePlayClick() {
  if (player_) player_->Pause();
}

void TPlayerForm::Button_VideoStopClick() {
  if (player_) player_->Stop();
}

void TPlayerForm::ImageEx_OpenFileClick() {
  QString path;
  {
    // The braces end the fade when the dialog returns, before the chosen file is opened.
    chrome::ModalFade fade(this);
    path = QFileDialog::getOpenFileName(
        this, QStringLiteral("Open"), QFileInfo(file_path_).absolutePath(),
        QStringLiteral("Media files (*.avi *.flv *.mp4 *.m4v *.mov *.mpg *.mpeg *.wmv *.asf *.mkv *.webm *.3gp "
                       "*.ogg *.ogv *.mp3 *.wav *.wma *.aac *.m4a);;All files (*)"));
  }
  // A cancelled dialog returns an empty path and leaves the current file alone.
  if (!path.isEmpty()) OpenAndPlay(path);
}

// Three callers share this method: the repeating tick, positionSettled and PlayerOpened.
void TPlayerForm::TimerTimer() {
  if (!player_ || !player_->IsActive()) return;
  ShowTimes(player_->Position(), player_->Length());
  // While the user drags, the time label still updates but the handle is left where the user holds
  // it.
  if (seek_bar_->isSliderDown()) return;
  showing_position_ = true;
  // Handles a length that becomes known only after opening: the range is set then, and the bar is
  // enabled.
  if (seek_bar_->maximum() == 0 && player_->Length() > 0) {
    seek_bar_->setRange(0, SeekBarValue(player_->Length()));
    seek_bar_->setEnabled(true);
  }
  // A position of 12.345 s sets the value 12345.
  seek_bar_->setValue(SeekBarValue(player_->Position()));
  showing_position_ = false;
}

void TPlayerForm::SeekBarMoved(int value) {
  // QSlider tracks by default, so a drag seeks at every value it passes through. 12345 seeks to
  // 12.345 s.
  if (showing_position_ || !player_) return;
  player_->Seek(value / 1000.0);
}

// The end of the media: 200 ms later the player stops, unless it was
// started again meanwhile.
void TPlayerForm::Timer_MonitorStopTimer() {
  // If Play was pressed within the delay, the state is no longer Ended and nothing happens. Full
  // screen is left first so the title bar and controls come back.
  if (!player_ || player_->State() != PlayerState::Ended) return;
  LeaveFullScreen();
  player_->Stop();
}

void TPlayerForm::MaximiseClicked() { EnterFullScreen(); }

void TPlayerForm::EnterFullScreen() {
  // Full screen is entered only while something is active. The window's place is saved so
  // LeaveFullScreen can restore it.
  if (full_screen_ || !player_ || !player_->IsActive()) return;
  full_screen_ = true;
  normal_geometry_ = geometry();
  titleBar()->hide();
  controls_->hide();
  // Covering the screen first also works without a window manager to
  // honour the full-screen state.
  if (const QScreen* display = screen()) setGeometry(display->geometry());
  showFullScreen();
  video_->setFocus(Qt::OtherFocusReason);
}

void TPlayerForm::LeaveFullScreen() {
  if (!full_screen_) return;
  full_screen_ = false;
  // The saved place is applied after leaving the full-screen state, so that state change does not
  // override it.
  showNormal();
  setGeometry(normal_geometry_);
  titleBar()->show();
  controls_->show();
}

void TPlayerForm::closeEvent(QCloseEvent* event) {
  // The player is released before the base close handling.
  ReleasePlayer();
  FramelessWindow::closeEvent(event);
}

// Stops what plays and frees the player; its pictures' renderer goes first.
void TPlayerForm::ReleasePlayer() {
  // The null check makes a second call, from the destructor, do nothing.
  if (!player_) return;
  // Timers stop first so no tick reaches a player that is stopping.
  time_timer_->stop();
  file_name_timer_->stop();
  monitor_stop_timer_->stop();
  // Disconnecting first means the stop below does not call back into this window's handlers.
  player_->disconnect(this);
  player_->Stop();
  // The renderer must be freed while the player still exists, so detaching comes before reset.
  video_->DetachPlayer();
  player_.reset();
  ShowPauseButton(false);
}

}  // namespace tollimar::media
