/*
 * Two test generators behind SampleGenerator: a 16-bit PCM sine tone and an uncompressed moving
 * picture in RGB24 or YUY2. Each constructor fixes the media type and allocates one sample sized
 * for a full block; each Next fills that same sample with the next block, stamps start and stop
 * times computed from the block's index, and returns null after the last block. Because times come
 * from frame counts, rounding never accumulates over the stream.
 */
#include "host/test_sources.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <numbers>
#include <vector>

#include "kit/media_sample.h"

namespace tollimar::mux::host {

namespace {

constexpr REFERENCE_TIME kUnitsPerSecond = 10000000;

class SineAudio : public SampleGenerator {
 public:
  // Frame count is truncated: 10 s (100,000,000 units) at 44100 Hz gives 441,000 frames.
  SineAudio(REFERENCE_TIME duration, DWORD rate, WORD channels)
      : rate_(rate), channels_(channels), total_frames_(static_cast<int64_t>(duration) * rate / kUnitsPerSecond) {
    WAVEFORMATEX wave{};
    wave.wFormatTag = WAVE_FORMAT_PCM;
    wave.nChannels = channels;
    wave.nSamplesPerSec = rate;
    wave.wBitsPerSample = 16;
    wave.nBlockAlign = static_cast<WORD>(channels * 2);
    wave.nAvgBytesPerSec = rate * wave.nBlockAlign;
    type_.majortype = MEDIATYPE_Audio;
    type_.subtype = MEDIASUBTYPE_PCM;
    type_.formattype = FORMAT_WaveFormatEx;
    type_.bFixedSizeSamples = TRUE;
    type_.lSampleSize = wave.nBlockAlign;
    type_.SetFormat(&wave, sizeof wave);
    // Blocks of 20 ms: at 44100 Hz that is 882 frames, 3528 bytes for stereo.
    block_frames_ = static_cast<int64_t>(rate / 50);
    sample_ = CMediaSample::Create(static_cast<LONG>(block_frames_ * wave.nBlockAlign));
  }

  const CMediaType& MediaType() const override { return type_; }
  // Computed from the truncated frame count, so it equals the last sample's stop time exactly.
  REFERENCE_TIME Duration() const override { return total_frames_ * kUnitsPerSecond / rate_; }

  ComPtr<IMediaSample> Next(HRESULT* error) override {
    *error = S_OK;
    // A failed allocation returns null with E_OUTOFMEMORY; normal end returns null with S_OK.
    if (!sample_) *error = E_OUTOFMEMORY;
    if (!sample_ || frame_ >= total_frames_) return nullptr;
    // The last block may be short: 1.01 s at 44100 Hz is 44,541 frames, 50 full blocks and a final
    // one of 441.
    const int64_t frames = std::min(block_frames_, total_frames_ - frame_);
    BYTE* data = nullptr;
    sample_->GetPointer(&data);
    auto* out = reinterpret_cast<int16_t*>(data);
    for (int64_t i = 0; i < frames; ++i) {
      const double t = static_cast<double>(frame_ + i) / rate_;
      // Each frame's value is written to every channel in turn, giving interleaved samples.
      const auto value = static_cast<int16_t>(8000 * std::sin(2 * std::numbers::pi * 440.0 * t));
      for (int c = 0; c < channels_; ++c) *out++ = value;
    }
    // Times follow the frame index: frame 882 at 44100 Hz starts at 200,000 units.
    REFERENCE_TIME start = frame_ * kUnitsPerSecond / rate_;
    frame_ += frames;
    REFERENCE_TIME stop = frame_ * kUnitsPerSecond / rate_;
    sample_->SetTime(&start, &stop);
    sample_->SetSyncPoint(TRUE);
    sample_->SetActualDataLength(static_cast<LONG>(frames * channels_ * 2));
    // Every call refills and returns the same sample object, overwriting the previous block's
    // data.
    return sample_;
  }

