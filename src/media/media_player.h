#pragma once

#include "media/mpv_handles.h"

#include <QByteArray>
#include <QObject>
#include <QString>

#include <atomic>
#include <cstdint>
#include <utility>
#include <vector>

namespace tollimar::media {

// Where a player sends its pictures and its sound.
struct PlayerOutputs {
  // "libmpv": pictures go to a VideoRenderer the window makes; "null": none.
  QByteArray video = "libmpv";
  // Empty: the system's sound device; "null": none; "pcm": a WAV file
  // named by the option "ao-pcm-file".
  QByteArray audio;
  // Further libmpv options, set before the core starts.
  std::vector<std::pair<QByteArray, QByteArray>> options;
};

enum class PlayerState {
  Stopped,  // nothing loaded: no file yet, stopped, or a file that failed
  Opening,  // a file is being opened
  Playing,
  Paused,
  Ended,    // the media played to its end and is still loaded
};

// One media file played through its own libmpv core. Lives on the
// user-interface thread: libmpv's wakeup callback only queues a call of
// DrainEvents() there, and every state change and signal happens in it.
// Commands go to the core without waiting for it (a stream that is slow to
// open never holds up the window).
//
//   Stopped --Open/Play--> Opening --loaded--> Playing <-Pause/Play-> Paused
//   Opening --cannot be played--> Stopped (openFailed)
//   Playing --end of media--> Ended (finished) --Play--> Playing from 0
//   any --Stop--> Stopped
class MediaPlayer : public QObject {
  Q_OBJECT

 public:
  explicit MediaPlayer(PlayerOutputs outputs = {}, QObject* parent = nullptr);
  ~MediaPlayer() override;
  MediaPlayer(const MediaPlayer&) = delete;
  MediaPlayer& operator=(const MediaPlayer&) = delete;

  // False when libmpv could not be started; the player then does nothing.
  bool IsValid() const { return core_ != nullptr; }

  // Stops what plays, makes `path` (a file or an http address) the current
  // media and plays it from the start. Ends in opened() or openFailed().
  void Open(const QString& path);
  // Playing or opening: nothing. Paused: resumes. Ended: plays again from
  // the start. Stopped: opens the current media again, if there is one.
  void Play();
  void Pause();
  // Unloads the media; the current path stays for a later Play.
  void Stop();
  // Moves to `seconds` from the start while media is loaded.
  void Seek(double seconds);
  // The volume bar's position (player_volume.h); kept across files.
  void SetVolumeLevel(int level);

  PlayerState State() const { return state_; }
  // Media is loaded (playing, paused or ended).
  bool IsActive() const;
  const QString& CurrentPath() const { return path_; }
  int VolumeLevel() const { return volume_level_; }
  // Seconds, as last reported by the core; 0 while nothing is loaded.
  double Position() const { return position_; }
  double Length() const { return length_; }
  // The core itself reports being paused (it pauses by itself at the end).
  bool CorePaused() const { return core_paused_; }

  // For the VideoRenderer only.
  mpv_handle* Core() const { return core_.get(); }

 signals:
  void stateChanged(tollimar::media::PlayerState state);
  void opened(const QString& path);
  void openFailed(const QString& path);
  // The media played to its end.
  void finished();
  // A seek (or the start after loading) is done: the position is valid.
  void positionSettled();

 private:
  static void WakeUp(void* self);
  void DrainEvents();
  void HandleEvent(const mpv_event& event);
  void HandleProperty(const mpv_event_property& property);
  void HandleOpenReply(const mpv_event& event);
  void HandleFileLoaded();
  void HandleEndFile(const mpv_event_end_file& end);
  void ResolveOpening();
  void FailOpening();
  void SetState(PlayerState state);
  void ApplyVolume();
  void SetPauseFlag(bool paused);

  MpvCore core_;
  std::atomic<bool> drain_queued_{false};

  PlayerState state_ = PlayerState::Stopped;
  QString path_;
  int volume_level_;
  double position_ = 0;
  double length_ = 0;
  bool core_paused_ = false;

  // Opening: the request whose reply names the playlist entry we wait for.
  std::uint64_t open_request_ = 0;
  std::uint64_t next_open_request_;
  std::int64_t opening_entry_ = -1;  // -1 until the reply arrives
  std::int64_t started_entry_ = -1;  // the entry the core started last
  std::int64_t loaded_entry_ = -1;   // ... and loaded
  std::int64_t failed_entry_ = -1;   // the last entry that ended before loading
};

}  // namespace tollimar::media

Q_DECLARE_METATYPE(tollimar::media::PlayerState)
