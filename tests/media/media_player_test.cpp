/*
 * Tests `MediaPlayer` through its public calls and signals alone. Each test opens clips made by
 * the player_clips helpers, then waits with `WaitUntil` on a state, a position or a `QSignalSpy`
 * count. It then checks `State`, `Position`, `Length` and `CurrentPath`. A spy must exist before
 * the call that triggers its signal, which is why spies are created just ahead of `Open`, `Play`
 * or `Seek`. Unplayable inputs run as a parameterized suite over a small table of path makers.
 * Player lifetime is tested without the fixture, so players can be destroyed mid-open.
 */
#include "media/media_player.h"
#include "media/player_clips.h"
#include "media/player_waits.h"
#include "fixtures/fake_site/fake_site.h"

#include <QCoreApplication>
#include <QFile>
#include <QSignalSpy>

#include <gtest/gtest.h>

namespace tollimar::media {
namespace {

using test::LongPlayerClip;
using test::NullOutputs;
using test::OpenAndWait;
using test::ShortPlayerClip;
using test::WaitUntil;

// Each test gets a fresh player; `SetUp` aborts the test when the player reports itself invalid.
class MediaPlayerTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(player_.IsValid()); }

  bool WaitForState(PlayerState state, int timeout_ms = 10000) {
    return WaitUntil([&] { return player_.State() == state; }, timeout_ms);
  }
  // True once `positionSettled` has fired at least once since `settled` was created; a settle
  // before the spy existed is not seen.
  bool WaitForSettled(QSignalSpy& settled) {
    return WaitUntil([&] { return !settled.isEmpty(); });
  }

  MediaPlayer player_{NullOutputs()};
};

TEST_F(MediaPlayerTest, PlaysAClipToItsEnd) {
  const QString clip = ShortPlayerClip();
  ASSERT_FALSE(clip.isEmpty());
  QSignalSpy finished(&player_, &MediaPlayer::finished);
  ASSERT_TRUE(OpenAndWait(player_, clip));
  EXPECT_EQ(player_.State(), PlayerState::Playing);
  EXPECT_EQ(player_.CurrentPath(), clip);
  // The short clip lasts 2 s, and the reported length may differ by up to 0.2 s.
  EXPECT_NEAR(player_.Length(), 2.0, 0.2);

  ASSERT_TRUE(WaitUntil([&] { return !finished.isEmpty(); }));
  EXPECT_EQ(player_.State(), PlayerState::Ended);
  EXPECT_EQ(finished.size(), 1);
  // Unlike after `Stop`, the file stays loaded after the end, so the player is still active.
  EXPECT_TRUE(player_.IsActive());
}

TEST_F(MediaPlayerTest, PlayAfterTheEndStartsAgainFromTheBeginning) {
  QSignalSpy finished(&player_, &MediaPlayer::finished);
  ASSERT_TRUE(OpenAndWait(player_, ShortPlayerClip()));
  ASSERT_TRUE(WaitUntil([&] { return !finished.isEmpty(); }));
  // More than 1.5 s into a 2 s clip shows the position stayed at the end instead of resetting.
  EXPECT_GT(player_.Position(), 1.5);

  QSignalSpy settled(&player_, &MediaPlayer::positionSettled);
  // `Play` in the `Ended` state moves to `Playing` at once, then seeks back to the start, which
  // ends in `positionSettled`.
  player_.Play();
  EXPECT_EQ(player_.State(), PlayerState::Playing);
  ASSERT_TRUE(WaitForSettled(settled));
  EXPECT_LT(player_.Position(), 1.0);
  // It really plays on: the end comes a second time.
  ASSERT_TRUE(WaitUntil([&] { return finished.size() == 2; }));
  EXPECT_EQ(player_.State(), PlayerState::Ended);
}

TEST_F(MediaPlayerTest, StopUnloadsAndPlayOpensTheSameFileAgain) {
  const QString clip = ShortPlayerClip();
  ASSERT_TRUE(OpenAndWait(player_, clip));
  // `Stop` unloads the file, so position and length drop to 0. The path is kept, which lets a
  // later `Play` reopen it.
  player_.Stop();
  EXPECT_EQ(player_.State(), PlayerState::Stopped);
  EXPECT_FALSE(player_.IsActive());
  EXPECT_EQ(player_.Position(), 0);
  EXPECT_EQ(player_.Length(), 0);
  EXPECT_EQ(player_.CurrentPath(), clip);

  QSignalSpy opened(&player_, &MediaPlayer::opened);
  player_.Play();
  // `Play` after `Stop` enters `Opening` synchronously; `opened` then arrives with the kept path.
  EXPECT_EQ(player_.State(), PlayerState::Opening);
  ASSERT_TRUE(WaitUntil([&] { return !opened.isEmpty(); }));
  EXPECT_EQ(opened.first().first().toString(), clip);
  EXPECT_EQ(player_.State(), PlayerState::Playing);
  EXPECT_LT(player_.Position(), 1.0);
}

