#pragma once

#include "app/chrome/frameless_window.h"
#include "media/media_player.h"

#include <memory>

class QLabel;
class QSlider;
class QStackedLayout;
class QTimer;

namespace tollimar::chrome {
class PictureButton;
}

namespace tollimar::media {

class PlayerVideoArea;

// The player window: one media file (or http address) with play, pause,
// stop, seek, volume and full screen. Each window has its own player;
// closing the window stops and frees it.
class TPlayerForm : public chrome::FramelessWindow {
  Q_OBJECT

 public:
  static constexpr int kTimeTickMs = 500;
  static constexpr int kFileNameShownMs = 5000;
  static constexpr int kStopAfterEndMs = 200;

  explicit TPlayerForm(PlayerOutputs outputs = {}, QWidget* parent = nullptr);
  ~TPlayerForm() override;

  // The file played when the window is shown (empty: the window opens
  // without one).
  void SetFilePath(const QString& path) { file_path_ = path; }
  const QString& FilePath() const { return file_path_; }
  // Makes `path` the current file and plays it.
  void OpenAndPlay(const QString& path);

  // Null once the window closed.
  MediaPlayer* Player() const { return player_.get(); }
  bool IsFullScreenVideo() const { return full_screen_; }

  chrome::PictureButton* Video_Continue() const { return play_; }
  chrome::PictureButton* Button_PasuePlay() const { return pause_; }
  chrome::PictureButton* Button_VideoStop() const { return stop_; }
  chrome::PictureButton* ImageEx_OpenFile() const { return open_file_; }
  chrome::PictureButton* btnMaximize() const;
  chrome::PictureButton* btnExit() const;
  QSlider* DSTrackBar1() const { return seek_bar_; }
  QSlider* SoundLevel() const { return sound_level_; }
  QLabel* Label_TimeLong() const { return time_label_; }
  QLabel* StaticText_FileName() const;
  PlayerVideoArea* VideoWindow() const { return video_; }
  QTimer* Timer() const { return time_timer_; }
  QTimer* Timer_ShowFileName() const { return file_name_timer_; }
  QTimer* Timer_MonitorStop() const { return monitor_stop_timer_; }

 protected:
  void showEvent(QShowEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  void MaximiseClicked() override;

 private:
  QWidget* BuildControls();
  void BindPlayer();

  void Video_ContinueClick();
  void Button_PasuePlayClick();
  void Button_VideoStopClick();
  void ImageEx_OpenFileClick();
  void TimerTimer();
  void Timer_MonitorStopTimer();
  void PlayerOpened(const QString& path);
  void PlayerStateChanged(PlayerState state);
  void SeekBarMoved(int value);

  // The one place Play and Pause trade places.
  void ShowPauseButton(bool playing);
  void ShowTimes(double position, double length);
  void EnterFullScreen();
  void LeaveFullScreen();
  void ReleasePlayer();

  std::unique_ptr<MediaPlayer> player_;
  QString file_path_;
  bool shown_once_ = false;
  bool full_screen_ = false;
  QRect normal_geometry_;  // the window's place before full screen
  bool showing_position_ = false;  // the seek bar moves with the media, not the user

  PlayerVideoArea* video_;
  QWidget* controls_;
  QStackedLayout* play_pause_;
  chrome::PictureButton* play_;
  chrome::PictureButton* pause_;
  chrome::PictureButton* stop_;
  chrome::PictureButton* open_file_;
  QSlider* seek_bar_;
  QSlider* sound_level_;
  QLabel* time_label_;
  QTimer* time_timer_;
  QTimer* file_name_timer_;
  QTimer* monitor_stop_timer_;
};

}  // namespace tollimar::media
