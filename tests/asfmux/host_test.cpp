// tollmux-host as a user runs it.

#include <sys/wait.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "asf_read_back.h"
#include "compressed_clip.h"
#include <gtest/gtest.h>
#include "kit/profile_text.h"

namespace tollimar::mux::test {
namespace {

struct HostRun {
  int exit_code;
  std::string output;
};

// Runs the host binary through the shell with stderr merged into stdout, so output holds both.
// exit_code stays -1 when the pipe cannot be opened or the child does not exit normally.
HostRun RunHost(const std::string& arguments) {
  const std::string command = std::string(TOLLMUX_HOST_PATH) + " " + arguments + " 2>&1";
  HostRun run{-1, {}};
  FILE* pipe = popen(command.c_str(), "r");
  if (!pipe) return run;
  char buffer[512];
  while (fgets(buffer, sizeof buffer, pipe)) run.output += buffer;
  const int status = pclose(pipe);
  run.exit_code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return run;
}

class HostTest : public ::testing::Test {
 protected:
  void SetUp() override {
    char pattern[] = "/tmp/tollmux-host-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    folder_ = pattern;
    // Child processes inherit these variables, so the host works inside this test's folder;
    // RegistersAndUnregisters reads Tollimar.reg from it.
    setenv("TMPDIR", folder_.c_str(), 1);
    setenv("TOLLIMAR_HOME", folder_.c_str(), 1);
  }
  void TearDown() override { std::filesystem::remove_all(folder_); }
  std::string folder_;
};

// A packet count of 0 means the stream must be absent. The codec is checked only when a video
// stream exists.
struct HostCase {
  const char* name;
  const char* arguments;
  int audio_packets;
  int video_packets;
  const char* video_codec;
};

TEST_F(HostTest, WritesTheAskedStreams) {
  // The counts imply 50 audio packets and 25 video packets per second at the defaults, and 30 per
  // second at --fps 30.
  const HostCase cases[] = {
      {"both", "--seconds 2", 100, 50, "rawvideo"},
      {"audio_only", "--seconds 1 --audio-only", 50, 0, ""},
      {"yuy2_at_30fps", "--seconds 1 --video-only --pixel-format yuy2 --size 160x120 --fps 30", 0, 30, "rawvideo"},
  };
  for (const HostCase& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string file = folder_ + "/" + c.name + ".asf";
    const HostRun run = RunHost("-o " + file + " " + c.arguments);
    ASSERT_EQ(run.exit_code, 0) << run.output;
    // The host's log must report EC_COMPLETE with a zero status.
    EXPECT_NE(run.output.find("event EC_COMPLETE 0x00000000"), std::string::npos) << run.output;
    const ReadBack back = ReadAsf(file);
    ASSERT_TRUE(back.opened) << back.open_error;
    EXPECT_EQ(back.warnings, std::vector<std::string>{});
    const ReadBackStream* audio = FindStream(back, "audio");
    const ReadBackStream* video = FindStream(back, "video");
    // A missing stream counts as zero packets.
    EXPECT_EQ(audio ? audio->packets : 0, c.audio_packets);
    EXPECT_EQ(video ? video->packets : 0, c.video_packets);
    if (video) {
      EXPECT_EQ(video->codec, c.video_codec);
    }
  }
}

TEST_F(HostTest, CompressedInputVideoIsCarriedUnchanged) {
  const std::string clip = folder_ + "/clip.avi";
  // Skips rather than fails when libavcodec has no MPEG-4 encoder.
  if (!WriteMpeg4Clip(clip, 50, 160, 120, 25, 10)) GTEST_SKIP() << "no MPEG-4 encoder in this libavcodec";
  const std::string file = folder_ + "/from_input.asf";
  const HostRun run = RunHost("-o " + file + " --input " + clip);
  ASSERT_EQ(run.exit_code, 0) << run.output;
  const ReadBack back = ReadAsf(file);
  ASSERT_TRUE(back.opened) << back.open_error;
  EXPECT_EQ(back.warnings, std::vector<std::string>{});
  const ReadBackStream* video = FindStream(back, "video");
  ASSERT_TRUE(video);
  EXPECT_EQ(video->codec, "mpeg4");
  EXPECT_EQ(video->width, 160);
  EXPECT_EQ(video->packets, 50);
  // 50 frames with a key frame every 10 give 5 key packets.
  EXPECT_EQ(video->key_packets, 5);
  const ReadBack source = ReadMediaFile(clip, nullptr);
  ASSERT_TRUE(FindStream(source, "video"));
  // Equal byte totals between the source clip and the ASF file.
  EXPECT_EQ(video->bytes, FindStream(source, "video")->bytes);
  // An audio stream is present even though the clip has none. 50 frames at 25 fps last 2 s, and
  // the tolerance is one frame.
  ASSERT_TRUE(FindStream(back, "audio"));
  EXPECT_NEAR(back.duration, 2.0, 0.04);

  // A limit shorter than the input ends both streams there.
  const HostRun limited = RunHost("-o " + file + " --input " + clip + " --seconds 1");
  ASSERT_EQ(limited.exit_code, 0) << limited.output;
  // 1 s at 25 fps.
  EXPECT_EQ(FindStream(ReadAsf(file), "video")->packets, 25);
}

TEST_F(HostTest, ReportsBadUseAndFailures) {
  // Usage errors end with code 2: no output file, both "only" options, and a 0x0 size.
  EXPECT_EQ(RunHost("--seconds 1").exit_code, 2);
  EXPECT_EQ(RunHost("-o x.asf --audio-only --video-only").exit_code, 2);
  EXPECT_EQ(RunHost("-o x.asf --size 0x0").exit_code, 2);
  // Runtime failures end with code 1. For a missing folder, the output must contain this HRESULT.
  const HostRun missing = RunHost("-o " + folder_ + "/no/folder/out.asf --seconds 1");
  EXPECT_EQ(missing.exit_code, 1);
  EXPECT_NE(missing.output.find("0x80070003"), std::string::npos) << missing.output;
  EXPECT_EQ(RunHost("-o x.asf --module " + folder_ + "/none.ax").exit_code, 1);
}

// Registering must write a default value under the CLSID key into Tollimar.reg. Unregistering
// twice must succeed both times and leave the file loadable but empty.
TEST_F(HostTest, RegistersAndUnregisters) {
  ASSERT_EQ(RunHost("--register").exit_code, 0);
  ProfileText store;
  ASSERT_EQ(ProfileText::Load(folder_ + "/Tollimar.reg", &store), S_OK);
  EXPECT_TRUE(store.Value("SOFTWARE\\Classes\\CLSID\\{7AF4AB47-B1F4-42B7-8109-B587E4EC7088}", "@"));
  EXPECT_EQ(RunHost("--unregister").exit_code, 0);
  EXPECT_EQ(RunHost("--unregister").exit_code, 0);
  ASSERT_EQ(ProfileText::Load(folder_ + "/Tollimar.reg", &store), S_OK);
  EXPECT_TRUE(store.Bytes().empty());
}

}  // namespace
}  // namespace tollimar::mux::test
