// Audio and video arriving on two threads: nothing lost, one completion,
// and a stream more than one second ahead held back 1 ms per sample.

#include <fcntl.h>
#include <unistd.h>

#include <fstream>
#include <sstream>
#include <thread>

#include "asf_read_back.h"
#include "module_fixture.h"

namespace tollimar::mux::test {
namespace {

constexpr REFERENCE_TIME kAudioTime = 200000;
constexpr REFERENCE_TIME kFrameTime = 400000;
// A 64x48 RGB24 frame: 64 × 48 × 3 = 9216 bytes.
constexpr LONG kSmallFrame = 64 * 48 * 3;

// Standard error (where the debug trace goes) into a file while alive.
class TraceCapture {
 public:
  explicit TraceCapture(const std::string& path) : path_(path) {
    // The trace level is set through the environment only while the capture is alive; Restore
    // removes it.
    setenv("TOLLMUX_DEBUG_LEVEL", "2", 1);
    // Stderr is duplicated first so Restore can put it back; the file descriptor is closed after
    // dup2 because stderr now refers to the file.
    saved_ = dup(STDERR_FILENO);
    const int file = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    dup2(file, STDERR_FILENO);
    close(file);
  }
  ~TraceCapture() { Restore(); }
  // Ends the capture and returns how often the text occurs in it.
  int Count(const std::string& text) {
    // Restores stderr before reading, so later output goes back to the original stream.
    Restore();
    std::ifstream in(path_);
    std::stringstream all;
    all << in.rdbuf();
    const std::string trace = all.str();
    int count = 0;
    for (size_t at = trace.find(text); at != std::string::npos; at = trace.find(text, at + 1)) ++count;
    return count;
  }

 private:
  void Restore() {
    // Runs only once: after saved_ becomes -1, the destructor following Count does nothing.
    if (saved_ < 0) return;
    dup2(saved_, STDERR_FILENO);
    close(saved_);
    saved_ = -1;
    unsetenv("TOLLMUX_DEBUG_LEVEL");
  }
  std::string path_;
  int saved_ = -1;
};

class ThreadsTest : public MuxerTest {
 protected:
  void ConnectBoth() {
    ASSERT_EQ(Connect(u"Audio In", PcmType(), &audio_), S_OK);
    ASSERT_EQ(Connect(u"Video In", VideoInfoType(MEDIASUBTYPE_RGB24, BI_RGB, 64, 48), &video_), S_OK);
  }
  void Start() {
    ASSERT_EQ(SetFileName(Path("out.asf")), S_OK);
    ASSERT_EQ(muxer_->Pause(), S_OK);
    ASSERT_EQ(muxer_->Run(0), S_OK);
  }
  // Delivers `count` samples and then the end of the stream; counts failures.
  static void Stream(host::CSourceOutputPin* pin, int count, LONG bytes, REFERENCE_TIME length, int* failures) {
    for (int i = 0; i < count; ++i)
      if (pin->Deliver(MakeSample(bytes, i * length, length).Get()) != S_OK) ++*failures;
    if (pin->DeliverEndOfStream() != S_OK) ++*failures;
  }

