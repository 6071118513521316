/*
 * Estimates stream bitrates for the ASF profile from a media type's format block, filling fields
 * the block leaves at zero. Audio uses the wave format's byte rate, or rate times channels times
 * bits. Video uses the header's bit rate, or frames per second times pixel count times bits per
 * pixel. Uncompressed subtypes take the header's bit count per pixel and others a fixed fraction.
 * The block is changed in place, so a caller's copy carries the filled values onward.
 */
#include "bitrate_estimate.h"

#include <cstdlib>

#include "wm/asf_header.h"

namespace tollimar::mux {

namespace {

// Subtypes whose bits per pixel come from the header's bit count.
constexpr GUID kUncompressedSubtypes[] = {
    MEDIASUBTYPE_RGB1, MEDIASUBTYPE_RGB4, MEDIASUBTYPE_RGB8, MEDIASUBTYPE_RGB555, MEDIASUBTYPE_RGB565,
    MEDIASUBTYPE_RGB24, MEDIASUBTYPE_RGB32, MEDIASUBTYPE_IYUV, MEDIASUBTYPE_UYVY, MEDIASUBTYPE_YUY2,
    MEDIASUBTYPE_YV12, MEDIASUBTYPE_YVU9, MEDIASUBTYPE_YVYU, MakeGuid("00000001-0000-0010-8000-00AA00389B71"),
};

bool IsUncompressed(const GUID& subtype) {
  for (const GUID& g : kUncompressedSubtypes)
    if (g == subtype) return true;
  return false;
}

// Truncated to an integer; a value past the field's range is held at its top.
DWORD Truncate(double bits_per_second) {
  // Zero, negatives and NaN all give 0, because the negated comparison is true for NaN.
  if (!(bits_per_second > 0)) return 0;
  return bits_per_second >= 4294967295.0 ? 0xFFFFFFFFu : static_cast<DWORD>(bits_per_second);
}

// Frames per second from the header's frame time, which a value of 0 or less sets to 25 fps.
double FramesPerSecond(REFERENCE_TIME* frame_time) {
  // The default is also written back into the header. A frame time of 400,000 gives 10,000,000 /
  // 400,000 = 25 fps.
  if (*frame_time <= 0) {
    *frame_time = kDefaultFrameTime;
    return 25.0;
  }
  return 10000000.0 / static_cast<double>(*frame_time);
}

double PixelCount(const BITMAPINFOHEADER& bmi) {
  // Uses the absolute height, because a top-down bitmap stores a negative height.
  return static_cast<double>(bmi.biWidth) * std::abs(static_cast<double>(bmi.biHeight));
}

}  // namespace

DWORD EstimateAudioBitrate(CMediaType* mt) {
  if (!asf::FormatBlockIsComplete(*mt) || !(mt->formattype == FORMAT_WaveFormatEx)) return 0;
  auto* wave = reinterpret_cast<WAVEFORMATEX*>(mt->pbFormat);
  // 176,400 bytes per second gives 1,411,200 bits.
  if (wave->nAvgBytesPerSec != 0) return Truncate(static_cast<double>(wave->nAvgBytesPerSec) * 8);
  const DWORD bitrate =
      Truncate(static_cast<double>(wave->nSamplesPerSec) * wave->nChannels * wave->wBitsPerSample);
  // Example: 44,100 Hz × 2 channels × 16 bits gives 1,411,200, stored as 176,400 bytes per second.
  wave->nAvgBytesPerSec = bitrate / 8;
  return bitrate;
}

DWORD EstimateVideoBitrate(CMediaType* mt) {
  if (!asf::FormatBlockIsComplete(*mt)) return kOtherFormatBitrate;
  if (mt->formattype == FORMAT_VideoInfo) {
    auto* vih = reinterpret_cast<VIDEOINFOHEADER*>(mt->pbFormat);
    // Called before the bit rate check, so a zero frame time gets the default even when the bit
    // rate is already set.
    const double fps = FramesPerSecond(&vih->AvgTimePerFrame);
    if (vih->dwBitRate != 0) return vih->dwBitRate;
    // Example at 320x240 and 25 fps: compressed gives 25 × 76,800 × 0.4 = 768,000; RGB24 gives 25
    // × 76,800 × 24 = 46,080,000.
    const double per_pixel = IsUncompressed(mt->subtype) ? vih->bmiHeader.biBitCount : 0.4;
    vih->dwBitRate = Truncate(fps * PixelCount(vih->bmiHeader) * per_pixel);
    return vih->dwBitRate;
  }
  if (mt->formattype == FORMAT_MPEG2Video) {
    auto* vih2 = &reinterpret_cast<MPEG2VIDEOINFO*>(mt->pbFormat)->hdr;
    const double fps = FramesPerSecond(&vih2->AvgTimePerFrame);
    // The same 320x240 at 25 fps gives 76,800 × 25 × 0.6 = 1,152,000.
    if (vih2->dwBitRate == 0) vih2->dwBitRate = Truncate(PixelCount(vih2->bmiHeader) * fps * 0.6);
    return vih2->dwBitRate;
  }
  return kOtherFormatBitrate;
}

}  // namespace tollimar::mux
