#include "media/media_player.h"

#include "media/player_volume.h"

#include <QMetaObject>

#include <algorithm>
#include <cstring>

namespace tollimar::media {
namespace {

// Each observed property of the core, told apart by its reply number.
enum ObservedProperty : std::uint64_t {
  kTimePos = 1,
  kDuration,
  kPause,
  kEofReached,
};

// Replies to the open requests are numbered from here on, above the
// observed properties.
constexpr std::uint64_t kFirstOpenRequest = 1000;

MpvCore StartCore(const PlayerOutputs& outputs) {
  MpvCore core(mpv_create());
  if (!core) return {};
  auto set = [&core](const char* name, const QByteArray& value) {
    mpv_set_option_string(core.get(), name, value.constData());
  };
  set("vo", outputs.video.isEmpty() ? QByteArray("libmpv") : outputs.video);
  if (!outputs.audio.isEmpty()) set("ao", outputs.audio);
  // The window draws the controls and takes the keys; the end of a file
  // keeps its last picture until the player is stopped.
  set("keep-open", "yes");
  set("idle", "yes");
  set("input-default-bindings", "no");
  set("input-vo-keyboard", "no");
  set("osc", "no");
  // http addresses are played as media files, never handed to a site
  // downloader program.
  set("ytdl", "no");
  // Decoding is done in software, so no hardware decoder's interop is
  // loaded for the pictures.
  set("gpu-hwdec-interop", "no");
  for (const auto& [name, value] : outputs.options) set(name.constData(), value);
  if (mpv_initialize(core.get()) < 0) return {};
  return core;
}

double DoubleProperty(mpv_handle* core, const char* name) {
  double value = 0;
  if (mpv_get_property(core, name, MPV_FORMAT_DOUBLE, &value) < 0) return 0;
  return value;
}

// A loaded file that holds neither pictures nor sound is no media.
bool HasAudioOrVideo(mpv_handle* core) {
  std::int64_t count = 0;
  if (mpv_get_property(core, "track-list/count", MPV_FORMAT_INT64, &count) < 0) return false;
  for (std::int64_t i = 0; i < count; ++i) {
    const QByteArray name = "track-list/" + QByteArray::number(static_cast<qlonglong>(i)) + "/type";
    const MpvText type(mpv_get_property_string(core, name.constData()));
    if (type && (std::strcmp(type.get(), "video") == 0 || std::strcmp(type.get(), "audio") == 0)) return true;
  }
  return false;
}

std::int64_t EntryIdOfReply(const mpv_event& event) {
  if (event.error < 0 || !event.data) return -1;
  const mpv_node& result = static_cast<const mpv_event_command*>(event.data)->result;
  if (result.format != MPV_FORMAT_NODE_MAP) return -1;
  const mpv_node_list* map = result.u.list;
  for (int i = 0; i < map->num; ++i) {
    if (std::strcmp(map->keys[i], "playlist_entry_id") == 0 && map->values[i].format == MPV_FORMAT_INT64)
      return map->values[i].u.int64;
  }
  return -1;
}

}  // namespace

MediaPlayer::MediaPlayer(PlayerOutputs outputs, QObject* parent)
    : QObject(parent),
      core_(StartCore(outputs)),
      volume_level_(kVolumeLevelInitial),
      next_open_request_(kFirstOpenRequest) {
  qRegisterMetaType<PlayerState>();
  if (!core_) return;
  mpv_observe_property(core_.get(), kTimePos, "time-pos", MPV_FORMAT_DOUBLE);
  mpv_observe_property(core_.get(), kDuration, "duration", MPV_FORMAT_DOUBLE);
  mpv_observe_property(core_.get(), kPause, "pause", MPV_FORMAT_FLAG);
  mpv_observe_property(core_.get(), kEofReached, "eof-reached", MPV_FORMAT_FLAG);
  ApplyVolume();
  mpv_set_wakeup_callback(core_.get(), &MediaPlayer::WakeUp, this);
}

// Freeing the core first: once it is gone no wakeup can arrive, and a
// drain already queued is dropped with this object.
MediaPlayer::~MediaPlayer() { core_.reset(); }

bool MediaPlayer::IsActive() const {
  return state_ == PlayerState::Playing || state_ == PlayerState::Paused || state_ == PlayerState::Ended;
}

// Runs on one of libmpv's threads: only queue the drain, once.
void MediaPlayer::WakeUp(void* self) {
  auto* player = static_cast<MediaPlayer*>(self);
  if (player->drain_queued_.exchange(true)) return;
  QMetaObject::invokeMethod(player, &MediaPlayer::DrainEvents, Qt::QueuedConnection);
}

void MediaPlayer::DrainEvents() {
  drain_queued_.store(false);
  while (core_) {
    const mpv_event* event = mpv_wait_event(core_.get(), 0);
    if (event->event_id == MPV_EVENT_NONE) break;
    HandleEvent(*event);
  }
}

void MediaPlayer::HandleEvent(const mpv_event& event) {
  switch (event.event_id) {
    case MPV_EVENT_PROPERTY_CHANGE:
      HandleProperty(*static_cast<const mpv_event_property*>(event.data));
      break;
    case MPV_EVENT_COMMAND_REPLY:
      HandleOpenReply(event);
      break;
    case MPV_EVENT_START_FILE:
      started_entry_ = static_cast<const mpv_event_start_file*>(event.data)->playlist_entry_id;
      break;
    case MPV_EVENT_FILE_LOADED:
      loaded_entry_ = started_entry_;
      ResolveOpening();
      break;
    case MPV_EVENT_END_FILE:
      HandleEndFile(*static_cast<const mpv_event_end_file*>(event.data));
      break;
    case MPV_EVENT_PLAYBACK_RESTART:
      if (IsActive()) {
        position_ = DoubleProperty(core_.get(), "time-pos");
        emit positionSettled();
      }
      break;
    default:
      break;
  }
}

void MediaPlayer::HandleProperty(const mpv_event_property& property) {
  const bool has_value = property.format != MPV_FORMAT_NONE && property.data;
  if (std::strcmp(property.name, "pause") == 0) {
    core_paused_ = has_value && *static_cast<const int*>(property.data) != 0;
    return;
  }
  if (std::strcmp(property.name, "eof-reached") == 0) {
    const bool at_end = has_value && *static_cast<const int*>(property.data) != 0;
    if (at_end && state_ == PlayerState::Playing) {
      SetState(PlayerState::Ended);
      emit finished();
    }
    return;
  }
  // Times of a file that is still opening, or of one already stopped, are
  // not those of the current media.
  if (!IsActive()) return;
  const double value = has_value ? *static_cast<const double*>(property.data) : 0;
  if (std::strcmp(property.name, "time-pos") == 0) position_ = value;
  if (std::strcmp(property.name, "duration") == 0) length_ = value;
}

void MediaPlayer::HandleOpenReply(const mpv_event& event) {
  if (state_ != PlayerState::Opening || event.reply_userdata != open_request_) return;
  opening_entry_ = EntryIdOfReply(event);
  if (opening_entry_ < 0) {
    FailOpening();
    return;
  }
  ResolveOpening();
}

void MediaPlayer::HandleEndFile(const mpv_event_end_file& end) {
  if (end.playlist_entry_id != loaded_entry_ || end.reason == MPV_END_FILE_REASON_ERROR)
    failed_entry_ = end.playlist_entry_id;
  if (state_ == PlayerState::Opening) {
    ResolveOpening();
    return;
  }
  // The current media went away by itself (a broken stream, the end of a
  // stream that cannot be kept open).
  if (IsActive() && end.playlist_entry_id == loaded_entry_ && end.reason != MPV_END_FILE_REASON_STOP) {
    const bool played_out = end.reason == MPV_END_FILE_REASON_EOF && state_ == PlayerState::Playing;
    position_ = length_ = 0;
    SetState(PlayerState::Stopped);
    if (played_out) emit finished();
  }
}

// Called whenever something the opening waits for arrived: the reply with
// the entry, its loading or its end.
void MediaPlayer::ResolveOpening() {
  if (state_ != PlayerState::Opening || opening_entry_ < 0) return;
  if (loaded_entry_ == opening_entry_) {
    if (!HasAudioOrVideo(core_.get())) {
      FailOpening();
      return;
    }
    position_ = DoubleProperty(core_.get(), "time-pos");
    length_ = DoubleProperty(core_.get(), "duration");
    SetState(PlayerState::Playing);
    emit opened(path_);
    int at_end = 0;
    if (mpv_get_property(core_.get(), "eof-reached", MPV_FORMAT_FLAG, &at_end) >= 0 && at_end) {
      SetState(PlayerState::Ended);
      emit finished();
    }
  } else if (failed_entry_ == opening_entry_) {
    FailOpening();
  }
}

void MediaPlayer::FailOpening() {
  const char* stop[] = {"stop", nullptr};
  mpv_command_async(core_.get(), 0, stop);
  opening_entry_ = -1;
  open_request_ = 0;
  position_ = length_ = 0;
  SetState(PlayerState::Stopped);
  emit openFailed(path_);
}

void MediaPlayer::Open(const QString& path) {
  path_ = path;
  if (!core_) {
    emit openFailed(path_);
    return;
  }
  open_request_ = next_open_request_++;
  opening_entry_ = -1;
  position_ = length_ = 0;
  SetPauseFlag(false);
  ApplyVolume();
  const QByteArray file = path.toUtf8();
  const char* load[] = {"loadfile", file.constData(), "replace", nullptr};
  SetState(PlayerState::Opening);
  if (mpv_command_async(core_.get(), open_request_, load) < 0) FailOpening();
}

void MediaPlayer::Play() {
  switch (state_) {
    case PlayerState::Opening:
    case PlayerState::Playing:
      return;
    case PlayerState::Paused:
      SetPauseFlag(false);
      SetState(PlayerState::Playing);
      return;
    case PlayerState::Ended: {
      const char* rewind[] = {"seek", "0", "absolute", nullptr};
      mpv_command_async(core_.get(), 0, rewind);
      SetPauseFlag(false);
      position_ = 0;
      SetState(PlayerState::Playing);
      return;
    }
    case PlayerState::Stopped:
      if (!path_.isEmpty()) Open(path_);
      return;
  }
}

void MediaPlayer::Pause() {
  if (state_ != PlayerState::Playing) return;
  SetPauseFlag(true);
  SetState(PlayerState::Paused);
}

void MediaPlayer::Stop() {
  if (state_ == PlayerState::Stopped) return;
  const char* stop[] = {"stop", nullptr};
  mpv_command_async(core_.get(), 0, stop);
  opening_entry_ = -1;
  open_request_ = 0;
  position_ = length_ = 0;
  SetState(PlayerState::Stopped);
}

void MediaPlayer::Seek(double seconds) {
  if (!IsActive()) return;
  const QByteArray target = QByteArray::number(seconds < 0 ? 0.0 : seconds, 'f', 3);
  const char* seek[] = {"seek", target.constData(), "absolute", nullptr};
  mpv_command_async(core_.get(), 0, seek);
  // A file kept open at its end waits, paused, at the new place.
  if (state_ == PlayerState::Ended) SetState(PlayerState::Paused);
}

void MediaPlayer::SetVolumeLevel(int level) {
  volume_level_ = std::clamp(level, kVolumeLevelMin, kVolumeLevelMax);
  ApplyVolume();
}

void MediaPlayer::ApplyVolume() {
  if (!core_) return;
  double volume = MpvVolumeForLevel(volume_level_);
  mpv_set_property_async(core_.get(), 0, "volume", MPV_FORMAT_DOUBLE, &volume);
}

void MediaPlayer::SetPauseFlag(bool paused) {
  int flag = paused ? 1 : 0;
  mpv_set_property_async(core_.get(), 0, "pause", MPV_FORMAT_FLAG, &flag);
}

void MediaPlayer::SetState(PlayerState state) {
  if (state_ == state) return;
  state_ = state;
  emit stateChanged(state);
}

}  // namespace tollimar::media