  host::CSourceOutputPin* audio_ = nullptr;
  host::CSourceOutputPin* video_ = nullptr;
};

TEST_F(ThreadsTest, SamplesFromTwoThreadsAreAllWritten) {
  ConnectBoth();
  Start();
  int audio_failures = 0, video_failures = 0;
  // 400 × 20 ms of audio and 200 × 40 ms of video both cover 8 s, the expected file duration.
  std::thread audio(Stream, audio_, 400, 3528, kAudioTime, &audio_failures);
  std::thread video(Stream, video_, 200, kSmallFrame, kFrameTime, &video_failures);
  audio.join();
  video.join();
  EXPECT_EQ(audio_failures, 0);
  EXPECT_EQ(video_failures, 0);
  EXPECT_EQ(CountEvents(EC_COMPLETE), 1);
  ASSERT_EQ(muxer_->Stop(), S_OK);
  const ReadBack file = ReadAsf(Path("out.asf"));
  ASSERT_TRUE(file.opened) << file.open_error;
  EXPECT_EQ(file.warnings, std::vector<std::string>{});
  EXPECT_EQ(FindStream(file, "audio")->packets, 400);
  EXPECT_EQ(FindStream(file, "video")->packets, 200);
  EXPECT_EQ(FindStream(file, "video")->bytes, 200 * kSmallFrame);
  EXPECT_NEAR(file.duration, 8.0, 0.04);
}

TEST_F(ThreadsTest, BothStreamsEndingAtOnceCompleteOnce) {
  ConnectBoth();
  // Twenty start–stop runs race the two ends of stream; events accumulate in the graph, so after
  // run n there are exactly n + 1 completions.
  for (int run = 0; run < 20; ++run) {
    Start();
    int failures = 0;
    std::thread audio(Stream, audio_, 2, 3528, kAudioTime, &failures);
    Stream(video_, 1, kSmallFrame, kFrameTime, &failures);
    audio.join();
    ASSERT_EQ(muxer_->Stop(), S_OK);
    ASSERT_EQ(CountEvents(EC_COMPLETE), run + 1) << "run " << run;
  }
}

struct LeadCase {
  const char* name;
  REFERENCE_TIME lead;
  int sleeps;
};

TEST_F(ThreadsTest, VideoMoreThanOneSecondAheadIsHeldBack) {
  // Video is held back only when its start is strictly more than one second past the audio's: a
  // lead of kSecond gives no sleep, and kSecond + 1 gives one.
  const LeadCase cases[] = {
      {"half_a_second", kSecond / 2, 0},
      {"exactly_one_second", kSecond, 0},
      {"just_over_one_second", kSecond + 1, 1},
  };
  for (const LeadCase& c : cases) {
    SCOPED_TRACE(c.name);
    ConnectBoth();
    Start();
    ASSERT_EQ(audio_->Deliver(MakeSample(3528, 3 * kSecond, kAudioTime).Get()), S_OK);
    // The capture starts after the audio sample, so only the video delivery's trace is counted.
    TraceCapture trace(Path("trace.txt"));
    ASSERT_EQ(video_->Deliver(MakeSample(kSmallFrame, 3 * kSecond + c.lead, kFrameTime).Get()), S_OK);
    EXPECT_EQ(trace.Count("Video Sleep..."), c.sleeps);
    TearDown();
    SetUp();
  }
}

TEST_F(ThreadsTest, PacingEndsWhenTheOtherStreamCatchesUp) {
  ConnectBoth();
  Start();
  TraceCapture trace(Path("trace.txt"));
  ASSERT_EQ(audio_->Deliver(MakeSample(3528, 0, kAudioTime).Get()), S_OK);
  // Video at 2.0, 2.4 and 2.8 s is more than one second ahead of the audio at 0, giving one sleep
  // each.
  for (int i = 0; i < 3; ++i)
    ASSERT_EQ(video_->Deliver(MakeSample(kSmallFrame, 2 * kSecond + i * kFrameTime, kFrameTime).Get()), S_OK);
  ASSERT_EQ(audio_->Deliver(MakeSample(3528, 3 * kSecond / 2, kAudioTime).Get()), S_OK);
  ASSERT_EQ(video_->Deliver(MakeSample(kSmallFrame, 2 * kSecond + 3 * kFrameTime, kFrameTime).Get()), S_OK);
  // Audio at 5 s is 1.8 s past the latest video, which starts at 3.2 s.
  ASSERT_EQ(audio_->Deliver(MakeSample(3528, 5 * kSecond, kAudioTime).Get()), S_OK);
  EXPECT_EQ(trace.Count("Sleep..."), 4);  // three video samples, then the audio one far ahead
}

TEST_F(ThreadsTest, AudioAloneIsNeverHeldBack) {
  ASSERT_EQ(Connect(u"Audio In", PcmType(), &audio_), S_OK);
  Start();
  TraceCapture trace(Path("trace.txt"));
  // With no video connected there is no other stream to compare against, so even 2 s gaps cause no
  // sleep.
  for (int i = 0; i < 5; ++i) ASSERT_EQ(audio_->Deliver(MakeSample(3528, i * 2 * kSecond, kAudioTime).Get()), S_OK);
  EXPECT_EQ(trace.Count("Sleep..."), 0);
  // The fifth sample starts at 4 × 2 s = 8 s, which is 80000000 in 100 ns units.
  EXPECT_EQ(trace.Count("Audio sample arrived, time: 80000000"), 1);
}

}  // namespace
}  // namespace tollimar::mux::test
