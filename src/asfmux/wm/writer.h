#pragma once

#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "kit/unknown.h"
#include "wm/asf_header.h"
#include "wm/asf_index.h"
#include "wm/asf_packetizer.h"
#include "wm/file_output.h"
#include "wm/profile.h"
#include "wm/stream_statistics.h"
#include "wm/wm_interfaces.h"

namespace tollimar::mux {

// Writes an ASF file for a profile: samples go in unchanged, each one a
// media object of its stream, packed into data packets as they come.
// Every operation takes the writer's own lock.
class CWMWriter : public CUnknown, public IWMWriter, public IWMHeaderInfo, public IWMWriterAdvanced3 {
 public:
  CWMWriter();
  ~CWMWriter() override;

  TOLLMUX_DECLARE_IUNKNOWN
  HRESULT NonDelegatingQueryInterface(REFIID riid, void** ppv) override;

  // IWMWriter
  HRESULT SetProfile(IWMProfile* profile) override;
  HRESULT SetOutputFilename(const WCHAR* file_name) override;
  HRESULT GetInputCount(DWORD* count) override;
  HRESULT SetInputProps(DWORD input, IWMInputMediaProps* props) override;
  HRESULT BeginWriting() override;
  HRESULT EndWriting() override;
  HRESULT AllocateSample(DWORD size, INSSBuffer** sample) override;
  // IWMHeaderInfo
  HRESULT SetAttribute(WORD stream, const WCHAR* name, WMT_ATTR_DATATYPE type, const BYTE* value,
                       WORD length) override;
  // IWMWriterAdvanced
  HRESULT WriteStreamSample(WORD stream, QWORD sample_time, DWORD send_time_ms, QWORD duration, DWORD flags,
                            INSSBuffer* sample) override;
  HRESULT GetStatistics(WORD stream, WM_WRITER_STATISTICS* stats) override;
  // IWMWriterAdvanced3
  HRESULT GetStatisticsEx(WORD stream, WM_WRITER_STATISTICS_EX* stats) override;

  // The largest sample the writer takes: media objects of 16 MiB and more
  // are refused by common ASF readers (libavformat's among them).
  static constexpr DWORD kMaxSampleSize = (16u << 20) - 1;
  static constexpr uint32_t kPacketSize = 16000;

 private:
  struct StreamState {
    StreamSettings settings;
    uint8_t next_object = 0;
    StreamStatistics statistics;
  };

  StreamState* FindStream(WORD number);
  HRESULT WriteObject(StreamState& stream, int64_t time, DWORD send_time_ms, int64_t duration, DWORD flags,
                      const BYTE* data, DWORD length);
  asf::AsfHeaderInfo HeaderInfo() const;
  HRESULT Finish();

  std::mutex lock_;
  std::vector<StreamState> streams_;
  bool have_profile_ = false;
  std::u16string file_name_;
  std::u16string title_, author_, copyright_, description_, rating_;
  std::vector<asf::AsfAttribute> extended_;

  bool writing_ = false;
  GUID file_id_{};
  uint64_t creation_time_ = 0;
  uint64_t header_size_ = 0;
  uint64_t preroll_ms_ = 0;
  int64_t end_time_ = 0;       // latest sample end, 100 ns
  uint64_t last_send_ms_ = 0;  // latest send time
  std::map<WORD, DWORD> max_object_size_;
  asf::FileOutput file_;
  std::unique_ptr<asf::AsfPacketizer> packetizer_;
  asf::SimpleIndexBuilder index_;
  WORD index_stream_ = 0;
};

}  // namespace tollimar::mux
