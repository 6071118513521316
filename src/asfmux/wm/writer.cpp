/*
 * Implements the ASF writer. A profile is copied into per-stream state; BeginWriting writes a
 * header with placeholder totals and gives a packetizer a callback that appends packets to the
 * file; each WriteStreamSample becomes one media object while statistics, largest object sizes and
 * a key-frame index are updated; EndWriting flushes, appends the index and rewrites the header and
 * data object header in place with the final totals. The header must keep the size it had at
 * BeginWriting, because the data follows it directly. Configuration calls are refused while a file
 * is being written.
 */
#include "wm/writer.h"

#include <algorithm>
#include <chrono>
#include <cstring>
#include <random>

#include "kit/wide_text.h"
#include "wm/sample_buffer.h"

namespace tollimar::mux {

namespace {

// 100 ns units between 1601-01-01 and 1970-01-01.
constexpr uint64_t kEpochOffset = 116444736000000000ull;

// Wall-clock time as 100 ns units counted from 1601, the form stored as the file's creation time.
uint64_t NowIn100ns() {
  const auto since_1970 = std::chrono::system_clock::now().time_since_epoch();
  return kEpochOffset + static_cast<uint64_t>(std::chrono::duration_cast<std::chrono::nanoseconds>(since_1970).count() / 100);
}

GUID RandomGuid() {
  std::random_device device;
  // The seed combines two 32-bit draws of the random device, one shifted into the high half.
  std::mt19937_64 generator(static_cast<uint64_t>(device()) << 32 | device());
  const uint64_t high = generator();
  const uint64_t low = generator();
  GUID g;
  g.Data1 = static_cast<uint32_t>(high >> 32);
  g.Data2 = static_cast<uint16_t>(high >> 16);
  // The version nibble is forced to 4 and the top bits of Data4[0] to binary 10, the layout of a
  // random (version 4) UUID.
  g.Data3 = static_cast<uint16_t>((high & 0x0FFF) | 0x4000);
  for (int i = 0; i < 8; ++i) g.Data4[i] = static_cast<uint8_t>(low >> (8 * i));
  g.Data4[0] = static_cast<uint8_t>((g.Data4[0] & 0x3F) | 0x80);
  return g;
}

bool SameFormat(const AM_MEDIA_TYPE& a, const AM_MEDIA_TYPE& b) {
  // Equal sizes are checked first so memcmp stays inside both blocks, and format bytes are read
  // only when there are some.
  return a.majortype == b.majortype && a.subtype == b.subtype && a.formattype == b.formattype &&
         a.cbFormat == b.cbFormat && (a.cbFormat == 0 || std::memcmp(a.pbFormat, b.pbFormat, a.cbFormat) == 0);
}

// A text attribute's characters: `length` bytes, up to the first terminator if one was passed.
std::u16string AttributeText(const BYTE* value, WORD length) {
  // An odd byte count drops its last byte, and a length below 2 gives an empty string and copies
  // nothing, which covers a null value with length 0. Example: 10 bytes holding "Hi", a terminator
  // and two more units give "Hi".
  std::u16string text(length / 2, u'\0');
  if (!text.empty()) std::memcpy(text.data(), value, text.size() * 2);
  // c_str supplies a terminator, so text without an embedded one is kept whole.
  text.resize(WideLength(text.c_str()));
  return text;
}

// The stored form of a header attribute, or E_INVALIDARG for a value it cannot hold.
HRESULT StoredAttribute(const WCHAR* name, WMT_ATTR_DATATYPE type, const BYTE* value, WORD length,
                        asf::AsfAttribute* out) {
  struct Rule {
    WMT_ATTR_DATATYPE type;
    WORD stored_type;
    WORD size;  // 0: any
  };
  // Maps each accepted type to its stored type code and required byte size; WMT_TYPE_GUID has no
  // entry and is rejected.
  static constexpr Rule kRules[] = {
      {WMT_TYPE_STRING, 0, 0}, {WMT_TYPE_BINARY, 1, 0}, {WMT_TYPE_BOOL, 2, 4},
      {WMT_TYPE_DWORD, 3, 4},  {WMT_TYPE_QWORD, 4, 8},  {WMT_TYPE_WORD, 5, 2},
  };
  const Rule* rule = nullptr;
  for (const Rule& r : kRules)
    if (r.type == type) rule = &r;
  // A fixed-size type must match exactly: a BOOL or DWORD passed as 2 bytes fails here.
  if (!rule || (rule->size && rule->size != length)) return E_INVALIDARG;
  out->name = name;
  out->type = rule->stored_type;
  // Text is stored re-encoded up to its first terminator with one zero unit appended, whatever
  // followed in the caller's bytes.
  if (type == WMT_TYPE_STRING) {
    asf::ByteWriter w(&out->value);
    w.Utf16(AttributeText(value, length));
    w.U16(0);
  } else {
    out->value.assign(value, value + length);
  }
  return S_OK;
}

}  // namespace

CWMWriter::CWMWriter() : CUnknown("Writer", nullptr) {}

// A file still open is closed as it stands: ending a file is the caller's call.
CWMWriter::~CWMWriter() = default;

HRESULT CWMWriter::NonDelegatingQueryInterface(REFIID riid, void** ppv) {
  if (!ppv) return E_POINTER;
  if (riid == IID_IWMWriter) return GetInterface(static_cast<IWMWriter*>(this), ppv);
  if (riid == IID_IWMHeaderInfo) return GetInterface(static_cast<IWMHeaderInfo*>(this), ppv);
  if (riid == IID_IWMWriterAdvanced || riid == IID_IWMWriterAdvanced3)
    return GetInterface(static_cast<IWMWriterAdvanced3*>(this), ppv);
  return CUnknown::NonDelegatingQueryInterface(riid, ppv);
}

CWMWriter::StreamState* CWMWriter::FindStream(WORD number) {
  for (StreamState& stream : streams_)
    if (stream.settings.number == number) return &stream;
  return nullptr;
}

HRESULT CWMWriter::SetProfile(IWMProfile* profile) {
  if (!profile) return E_POINTER;
  std::lock_guard<std::mutex> lock(lock_);
  if (writing_) return NS_E_INVALID_REQUEST;
  DWORD count = 0;
  HRESULT hr = profile->GetStreamCount(&count);
  if (FAILED(hr)) return hr;
  // Settings are read into a local vector and only swapped in when every stream succeeded, so a
  // failure leaves the previous profile in place.
  std::vector<StreamState> streams(count);
  for (DWORD i = 0; i < count; ++i) {
    ComPtr<IWMStreamConfig> config;
    hr = profile->GetStream(i, config.Out());
    if (SUCCEEDED(hr)) hr = ReadStreamSettings(config.Get(), &streams[i].settings);
    if (FAILED(hr)) return hr;
    // One stream whose media type asf::FormatBlockIsComplete rejects makes the whole profile fail.
    if (!asf::FormatBlockIsComplete(streams[i].settings.media_type)) return NS_E_INVALID_REQUEST;
  }
  streams_ = std::move(streams);
  have_profile_ = true;
  return S_OK;
}

HRESULT CWMWriter::SetOutputFilename(const WCHAR* file_name) {
  if (!file_name) return E_POINTER;
  std::lock_guard<std::mutex> lock(lock_);
  if (writing_) return NS_E_INVALID_REQUEST;
  // An empty name is refused here because BeginWriting needs one to open.
  if (!*file_name) return E_INVALIDARG;
  file_name_ = file_name;
  return S_OK;
}

HRESULT CWMWriter::GetInputCount(DWORD* count) {
  if (!count) return E_POINTER;
  std::lock_guard<std::mutex> lock(lock_);
  if (!have_profile_) return NS_E_INVALID_REQUEST;
  *count = static_cast<DWORD>(streams_.size());
  return S_OK;
}

HRESULT CWMWriter::SetInputProps(DWORD input, IWMInputMediaProps* props) {
  std::lock_guard<std::mutex> lock(lock_);
  if (!have_profile_) return NS_E_INVALID_REQUEST;
  // The input is a position in profile order, not a stream number.
  if (input >= streams_.size()) return E_INVALIDARG;
  if (!props) return S_OK;
  CMediaType type;
  const HRESULT hr = ReadMediaProps(props, &type);
  if (FAILED(hr)) return hr;
  // Only an exact match of major type, subtype, format type and format bytes is accepted.
  return SameFormat(type, streams_[input].settings.media_type) ? S_OK : E_INVALIDARG;
}

// Built twice per file: at BeginWriting, while object sizes are still 0 and totals unset, and at
// Finish, which adds the totals; both must serialize to the same size.
asf::AsfHeaderInfo CWMWriter::HeaderInfo() const {
  asf::AsfHeaderInfo info;
  info.file_id = file_id_;
  info.creation_time = creation_time_;
  info.preroll_ms = preroll_ms_;
  info.packet_size = kPacketSize;
  for (const StreamState& state : streams_) {
    asf::AsfStream stream;
    stream.number = state.settings.number;
    stream.is_video = state.settings.stream_type == WMMEDIATYPE_Video;
    stream.bitrate = state.settings.bitrate;
    stream.buffer_window_ms = state.settings.buffer_window_ms;
    const auto largest = max_object_size_.find(stream.number);
    stream.max_object_size = largest == max_object_size_.end() ? 0 : largest->second;
    stream.average_time_per_frame = asf::AverageTimePerFrame(state.settings.media_type);
    stream.media_type = state.settings.media_type;
    // The header's maximum bitrate is the sum of the profile bitrates: 128000 and 1000000 give
    // 1128000.
    info.max_bitrate += stream.bitrate;
    info.streams.push_back(std::move(stream));
  }
  info.title = title_;
  info.author = author_;
  info.copyright = copyright_;
  info.description = description_;
  info.rating = rating_;
  info.extended = extended_;
  return info;
}

HRESULT CWMWriter::BeginWriting() {
  std::lock_guard<std::mutex> lock(lock_);
  // Needs a profile with at least one stream, an output name and no file already open.
  if (writing_ || !have_profile_ || streams_.empty() || file_name_.empty()) return NS_E_INVALID_REQUEST;
  HRESULT hr = file_.Open(WideToUtf8(file_name_));
  if (FAILED(hr)) return hr;
  file_id_ = RandomGuid();
  creation_time_ = NowIn100ns();
  preroll_ms_ = 0;
  index_stream_ = 0;
  for (StreamState& stream : streams_) {
    // Preroll is the largest buffer window: windows of 3000 and 5000 ms give 5000.
    preroll_ms_ = std::max<uint64_t>(preroll_ms_, stream.settings.buffer_window_ms);
    stream.next_object = 0;
    stream.statistics = StreamStatistics();
    // The first video stream in profile order becomes the index stream; with no video stream
    // index_stream_ stays 0 and no index is built.
    if (!index_stream_ && stream.settings.stream_type == WMMEDIATYPE_Video) index_stream_ = stream.settings.number;
  }
  end_time_ = 0;
  last_send_ms_ = 0;
  max_object_size_.clear();
  index_ = asf::SimpleIndexBuilder();
  // header_size_ is kept so Finish can rewrite the header at offset 0 and the data object header
  // right after it; the packet count goes out as 0 for now.
  const std::vector<uint8_t> header = asf::BuildHeader(HeaderInfo());
  header_size_ = header.size();
  const std::vector<uint8_t> data_header = asf::BuildDataObjectHeader(file_id_, 0, kPacketSize);
  hr = file_.Write(header.data(), header.size());
  if (SUCCEEDED(hr)) hr = file_.Write(data_header.data(), data_header.size());
  // On failure the file is closed and writing_ stays false, so BeginWriting can be tried again.
  if (FAILED(hr)) {
    file_.Close();
    return hr;
  }
  // The packetizer hands each finished packet to this callback, so packets land in order after the
  // data object header.
  packetizer_ = std::make_unique<asf::AsfPacketizer>(
      kPacketSize, [this](const uint8_t* packet, size_t size) { return file_.Write(packet, size); });
  writing_ = true;
  return S_OK;
}

HRESULT CWMWriter::Finish() {
  // Any partly filled packet is written first so the packet count and file position are final
  // before the header is rebuilt.
  HRESULT hr = packetizer_->Flush();
  const uint64_t packets = packetizer_->PacketCount();
  // An index is written only when there is an index stream and at least one key frame was
  // recorded, and the header's seekable flag follows this.
  const bool indexed = index_stream_ && !index_.Empty();
  if (SUCCEEDED(hr) && indexed) {
    const uint64_t last_time = end_time_ > 0 ? static_cast<uint64_t>(end_time_) : 0;
    const std::vector<uint8_t> index = index_.Build(file_id_, last_time);
    hr = file_.Write(index.data(), index.size());
  }
  asf::AsfHeaderInfo info = HeaderInfo();
  info.broadcast = false;
  info.seekable = indexed;
  info.file_size = file_.Position();
  info.packet_count = packets;
  // end_time_ is in 100 ns and preroll in ms, so preroll is scaled by 10000: an end of 50000000 (5
  // s) and a preroll of 3000 ms give 80000000.
  info.play_duration = static_cast<uint64_t>(std::max<int64_t>(end_time_, 0)) + preroll_ms_ * 10000;
  info.send_duration = last_send_ms_ * 10000;
  const std::vector<uint8_t> header = asf::BuildHeader(info);
  const std::vector<uint8_t> data_header = asf::BuildDataObjectHeader(file_id_, packets, kPacketSize);
  // The header is overwritten in place, so a different size would run into the data object header;
  // E_UNEXPECTED then skips both rewrites.
  if (SUCCEEDED(hr) && header.size() != header_size_) hr = E_UNEXPECTED;
  if (SUCCEEDED(hr)) hr = file_.WriteAt(0, header.data(), header.size());
  if (SUCCEEDED(hr)) hr = file_.WriteAt(header_size_, data_header.data(), data_header.size());
  // The file is closed on every path, and the first failure takes precedence over the close
  // result.
  const HRESULT closed = file_.Close();
  return FAILED(hr) ? hr : closed;
}

HRESULT CWMWriter::EndWriting() {
  std::lock_guard<std::mutex> lock(lock_);
  if (!writing_) return NS_E_INVALID_REQUEST;
  // writing_ is cleared before Finish, so even a failed finish leaves the writer ready for a new
  // BeginWriting.
  writing_ = false;
  return Finish();
}

// Takes no lock because it touches no writer state; past the pointer check the output is nulled
// first, so every failure leaves it null.
HRESULT CWMWriter::AllocateSample(DWORD size, INSSBuffer** sample) {
  if (!sample) return E_POINTER;
  *sample = nullptr;
  if (size > kMaxSampleSize) return E_INVALIDARG;
  ComPtr<INSSBuffer> buffer = CNSSBuffer::Create(size);
  if (!buffer) return E_OUTOFMEMORY;
  *sample = buffer.Detach();
  return S_OK;
}

HRESULT CWMWriter::SetAttribute(WORD stream, const WCHAR* name, WMT_ATTR_DATATYPE type, const BYTE* value,
                                WORD length) {
  if (!name || (!value && length)) return E_POINTER;
  if (stream != 0) return E_INVALIDARG;  // only file-wide attributes are kept
  std::lock_guard<std::mutex> lock(lock_);
  // Attributes are frozen once writing starts, because the header written at BeginWriting must
  // keep its size until Finish rewrites it.
  if (writing_) return NS_E_INVALID_REQUEST;
  asf::AsfAttribute attribute;
  const HRESULT hr = StoredAttribute(name, type, value, length, &attribute);
  if (FAILED(hr)) return hr;
  // The five described names, matched exactly and only for string values, go to their own fields;
  // any other attribute, including a non-string one with such a name, goes to the extended list.
  if (type == WMT_TYPE_STRING) {
    const std::pair<const char16_t*, std::u16string*> described[] = {
        {u"Title", &title_}, {u"Author", &author_}, {u"Copyright", &copyright_},
        {u"Description", &description_}, {u"Rating", &rating_}};
    for (const auto& [field, target] : described) {
      if (attribute.name == field) {
        *target = AttributeText(value, length);
        return S_OK;
      }
    }
  }
  // A repeated name replaces the earlier entry, so the last value set is the one written.
  std::erase_if(extended_, [&](const asf::AsfAttribute& a) { return a.name == attribute.name; });
  extended_.push_back(std::move(attribute));
  return S_OK;
}

HRESULT CWMWriter::WriteObject(StreamState& stream, int64_t time, DWORD send_time_ms, int64_t duration, DWORD flags,
                               const BYTE* data, DWORD length) {
  asf::MediaObject object;
  object.stream = static_cast<uint8_t>(stream.settings.number);
  object.key_frame = (flags & WM_SF_CLEANPOINT) != 0;
  // The object number is 8 bits and wraps from 255 back to 0.
  object.number = stream.next_object++;
  // Presentation time in ms shifted by the preroll, with negative times taken as 0: a sample at
  // 20000000 (2 s) with a preroll of 3000 ms is presented at 5000.
  object.presentation_ms = static_cast<uint32_t>(std::max<int64_t>(time, 0) / 10000 + static_cast<int64_t>(preroll_ms_));
  object.send_ms = send_time_ms;
  object.data = data;
  object.size = length;
  asf::PacketPlacement placement;
  const HRESULT hr = packetizer_->AddObject(object, &placement);
  if (FAILED(hr)) return hr;
  // Statistics, index, sizes and end time change only once the packetizer has accepted the object,
  // though the object number was already used up above.
  stream.statistics.OnWritten(time, duration, length);
  // Only clean points of the index stream enter the index, with negative times taken as 0.
  if (object.key_frame && object.stream == index_stream_) index_.AddKeyFrame(static_cast<uint64_t>(std::max<int64_t>(time, 0)), placement);
  // operator[] starts a stream not yet seen at 0 before taking the maximum.
  DWORD& largest = max_object_size_[stream.settings.number];
  largest = std::max(largest, length);
  end_time_ = std::max(end_time_, time + std::max<int64_t>(duration, 0));
  last_send_ms_ = std::max<uint64_t>(last_send_ms_, send_time_ms);
  return S_OK;
}

HRESULT CWMWriter::WriteStreamSample(WORD stream_number, QWORD sample_time, DWORD send_time_ms, QWORD duration,
                                     DWORD flags, INSSBuffer* sample) {
  if (!sample) return E_POINTER;
  std::lock_guard<std::mutex> lock(lock_);
  if (!writing_) return NS_E_INVALID_REQUEST;
  StreamState* stream = FindStream(stream_number);
  if (!stream) return NS_E_INVALID_STREAM;
  BYTE* data = nullptr;
  DWORD length = 0;
  const HRESULT hr = sample->GetBufferAndLength(&data, &length);
  if (FAILED(hr)) return hr;
  const auto time = static_cast<int64_t>(sample_time);
  // An empty sample takes no object number and leaves the end time and index untouched.
  if (length == 0) {
    // An empty sample carries nothing to present; it is counted as dropped.
    stream->statistics.OnDropped(time, 0);
    return S_OK;
  }
  return WriteObject(*stream, time, send_time_ms, static_cast<int64_t>(duration), flags, data, length);
}

HRESULT CWMWriter::GetStatistics(WORD stream_number, WM_WRITER_STATISTICS* stats) {
  if (!stats) return E_POINTER;
  std::lock_guard<std::mutex> lock(lock_);
  // Works outside writing too: counts stay until BeginWriting or a new profile resets them, and
  // are zero before the first file.
  StreamState* stream = FindStream(stream_number);
  if (!stream) return NS_E_INVALID_STREAM;
  // The frame rate comes from the average time per frame in 100 ns units (400000 gives 25 fps);
  // without one, Fill falls back to an estimate from the bitrate.
  const REFERENCE_TIME frame_time = asf::AverageTimePerFrame(stream->settings.media_type);
  stream->statistics.Fill(stream->settings.bitrate, frame_time > 0 ? 10000000.0 / static_cast<double>(frame_time) : 0,
                          stats);
  return S_OK;
}

HRESULT CWMWriter::GetStatisticsEx(WORD stream_number, WM_WRITER_STATISTICS_EX* stats) {
  if (!stats) return E_POINTER;
  std::lock_guard<std::mutex> lock(lock_);
  StreamState* stream = FindStream(stream_number);
  if (!stream) return NS_E_INVALID_STREAM;
  // Overhead is 0 until a packetizer exists, that is before the first BeginWriting; after a file
  // ends, its packetizer is still asked.
  stream->statistics.FillEx(packetizer_ ? packetizer_->OverheadBytes(static_cast<uint8_t>(stream_number)) : 0, stats);
  return S_OK;
}

HRESULT WMCreateWriter(IUnknown* certificate, IWMWriter** writer) {
  if (!writer) return E_POINTER;
  *writer = nullptr;
  if (certificate) return E_INVALIDARG;
  return GetInterface(static_cast<IWMWriter*>(new CWMWriter()), reinterpret_cast<void**>(writer));
}

}  // namespace tollimar::mux
