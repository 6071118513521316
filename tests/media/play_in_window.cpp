// Plays a clip in a player window for looking at it (not a test): the
// given file, or a 6-second clip of FFmpeg's test pictures. Sound goes to no device.
//   play_in_window [file] [--quit-at-end] [--full-screen] [--empty]

#include "app/chrome/picture_button.h"
#include "app/chrome/program_style.h"
#include "media/player_clips.h"
#include "media/ui/open_player_window.h"
#include "media/ui/player_form.h"

#include <QApplication>
#include <QTimer>

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  tollimar::chrome::ApplyProgramStyle(app);
  QStringList arguments = QApplication::arguments().mid(1);
  const bool quit_at_end = arguments.removeAll(QStringLiteral("--quit-at-end")) > 0;
  const bool full_screen = arguments.removeAll(QStringLiteral("--full-screen")) > 0;
  const bool empty = arguments.removeAll(QStringLiteral("--empty")) > 0;
  const QString path = empty ? QString()
                       : arguments.isEmpty()
                           ? tollimar::test::GeneratedClip(QStringLiteral("test_pattern.avi"), 6,
                                                           QStringLiteral("320x240"), QStringLiteral("25"))
                           : arguments.first();

  tollimar::media::PlayerOutputs outputs;
  outputs.audio = "null";
  auto* window = tollimar::media::OpenPlayerWindow(nullptr, path, outputs);
  if (full_screen) {
    QObject::connect(window->Player(), &tollimar::media::MediaPlayer::opened, window,
                     [window] { window->btnMaximize()->click(); });
  }
  if (quit_at_end) {
    QObject::connect(window->Player(), &tollimar::media::MediaPlayer::stateChanged, &app,
                     [](tollimar::media::PlayerState state) {
                       if (state == tollimar::media::PlayerState::Stopped) QApplication::quit();
                     });
  }
  return QApplication::exec();
}
