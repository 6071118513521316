#pragma once

#include "media/media_player.h"

#include <QString>

class QWidget;

namespace tollimar::media {

class TPlayerForm;

// Opens a new player window (each call its own) at its designed place,
// playing `path` at once, or empty when `path` is empty. The window frees
// itself when closed.
TPlayerForm* OpenPlayerWindow(QWidget* parent, const QString& path = {});
// The same with pictures and sound sent where `outputs` says.
TPlayerForm* OpenPlayerWindow(QWidget* parent, const QString& path, PlayerOutputs outputs);

}  // namespace tollimar::media
