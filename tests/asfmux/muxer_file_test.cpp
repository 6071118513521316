// Files the muxer writes, read back with libavformat's ASF demuxer, and the
// statistics log written at every stop.

#include <regex>

#include "asf_object_scan.h"
#include "asf_read_back.h"
#include "module_fixture.h"

namespace tollimar::mux::test {
namespace {

// 44100 samples/s × 2 channels × 2 bytes = 176400 bytes per second, and 20 ms of that is 3528.
constexpr LONG kAudioBlock = 3528;  // 20 ms of 44.1 kHz 16-bit stereo
// 20 ms in 100 ns units (kSecond is 10000000), the length of one kAudioBlock.
constexpr REFERENCE_TIME kAudioTime = 200000;
// One uncompressed 320x240 RGB24 frame: 230400 bytes.
constexpr LONG kFrameBytes = 320 * 240 * 3;
// 40 ms per frame, i.e. 25 frames per second.
constexpr REFERENCE_TIME kFrameTime = 400000;

class FileTest : public MuxerTest {
 protected:
  void ConnectBoth() {
    ASSERT_EQ(Connect(u"Audio In", PcmType(), &audio_), S_OK);
    ASSERT_EQ(Connect(u"Video In", VideoInfoType(MEDIASUBTYPE_RGB24, BI_RGB), &video_), S_OK);
  }
  // The file name must be set before Pause, and Run follows Pause as a host graph would drive it.
  void Start(const std::string& name = "out.asf") {
    ASSERT_EQ(SetFileName(Path(name)), S_OK);
    ASSERT_EQ(muxer_->Pause(), S_OK);
    ASSERT_EQ(muxer_->Run(0), S_OK);
  }
  // Sample i starts at i × length, so `first` continues a timeline; e.g. first = 4 with length
  // 200000 gives starts 800000, 1000000 and so on.
  static void Send(host::CSourceOutputPin* pin, int count, LONG bytes, REFERENCE_TIME length, int first = 0) {
    for (int i = first; i < first + count; ++i)
      ASSERT_EQ(pin->Deliver(MakeSample(bytes, i * length, length).Get()), S_OK) << "sample " << i;
  }
  int CountInLog(const std::string& text) {
    const std::string log = LogText();
    int count = 0;
    // Each search restarts one character past the last hit, so overlapping occurrences count too.
    for (size_t at = log.find(text); at != std::string::npos; at = log.find(text, at + 1)) ++count;
    return count;
  }

