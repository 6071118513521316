#pragma once

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <vector>

#include "kit/unknown.h"

namespace tollimar::mux::host {

struct GraphEvent {
  LONG code;
  LONG_PTR param1;
  LONG_PTR param2;
};

// The host's filter graph: holds its filters and collects their events.
class CHostGraph : public CUnknown, public IFilterGraph, public IMediaEventSink {
 public:
  CHostGraph();
  ~CHostGraph() override;

  TOLLMUX_DECLARE_IUNKNOWN
  HRESULT NonDelegatingQueryInterface(REFIID riid, void** ppv) override;

  HRESULT AddFilter(IBaseFilter* filter, const WCHAR* name) override;
  HRESULT RemoveFilter(IBaseFilter* filter) override;
  HRESULT Notify(LONG event_code, LONG_PTR param1, LONG_PTR param2) override;

  std::vector<GraphEvent> Events();
  // True once an event with this code has arrived, false when the time ran out first.
  bool WaitForEvent(LONG code, std::chrono::milliseconds timeout);
  // Stops every filter (the last added first) and leaves them stopped.
  void StopAll();

 private:
  std::mutex lock_;
  std::condition_variable arrived_;
  std::vector<GraphEvent> events_;
  std::vector<ComPtr<IBaseFilter>> filters_;
};

const char* EventName(LONG code);

}  // namespace tollimar::mux::host
