// The writer layer on its own: profiles, writer states, attributes and
// statistics, with files read back by libavformat.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "asf_read_back.h"
#include "kit/wide_text.h"
#include "module_fixture.h"
#include "wm/writer.h"

namespace tollimar::mux::test {
namespace {

// The one audio format of these tests. InputPropertiesMustNameTheStreamFormat changes its channel
// count to make a differing type.
CMediaType Pcm() { return PcmType(8000, 1, 16); }

// Builds a numbered PCM stream configuration with a 128000 bitrate, which the statistics test
// expects back, and a 3000 buffer window. The stream is not added to the profile; the caller does
// that. Failed steps are recorded as test failures, but the configuration is still returned.
ComPtr<IWMStreamConfig> AudioStream(IWMProfile* profile, WORD number) {
  ComPtr<IWMStreamConfig> config;
  EXPECT_EQ(profile->CreateNewStream(WMMEDIATYPE_Audio, config.Out()), S_OK);
  ComPtr<IWMMediaProps> props;
  EXPECT_EQ(config.As(IID_IWMMediaProps, &props), S_OK);
  const CMediaType type = Pcm();
  EXPECT_EQ(props->SetMediaType(&type), S_OK);
  config->SetBitrate(128000);
  config->SetBufferWindow(3000);
  EXPECT_EQ(config->SetStreamNumber(number), S_OK);
  return config;
}

// Each test gets a fresh temporary folder, an empty profile from a new profile manager, and a
// writer with its advanced interface. TearDown removes the folder and all files written into it.
class WriterTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // mkdtemp replaces the X's in place, so the pattern must be a writable array.
    char pattern[] = "/tmp/tollmux-writer-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    folder_ = pattern;
    ASSERT_EQ(WMCreateProfileManager(manager_.Out()), S_OK);
    ASSERT_EQ(manager_->CreateEmptyProfile(WMT_VER_9_0, profile_.Out()), S_OK);
    ASSERT_EQ(WMCreateWriter(nullptr, writer_.Out()), S_OK);
    ASSERT_EQ(writer_.As(IID_IWMWriterAdvanced3, &advanced_), S_OK);
  }
  void TearDown() override { std::filesystem::remove_all(folder_); }

  // Allocates a sample of size bytes whose contents are left as they are, and writes it at time in
  // 100-ns units. The send time is the same instant in milliseconds (1000000 gives 100), and the
  // duration is 0.1 s. By default each sample is marked as a clean point.
  HRESULT WriteBytes(WORD stream, REFERENCE_TIME time, DWORD size, DWORD flags = WM_SF_CLEANPOINT) {
    ComPtr<INSSBuffer> buffer;
    HRESULT hr = writer_->AllocateSample(size, buffer.Out());
    if (FAILED(hr)) return hr;
    return advanced_->WriteStreamSample(stream, static_cast<QWORD>(time), static_cast<DWORD>(time / 10000), 1000000,
                                        flags, buffer.Get());
  }
  // Adds stream 6, sets the profile and an output file in the folder, and begins writing. It stops
  // at the first failing step and returns its code.
  HRESULT BeginAudioFile(const std::string& name) {
    HRESULT hr = profile_->AddStream(AudioStream(profile_.Get(), 6).Get());
    if (SUCCEEDED(hr)) hr = writer_->SetProfile(profile_.Get());
    if (SUCCEEDED(hr)) hr = writer_->SetOutputFilename(Utf8ToWide(folder_ + "/" + name).c_str());
    if (SUCCEEDED(hr)) hr = writer_->BeginWriting();
    return hr;
  }

  std::string folder_;
  ComPtr<IWMProfileManager> manager_;
  ComPtr<IWMProfile> profile_;
  ComPtr<IWMWriter> writer_;
  ComPtr<IWMWriterAdvanced3> advanced_;
};

