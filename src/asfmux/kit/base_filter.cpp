/*
 * Base of every filter in the kit. It holds the stopped, paused and running state under the filter
 * lock it shares with its pins, and moves pins between states by walking GetPinCount and GetPin
 * from the derived class. It also keeps the graph, its event sink, a reference clock and the name
 * given on joining. Run from Stopped goes through Pause first, so connected pins always see Active
 * before Run, and Stop calls Inactive on them.
 */
#include "kit/base_filter.h"

#include "kit/base_pin.h"
#include "kit/enum_pins.h"
#include "kit/registration.h"
#include "kit/wide_text.h"

namespace tollimar::mux {

CBaseFilter::CBaseFilter(const char* object_name, IUnknown* outer, CCritSec* lock, REFCLSID clsid)
    : CUnknown(object_name, outer), lock_(lock), clsid_(clsid) {}

HRESULT CBaseFilter::NonDelegatingQueryInterface(REFIID riid, void** ppv) {
  if (!ppv) return E_POINTER;
  if (riid == IID_IBaseFilter || riid == IID_IMediaFilter || riid == IID_IPersist)
    return GetInterface(static_cast<IBaseFilter*>(this), ppv);
  if (riid == IID_IAMovieSetup) return GetInterface(static_cast<IAMovieSetup*>(this), ppv);
  return CUnknown::NonDelegatingQueryInterface(riid, ppv);
}

// Stream time is clock time minus the start passed to Run: a start of 5,000,000 and a clock at
// 7,000,000 give 2,000,000. It is 0 with no clock or when the clock fails.
REFERENCE_TIME CBaseFilter::StreamTime() {
  CAutoLock lock(*lock_);
  REFERENCE_TIME now = 0;
  if (clock_ && SUCCEEDED(clock_->GetTime(&now))) return now - start_time_;
  return 0;
}

HRESULT CBaseFilter::GetClassID(CLSID* clsid) { return ReturnValue(clsid, clsid_); }

// Every connected pin is still deactivated after a failure; the first failure is returned, and the
// filter always ends up stopped.
HRESULT CBaseFilter::Stop() {
  CAutoLock lock(*lock_);
  HRESULT result = S_OK;
  if (state_ != State_Stopped) {
    for (int i = 0; i < GetPinCount(); ++i) {
      CBasePin* pin = GetPin(i);
      if (pin && pin->IsConnected()) {
        const HRESULT hr = pin->Inactive();
        if (FAILED(hr) && SUCCEEDED(result)) result = hr;
      }
    }
  }
  state_ = State_Stopped;
  return result;
}

// Pins are activated only on leaving Stopped; Running to Paused leaves them alone. A failing pin
// aborts the call with the state unchanged, though pins already activated stay active.
HRESULT CBaseFilter::Pause() {
  CAutoLock lock(*lock_);
  if (state_ == State_Stopped) {
    for (int i = 0; i < GetPinCount(); ++i) {
      CBasePin* pin = GetPin(i);
      if (pin && pin->IsConnected()) {
        const HRESULT hr = pin->Active();
        if (FAILED(hr)) return hr;
      }
    }
  }
  state_ = State_Paused;
  return S_OK;
}

HRESULT CBaseFilter::Run(REFERENCE_TIME start) {
  CAutoLock lock(*lock_);
  // The start time is stored even when the filter is already running, so StreamTime uses the
  // latest start.
  start_time_ = start;
  if (state_ == State_Stopped) {
    const HRESULT hr = Pause();
    if (FAILED(hr)) return hr;
  }
  // From Paused each connected pin is told to run; a failing pin returns before the state becomes
  // Running.
  if (state_ != State_Running) {
    for (int i = 0; i < GetPinCount(); ++i) {
      CBasePin* pin = GetPin(i);
      if (pin && pin->IsConnected()) {
        const HRESULT hr = pin->Run(start);
        if (FAILED(hr)) return hr;
      }
    }
  }
  state_ = State_Running;
  return S_OK;
}

// The timeout is ignored because state changes finish before Stop, Pause or Run return.
HRESULT CBaseFilter::GetState(DWORD /*timeout_ms*/, FILTER_STATE* state) {
  if (!state) return E_POINTER;
  CAutoLock lock(*lock_);
  *state = state_;
  return S_OK;
}

HRESULT CBaseFilter::SetSyncSource(IReferenceClock* clock) {
  CAutoLock lock(*lock_);
  clock_ = ComPtr<IReferenceClock>(clock);
  return S_OK;
}

HRESULT CBaseFilter::GetSyncSource(IReferenceClock** clock) {
  if (!clock) return E_POINTER;
  CAutoLock lock(*lock_);
  *clock = clock_.Get();
  // The caller receives its own reference to the clock.
  if (*clock) (*clock)->AddRef();
  return S_OK;
}

HRESULT CBaseFilter::EnumPins(IEnumPins** pins) {
  if (!pins) return E_POINTER;
  *pins = nullptr;
  // The enumerator starts at pin 0 and walks pins through this filter.
  return GetInterface(static_cast<IEnumPins*>(new CEnumPins(this, 0)), reinterpret_cast<void**>(pins));
}

HRESULT CBaseFilter::FindPin(const WCHAR* id, IPin** pin) {
  if (!id || !pin) return E_POINTER;
  *pin = nullptr;
  CAutoLock lock(*lock_);
  const std::u16string wanted(id);
  for (int i = 0; i < GetPinCount(); ++i) {
    CBasePin* candidate = GetPin(i);
    // Pin ids match by exact name.
    if (candidate && candidate->Name() == wanted)
      return GetInterface(static_cast<IPin*>(candidate), reinterpret_cast<void**>(pin));
  }
  return VFW_E_NOT_FOUND;
}

HRESULT CBaseFilter::QueryFilterInfo(FILTER_INFO* info) {
  if (!info) return E_POINTER;
  WideCopyToField(name_, info->achName, MAX_FILTER_NAME);
  info->pGraph = graph_;
  if (graph_) graph_->AddRef();
  return S_OK;
}

HRESULT CBaseFilter::JoinFilterGraph(IFilterGraph* graph, const WCHAR* name) {
  CAutoLock lock(*lock_);
  // A null graph means leaving it; the event sink is cleared either way and taken again only from
  // a new graph.
  graph_ = graph;
  event_sink_ = nullptr;
  if (graph) {
    // Kept without a reference: the graph outlives its filters.
    if (SUCCEEDED(graph->QueryInterface(IID_IMediaEventSink, reinterpret_cast<void**>(&event_sink_))))
      event_sink_->Release();
    else
      event_sink_ = nullptr;
  }
  // A null name is stored as empty.
  name_ = name ? std::u16string(name) : std::u16string();
  return S_OK;
}

// A filter without setup data of its own is registered through its module's template table.
HRESULT CBaseFilter::Register() { return RegisterSetupData(TRUE); }

HRESULT CBaseFilter::Unregister() { return RegisterSetupData(FALSE); }

// Wraps the filter's own setup data in a one-entry factory table; S_FALSE when the derived class
// gives none.
HRESULT CBaseFilter::RegisterSetupData(BOOL do_register) {
  const AMOVIESETUP_FILTER* setup = GetSetupData();
  if (!setup) return S_FALSE;
  const CFactoryTemplate entry{setup->strName, setup->clsID, nullptr, nullptr, setup};
  return AMovieDllRegisterServer2(FactoryTable{&entry, 1}, do_register);
}

HRESULT CBaseFilter::NotifyEvent(LONG event_code, LONG_PTR param1, LONG_PTR param2) {
  // The sink pointer is read once into a local, so the test and the call use the same value.
  IMediaEventSink* sink = event_sink_;
  if (!sink) return E_NOTIMPL;
  return sink->Notify(event_code, param1, param2);
}

}  // namespace tollimar::mux
