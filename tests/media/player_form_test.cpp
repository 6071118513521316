/*
 * Widget tests for `TPlayerForm`. Each slot shows a window, drives its buttons, sliders, keys and
 * mouse through `QTest`, and compares what the controls show with the `MediaPlayer` state
 * underneath. Opening and playback are asynchronous, so the waits use `QTRY_*` or `qWaitFor` with
 * generous timeouts. Play and Pause are separate buttons; `PlayShown` and `PauseShown` require
 * that exactly one of the two is visible.
 */
#include "app/chrome/picture_button.h"
#include "app/chrome/title_bar.h"
#include "media/player_clips.h"
#include "media/player_volume.h"
#include "media/player_waits.h"
#include "media/ui/open_player_window.h"
#include "media/ui/player_form.h"
#include "media/ui/player_video_area.h"
#include "support/window_tests.h"

#include <QLabel>
#include <QPointer>
#include <QSignalSpy>
#include <QSlider>
#include <QTest>
#include <QTimer>

#include <memory>

using tollimar::media::MediaPlayer;
using tollimar::media::PlayerState;
using tollimar::media::TPlayerForm;

namespace {

// The time label shows this whenever nothing is loaded.
constexpr char kZeroTimes[] = "00:00:00 / 00:00:00";

// The path is set before the window is shown, and a non-empty path starts opening it. The
// `unique_ptr` deletes the window when the test returns.
std::unique_ptr<TPlayerForm> ShownPlayer(const QString& path = {}) {
  auto window = std::make_unique<TPlayerForm>(tollimar::test::NullOutputs());
  window->SetFilePath(path);
  window->show();
  return window;
}

// `isVisible` is false for both buttons while the window is hidden, so these checks need a shown
// window.
bool PlayShown(const TPlayerForm& window) {
  return window.Video_Continue()->isVisible() && !window.Button_PasuePlay()->isVisible();
}

bool PauseShown(const TPlayerForm& window) {
  return window.Button_PasuePlay()->isVisible() && !window.Video_Continue()->isVisible();
}

bool WaitForState(const TPlayerForm& window, PlayerState state, int timeout_ms = 10000) {
  return QTest::qWaitFor([&] { return window.Player()->State() == state; }, timeout_ms);
}

}  // namespace

class PlayerFormTest : public QObject {
  Q_OBJECT

 private slots:
  void emptyWindow();
  void everyControlHasAnAccessibleName();
  void unplayableFileChangesNothing();
  void playPauseStopSwapTheButtons();
  void fileNameShowsAndHidesItself();
  void timesAndSeekBarFollowTheMedia();
  void endOfMediaStopsShortlyAfter();
  void volumeBarSetsThePlayersVolume();
  void fullScreenByButtonDoubleClickAndKeys();
  void closingStopsAndFreesThePlayer();
};

void PlayerFormTest::emptyWindow() {
  const auto window = ShownPlayer();
  QCOMPARE(window->windowTitle(), QStringLiteral("Video Player"));
  QCOMPARE(window->titleBar()->titleLabel()->text(), QStringLiteral("Media Player"));
  QVERIFY(window->windowFlags() & Qt::FramelessWindowHint);
  QCOMPARE(window->minimumSize(), QSize(600, 450));
  QVERIFY(PlayShown(*window));
  QCOMPARE(window->Label_TimeLong()->text(), QString::fromLatin1(kZeroTimes));
  QVERIFY(!window->StaticText_FileName()->isVisible());
  QVERIFY(window->Timer()->isActive());
  QCOMPARE(window->SoundLevel()->minimum(), 0);
  QCOMPARE(window->SoundLevel()->maximum(), 10000);
  QCOMPARE(window->SoundLevel()->tickInterval(), 1000);
  // The volume bar runs from 0 to 10000 with a tick every 1000, and its starting value of 3000 is
  // already passed to the player.
  QCOMPARE(window->SoundLevel()->value(), 3000);
  QCOMPARE(window->Player()->VolumeLevel(), 3000);

  // Nothing to play: Play, full screen and the seek bar do nothing.
  QTest::mouseClick(window->Video_Continue(), Qt::LeftButton);
  QCOMPARE(window->Player()->State(), PlayerState::Stopped);
  QTest::mouseClick(window->btnMaximize(), Qt::LeftButton);
  QVERIFY(!window->IsFullScreenVideo());
  QVERIFY(!window->DSTrackBar1()->isEnabled());
}

void PlayerFormTest::everyControlHasAnAccessibleName() {
  const auto window = ShownPlayer();
  const QList<QWidget*> controls = {
      window->Video_Continue(), window->Button_PasuePlay(), window->Button_VideoStop(),
      window->ImageEx_OpenFile(), window->btnMaximize(), window->btnExit(),
      window->DSTrackBar1(), window->SoundLevel(), window->Label_TimeLong(),
      window->StaticText_FileName(), window->VideoWindow()};
  for (QWidget* control : controls) {
    QVERIFY2(!control->accessibleName().isEmpty(), qPrintable(control->objectName()));
  }
  QCOMPARE(window->Video_Continue()->accessibleName(), QStringLiteral("Play"));
  QCOMPARE(window->Button_PasuePlay()->accessibleName(), QStringLiteral("Pause"));
  QCOMPARE(window->Button_VideoStop()->accessibleName(), QStringLiteral("Stop"));
}