// AddStream refuses a stream without a number and a numbered stream without a media type. Stream
// number 64 is out of range, and a PCM format labelled as video is refused. A second stream
// numbered 6 is refused and leaves a single stream in the profile.
TEST_F(WriterTest, ProfileRefusesStreamsItCannotWrite) {
  ComPtr<IWMStreamConfig> unnumbered;
  ASSERT_EQ(profile_->CreateNewStream(WMMEDIATYPE_Audio, unnumbered.Out()), S_OK);
  EXPECT_EQ(profile_->AddStream(unnumbered.Get()), NS_E_INVALID_STREAM);
  ComPtr<IWMStreamConfig> typeless;
  ASSERT_EQ(profile_->CreateNewStream(WMMEDIATYPE_Audio, typeless.Out()), S_OK);
  typeless->SetStreamNumber(3);
  EXPECT_EQ(profile_->AddStream(typeless.Get()), NS_E_INVALID_REQUEST);
  EXPECT_EQ(typeless->SetStreamNumber(64), E_INVALIDARG);
  ComPtr<IWMMediaProps> props;
  ASSERT_EQ(typeless.As(IID_IWMMediaProps, &props), S_OK);
  CMediaType video = Pcm();
  video.majortype = MEDIATYPE_Video;
  EXPECT_EQ(props->SetMediaType(&video), E_INVALIDARG);

  EXPECT_EQ(profile_->AddStream(AudioStream(profile_.Get(), 6).Get()), S_OK);
  EXPECT_EQ(profile_->AddStream(AudioStream(profile_.Get(), 6).Get()), NS_E_INVALID_STREAM);
  DWORD count = 0;
  ASSERT_EQ(profile_->GetStreamCount(&count), S_OK);
  EXPECT_EQ(count, 1u);
}

// Before the writer starts, begin, end and write are refused, as are an oversized allocation and a
// null output pointer. Once writing runs, a second begin, a profile change, a stream absent from
// the profile and a late attribute are refused, yet EndWriting still succeeds.
TEST_F(WriterTest, OperationsOutOfOrderAreRefused) {
  EXPECT_EQ(writer_->BeginWriting(), NS_E_INVALID_REQUEST);
  EXPECT_EQ(writer_->EndWriting(), NS_E_INVALID_REQUEST);
  EXPECT_EQ(WriteBytes(6, 0, 10), NS_E_INVALID_REQUEST);
  ComPtr<INSSBuffer> huge;
  EXPECT_EQ(writer_->AllocateSample(0xFFFFFFFFu, huge.Out()), E_INVALIDARG);
  EXPECT_EQ(WMCreateWriter(writer_.Get(), nullptr), E_POINTER);

  ASSERT_EQ(BeginAudioFile("out.asf"), S_OK);
  EXPECT_EQ(writer_->BeginWriting(), NS_E_INVALID_REQUEST);
  EXPECT_EQ(writer_->SetProfile(profile_.Get()), NS_E_INVALID_REQUEST);
  EXPECT_EQ(WriteBytes(8, 0, 10), NS_E_INVALID_STREAM);
  ComPtr<IWMHeaderInfo> header;
  ASSERT_EQ(writer_.As(IID_IWMHeaderInfo, &header), S_OK);
  // 8 bytes: the four UTF-16 characters of "late" without a terminator.
  EXPECT_EQ(header->SetAttribute(0, u"Title", WMT_TYPE_STRING, reinterpret_cast<const BYTE*>(u"late"), 8),
            NS_E_INVALID_REQUEST);
  EXPECT_EQ(writer_->EndWriting(), S_OK);
}

TEST_F(WriterTest, InputPropertiesMustNameTheStreamFormat) {
  ASSERT_EQ(profile_->AddStream(AudioStream(profile_.Get(), 6).Get()), S_OK);
  ASSERT_EQ(writer_->SetProfile(profile_.Get()), S_OK);
  ComPtr<IWMStreamConfig> same = AudioStream(profile_.Get(), 7);
  ComPtr<IWMInputMediaProps> same_props;
  // A stream configuration serves as the properties object here: it holds a media type.
  ASSERT_EQ(same.As(IID_IWMMediaProps, reinterpret_cast<ComPtr<IWMMediaProps>*>(&same_props)), S_OK);
  // Accepted because its media type equals that of input 0's stream.
  EXPECT_EQ(writer_->SetInputProps(0, same_props.Get()), S_OK);
  ComPtr<IWMMediaProps> changed;
  ASSERT_EQ(same.As(IID_IWMMediaProps, &changed), S_OK);
  CMediaType stereo = Pcm();
  reinterpret_cast<WAVEFORMATEX*>(stereo.pbFormat)->nChannels = 2;
  ASSERT_EQ(changed->SetMediaType(&stereo), S_OK);
  // same_props and changed are the same object, so the stereo type set through changed now differs
  // from the stream's type. With a single stream, input 1 does not exist.
  EXPECT_EQ(writer_->SetInputProps(0, same_props.Get()), E_INVALIDARG);
  EXPECT_EQ(writer_->SetInputProps(1, nullptr), E_INVALIDARG);
}

