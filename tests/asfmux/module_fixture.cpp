/*
 * Provides the shared harness for the muxer tests. Helpers build the media types and timed samples
 * an upstream filter would offer. The MuxerTest fixture loads the muxer module once per suite, and
 * for each test creates a fresh temporary folder, a muxer and a host graph. Each Connect call adds
 * a TypeOnly source whose only job is to propose a type; the tests then push samples through its
 * output pin by hand. TearDown undoes SetUp in reverse order, and tests that loop over cases call
 * TearDown and SetUp themselves so each case starts clean.
 */
#include "module_fixture.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "kit/wide_text.h"

namespace tollimar::mux::test {

namespace {

// A source that only proposes a type: the tests push its samples themselves.
class TypeOnly : public host::SampleGenerator {
 public:
  explicit TypeOnly(const CMediaType& type) : type_(type) {}
  const CMediaType& MediaType() const override { return type_; }
  // Never produces a sample: it returns null with S_OK, because the tests deliver through the
  // output pin directly.
  ComPtr<IMediaSample> Next(HRESULT* error) override {
    *error = S_OK;
    return nullptr;
  }
  // This is reported as the source's length, and the seeking test reads it back through the muxer
  // as 5 s.
  REFERENCE_TIME Duration() const override { return 5 * kSecond; }

