/*
 * Test helpers that run the Qt event loop until a condition holds, open a player and wait for the
 * outcome, and build outputs with null video and audio.
 */
#include "media/player_waits.h"

#include <QSignalSpy>
#include <QTest>

namespace tollimar::test {

bool WaitUntil(const std::function<bool()>& done, int timeout_ms) {
  return QTest::qWaitFor(done, timeout_ms);
}

bool OpenAndWait(media::MediaPlayer& player, const QString& path) {
  QSignalSpy opened(&player, &media::MediaPlayer::opened);
  QSignalSpy failed(&player, &media::MediaPlayer::openFailed);
  player.Open(path);
  // Either signal ends the wait early, but only opened gives true.
  return WaitUntil([&] { return !opened.isEmpty() || !failed.isEmpty(); }) && !opened.isEmpty();
}

media::PlayerOutputs NullOutputs() {
  media::PlayerOutputs outputs;
  outputs.video = "null";
  outputs.audio = "null";
  return outputs;
}

}  // namespace tollimar::test