void PlayerFormTest::unplayableFileChangesNothing() {
  const auto window = ShownPlayer(tollimar::test::TextFile());
  QSignalSpy failed(window->Player(), &MediaPlayer::openFailed);
  // `wait` processes events for up to 10 s until `openFailed` arrives.
  QVERIFY(failed.wait(10000));
  QVERIFY(PlayShown(*window));
  QVERIFY(!window->StaticText_FileName()->isVisible());
  QCOMPARE(window->Label_TimeLong()->text(), QString::fromLatin1(kZeroTimes));
  QVERIFY(!window->DSTrackBar1()->isEnabled());
}

void PlayerFormTest::playPauseStopSwapTheButtons() {
  const auto window = ShownPlayer(tollimar::test::LongPlayerClip());
  QTRY_VERIFY_WITH_TIMEOUT(PauseShown(*window), 10000);
  QCOMPARE(window->Player()->State(), PlayerState::Playing);

  QTest::mouseClick(window->Button_PasuePlay(), Qt::LeftButton);
  // Unlike opening, a click swaps the buttons and the state synchronously.
  QVERIFY(PlayShown(*window));
  QCOMPARE(window->Player()->State(), PlayerState::Paused);

  QTest::mouseClick(window->Video_Continue(), Qt::LeftButton);
  QVERIFY(PauseShown(*window));
  QCOMPARE(window->Player()->State(), PlayerState::Playing);

  QTest::mouseClick(window->Button_VideoStop(), Qt::LeftButton);
  QVERIFY(PlayShown(*window));
  QCOMPARE(window->Player()->State(), PlayerState::Stopped);
  QCOMPARE(window->Label_TimeLong()->text(), QString::fromLatin1(kZeroTimes));

  // Play after Stop opens the file again from its start.
  QTest::mouseClick(window->Video_Continue(), Qt::LeftButton);
  QTRY_VERIFY_WITH_TIMEOUT(PauseShown(*window), 10000);
  QVERIFY(window->Player()->Position() < 1.0);
}

void PlayerFormTest::fileNameShowsAndHidesItself() {
  const auto window = ShownPlayer(tollimar::test::LongPlayerClip());
  QTRY_VERIFY_WITH_TIMEOUT(window->StaticText_FileName()->isVisible(), 10000);
  QCOMPARE(window->StaticText_FileName()->text(), QStringLiteral("long.avi"));
  QVERIFY(window->Timer_ShowFileName()->isActive());
  QVERIFY(window->Timer_ShowFileName()->isSingleShot());
  // Right after the caption appears, its one-shot timer has more than 4 s left; the wait below
  // allows up to 7 s for it to hide.
  QCOMPARE(window->Timer_ShowFileName()->remainingTime() > 4000, true);
  QTRY_VERIFY_WITH_TIMEOUT(!window->StaticText_FileName()->isVisible(), 7000);
  QCOMPARE(window->Player()->State(), PlayerState::Playing);  // only the caption went
}

void PlayerFormTest::timesAndSeekBarFollowTheMedia() {
  const auto window = ShownPlayer(tollimar::test::LongPlayerClip());
  QTRY_VERIFY_WITH_TIMEOUT(PauseShown(*window), 10000);
  // For the 10 s clip, this text appears once one whole second has played, since seconds are
  // truncated.
  QTRY_VERIFY_WITH_TIMEOUT(window->Label_TimeLong()->text() == QStringLiteral("00:00:01 / 00:00:10"), 5000);
  QVERIFY(window->DSTrackBar1()->isEnabled());
  // The seek bar counts milliseconds: the 10 s clip gives a maximum near 10000, within 500, and a
  // value above 500 means more than 0.5 s has played.
  QVERIFY(qAbs(window->DSTrackBar1()->maximum() - 10000) < 500);
  QTRY_VERIFY_WITH_TIMEOUT(window->DSTrackBar1()->value() > 500, 5000);

  // The user moves the bar: the media follows.
  QTest::mouseClick(window->Button_PasuePlay(), Qt::LeftButton);
  QSignalSpy settled(window->Player(), &MediaPlayer::positionSettled);
  // 7000 on the bar is a seek to 7.0 s.
  window->DSTrackBar1()->setValue(7000);
  QVERIFY(settled.wait(10000));
  QVERIFY(qAbs(window->Player()->Position() - 7.0) < 1.0);
  // Only the first eight characters, the position half of the label, are compared.
  QTRY_COMPARE_WITH_TIMEOUT(window->Label_TimeLong()->text().left(8), QStringLiteral("00:00:07"), 2000);
}

