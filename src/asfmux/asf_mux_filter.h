#pragma once

#include <memory>
#include <mutex>

#include "kit/base_filter.h"
#include "kit/pos_passthru.h"
#include "asf_mux_pins.h"
#include "asf_mux_writer.h"

namespace tollimar::mux {

// The "Tollimar ASF Muxer": an audio and a video input pin whose samples
// are written into one ASF file named through IFileSinkFilter.
class CAsfMuxer : public CBaseFilter, public IFileSinkFilter {
 public:
  static CUnknown* CreateInstance(IUnknown* outer, HRESULT* hr);
  ~CAsfMuxer() override;

  TOLLMUX_DECLARE_IUNKNOWN
  HRESULT NonDelegatingQueryInterface(REFIID riid, void** ppv) override;

  int GetPinCount() override { return 2; }
  CBasePin* GetPin(int n) override;
  const AMOVIESETUP_FILTER* GetSetupData() override { return nullptr; }

  HRESULT Stop() override;
  HRESULT Pause() override;
  HRESULT Run(REFERENCE_TIME start) override;

  // IFileSinkFilter
  HRESULT SetFileName(const WCHAR* file_name, const AM_MEDIA_TYPE* mt) override;
  HRESULT GetCurFile(WCHAR** file_name, AM_MEDIA_TYPE* mt) override;

  // Reports completion once every connected pin has ended its stream.
  void CheckEndOfStreams();

  CAsfMuxAudioPin* AudioPin() const { return audio_pin_.get(); }
  CAsfMuxVideoPin* VideoPin() const { return video_pin_.get(); }
  CAsfMuxWriter* Writer() const { return writer_.get(); }

  static constexpr size_t kMaxFileNameLength = 259;

 private:
  CAsfMuxer(IUnknown* outer, HRESULT* hr);

  CCritSec filter_lock_;
  // Makes the end-of-stream check and its flags one step when both pins end at once.
  std::mutex end_of_stream_lock_;
  std::unique_ptr<CAsfMuxVideoPin> video_pin_;
  std::unique_ptr<CAsfMuxAudioPin> audio_pin_;
  std::unique_ptr<CAsfMuxWriter> writer_;
  std::unique_ptr<CPosPassThru> pass_through_;
};

}  // namespace tollimar::mux
