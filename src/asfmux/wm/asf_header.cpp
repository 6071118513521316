/*
 * Serializes the header object and the data object's own header into byte vectors for a file
 * writer to emit. BuildHeader nests one ObjectScope per object over a single ByteWriter, so each
 * object's size is patched when its writer function returns. Stream format blocks are turned into
 * the stored audio and video layouts. FormatBlockIsComplete checks that a block is large enough
 * for the reads these writers make.
 */
#include "wm/asf_header.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "wm/asf_guids.h"
#include "wm/byte_writer.h"

namespace tollimar::mux::asf {

namespace {

// Sixteen bytes is the smallest block accepted for FORMAT_WaveFormatEx; for it, AudioExtraSize
// reports no codec data and WriteAudioFormat zero-fills the missing field.
constexpr uint32_t kPcmWaveFormatSize = 16;  // a wave format without its extra-size field

// The bitmap header and codec data that follow it, for any video format type.
struct VideoFormatParts {
  const BITMAPINFOHEADER* bitmap = nullptr;
  const uint8_t* extra = nullptr;
  uint32_t extra_size = 0;
};

// For the two VIDEOINFOHEADER forms, the codec data length comes from the block size; for MPEG-2
// it comes from cbSequenceHeader, and the sequence header starts where the fixed-size part ends.
// Any other format type leaves bitmap null.
VideoFormatParts SplitVideoFormat(const AM_MEDIA_TYPE& mt) {
  VideoFormatParts parts;
  if (mt.formattype == FORMAT_VideoInfo) {
    parts.bitmap = &reinterpret_cast<const VIDEOINFOHEADER*>(mt.pbFormat)->bmiHeader;
    parts.extra = mt.pbFormat + sizeof(VIDEOINFOHEADER);
    parts.extra_size = mt.cbFormat - static_cast<uint32_t>(sizeof(VIDEOINFOHEADER));
  } else if (mt.formattype == FORMAT_MPEG2Video) {
    const auto* info = reinterpret_cast<const MPEG2VIDEOINFO*>(mt.pbFormat);
    parts.bitmap = &info->hdr.bmiHeader;
    parts.extra = mt.pbFormat + kMpeg2VideoInfoFixedSize;
    parts.extra_size = info->cbSequenceHeader;
  } else if (mt.formattype == FORMAT_VideoInfo2) {
    parts.bitmap = &reinterpret_cast<const VIDEOINFOHEADER2*>(mt.pbFormat)->bmiHeader;
    parts.extra = mt.pbFormat + sizeof(VIDEOINFOHEADER2);
    parts.extra_size = mt.cbFormat - static_cast<uint32_t>(sizeof(VIDEOINFOHEADER2));
  }
  return parts;
}

// Bytes of codec data after the wave format: what it declares, at most what the block holds.
WORD AudioExtraSize(const AM_MEDIA_TYPE& mt) {
  // A block shorter than a full WAVEFORMATEX has no cbSize to read. Example: cbFormat 30 with
  // cbSize 22 holds 12 extra bytes, so 12 is returned.
  if (mt.cbFormat < sizeof(WAVEFORMATEX)) return 0;
  const uint32_t held = mt.cbFormat - static_cast<uint32_t>(sizeof(WAVEFORMATEX));
  return static_cast<WORD>(std::min<uint32_t>(held, reinterpret_cast<const WAVEFORMATEX*>(mt.pbFormat)->cbSize));
}

void WriteAudioFormat(ByteWriter& w, const AM_MEDIA_TYPE& mt) {
  WAVEFORMATEX wave{};
  // Copies at most the fixed part, so a 16-byte block leaves cbSize zero. cbSize is then replaced
  // by the clamped size, so the written count matches the bytes copied after it.
  std::memcpy(&wave, mt.pbFormat, std::min<uint32_t>(mt.cbFormat, sizeof wave));
  wave.cbSize = AudioExtraSize(mt);
  w.U16(wave.wFormatTag);
  w.U16(wave.nChannels);
  w.U32(wave.nSamplesPerSec);
  w.U32(wave.nAvgBytesPerSec);
  w.U16(wave.nBlockAlign);
  w.U16(wave.wBitsPerSample);
  w.U16(wave.cbSize);
  w.Bytes(mt.pbFormat + sizeof wave, wave.cbSize);
}

void WriteVideoFormat(ByteWriter& w, const AM_MEDIA_TYPE& mt) {
  const VideoFormatParts parts = SplitVideoFormat(mt);
  const BITMAPINFOHEADER& bmi = *parts.bitmap;
  // The stored format size is the bitmap header plus codec data, for example 40 + 10 = 50. It is
  // written as the 16-bit size and again in place of biSize.
  const uint32_t format_size = static_cast<uint32_t>(sizeof(BITMAPINFOHEADER)) + parts.extra_size;
  w.U32(static_cast<uint32_t>(bmi.biWidth));
  w.U32(static_cast<uint32_t>(std::abs(bmi.biHeight)));
  w.U8(2);  // reserved flags
  w.U16(static_cast<uint16_t>(format_size));
  w.U32(format_size);
  w.U32(static_cast<uint32_t>(bmi.biWidth));
  w.U32(static_cast<uint32_t>(bmi.biHeight));
  w.U16(bmi.biPlanes ? bmi.biPlanes : 1);
  w.U16(bmi.biBitCount);
  w.U32(bmi.biCompression);
  w.U32(bmi.biSizeImage);
  w.U32(static_cast<uint32_t>(bmi.biXPelsPerMeter));
  w.U32(static_cast<uint32_t>(bmi.biYPelsPerMeter));
  w.U32(bmi.biClrUsed);
  w.U32(bmi.biClrImportant);
  w.Bytes(parts.extra, parts.extra_size);
}

void WriteFileProperties(ByteWriter& w, const AsfHeaderInfo& info) {
  ObjectScope object(w, kFilePropertiesObject);
  w.Guid(info.file_id);
  w.U64(info.file_size);
  w.U64(info.creation_time);
  w.U64(info.packet_count);
  w.U64(info.play_duration);
  w.U64(info.send_duration);
  w.U64(info.preroll_ms);
  w.U32((info.broadcast ? 0x1u : 0u) | (info.seekable ? 0x2u : 0u));
  // Packets are fixed-size, so the same size is written for both packet size limits.
  w.U32(info.packet_size);
  w.U32(info.packet_size);
  w.U32(info.max_bitrate);
}

void WriteStreamProperties(ByteWriter& w, const AsfStream& stream) {
  ObjectScope object(w, kStreamPropertiesObject);
  const AM_MEDIA_TYPE& mt = stream.media_type;
  w.Guid(stream.is_video ? kVideoMedia : kAudioMedia);
  w.Guid(kNoErrorCorrection);
  w.U64(0);  // time offset
  // This must equal what the writer below emits. For video that is 4 + 4 + 1 + 2 bytes of fields
  // ahead of the bitmap header, plus its codec data, so a 40-byte bitmap with 10 extra bytes gives
  // 61. For audio it is the full WAVEFORMATEX plus its clamped extra bytes.
  const size_t type_size = stream.is_video
                               ? 11 + sizeof(BITMAPINFOHEADER) + SplitVideoFormat(mt).extra_size
                               : sizeof(WAVEFORMATEX) + AudioExtraSize(mt);
  w.U32(static_cast<uint32_t>(type_size));
  w.U32(0);  // error correction data length
  w.U16(stream.number & 0x7F);
  w.U32(0);  // reserved
  if (stream.is_video)
    WriteVideoFormat(w, mt);
  else
    WriteAudioFormat(w, mt);
}

void WriteExtendedStreamProperties(ByteWriter& w, const AsfStream& stream) {
  ObjectScope object(w, kExtendedStreamPropertiesObject);
  w.U64(0);  // start time
  w.U64(0);  // end time
  w.U32(stream.bitrate);
  w.U32(stream.buffer_window_ms);
  w.U32(stream.buffer_window_ms);  // initial buffer fullness
  w.U32(stream.bitrate);
  w.U32(stream.buffer_window_ms);
  w.U32(stream.buffer_window_ms);
  w.U32(stream.max_object_size);
  w.U32(0x2);  // seekable
  w.U16(stream.number);
  w.U16(0);  // language index
  w.U64(static_cast<uint64_t>(stream.average_time_per_frame));
  w.U16(0);  // stream names
  w.U16(0);  // payload extension systems
}

void WriteHeaderExtension(ByteWriter& w, const AsfHeaderInfo& info) {
  ObjectScope object(w, kHeaderExtensionObject);
  w.Guid(kReserved1);
  // The reserved 16-bit field and a 32-bit data size follow the reserved GUID. The size is patched
  // with the bytes of the extended stream properties objects once they are written.
  w.U16(6);
  const size_t size_at = w.Position();
  w.U32(0);
  const size_t data_start = w.Position();
  for (const AsfStream& stream : info.streams) WriteExtendedStreamProperties(w, stream);
  w.PatchU32(size_at, static_cast<uint32_t>(w.Position() - data_start));
}

// A stored text: UTF-16LE with its terminator; its length in bytes.
uint16_t StoredTextSize(const std::u16string& text) {
  // Empty text is stored as nothing. Otherwise each character and the terminator take two bytes,
  // so u"ab" gives 6.
  return text.empty() ? 0 : static_cast<uint16_t>((text.size() + 1) * 2);
}

void WriteStoredText(ByteWriter& w, const std::u16string& text) {
  if (text.empty()) return;
  w.Utf16(text);
  w.U16(0);
}

void WriteContentDescription(ByteWriter& w, const AsfHeaderInfo& info) {
  ObjectScope object(w, kContentDescriptionObject);
  const std::u16string* texts[] = {&info.title, &info.author, &info.copyright, &info.description, &info.rating};
  for (const auto* text : texts) w.U16(StoredTextSize(*text));
  for (const auto* text : texts) WriteStoredText(w, *text);
}

void WriteExtendedContentDescription(ByteWriter& w, const AsfHeaderInfo& info) {
  ObjectScope object(w, kExtendedContentDescriptionObject);
  // The attribute count and each length field are 16-bit. Value bytes are written as stored and
  // are interpreted only through the type code.
  w.U16(static_cast<uint16_t>(info.extended.size()));
  for (const AsfAttribute& attribute : info.extended) {
    w.U16(StoredTextSize(attribute.name));
    WriteStoredText(w, attribute.name);
    w.U16(attribute.type);
    w.U16(static_cast<uint16_t>(attribute.value.size()));
    w.Bytes(attribute.value.data(), attribute.value.size());
  }
}

void WriteStreamBitrates(ByteWriter& w, const AsfHeaderInfo& info) {
  ObjectScope object(w, kStreamBitratePropertiesObject);
  w.U16(static_cast<uint16_t>(info.streams.size()));
  for (const AsfStream& stream : info.streams) {
    w.U16(stream.number & 0x7F);
    w.U32(stream.bitrate);
  }
}

}  // namespace

// A block is complete when it is at least as large as the structure its format type names. Any
// other format type, or a missing block, fails.
bool FormatBlockIsComplete(const AM_MEDIA_TYPE& mt) {
  if (!mt.pbFormat) return false;
  if (mt.formattype == FORMAT_WaveFormatEx) return mt.cbFormat >= kPcmWaveFormatSize;
  if (mt.formattype == FORMAT_VideoInfo) return mt.cbFormat >= sizeof(VIDEOINFOHEADER);
  if (mt.formattype == FORMAT_VideoInfo2) return mt.cbFormat >= sizeof(VIDEOINFOHEADER2);
  if (mt.formattype == FORMAT_MPEG2Video) {
    if (mt.cbFormat < kMpeg2VideoInfoFixedSize) return false;
    const auto* info = reinterpret_cast<const MPEG2VIDEOINFO*>(mt.pbFormat);
    // The subtraction comes after the fixed-size check so the unsigned difference cannot wrap.
    return info->cbSequenceHeader <= mt.cbFormat - kMpeg2VideoInfoFixedSize;
  }
  return false;
}

std::vector<uint8_t> BuildDataObjectHeader(const GUID& file_id, uint64_t packet_count, uint32_t packet_size) {
  std::vector<uint8_t> bytes;
  ByteWriter w(&bytes);
  w.Guid(kDataObject);
  // The object size counts its 50-byte header plus every packet: 10 packets of 3200 bytes give
  // 32050. The GUID, size, file id, count and the 16-bit field make up those 50 bytes.
  w.U64(kDataObjectHeaderSize + packet_count * packet_size);
  w.Guid(file_id);
  w.U64(packet_count);
  w.U16(0x0101);
  return bytes;
}

REFERENCE_TIME AverageTimePerFrame(const AM_MEDIA_TYPE& mt) {
  if (!FormatBlockIsComplete(mt)) return 0;
  if (mt.formattype == FORMAT_VideoInfo) return reinterpret_cast<const VIDEOINFOHEADER*>(mt.pbFormat)->AvgTimePerFrame;
  // MPEG2VIDEOINFO begins with a VIDEOINFOHEADER2, so the same cast reads its frame time.
  if (mt.formattype == FORMAT_VideoInfo2 || mt.formattype == FORMAT_MPEG2Video)
    return reinterpret_cast<const VIDEOINFOHEADER2*>(mt.pbFormat)->AvgTimePerFrame;
  return 0;
}

std::vector<uint8_t> BuildHeader(const AsfHeaderInfo& info) {
  std::vector<uint8_t> bytes;
  ByteWriter w(&bytes);
  {
    // The enclosing block ends this scope, so the header's total size is patched into bytes before
    // they are returned.
    ObjectScope header(w, kHeaderObject);
    const bool has_extended = !info.extended.empty();
    // The count is the four objects always written (file properties, header extension, content
    // description, stream bitrates), plus one per stream, plus one for the extended content
    // description when present.
    w.U32(static_cast<uint32_t>(4 + info.streams.size() + (has_extended ? 1 : 0)));
    w.U8(1);
    w.U8(2);
    WriteFileProperties(w, info);
    for (const AsfStream& stream : info.streams) WriteStreamProperties(w, stream);
    WriteHeaderExtension(w, info);
    WriteContentDescription(w, info);
    if (has_extended) WriteExtendedContentDescription(w, info);
    WriteStreamBitrates(w, info);
  }
  return bytes;
}

}  // namespace tollimar::mux::asf