void PlayerFormTest::endOfMediaStopsShortlyAfter() {
  const auto window = ShownPlayer(tollimar::test::ShortPlayerClip());
  QTRY_VERIFY_WITH_TIMEOUT(PauseShown(*window), 10000);
  QVERIFY(WaitForState(*window, PlayerState::Ended));
  QVERIFY(PlayShown(*window));
  // On `Ended` the form starts this 200 ms timer, and the player reaches `Stopped` within the
  // following second.
  QVERIFY(window->Timer_MonitorStop()->isActive());
  QCOMPARE(window->Timer_MonitorStop()->interval(), 200);
  QVERIFY(WaitForState(*window, PlayerState::Stopped, 1000));
  QCOMPARE(window->Label_TimeLong()->text(), QString::fromLatin1(kZeroTimes));

  // Play on a finished file plays it again from the beginning.
  QTest::mouseClick(window->Video_Continue(), Qt::LeftButton);
  QTRY_VERIFY_WITH_TIMEOUT(PauseShown(*window), 10000);
  QVERIFY(window->Player()->Position() < 1.0);

  // Started again before the 200 ms are up, it keeps playing.
  QVERIFY(WaitForState(*window, PlayerState::Ended));
  // `Play` before the 200 ms are up must cancel the timer; otherwise the stop it triggers would
  // hit the restarted file.
  QTest::mouseClick(window->Video_Continue(), Qt::LeftButton);
  QCOMPARE(window->Player()->State(), PlayerState::Playing);
  QTRY_VERIFY_WITH_TIMEOUT(!window->Timer_MonitorStop()->isActive(), 1000);
  QCOMPARE(window->Player()->State(), PlayerState::Playing);
}

void PlayerFormTest::volumeBarSetsThePlayersVolume() {
  const auto window = ShownPlayer();
  window->SoundLevel()->setValue(7000);
  // The bar's value reaches the player synchronously.
  QCOMPARE(window->Player()->VolumeLevel(), 7000);
  QTest::keyClick(window->SoundLevel(), Qt::Key_PageDown);
  // `PageDown` moves the bar by its page step, whatever that is; the player must match the bar's
  // new value.
  QCOMPARE(window->Player()->VolumeLevel(), window->SoundLevel()->value());
}

void PlayerFormTest::fullScreenByButtonDoubleClickAndKeys() {
  const auto window = ShownPlayer(tollimar::test::LongPlayerClip());
  QTRY_VERIFY_WITH_TIMEOUT(PauseShown(*window), 10000);
  // The geometry is saved so the test can check that leaving full screen restores the window where
  // it was.
  const QRect normal = window->geometry();

  QTest::mouseClick(window->btnMaximize(), Qt::LeftButton);
  QVERIFY(window->IsFullScreenVideo());
  QVERIFY(window->isFullScreen());
  // Full screen hides the title bar and the stop button.
  QVERIFY(!window->titleBar()->isVisible());
  QVERIFY(!window->Button_VideoStop()->isVisible());
  // Space pressed on the video area leaves full screen.
  QTest::keyClick(window->VideoWindow(), Qt::Key_Space);
  QVERIFY(!window->IsFullScreenVideo());
  QVERIFY(!window->isFullScreen());
  QVERIFY(window->Button_VideoStop()->isVisible());
  QCOMPARE(window->geometry(), normal);

  QTest::mouseDClick(window->VideoWindow(), Qt::LeftButton);
  QVERIFY(window->IsFullScreenVideo());
  QTest::mouseDClick(window->VideoWindow(), Qt::LeftButton);
  QVERIFY(!window->IsFullScreenVideo());

  // Stopped, the video area has nothing to show full screen.
  QTest::mouseClick(window->Button_VideoStop(), Qt::LeftButton);
  // After `Stop`, a double-click no longer enters full screen.
  QTest::mouseDClick(window->VideoWindow(), Qt::LeftButton);
  QVERIFY(!window->IsFullScreenVideo());
}

void PlayerFormTest::closingStopsAndFreesThePlayer() {
  // Both `QPointer`s become null when their objects are deleted, which is how freeing is observed.
  QPointer<TPlayerForm> window = tollimar::media::OpenPlayerWindow(
      nullptr, tollimar::test::LongPlayerClip(), tollimar::test::NullOutputs());
  QVERIFY(window);
  QTRY_VERIFY_WITH_TIMEOUT(window && window->Player() && window->Player()->State() == PlayerState::Playing, 10000);
  QPointer<MediaPlayer> player = window->Player();
  QTest::mouseClick(window->btnExit(), Qt::LeftButton);
  // Exit deletes the player before the click returns; the window itself goes only once events are
  // processed, hence the wait.
  QVERIFY(player.isNull());
  QTRY_VERIFY(window.isNull());  // the window frees itself too
}

TOLLIMAR_WINDOW_TEST(PlayerFormTest)
#include "player_form_test.moc"
