#pragma once

#include <atomic>
#include <string>

#include "kit/crit_sec.h"
#include "kit/registration_data.h"
#include "kit/unknown.h"

namespace tollimar::mux {

class CBasePin;

// A filter: state (stopped, paused, running) under the filter lock, the
// graph it joined and its event sink, its pins (given by the derived class).
class CBaseFilter : public CUnknown, public IBaseFilter, public IAMovieSetup {
 public:
  CBaseFilter(const char* object_name, IUnknown* outer, CCritSec* lock, REFCLSID clsid);

  TOLLMUX_DECLARE_IUNKNOWN
  HRESULT NonDelegatingQueryInterface(REFIID riid, void** ppv) override;

  virtual REFERENCE_TIME StreamTime();
  virtual LONG GetPinVersion() { return 1; }
  virtual int GetPinCount() = 0;
  virtual CBasePin* GetPin(int n) = 0;
  virtual const AMOVIESETUP_FILTER* GetSetupData() { return nullptr; }

  // IPersist
  HRESULT GetClassID(CLSID* clsid) override;
  // IMediaFilter
  HRESULT Stop() override;
  HRESULT Pause() override;
  HRESULT Run(REFERENCE_TIME start) override;
  HRESULT GetState(DWORD timeout_ms, FILTER_STATE* state) override;
  HRESULT SetSyncSource(IReferenceClock* clock) override;
  HRESULT GetSyncSource(IReferenceClock** clock) override;
  // IBaseFilter
  HRESULT EnumPins(IEnumPins** pins) override;
  HRESULT FindPin(const WCHAR* id, IPin** pin) override;
  HRESULT QueryFilterInfo(FILTER_INFO* info) override;
  HRESULT JoinFilterGraph(IFilterGraph* graph, const WCHAR* name) override;
  // IAMovieSetup
  HRESULT Register() override;
  HRESULT Unregister() override;

  // Sends an event to the graph's event sink; E_NOTIMPL outside a graph.
  HRESULT NotifyEvent(LONG event_code, LONG_PTR param1, LONG_PTR param2);

  bool IsStopped() const { return state_ == State_Stopped; }
  bool IsActive() const { return state_ != State_Stopped; }
  FILTER_STATE State() const { return state_; }
  CCritSec* FilterLock() const { return lock_; }

 protected:
  HRESULT RegisterSetupData(BOOL do_register);

  CCritSec* lock_;
  CLSID clsid_;
  std::atomic<FILTER_STATE> state_{State_Stopped};  // changed under the filter lock, read by streaming threads
  REFERENCE_TIME start_time_ = 0;
  ComPtr<IReferenceClock> clock_;
  // The graph owns the filter, so the filter keeps weak pointers to it.
  IFilterGraph* graph_ = nullptr;
  IMediaEventSink* event_sink_ = nullptr;
  std::u16string name_;
};

}  // namespace tollimar::mux