TEST_F(WriterTest, AttributesAndManySmallSamplesReadBack) {
  ComPtr<IWMHeaderInfo> header;
  ASSERT_EQ(writer_.As(IID_IWMHeaderInfo, &header), S_OK);
  const std::u16string take = u"seven";
  // Attribute lengths are in bytes: the 5 UTF-16 characters of "seven" take 10.
  ASSERT_EQ(header->SetAttribute(0, u"Tollimar/Take", WMT_TYPE_STRING, reinterpret_cast<const BYTE*>(take.data()),
                                 static_cast<WORD>(take.size() * 2)),
            S_OK);
  const DWORD number = 42;
  EXPECT_EQ(header->SetAttribute(0, u"Tollimar/Number", WMT_TYPE_DWORD, reinterpret_cast<const BYTE*>(&number), 4),
            S_OK);
  // A DWORD attribute must be 4 bytes long, and an attribute on stream 3 is refused.
  EXPECT_EQ(header->SetAttribute(0, u"Bad", WMT_TYPE_DWORD, reinterpret_cast<const BYTE*>(&number), 2), E_INVALIDARG);
  EXPECT_EQ(header->SetAttribute(3, u"Title", WMT_TYPE_STRING, reinterpret_cast<const BYTE*>(take.data()), 10),
            E_INVALIDARG);
  ASSERT_EQ(BeginAudioFile("small.asf"), S_OK);
  // More one-byte samples than a packet has payload places.
  for (int i = 0; i < 200; ++i) ASSERT_EQ(WriteBytes(6, i * 100000LL, 1), S_OK);
  ASSERT_EQ(writer_->EndWriting(), S_OK);

  const ReadBack file = ReadAsf(folder_ + "/small.asf");
  ASSERT_TRUE(file.opened) << file.open_error;
  EXPECT_EQ(file.warnings, std::vector<std::string>{});
  EXPECT_EQ(file.metadata.at("Tollimar/Take"), "seven");
  // libavformat shows the DWORD attribute as decimal text.
  EXPECT_EQ(file.metadata.at("Tollimar/Number"), "42");
  EXPECT_EQ(FindStream(file, "audio")->packets, 200);
  EXPECT_NEAR(FindStream(file, "audio")->first_time, 0.0, 1e-9);
}

TEST_F(WriterTest, StatisticsCountWhatWasWritten) {
  ASSERT_EQ(BeginAudioFile("stats.asf"), S_OK);
  // Ten 1000-byte samples, 0.1 s apart and 0.1 s long, span one second. The following zero-byte
  // sample is counted as dropped, not as written.
  for (int i = 0; i < 10; ++i) ASSERT_EQ(WriteBytes(6, i * 1000000LL, 1000), S_OK);
  ASSERT_EQ(WriteBytes(6, 10000000, 0), S_OK);
  ASSERT_EQ(writer_->EndWriting(), S_OK);
  WM_WRITER_STATISTICS stats{};
  ASSERT_EQ(advanced_->GetStatistics(6, &stats), S_OK);
  EXPECT_EQ(stats.qwSampleCount, 10u);
  EXPECT_EQ(stats.qwByteCount, 10000u);
  EXPECT_EQ(stats.qwDroppedSampleCount, 1u);
  EXPECT_EQ(stats.dwAverageBitrate, 80000u);  // 10000 bytes over one second
  EXPECT_EQ(stats.dwExpectedBitrate, 128000u);
  // Ten samples in one second.
  EXPECT_EQ(stats.dwAverageSampleRate, 10u);
  WM_WRITER_STATISTICS_EX extended{};
  ASSERT_EQ(advanced_->GetStatisticsEx(6, &extended), S_OK);
  // The rate with overhead includes packet and header bytes, so it exceeds the 80000 payload rate.
  EXPECT_GT(extended.dwBitratePlusOverhead, stats.dwAverageBitrate);
  EXPECT_EQ(extended.dwTotalSampleDropsInMultiplexer, 1u);
  // Stream 8 is not in the profile, so it has no statistics.
  EXPECT_EQ(advanced_->GetStatistics(8, &stats), NS_E_INVALID_STREAM);
}

}  // namespace
}  // namespace tollimar::mux::test