TEST_F(MediaPlayerTest, PauseHoldsThePositionAndPlayResumesFromIt) {
  ASSERT_TRUE(OpenAndWait(player_, LongPlayerClip()));
  // Waiting past 0.3 s makes sure the pause happens during playback rather than at load.
  ASSERT_TRUE(WaitUntil([&] { return player_.Position() > 0.3; }));

  player_.Pause();
  EXPECT_EQ(player_.State(), PlayerState::Paused);
  // `State()` becomes `Paused` at once, but `CorePaused` follows the engine and can lag. The
  // position is read only after it catches up.
  ASSERT_TRUE(WaitUntil([&] { return player_.CorePaused(); }));
  const double paused_at = player_.Position();

  player_.Play();
  EXPECT_EQ(player_.State(), PlayerState::Playing);
  ASSERT_TRUE(WaitUntil([&] { return !player_.CorePaused(); }));
  ASSERT_TRUE(WaitUntil([&] { return player_.Position() > paused_at + 0.3; }));
  // The 5 s ceiling catches a jump elsewhere instead of a resume from the held position.
  EXPECT_LT(player_.Position(), paused_at + 5.0);
}

TEST_F(MediaPlayerTest, PlayWhilePlayingChangesNothing) {
  ASSERT_TRUE(OpenAndWait(player_, LongPlayerClip()));
  QSignalSpy states(&player_, &MediaPlayer::stateChanged);
  QSignalSpy opened(&player_, &MediaPlayer::opened);
  ASSERT_TRUE(WaitUntil([&] { return player_.Position() > 0.5; }));
  // Playback has begun (the start after loading has settled); from here on
  // nothing may seek.
  QSignalSpy settled(&player_, &MediaPlayer::positionSettled);
  player_.Play();
  const double position = player_.Position();
  ASSERT_TRUE(WaitUntil([&] { return player_.Position() > position + 0.3; }));
  EXPECT_EQ(player_.State(), PlayerState::Playing);
  // A second `Play` must emit no state change, no reopen and no seek.
  EXPECT_TRUE(states.isEmpty());
  EXPECT_TRUE(opened.isEmpty());
  EXPECT_TRUE(settled.isEmpty());  // no seek back to the start either
}

TEST_F(MediaPlayerTest, SeekLandsWithinASecondOfTheTarget) {
  ASSERT_TRUE(OpenAndWait(player_, LongPlayerClip()));
  player_.Pause();
  // Targets go forward, back, to the start and near the end of the 10 s clip; each must land
  // within 1 s and leave the player `Paused`.
  for (const double target : {7.5, 2.0, 0.0, 9.0}) {
    SCOPED_TRACE(target);
    QSignalSpy settled(&player_, &MediaPlayer::positionSettled);
    player_.Seek(target);
    ASSERT_TRUE(WaitForSettled(settled));
    EXPECT_NEAR(player_.Position(), target, 1.0);
    EXPECT_EQ(player_.State(), PlayerState::Paused);
  }
}

TEST_F(MediaPlayerTest, SeekAfterTheEndWaitsThereAndPlayGoesOnFromIt) {
  QSignalSpy finished(&player_, &MediaPlayer::finished);
  ASSERT_TRUE(OpenAndWait(player_, ShortPlayerClip()));
  ASSERT_TRUE(WaitUntil([&] { return !finished.isEmpty(); }));
  QSignalSpy settled(&player_, &MediaPlayer::positionSettled);
  // A seek on an ended file switches to `Paused` synchronously. The later `Play` runs to the end
  // again, so `finished` fires a second time.
  player_.Seek(1.0);
  EXPECT_EQ(player_.State(), PlayerState::Paused);
  ASSERT_TRUE(WaitForSettled(settled));
  EXPECT_NEAR(player_.Position(), 1.0, 0.5);
  player_.Play();
  ASSERT_TRUE(WaitUntil([&] { return finished.size() == 2; }));
}

TEST_F(MediaPlayerTest, SeekWhileNothingIsLoadedIsIgnored) {
  QSignalSpy states(&player_, &MediaPlayer::stateChanged);
  // With nothing loaded, none of these calls emits `stateChanged`.
  player_.Seek(5);
  player_.Pause();
  player_.Play();  // no current file either
  EXPECT_TRUE(states.isEmpty());
  EXPECT_EQ(player_.State(), PlayerState::Stopped);
}

// Pairs a name for the test suffix with a function that makes the path. The path is thus built
// when a test runs, not during static initialization; `TextFile` writes a file. Captureless
// lambdas convert to this function pointer.
struct UnplayableCase {
  const char* what;
  QString (*path)();
};

class UnplayableFileTest : public MediaPlayerTest, public ::testing::WithParamInterface<UnplayableCase> {};

