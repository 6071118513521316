#pragma once

#include <atomic>
#include <string>

#include "kit/crit_sec.h"
#include "kit/unknown.h"

namespace tollimar::mux {

class CBaseFilter;

// A pin of a filter. Its lifetime is the filter's: references to the pin
// count on the filter.
class CBasePin : public CUnknown, public IPin {
 public:
  CBasePin(const char* object_name, CBaseFilter* filter, CCritSec* lock, HRESULT* hr, const WCHAR* name,
           PIN_DIRECTION direction);
  ~CBasePin() override;

  TOLLMUX_DECLARE_IUNKNOWN
  HRESULT NonDelegatingQueryInterface(REFIID riid, void** ppv) override;
  uint32_t NonDelegatingAddRef() override;
  uint32_t NonDelegatingRelease() override;

  virtual LONG GetMediaTypeVersion() { return 1; }
  virtual HRESULT Active() { return S_OK; }
  virtual HRESULT Inactive() { return S_OK; }
  virtual HRESULT Run(REFERENCE_TIME /*start*/) { return S_OK; }
  virtual HRESULT CheckMediaType(const CMediaType* mt) = 0;
  virtual HRESULT SetMediaType(const CMediaType* mt);
  virtual HRESULT CheckConnect(IPin* pin);
  virtual HRESULT BreakConnect() { return S_OK; }
  virtual HRESULT CompleteConnect(IPin* /*receive_pin*/) { return S_OK; }
  virtual HRESULT GetMediaType(int position, CMediaType* mt);

  // IPin
  HRESULT Connect(IPin* receive_pin, const AM_MEDIA_TYPE* mt) override;
  HRESULT ReceiveConnection(IPin* connector, const AM_MEDIA_TYPE* mt) override;
  HRESULT Disconnect() override;
  HRESULT ConnectedTo(IPin** pin) override;
  HRESULT ConnectionMediaType(AM_MEDIA_TYPE* mt) override;
  HRESULT QueryPinInfo(PIN_INFO* info) override;
  HRESULT QueryDirection(PIN_DIRECTION* direction) override;
  HRESULT QueryId(WCHAR** id) override;
  HRESULT QueryAccept(const AM_MEDIA_TYPE* mt) override;
  HRESULT EndOfStream() override { return S_OK; }
  HRESULT NewSegment(REFERENCE_TIME start, REFERENCE_TIME stop, double rate) override;

  bool IsConnected() const { return static_cast<bool>(connected_); }
  bool IsStopped() const;
  IPin* GetConnected() const { return connected_.Get(); }
  const CMediaType& CurrentMediaType() const { return mt_; }
  const std::u16string& Name() const { return name_; }

 protected:
  CBaseFilter* filter_;
  CCritSec* lock_;
  std::u16string name_;
  PIN_DIRECTION direction_;
  ComPtr<IPin> connected_;
  CMediaType mt_;
  REFERENCE_TIME segment_start_ = 0;
  REFERENCE_TIME segment_stop_ = 0;
  double segment_rate_ = 1.0;

 private:
  HRESULT AgreeMediaType(IPin* receive_pin, const AM_MEDIA_TYPE* mt);
  void DropConnection();
};

// An input pin that takes samples through IMemInputPin. Its checks refuse
// samples while the filter is stopped, while flushing, after a runtime error
// and when a sample changes the media type to one the pin does not accept.
class CBaseInputPin : public CBasePin, public IMemInputPin {
 public:
  CBaseInputPin(const char* object_name, CBaseFilter* filter, CCritSec* lock, HRESULT* hr, const WCHAR* name);

  TOLLMUX_DECLARE_IUNKNOWN
  HRESULT NonDelegatingQueryInterface(REFIID riid, void** ppv) override;

  HRESULT Inactive() override;
  virtual HRESULT CheckStreaming();

  // IPin
  HRESULT BeginFlush() override;
  HRESULT EndFlush() override;
  // IMemInputPin
  HRESULT Receive(IMediaSample* sample) override;
  HRESULT ReceiveMultiple(IMediaSample** samples, LONG count, LONG* processed) override;
  HRESULT ReceiveCanBlock() override { return S_FALSE; }

  bool IsFlushing() const { return flushing_; }

 protected:
  // Read on the streaming thread, set on the control thread.
  std::atomic<bool> flushing_{false};
  std::atomic<bool> runtime_error_{false};
};

// An input pin at the end of a stream: it remembers end of stream and
// whether completion was already reported for this run.
class CRenderedInputPin : public CBaseInputPin {
 public:
  using CBaseInputPin::CBaseInputPin;

  HRESULT Active() override;
  HRESULT Run(REFERENCE_TIME start) override;
  HRESULT EndOfStream() override;
  HRESULT EndFlush() override;

  bool AtEndOfStream() const { return at_end_of_stream_; }
  bool CompletionNotified() const { return completed_notified_; }

 protected:
  // Reports completion (EC_COMPLETE) once per run.
  void DoCompleteHandling();

  // Read across pins by the filter's end-of-stream check.
  std::atomic<bool> at_end_of_stream_{false};
  std::atomic<bool> completed_notified_{false};
};

}  // namespace tollimar::mux