  host::CSourceOutputPin* audio_ = nullptr;
  host::CSourceOutputPin* video_ = nullptr;
};

TEST_F(FileTest, BothStreamsAreWrittenAndReadBack) {
  ConnectBoth();
  Start();
  // Interleaves one 40 ms frame with two 20 ms audio blocks so both streams advance together: 50
  // frames and 100 blocks, each covering 2 s.
  for (int frame = 0; frame < 50; ++frame) {
    Send(video_, 1, kFrameBytes, kFrameTime, frame);
    Send(audio_, 2, kAudioBlock, kAudioTime, 2 * frame);
  }
  ASSERT_EQ(video_->DeliverEndOfStream(), S_OK);
  // Completion needs every connected stream to end, so while audio is still open no EC_COMPLETE is
  // raised.
  EXPECT_EQ(CountEvents(EC_COMPLETE), 0);
  ASSERT_EQ(audio_->DeliverEndOfStream(), S_OK);
  // A repeated end of stream on the same pin must not raise a second completion.
  ASSERT_EQ(audio_->DeliverEndOfStream(), S_OK);
  EXPECT_EQ(CountEvents(EC_COMPLETE), 1);
  ASSERT_EQ(muxer_->Stop(), S_OK);

  const ReadBack file = ReadAsf(Path("out.asf"));
  ASSERT_TRUE(file.opened) << file.open_error;
  EXPECT_EQ(file.warnings, std::vector<std::string>{});
  // Audio is stored as stream number 6 and video as 8; the one-stream test checks the same
  // numbers.
  EXPECT_EQ(StoredStreamNumbers(ReadFileBytes(Path("out.asf"))), (std::vector<int>{6, 8}));
  const ReadBackStream* audio = FindStream(file, "audio");
  const ReadBackStream* video = FindStream(file, "video");
  ASSERT_TRUE(audio && video);
  EXPECT_EQ(audio->codec, "pcm_s16le");
  EXPECT_EQ(audio->sample_rate, 44100);
  EXPECT_EQ(audio->channels, 2);
  EXPECT_EQ(audio->packets, 100);
  EXPECT_EQ(audio->bytes, 100 * kAudioBlock);
  EXPECT_EQ(video->codec, "rawvideo");
  EXPECT_EQ(video->width, 320);
  EXPECT_EQ(video->height, 240);
  EXPECT_EQ(video->packets, 50);
  EXPECT_EQ(video->key_packets, 50);
  EXPECT_EQ(video->bytes, 50 * kFrameBytes);
  EXPECT_NEAR(video->first_time, 0.0, 1e-9);
  EXPECT_NEAR(file.duration, 2.0, 0.04);
  EXPECT_EQ(file.title, "ASF Clip");
  EXPECT_EQ(file.comment, "http://www.tollimar.example/");

  // One statistics block per stream, audio first.
  const std::string log = LogText();
  const size_t audio_block = log.find("--- Writer Statistics (Audio) ---");
  const size_t video_block = log.find("--- Writer Statistics (Video) ---");
  ASSERT_NE(audio_block, std::string::npos);
  ASSERT_NE(video_block, std::string::npos);
  EXPECT_LT(audio_block, video_block);
  EXPECT_EQ(CountInLog("--- Writer Statistics"), 2);
  // 100 × 3528 = 352800 audio bytes and 50 × 230400 = 11520000 video bytes.
  EXPECT_NE(log.find("Samples: 100\nBytes: 352800\n", audio_block), std::string::npos);
  EXPECT_NE(log.find("Samples: 50\nBytes: 11520000\n", video_block), std::string::npos);
  EXPECT_EQ(CountInLog("--->>> Extended \n"), 2);
}

struct SingleStreamCase {
  const char* name;
  const char16_t* pin;
  bool audio;
};

TEST_F(FileTest, OneConnectedPinMakesAOneStreamFile) {
  const SingleStreamCase cases[] = {{"audio", u"Audio In", true}, {"video", u"Video In", false}};
  for (const SingleStreamCase& c : cases) {
    SCOPED_TRACE(c.name);
    host::CSourceOutputPin* pin = nullptr;
    ASSERT_EQ(Connect(c.pin, c.audio ? PcmType() : VideoInfoType(MEDIASUBTYPE_RGB24, BI_RGB), &pin), S_OK);
    Start();
    Send(pin, 25, c.audio ? kAudioBlock : kFrameBytes, c.audio ? kAudioTime : kFrameTime);
    ASSERT_EQ(pin->DeliverEndOfStream(), S_OK);
    EXPECT_EQ(CountEvents(EC_COMPLETE), 1);
    ASSERT_EQ(muxer_->Stop(), S_OK);
    const ReadBack file = ReadAsf(Path("out.asf"));
    ASSERT_TRUE(file.opened) << file.open_error;
    EXPECT_EQ(file.warnings, std::vector<std::string>{});
    ASSERT_EQ(file.streams.size(), 1u);
    EXPECT_EQ(file.streams[0].media, c.audio ? "audio" : "video");
    EXPECT_EQ(file.streams[0].packets, 25);
    EXPECT_EQ(StoredStreamNumbers(ReadFileBytes(Path("out.asf"))), std::vector<int>{c.audio ? 6 : 8});
    EXPECT_EQ(CountInLog("--- Writer Statistics"), 1);
    EXPECT_EQ(CountInLog(c.audio ? "(Audio)" : "(Video)"), 1);
    // Rebuilds the fixture so the next case gets a fresh muxer, graph and folder; the fixture's
    // own TearDown still runs after the loop.
    TearDown();
    SetUp();
  }
}

TEST_F(FileTest, ASecondStartAfterStopWritesTheFileAgain) {
  ConnectBoth();
  Start();
  Send(audio_, 10, kAudioBlock, kAudioTime);
  Send(video_, 5, kFrameBytes, kFrameTime);
  // Stopping without ending the streams still closes the file and logs statistics for both
  // streams.
  ASSERT_EQ(muxer_->Stop(), S_OK);
  Start();
  Send(audio_, 40, kAudioBlock, kAudioTime);
  Send(video_, 20, kFrameBytes, kFrameTime);
  video_->DeliverEndOfStream();
  audio_->DeliverEndOfStream();
  // Only the second run's ends count toward completion; the first run was stopped before any end
  // of stream.
  EXPECT_EQ(CountEvents(EC_COMPLETE), 1);
  ASSERT_EQ(muxer_->Stop(), S_OK);
  ASSERT_EQ(muxer_->Stop(), S_OK);  // stopping a stopped graph logs nothing more

  const ReadBack file = ReadAsf(Path("out.asf"));
  ASSERT_TRUE(file.opened);
  EXPECT_EQ(FindStream(file, "audio")->packets, 40);
  EXPECT_EQ(FindStream(file, "video")->packets, 20);
  // The second run's file replaces the first: 40 × 20 ms = 0.8 s, and only the second run's
  // packets are read back.
  EXPECT_NEAR(file.duration, 0.8, 0.04);
  // Two stops with two streams each give four blocks; the extra Stop on an already stopped muxer
  // adds none.
  EXPECT_EQ(CountInLog("--- Writer Statistics"), 4);
}

struct EstimateCase {
  const char* name;
  CMediaType (*type)();
  uint32_t bitrate;
  uint64_t frame_time;
};

// These are the bitrate and frame time the muxer should store for each video type. RGB24 at
// 320x240 is 1843200 bits per frame, and × 25 fps (frame time 400000) that gives 46080000. A zero
// or negative frame time is stored as 400000, with the bitrate taken at 25 fps; e.g. YUY2 gives
// 320 × 240 × 16 × 25. At frame time 333333, 614400 bits per frame × 10000000 / 333333 gives
// 18432018. A nonzero dwBitRate is stored as given.
const EstimateCase kEstimates[] = {
    {"uncompressed_rgb24", [] { return VideoInfoType(MEDIASUBTYPE_RGB24, BI_RGB); }, 320 * 240 * 24 * 25, 400000},
    {"compressed", [] { return VideoInfoType(SubtypeFromFourCC(0x44495658), 0x44495658); }, 768000, 400000},
    {"frame_time_zero", [] { return VideoInfoType(MEDIASUBTYPE_RGB24, BI_RGB, 320, 240, 24, 0); }, 46080000, 400000},
    {"negative_frame_time", [] { return VideoInfoType(MEDIASUBTYPE_YUY2, 0x32595559, 320, 240, 16, -5); },
     320 * 240 * 16 * 25, 400000},
    {"thirty_fps", [] { return VideoInfoType(MEDIASUBTYPE_RGB32, BI_RGB, 160, 120, 32, 333333); }, 18432018, 333333},
    {"given_bit_rate", [] { return VideoInfoType(MEDIASUBTYPE_RGB24, BI_RGB, 320, 240, 24, 400000, 1234567); },
     1234567, 400000},
    {"mpeg2", [] { return Mpeg2VideoType(720, 576, 0); }, 6220800, 400000},
};

TEST_F(FileTest, VideoBitrateEstimatesAreStoredWithTheStream) {
  for (const EstimateCase& c : kEstimates) {
    SCOPED_TRACE(c.name);
    // Connecting and then stopping without any samples is enough for the stream header to be
    // written.
    ASSERT_EQ(Connect(u"Video In", c.type()), S_OK);
    Start();
    ASSERT_EQ(muxer_->Stop(), S_OK);
    const std::vector<uint8_t> bytes = ReadFileBytes(Path("out.asf"));
    // Video is stream number 8 in the file.
    EXPECT_EQ(StoredBitrate(bytes, 8), c.bitrate);
    EXPECT_EQ(StoredFrameTime(bytes, 8), c.frame_time);
    // The file holds no frames, so only its opening is checked.
    const ReadBack file = ReadAsf(Path("out.asf"));
    EXPECT_TRUE(file.opened) << file.open_error;
    TearDown();
    SetUp();
  }
}

TEST_F(FileTest, PcmWithoutAverageByteRateGetsItComputed) {
  ASSERT_EQ(Connect(u"Audio In", PcmType(22050, 2, 16, false), &audio_), S_OK);
  Start();
  // 1764 bytes is 20 ms of 22050 Hz 16-bit stereo.
  Send(audio_, 5, 1764, kAudioTime);
  ASSERT_EQ(muxer_->Stop(), S_OK);
  const std::vector<uint8_t> bytes = ReadFileBytes(Path("out.asf"));
  // The computed rate is 22050 × 2 channels × 2 bytes = 88200 bytes per second, and the stored
  // bitrate is that × 8 = 705600.
  EXPECT_EQ(StoredAverageBytesPerSecond(bytes), 88200u);
  EXPECT_EQ(StoredBitrate(bytes, 6), 705600u);
  const ReadBack file = ReadAsf(Path("out.asf"));
  ASSERT_TRUE(file.opened);
  EXPECT_EQ(FindStream(file, "audio")->sample_rate, 22050);
  EXPECT_EQ(FindStream(file, "audio")->packets, 5);
}

TEST_F(FileTest, BadSamplesAreRefusedOrDroppedAndLaterOnesStillWritten) {
  ConnectBoth();
  Start();
  // Without time stamps: refused, nothing written.
  EXPECT_EQ(audio_->Deliver(MakeSample(kAudioBlock).Get()), VFW_E_SAMPLE_TIME_NOT_SET);
  // Empty: nothing to write, counted as dropped.
  EXPECT_EQ(audio_->Deliver(MakeSample(0, 0, kAudioTime).Get()), S_OK);
  // The largest sample readers take is written whole over many packets; a larger one is refused.
  constexpr LONG kLargest = (16 << 20) - 1;
  // kLargest + 1 is exactly 16 MiB, one byte past the accepted limit.
  EXPECT_EQ(video_->Deliver(MakeSample(kLargest + 1, 0, kFrameTime).Get()), E_INVALIDARG);
  EXPECT_EQ(video_->Deliver(MakeSample(kLargest, 0, kFrameTime).Get()), S_OK);
  // Starting at index 1 places these after the samples at time 0 above.
  Send(audio_, 3, kAudioBlock, kAudioTime, 1);
  Send(video_, 2, kFrameBytes, kFrameTime, 1);
  ASSERT_EQ(muxer_->Stop(), S_OK);

  const ReadBack file = ReadAsf(Path("out.asf"));
  ASSERT_TRUE(file.opened) << file.open_error;
  EXPECT_EQ(file.warnings, std::vector<std::string>{});
  EXPECT_EQ(FindStream(file, "audio")->packets, 3);
  EXPECT_EQ(FindStream(file, "video")->packets, 3);
  // The refused 16 MiB sample adds nothing; the bytes are the accepted 16 MiB − 1 sample plus two
  // full frames.
  EXPECT_EQ(FindStream(file, "video")->bytes, kLargest + 2 * kFrameBytes);
  // The empty audio sample is the one reported as dropped.
  EXPECT_NE(LogText().find("Dropped Samples: 1\n"), std::string::npos);
}

TEST_F(FileTest, FlushingAndStoppedPinsRefuseSamples) {
  ConnectBoth();
  // Before Pause the input pins are stopped and refuse samples.
  EXPECT_EQ(audio_->Deliver(MakeSample(kAudioBlock, 0, kAudioTime).Get()), VFW_E_WRONG_STATE);
  Start();
  ComPtr<IPin> audio_in;
  ASSERT_EQ(muxer_->FindPin(u"Audio In", audio_in.Out()), S_OK);
  ASSERT_EQ(audio_in->BeginFlush(), S_OK);
  // During a flush a sample is discarded with S_FALSE rather than an error code.
  EXPECT_EQ(audio_->Deliver(MakeSample(kAudioBlock, 0, kAudioTime).Get()), S_FALSE);
  ASSERT_EQ(audio_in->EndFlush(), S_OK);
  Send(audio_, 2, kAudioBlock, kAudioTime);
  ASSERT_EQ(muxer_->Stop(), S_OK);
  // The flushed sample is absent from the file; only the two sent after EndFlush are written.
  EXPECT_EQ(FindStream(ReadAsf(Path("out.asf")), "audio")->packets, 2);
}

TEST_F(FileTest, ATypeChangeToARefusedTypeEndsTheStream) {
  ConnectBoth();
  Start();
  ComPtr<IMediaSample> sample = MakeSample(kAudioBlock, 0, kAudioTime);
  const CMediaType video = VideoInfoType(MEDIASUBTYPE_RGB24, BI_RGB);
  // Attaching a video type to an audio sample announces a type change that the audio pin refuses.
  sample->SetMediaType(&video);
  EXPECT_EQ(audio_->Deliver(sample.Get()), VFW_E_INVALIDMEDIATYPE);
  EXPECT_EQ(CountEvents(EC_ERRORABORT), 1);
  // After the abort the pin refuses even well-formed samples.
  EXPECT_EQ(audio_->Deliver(MakeSample(kAudioBlock, 0, kAudioTime).Get()), VFW_E_RUNTIME_ERROR);
  // The audio stream has ended: completion follows the video's end.
  ASSERT_EQ(video_->DeliverEndOfStream(), S_OK);
  EXPECT_EQ(CountEvents(EC_COMPLETE), 1);
}

}  // namespace
}  // namespace tollimar::mux::test
