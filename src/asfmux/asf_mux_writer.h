#pragma once

#include <atomic>
#include <cstdio>
#include <memory>
#include <mutex>
#include <string>

#include "kit/unknown.h"
#include "wm/wm_interfaces.h"

namespace tollimar::mux {

class CAsfMuxer;

// Turns the muxer's samples into an ASF file through the writer: builds the
// profile from the pins' connection types, copies each sample into a writer
// buffer, holds back a stream running more than a second ahead, and logs
// the writer's statistics at every stop.
class CAsfMuxWriter {
 public:
  explicit CAsfMuxWriter(CAsfMuxer* filter);
  ~CAsfMuxWriter();
  CAsfMuxWriter(const CAsfMuxWriter&) = delete;
  CAsfMuxWriter& operator=(const CAsfMuxWriter&) = delete;

  HRESULT StartFile();
  HRESULT FinishFile();
  HRESULT WriteAudioSample(IMediaSample* sample);
  HRESULT WriteVideoSample(IMediaSample* sample);

  void SetFileName(const WCHAR* file_name);
  std::u16string FileName();

  static constexpr WORD kAudioStream = 6;
  static constexpr WORD kVideoStream = 8;
  static constexpr DWORD kBufferWindowMs = 3000;
  static constexpr REFERENCE_TIME kLeadLimit = 10000000;  // one second
  static constexpr const char* kDescription = "http://www.tollimar.example/";
  static constexpr const char* kLogName = "asfmux.txt";

 private:
  struct StreamSide {
    WORD number;
    const char* arrived_format;
    const char* sleep_text;
  };

  HRESULT BuildProfile();
  HRESULT AddProfileStream(const GUID& major_type, WORD number);
  HRESULT CreateWriter();
  HRESULT ConfigureWriter();
  void SetHeaderAttributes();
  HRESULT WriteSample(IMediaSample* sample, const StreamSide& side, std::atomic<REFERENCE_TIME>& own_last,
                      const std::atomic<REFERENCE_TIME>& other_last, bool other_connected);
  void LogStatistics(WORD stream);

  struct FileCloser {
    void operator()(std::FILE* f) const { std::fclose(f); }
  };

  std::mutex lock_;  // the writer lock
  CAsfMuxer* filter_;
  std::u16string file_name_;
  ComPtr<IWMProfileManager> profile_manager_;
  ComPtr<IWMProfile> profile_;
  ComPtr<IWMWriter> writer_;
  ComPtr<IWMHeaderInfo> header_info_;
  ComPtr<IWMWriterAdvanced> writer_advanced_;
  ComPtr<IWMWriterAdvanced3> writer_advanced3_;
  bool file_open_ = false;
  // Written under the writer lock, read after it for pacing.
  std::atomic<REFERENCE_TIME> last_audio_time_{0};
  std::atomic<REFERENCE_TIME> last_video_time_{0};
  std::unique_ptr<std::FILE, FileCloser> log_;
};

}  // namespace tollimar::mux