 private:
  DWORD rate_;
  WORD channels_;
  int64_t total_frames_;
  int64_t block_frames_;
  int64_t frame_ = 0;
  CMediaType type_;
  ComPtr<IMediaSample> sample_;
};

struct Rgb {
  uint8_t r, g, b;
};

constexpr std::array<Rgb, 8> kBars = {{{235, 235, 235}, {235, 235, 16}, {16, 235, 235}, {16, 235, 16},
                                       {235, 16, 235}, {235, 16, 16}, {16, 16, 235}, {16, 16, 16}}};

class PatternVideo : public SampleGenerator {
 public:
  PatternVideo(REFERENCE_TIME duration, int width, int height, double fps, PixelFormat format)
      : width_(width & ~1), height_(height), fps_(fps), format_(format) {
    // 10 s at 25 fps gives 250 frames.
    frames_ = static_cast<int64_t>(std::llround(static_cast<double>(duration) / kUnitsPerSecond * fps));
    const int bytes_per_pixel = format == PixelFormat::kRgb24 ? 3 : 2;
    // RGB24 rows are padded to 4 bytes: 322 pixels make 966 bytes, padded to 968; YUY2 rows of an
    // even width need no padding.
    stride_ = format == PixelFormat::kRgb24 ? ((width_ * 3 + 3) & ~3) : width_ * 2;
    VIDEOINFOHEADER vih{};
    vih.rcSource = {0, 0, width_, height_};
    vih.rcTarget = vih.rcSource;
    vih.AvgTimePerFrame = static_cast<REFERENCE_TIME>(std::llround(kUnitsPerSecond / fps));
    vih.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    vih.bmiHeader.biWidth = width_;
    vih.bmiHeader.biHeight = height_;
    vih.bmiHeader.biPlanes = 1;
    vih.bmiHeader.biBitCount = static_cast<WORD>(bytes_per_pixel * 8);
    vih.bmiHeader.biCompression = format == PixelFormat::kRgb24 ? BI_RGB : kYuy2FourCC;
    vih.bmiHeader.biSizeImage = static_cast<DWORD>(stride_ * height_);
    type_.majortype = MEDIATYPE_Video;
    type_.subtype = format == PixelFormat::kRgb24 ? MEDIASUBTYPE_RGB24 : MEDIASUBTYPE_YUY2;
    type_.formattype = FORMAT_VideoInfo;
    type_.bFixedSizeSamples = TRUE;
    type_.lSampleSize = vih.bmiHeader.biSizeImage;
    type_.SetFormat(&vih, sizeof vih);
    BuildBarsRow();
    sample_ = CMediaSample::Create(static_cast<LONG>(stride_ * height_));
  }

  const CMediaType& MediaType() const override { return type_; }
  REFERENCE_TIME Duration() const override { return FrameTime(frames_); }

  ComPtr<IMediaSample> Next(HRESULT* error) override {
    *error = S_OK;
    if (!sample_) *error = E_OUTOFMEMORY;
    if (!sample_ || frame_ >= frames_) return nullptr;
    BYTE* data = nullptr;
    sample_->GetPointer(&data);
    DrawFrame(data);
    REFERENCE_TIME start = FrameTime(frame_);
    REFERENCE_TIME stop = FrameTime(++frame_);
    sample_->SetTime(&start, &stop);
    sample_->SetSyncPoint(TRUE);
    // Every frame has the same fixed size.
    sample_->SetActualDataLength(stride_ * height_);
    return sample_;
  }

 private:
  static constexpr DWORD kYuy2FourCC = 0x32595559;  // "YUY2"

  REFERENCE_TIME FrameTime(int64_t frame) const {
    // Each time is rounded from the frame index: at 30 fps frame 1 starts at 333,333 and frame 2
    // at 666,667, so frame lengths vary by a unit but never drift.
    return static_cast<REFERENCE_TIME>(std::llround(static_cast<double>(frame) * kUnitsPerSecond / fps_));
  }

