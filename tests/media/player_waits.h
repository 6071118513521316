#pragma once

#include "media/media_player.h"

#include <functional>

namespace tollimar::test {

// Runs the event loop until `done` holds or `timeout_ms` passed; true when
// it holds. The player's events arrive through the event loop.
bool WaitUntil(const std::function<bool()>& done, int timeout_ms = 10000);

// Opens `path` and waits until it plays; false when it failed or timed out.
bool OpenAndWait(media::MediaPlayer& player, const QString& path);

// A player without pictures or sound, as the tests use it.
media::PlayerOutputs NullOutputs();

}  // namespace tollimar::test
