/*
 * Writes ASF files through a Windows Media writer object on behalf of the muxer filter. StartFile
 * builds a profile with one stream per connected pin, estimating each bitrate from the pin's media
 * type. It then sets the writer's file name and header attributes and begins writing.
 * WriteAudioSample and WriteVideoSample copy each sample into a writer buffer and write it as
 * stream 6 or 8, and FinishFile ends writing and appends each stream's statistics to a log file.
 * One mutex serializes the sample threads with the start and stop calls, and each stream's last
 * start time is kept so that a stream leading the other can be slowed.
 */
#include "asf_mux_writer.h"

#include <cinttypes>
#include <cstring>
#include <filesystem>
#include <system_error>
#include <thread>

#include "asf_mux_filter.h"
#include "bitrate_estimate.h"
#include "kit/debug_log.h"
#include "kit/wide_text.h"

namespace tollimar::mux {

namespace {

// Uses the system temp folder, or /tmp when that lookup fails, and appends kLogName to it.
std::string LogPath() {
  std::error_code error;
  std::filesystem::path folder = std::filesystem::temp_directory_path(error);
  if (error) folder = "/tmp";
  return (folder / CAsfMuxWriter::kLogName).string();
}

}  // namespace

// If the profile manager cannot be created, the pointer stays empty and every later BuildProfile
// returns E_FAIL. The log is opened with "w", so each new writer truncates the previous log, and a
// failed open leaves statistics unlogged.
CAsfMuxWriter::CAsfMuxWriter(CAsfMuxer* filter) : filter_(filter) {
  WMCreateProfileManager(profile_manager_.Out());
  log_.reset(std::fopen(LogPath().c_str(), "w"));
}

// A file still being written is left as it stands: only Stop ends a file.
CAsfMuxWriter::~CAsfMuxWriter() = default;

// The stored name is cut to at most kMaxFileNameLength characters; the lock keeps it from changing
// while ConfigureWriter reads it.
void CAsfMuxWriter::SetFileName(const WCHAR* file_name) {
  std::lock_guard<std::mutex> lock(lock_);
  file_name_.assign(file_name, std::min(WideLength(file_name), CAsfMuxer::kMaxFileNameLength));
}

// Returns a copy taken under the lock, so the caller never sees a name being changed.
std::u16string CAsfMuxWriter::FileName() {
  std::lock_guard<std::mutex> lock(lock_);
  return file_name_;
}

// Adds one stream to the current profile, built from the connected pin's media type. The bitrate
// and buffer window go on the stream config, and the stream takes the given number.
HRESULT CAsfMuxWriter::AddProfileStream(const GUID& major_type, WORD number) {
  const bool audio = major_type == MEDIATYPE_Audio;
  // Both arms of the conditional must have a common pointer type, hence the cast of the audio pin.
  CAsfMuxInputPin* pin = audio ? static_cast<CAsfMuxInputPin*>(filter_->AudioPin()) : filter_->VideoPin();
  ComPtr<IWMStreamConfig> config;
  HRESULT hr = profile_->CreateNewStream(major_type, config.Out());
  ComPtr<IWMMediaProps> props;
  if (SUCCEEDED(hr)) hr = config->QueryInterface(IID_IWMMediaProps, props.OutVoid());
  if (FAILED(hr)) return hr;
  // Works on a copy because the estimators below may fill zero fields of the format block in
  // place.
  CMediaType copy(pin->CurrentMediaType());
  copy.majortype = major_type;
  if (copy.pUnk) {  // the profile keeps no format objects
    copy.pUnk->Release();
    copy.pUnk = nullptr;
  }
  // Estimated before SetMediaType, so any byte rate or bit rate the estimator fills in reaches the
  // profile's media type too.
  const DWORD bitrate = audio ? EstimateAudioBitrate(&copy) : EstimateVideoBitrate(&copy);
  hr = props->SetMediaType(&copy);
  if (FAILED(hr)) return hr;
  config->SetBitrate(bitrate);
  // 3000 ms of buffer window per stream.
  config->SetBufferWindow(kBufferWindowMs);
  config->SetStreamNumber(number);
  return profile_->AddStream(config.Get());
}

HRESULT CAsfMuxWriter::BuildProfile() {
  if (!profile_manager_) return E_FAIL;
  // Dropped and rebuilt on every start, so a file reflects the pins connected at that moment.
  profile_.Reset();
  HRESULT hr = profile_manager_->CreateEmptyProfile(WMT_VER_9_0, profile_.Out());
  if (FAILED(hr)) return hr;
  if (filter_->AudioPin()->IsConnected()) {
    hr = AddProfileStream(MEDIATYPE_Audio, kAudioStream);
    if (FAILED(hr)) return hr;
  }
  // With neither pin connected, hr is still the S_OK from CreateEmptyProfile and the profile has
  // no streams.
  if (filter_->VideoPin()->IsConnected()) hr = AddProfileStream(MEDIATYPE_Video, kVideoStream);
  return hr;
}

HRESULT CAsfMuxWriter::CreateWriter() {
  // The writer is created once and reused for every later file; only its profile and file name are
  // set again.
  if (writer_) return S_OK;
  HRESULT hr = WMCreateWriter(nullptr, writer_.Out());
  if (SUCCEEDED(hr)) hr = writer_.As(IID_IWMWriterAdvanced, &writer_advanced_);
  if (SUCCEEDED(hr)) hr = writer_.As(IID_IWMHeaderInfo, &header_info_);
  // Only failing to get IWMWriterAdvanced3 is tolerated; the other two interfaces are required.
  if (SUCCEEDED(hr) && FAILED(writer_.As(IID_IWMWriterAdvanced3, &writer_advanced3_)))
    writer_advanced3_.Reset();  // the extended statistics are then skipped
  return hr;
}

HRESULT CAsfMuxWriter::ConfigureWriter() {
  HRESULT hr = writer_->SetProfile(profile_.Get());
  DWORD inputs = 0;
  if (SUCCEEDED(hr)) hr = writer_->GetInputCount(&inputs);
  // Each input gets null properties. Samples reach the writer through WriteStreamSample by stream
  // number, not through an input.
  for (DWORD i = 0; SUCCEEDED(hr) && i < inputs; ++i) hr = writer_->SetInputProps(i, nullptr);
  if (SUCCEEDED(hr)) hr = writer_->SetOutputFilename(file_name_.c_str());
  return hr;
}

// Stream number 0 sets the attributes for the whole file. The byte length is UTF-16 units times 2,
// with no terminator: "ASF Clip" is 8 units, so 16 bytes.
void CAsfMuxWriter::SetHeaderAttributes() {
  const std::u16string title = u"ASF Clip";
  const std::u16string description = Utf8ToWide(kDescription);
  header_info_->SetAttribute(0, u"Title", WMT_TYPE_STRING, reinterpret_cast<const BYTE*>(title.data()),
                             static_cast<WORD>(title.size() * 2));
  header_info_->SetAttribute(0, u"Description", WMT_TYPE_STRING, reinterpret_cast<const BYTE*>(description.data()),
                             static_cast<WORD>(description.size() * 2));
}

HRESULT CAsfMuxWriter::StartFile() {
  std::lock_guard<std::mutex> lock(lock_);
  // Resets both pacing times so the new file does not inherit the lead of the previous one.
  last_audio_time_ = 0;
  last_video_time_ = 0;
  HRESULT hr = BuildProfile();
  if (SUCCEEDED(hr)) hr = CreateWriter();
  if (SUCCEEDED(hr)) hr = ConfigureWriter();
  if (FAILED(hr)) return hr;
  SetHeaderAttributes();
  hr = writer_->BeginWriting();
  // Set only when BeginWriting succeeds, so FinishFile ends only a file that actually began.
  file_open_ = SUCCEEDED(hr);
  return hr;
}

HRESULT CAsfMuxWriter::FinishFile() {
  std::lock_guard<std::mutex> lock(lock_);
  // Statistics belong to a file: a stop with no file open has none to log.
  if (!writer_ || !file_open_) return S_OK;
  // Cleared before EndWriting, so a repeated stop returns S_OK at once.
  file_open_ = false;
  writer_->EndWriting();
  // Statistics are read after EndWriting, so they cover the whole file.
  LogStatistics(kAudioStream);
  LogStatistics(kVideoStream);
  return S_OK;
}

// Shared by both streams. Under the lock it records the sample's start time, copies the data into
// a writer buffer and writes it. After the lock is released, a stream more than kLeadLimit ahead
// of the other is delayed.
HRESULT CAsfMuxWriter::WriteSample(IMediaSample* sample, const StreamSide& side,
                                   std::atomic<REFERENCE_TIME>& own_last,
                                   const std::atomic<REFERENCE_TIME>& other_last, bool other_connected) {
  REFERENCE_TIME start = 0;
  REFERENCE_TIME stop = 0;
  HRESULT hr = sample->GetTime(&start, &stop);
  if (FAILED(hr)) return hr;
  {
    // Holding the lock here keeps a sample from being written while StartFile or FinishFile is
    // changing the writer.
    std::lock_guard<std::mutex> lock(lock_);
    // E_UNEXPECTED is returned when no writer has been created yet, that is, before the first
    // StartFile.
    if (!writer_advanced_) return E_UNEXPECTED;
    // Recorded before any other check, so even a sample that then fails still counts for pacing.
    own_last = start;
    DbgLog(LOG_TRACE, 2, side.arrived_format, static_cast<uint64_t>(start));
    const REFERENCE_TIME duration = stop - start;
    const LONG length = sample->GetActualDataLength();
    // A negative length is rejected before it is cast to DWORD; a zero length writes an empty
    // buffer and skips the copy.
    if (length < 0) return E_UNEXPECTED;
    ComPtr<INSSBuffer> buffer;
    hr = writer_->AllocateSample(static_cast<DWORD>(length), buffer.Out());
    if (FAILED(hr)) return hr;
    BYTE* source = nullptr;
    BYTE* target = nullptr;
    hr = sample->GetPointer(&source);
    if (SUCCEEDED(hr)) hr = buffer->GetBuffer(&target);
    if (FAILED(hr)) return hr;
    if (length > 0) std::memcpy(target, source, static_cast<size_t>(length));
    buffer->SetLength(static_cast<DWORD>(length));
    DWORD flags = 0;
    if (sample->IsSyncPoint() == S_OK) flags |= WM_SF_CLEANPOINT;
    if (sample->IsDiscontinuity() == S_OK) flags |= WM_SF_DISCONTINUITY;
    // Sample time and duration are in 100 ns units. The millisecond time is start / 10000, so a
    // start of 25,000,000 gives 2500 ms.
    hr = writer_advanced_->WriteStreamSample(side.number, static_cast<QWORD>(start), static_cast<DWORD>(start / 10000),
                                             static_cast<QWORD>(duration), flags, buffer.Get());
  }
  // Runs outside the lock, so the other stream can write while this one waits. Example: audio at
  // 2.5 s and video at 1.2 s differ by 1.3 s, which exceeds the 1 s limit, so the audio thread
  // sleeps 1 ms. There is one sleep per sample, and none when the other pin is unconnected.
  if (other_connected && own_last.load() - other_last.load() > kLeadLimit) {
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
    DbgLog(LOG_TRACE, 2, "%s", side.sleep_text);
  }
  return hr;
}

HRESULT CAsfMuxWriter::WriteAudioSample(IMediaSample* sample) {
  // Audio is written as stream 6 and paced against video only while the video pin is connected.
  static constexpr StreamSide kAudio{kAudioStream, "Audio sample arrived, time: %" PRIu64, "Audio Sleep..."};
  return WriteSample(sample, kAudio, last_audio_time_, last_video_time_, filter_->VideoPin()->IsConnected());
}

HRESULT CAsfMuxWriter::WriteVideoSample(IMediaSample* sample) {
  // Video is written as stream 8 and paced against audio only while the audio pin is connected.
  static constexpr StreamSide kVideo{kVideoStream, "---Video sample arrived, time: %" PRIu64, "Video Sleep..."};
  return WriteSample(sample, kVideo, last_video_time_, last_audio_time_, filter_->AudioPin()->IsConnected());
}

// Each block prints only when its statistics call succeeds, so a stream missing from the profile
// logs nothing. The extended block needs IWMWriterAdvanced3.
void CAsfMuxWriter::LogStatistics(WORD stream) {
  if (!log_) return;
  std::FILE* log = log_.get();
  WM_WRITER_STATISTICS stats{};
  if (writer_advanced_ && SUCCEEDED(writer_advanced_->GetStatistics(stream, &stats))) {
    std::fprintf(log, "\n--- Writer Statistics (%s) ---\n", stream == kAudioStream ? "Audio" : "Video");
    std::fprintf(log, "Samples: %" PRIu64 "\n", stats.qwSampleCount);
    std::fprintf(log, "Bytes: %" PRIu64 "\n", stats.qwByteCount);
    std::fprintf(log, "Dropped Samples: %" PRIu64 "\n", stats.qwDroppedSampleCount);
    std::fprintf(log, "Dropped Bytes: %" PRIu64 "\n", stats.qwDroppedByteCount);
    std::fprintf(log, "Current  Bitrate: %u\n", stats.dwCurrentBitrate);
    std::fprintf(log, "Average  Bitrate: %u\n", stats.dwAverageBitrate);
    std::fprintf(log, "Expected Bitrate: %u\n", stats.dwExpectedBitrate);
    std::fprintf(log, "Current  Sample Rate: %u (KHz)\n", stats.dwCurrentSampleRate);
    std::fprintf(log, "Average  Sample Rate: %u (KHz)\n", stats.dwAverageSampleRate);
    std::fprintf(log, "Expected Sample Rate: %u (KHz)\n", stats.dwExpectedSampleRate);
  }
  WM_WRITER_STATISTICS_EX extended{};
  if (writer_advanced3_ && SUCCEEDED(writer_advanced3_->GetStatisticsEx(stream, &extended))) {
    std::fprintf(log, "--->>> Extended \n");
    std::fprintf(log, "Bitrate Plus Overhead: %u\n", extended.dwBitratePlusOverhead);
    std::fprintf(log, "Current Sample Drop Rate In Queue: %u\n", extended.dwCurrentSampleDropRateInQueue);
    std::fprintf(log, "Current Sample Drop Rate In Codec: %u\n", extended.dwCurrentSampleDropRateInCodec);
    std::fprintf(log, "Current Sample Drop Rate In Muxer: %u\n", extended.dwCurrentSampleDropRateInMultiplexer);
    std::fprintf(log, "Total Sample Drops In Queue: %u\n", extended.dwTotalSampleDropsInQueue);
    std::fprintf(log, "Total Sample Drops In Codec: %u\n", extended.dwTotalSampleDropsInCodec);
    std::fprintf(log, "Total Sample Drops In Muxer: %u\n", extended.dwTotalSampleDropsInMultiplexer);
  }
  // Flushed after each stream, so the log can be read while the process is still running.
  std::fflush(log);
}

}  // namespace tollimar::mux