 private:
  CMediaType type_;
};

}  // namespace

// Loaded once in SetUpTestSuite and shared by every test in the suite; TearDownTestSuite releases
// it.
std::unique_ptr<host::LoadedModule> MuxerTest::module_;

CMediaType PcmType(DWORD rate, WORD channels, WORD bits, bool with_average) {
  WAVEFORMATEX wave{};
  wave.wFormatTag = WAVE_FORMAT_PCM;
  wave.nChannels = channels;
  wave.nSamplesPerSec = rate;
  wave.wBitsPerSample = bits;
  // Bytes per frame across all channels; for the default stereo 16-bit type this is 2 × 16 / 8 =
  // 4.
  wave.nBlockAlign = static_cast<WORD>(channels * bits / 8);
  // For the defaults this is 44100 × 4 = 176400; passing false leaves it zero so the muxer must
  // compute it, which a file test checks.
  wave.nAvgBytesPerSec = with_average ? rate * wave.nBlockAlign : 0;
  CMediaType type;
  type.majortype = MEDIATYPE_Audio;
  type.subtype = MEDIASUBTYPE_PCM;
  type.formattype = FORMAT_WaveFormatEx;
  type.SetFormat(&wave, sizeof wave);
  return type;
}

CMediaType VideoInfoType(const GUID& subtype, DWORD compression, int width, int height, WORD bits,
                         REFERENCE_TIME frame_time, DWORD bit_rate) {
  VIDEOINFOHEADER vih{};
  vih.AvgTimePerFrame = frame_time;
  vih.dwBitRate = bit_rate;
  vih.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
  vih.bmiHeader.biWidth = width;
  vih.bmiHeader.biHeight = height;
  vih.bmiHeader.biPlanes = 1;
  vih.bmiHeader.biBitCount = bits;
  vih.bmiHeader.biCompression = compression;
  // One full uncompressed frame, e.g. 320 × 240 × 24 / 8 = 230400 bytes for the defaults.
  vih.bmiHeader.biSizeImage = static_cast<DWORD>(width * height * bits / 8);
  CMediaType type;
  type.majortype = MEDIATYPE_Video;
  type.subtype = subtype;
  type.formattype = FORMAT_VideoInfo;
  type.SetFormat(&vih, sizeof vih);
  return type;
}

CMediaType Mpeg2VideoType(int width, int height, REFERENCE_TIME frame_time) {
  MPEG2VIDEOINFO info{};
  info.hdr.AvgTimePerFrame = frame_time;
  info.hdr.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
  info.hdr.bmiHeader.biWidth = width;
  info.hdr.bmiHeader.biHeight = height;
  info.hdr.bmiHeader.biCompression = 0x3247504D;  // "MPG2"
  CMediaType type;
  type.majortype = MEDIATYPE_Video;
  type.subtype = MakeGuid("E06D8026-DB46-11CF-B4D1-00805F6CBBEA");  // MPEG-2 video
  type.formattype = FORMAT_MPEG2Video;
  type.SetFormat(&info, kMpeg2VideoInfoFixedSize);
  return type;
}

CMediaType VideoInfo2Type() {
  VIDEOINFOHEADER2 vih2{};
  vih2.AvgTimePerFrame = 400000;
  vih2.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
  vih2.bmiHeader.biWidth = 320;
  vih2.bmiHeader.biHeight = 240;
  vih2.bmiHeader.biBitCount = 24;
  CMediaType type;
  type.majortype = MEDIATYPE_Video;
  type.subtype = MEDIASUBTYPE_RGB24;
  type.formattype = FORMAT_VideoInfo2;
  type.SetFormat(&vih2, sizeof vih2);
  return type;
}

ComPtr<IMediaSample> MakeSample(LONG size, std::optional<REFERENCE_TIME> start, REFERENCE_TIME length, bool sync) {
  ComPtr<IMediaSample> sample = CMediaSample::Create(size);
  BYTE* data = nullptr;
  sample->GetPointer(&data);
  // Fills the buffer with a deterministic pattern (i * 7 + 3, truncated to a byte) so written
  // payloads are not all zero.
  for (LONG i = 0; i < size; ++i) data[i] = static_cast<BYTE>(i * 7 + 3);
  sample->SetActualDataLength(size);
  // Times are set only when a start is given, so tests can check that untimed samples are refused.
  // Stop is start + length, e.g. 400000 + 400000 = 800000.
  if (start) {
    REFERENCE_TIME stop = *start + length;
    sample->SetTime(&*start, &stop);
  }
  sample->SetSyncPoint(sync ? TRUE : FALSE);
  return sample;
}

void MuxerTest::SetUpTestSuite() {
  std::string error;
  module_ = host::LoadedModule::Load(TOLLMUX_MODULE_PATH, &error);
  ASSERT_TRUE(module_) << error;
}

void MuxerTest::TearDownTestSuite() { module_.reset(); }

void MuxerTest::SetUp() {
  ASSERT_TRUE(module_);
  // mkdtemp rewrites the X's in place, so the pattern must be a writable array; each test gets its
  // own folder.
  char pattern[] = "/tmp/tollmux-test-XXXXXX";
  ASSERT_NE(mkdtemp(pattern), nullptr);
  folder_ = pattern;
  // With both variables pointing at the folder, the muxer's log and registration store land where
  // LogText and the registration tests read them and where TearDown deletes them.
  setenv("TMPDIR", folder_.c_str(), 1);
  setenv("TOLLIMAR_HOME", folder_.c_str(), 1);
  ASSERT_EQ(Module().CreateInstance(CLSID_AsfMuxer, IID_IBaseFilter, muxer_.OutVoid()), S_OK);
  graph_ = ComPtr<host::CHostGraph>(new host::CHostGraph());
  ASSERT_EQ(graph_->AddFilter(muxer_.Get(), u"Tollimar ASF Muxer"), S_OK);
}

void MuxerTest::TearDown() {
  // The muxer is stopped before any pin is disconnected.
  if (muxer_) muxer_->Stop();
  for (auto& source : sources_) {
    ComPtr<IPin> input;
    if (SUCCEEDED(source->OutputPin()->ConnectedTo(input.Out()))) input->Disconnect();
    source->OutputPin()->Disconnect();
  }
  sources_.clear();
  muxer_.Reset();
  graph_.Reset();
  std::error_code ignored;
  std::filesystem::remove_all(folder_, ignored);
}

HRESULT MuxerTest::Connect(const char16_t* muxer_pin, const CMediaType& type, host::CSourceOutputPin** out) {
  // The source joins the graph and sources_ before the pin lookup, so TearDown disconnects it even
  // when the connection fails.
  ComPtr<host::CSourceFilter> source(new host::CSourceFilter(std::make_unique<TypeOnly>(type), u"Output"));
  graph_->AddFilter(source.Get(), u"Source");
  sources_.push_back(source);
  ComPtr<IPin> input;
  HRESULT hr = muxer_->FindPin(muxer_pin, input.Out());
  if (FAILED(hr)) return hr;
  hr = source->OutputPin()->Connect(input.Get(), &type);
  if (out) *out = source->OutputPin();
  return hr;
}

HRESULT MuxerTest::SetFileName(const std::string& path) {
  ComPtr<IFileSinkFilter> sink;
  const HRESULT hr = muxer_.As(IID_IFileSinkFilter, &sink);
  if (FAILED(hr)) return hr;
  return sink->SetFileName(Utf8ToWide(path).c_str(), nullptr);
}

std::string MuxerTest::LogText() const {
  // A missing log file yields an empty string, which the test that never starts the graph expects.
  std::ifstream in(folder_ + "/asfmux.txt");
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

int MuxerTest::CountEvents(LONG code) {
  int count = 0;
  // Counts every matching event since SetUp, so counts accumulate across start–stop runs within
  // one test.
  for (const auto& event : graph_->Events()) count += event.code == code ? 1 : 0;
  return count;
}

}  // namespace tollimar::mux::test