TEST_P(UnplayableFileTest, IsRefusedAndNothingPlays) {
  const QString path = GetParam().path();
  ASSERT_FALSE(path.isEmpty());
  QSignalSpy opened(&player_, &MediaPlayer::opened);
  QSignalSpy failed(&player_, &MediaPlayer::openFailed);
  player_.Open(path);
  // Failure arrives asynchronously through `openFailed` with the requested path, and `opened`
  // never fires.
  ASSERT_TRUE(WaitUntil([&] { return !failed.isEmpty(); }));
  EXPECT_TRUE(opened.isEmpty());
  EXPECT_EQ(failed.first().first().toString(), path);
  EXPECT_EQ(player_.State(), PlayerState::Stopped);
  EXPECT_EQ(player_.Position(), 0);
  EXPECT_EQ(player_.Length(), 0);
}

TEST_P(UnplayableFileTest, AfterAPlayingFileLeavesThePlayerStopped) {
  // A file is already playing here, so the check shows a failed open leaves nothing of it behind:
  // stopped, position and length 0.
  ASSERT_TRUE(OpenAndWait(player_, LongPlayerClip()));
  QSignalSpy failed(&player_, &MediaPlayer::openFailed);
  player_.Open(GetParam().path());
  ASSERT_TRUE(WaitUntil([&] { return !failed.isEmpty(); }));
  EXPECT_EQ(player_.State(), PlayerState::Stopped);
  EXPECT_EQ(player_.Position(), 0);
  EXPECT_EQ(player_.Length(), 0);
}

// Three inputs: plain text under an .avi name, a path inside a folder that does not exist, and an
// HTTP address on loopback port 9, expected to refuse the connection.
const UnplayableCase kUnplayable[] = {
    {"text", &test::TextFile},
    {"missing", [] { return QStringLiteral("/nonexistent/folder/clip.avi"); }},
    {"refused_address", [] { return QStringLiteral("http://127.0.0.1:9/clip.flv"); }},
};

// The name generator uses `what`, giving test names such as
// `Files/UnplayableFileTest.IsRefusedAndNothingPlays/text`.
INSTANTIATE_TEST_SUITE_P(Files, UnplayableFileTest, ::testing::ValuesIn(kUnplayable),
                         [](const auto& info) { return std::string(info.param.what); });

TEST_F(MediaPlayerTest, OpeningAnotherFileReportsOnlyThatFile) {
  // The first file's loading may still be under way when the second is
  // asked for; only the second is reported.
  QSignalSpy opened(&player_, &MediaPlayer::opened);
  // The two `Open` calls are made back to back without waiting in between.
  player_.Open(ShortPlayerClip());
  player_.Open(LongPlayerClip());
  ASSERT_TRUE(WaitUntil([&] { return !opened.isEmpty(); }));
  // Waiting for playback to advance gives a late `opened` from the first file time to arrive
  // before the count is checked.
  ASSERT_TRUE(WaitUntil([&] { return player_.Position() > 0.1; }));
  EXPECT_EQ(opened.size(), 1);
  EXPECT_EQ(opened.first().first().toString(), LongPlayerClip());
  // A length near 10 s confirms that the long clip, not the short one, is the file that loaded.
  EXPECT_NEAR(player_.Length(), 10.0, 0.5);
}

TEST_F(MediaPlayerTest, PlaysAnHttpAddress) {
  QFile clip(ShortPlayerClip());
  ASSERT_TRUE(clip.open(QIODevice::ReadOnly));
  test::FakeSite site;
  // Serves the short clip's bytes with an AVI content type at a path on the fake site's direct
  // host.
  site.Serve(site.DirectHost(), QStringLiteral("/videos/clip.avi"),
             test::FakeResponse::Page(clip.readAll(), "video/x-msvideo"));
  const QString address = site.DirectUrl(QStringLiteral("/videos/clip.avi"));

  QSignalSpy finished(&player_, &MediaPlayer::finished);
  ASSERT_TRUE(OpenAndWait(player_, address));
  EXPECT_EQ(player_.CurrentPath(), address);
  ASSERT_TRUE(WaitUntil([&] { return !finished.isEmpty(); }));
  EXPECT_GT(player_.Position(), 1.5);

  // An address the site does not have is refused like a broken file.
  QSignalSpy failed(&player_, &MediaPlayer::openFailed);
  player_.Open(site.DirectUrl(QStringLiteral("/videos/missing.avi")));
  ASSERT_TRUE(WaitUntil([&] { return !failed.isEmpty(); }));
  EXPECT_EQ(player_.State(), PlayerState::Stopped);
}

// Uses no fixture: each pass builds and destroys its own player, first right after `Open` and then
// once it is playing.
TEST(MediaPlayerLifetime, DestroyingAPlayerWhileItOpensOrPlaysEndsCleanly) {
  for (const bool wait_for_play : {false, true}) {
    SCOPED_TRACE(wait_for_play);
    MediaPlayer player(NullOutputs());
    player.Open(ShortPlayerClip());
    if (wait_for_play) {
      ASSERT_TRUE(WaitUntil([&] { return player.State() == PlayerState::Playing; }));
    }
  }  // events still queued for the players are dropped with them
  // Delivers anything still posted after both players are gone, so an event aimed at a destroyed
  // player would surface here.
  QCoreApplication::processEvents();
}

}  // namespace
}  // namespace tollimar::media