  // Two widths of bars, so any scroll offset is one copy of a row.
  void BuildBarsRow() {
    const int bytes = format_ == PixelFormat::kRgb24 ? 3 : 2;
    // At width 320 the bar index is (x mod 320) divided by 40, giving eight 40-pixel bars drawn
    // twice across the row.
    bars_.resize(static_cast<size_t>(2 * width_ * bytes));
    for (int x = 0; x < 2 * width_; x += 2) {
      const Rgb c0 = kBars[static_cast<size_t>((x % width_) * 8 / width_)];
      const Rgb c1 = kBars[static_cast<size_t>(((x + 1) % width_) * 8 / width_)];
      PutPixelPair(&bars_[static_cast<size_t>(x * bytes)], c0, c1);
    }
  }

  // RGB24 stores blue, green, red per pixel; YUY2 stores Y0 U Y1 V, with one U and V from the
  // average of the two colours.
  void PutPixelPair(uint8_t* at, Rgb a, Rgb b) const {
    if (format_ == PixelFormat::kRgb24) {
      const uint8_t pair[6] = {a.b, a.g, a.r, b.b, b.g, b.r};
      std::memcpy(at, pair, 6);
      return;
    }
    auto luma = [](Rgb c) { return static_cast<uint8_t>((66 * c.r + 129 * c.g + 25 * c.b + 128) / 256 + 16); };
    const int r = (a.r + b.r) / 2, g = (a.g + b.g) / 2, bl = (a.b + b.b) / 2;
    const auto u = static_cast<uint8_t>((-38 * r - 74 * g + 112 * bl + 128) / 256 + 128);
    const auto v = static_cast<uint8_t>((112 * r - 94 * g - 18 * bl + 128) / 256 + 128);
    const uint8_t quad[4] = {luma(a), u, luma(b), v};
    std::memcpy(at, quad, 4);
  }

  void DrawFrame(uint8_t* data) const {
    const int bytes = format_ == PixelFormat::kRgb24 ? 3 : 2;
    // The bars scroll 4 pixels per frame from an even offset: frame 100 starts the row at pixel 80
    // at width 320.
    const int offset = static_cast<int>((frame_ * 4) % width_) & ~1;
    for (int y = 0; y < height_; ++y)
      std::memcpy(data + static_cast<size_t>(y) * stride_, &bars_[static_cast<size_t>(offset * bytes)],
                  static_cast<size_t>(width_ * bytes));
    // A white box bouncing up and down.
    const int box = std::max(2, height_ / 8) & ~1;
    const int travel = std::max(1, height_ - box);
    // At height 240 the box is 30 high and travels 210 rows, 3 per frame: frame 100 gives phase
    // 300, so it is on its way back with top at 120.
    const int phase = static_cast<int>(frame_ * 3 % (2 * travel));
    const int top = phase < travel ? phase : 2 * travel - phase;
    // Centred then made even: (320 − 30) / 2 = 145 becomes 144.
    const int left = (width_ - box) / 2 & ~1;
    for (int y = top; y < std::min(height_, top + box); ++y)
      for (int x = left; x < left + box; x += 2)
        PutPixelPair(data + static_cast<size_t>(y) * stride_ + static_cast<size_t>(x * bytes), {255, 255, 255},
                     {255, 255, 255});
  }

  int width_;
  int height_;
  double fps_;
  PixelFormat format_;
  int stride_ = 0;
  int64_t frames_ = 0;
  int64_t frame_ = 0;
  CMediaType type_;
  std::vector<uint8_t> bars_;
  ComPtr<IMediaSample> sample_;
};

}  // namespace

std::unique_ptr<SampleGenerator> MakeSineAudio(REFERENCE_TIME duration, DWORD sample_rate, WORD channels) {
  return std::make_unique<SineAudio>(duration, sample_rate, channels);
}

std::unique_ptr<SampleGenerator> MakePatternVideo(REFERENCE_TIME duration, int width, int height, double fps,
                                                  PixelFormat format) {
  return std::make_unique<PatternVideo>(duration, width, height, fps, format);
}

}  // namespace tollimar::mux::host
