/*
 * Forwards a filter's seeking and position requests to the pin its input pin is connected to. Each
 * IMediaSeeking call looks up the peer's seeking interface afresh through GetPeerSeeking and
 * returns the peer's result unchanged. The IMediaPosition calls work in seconds; they convert to
 * and from 100-nanosecond units and go through those same IMediaSeeking methods.
 */
#include "kit/pos_passthru.h"

#include <cmath>

namespace tollimar::mux {

namespace {
constexpr double kUnitsPerSecond = 10000000.0;
constexpr DWORD AM_SEEKING_AbsolutePositioning = 0x1;

// Rounds to the nearest unit: 1.5 seconds becomes 15,000,000.
int64_t ToUnits(double seconds) { return static_cast<int64_t>(std::llround(seconds * kUnitsPerSecond)); }
double ToSeconds(int64_t units) { return static_cast<double>(units) / kUnitsPerSecond; }
}  // namespace

CPosPassThru::CPosPassThru(const char* object_name, IUnknown* outer, HRESULT* hr, IPin* pin)
    : CUnknown(object_name, outer), pin_(pin) {
  // A null pin is reported through hr, yet the object is still built; on success hr is left
  // untouched.
  if (!pin && hr) *hr = E_POINTER;
}

HRESULT CPosPassThru::NonDelegatingQueryInterface(REFIID riid, void** ppv) {
  if (!ppv) return E_POINTER;
  if (riid == IID_IMediaSeeking) return GetInterface(static_cast<IMediaSeeking*>(this), ppv);
  if (riid == IID_IMediaPosition) return GetInterface(static_cast<IMediaPosition*>(this), ppv);
  return CUnknown::NonDelegatingQueryInterface(riid, ppv);
}

HRESULT CPosPassThru::GetPeerSeeking(ComPtr<IMediaSeeking>* peer) {
  ComPtr<IPin> connected;
  // A failed lookup and a missing connection both count as not connected.
  if (FAILED(pin_->ConnectedTo(connected.Out())) || !connected) return VFW_E_NOT_CONNECTED;
  // If the peer lacks IMediaSeeking, every forwarded call returns E_NOTIMPL.
  if (FAILED(connected.As(IID_IMediaSeeking, peer))) return E_NOTIMPL;
  return S_OK;
}

// The peer reference is held only for the one call, so a reconnection between calls is picked up.
#define TOLLMUX_FORWARD_SEEKING(call)           \
  ComPtr<IMediaSeeking> peer;                   \
  if (HRESULT hr = GetPeerSeeking(&peer); FAILED(hr)) return hr; \
  return peer->call;

HRESULT CPosPassThru::GetCapabilities(DWORD* capabilities) { TOLLMUX_FORWARD_SEEKING(GetCapabilities(capabilities)) }
HRESULT CPosPassThru::GetDuration(int64_t* duration) { TOLLMUX_FORWARD_SEEKING(GetDuration(duration)) }
HRESULT CPosPassThru::GetStopPosition(int64_t* stop) { TOLLMUX_FORWARD_SEEKING(GetStopPosition(stop)) }
HRESULT CPosPassThru::GetCurrentPosition(int64_t* current) { TOLLMUX_FORWARD_SEEKING(GetCurrentPosition(current)) }
HRESULT CPosPassThru::SetPositions(int64_t* current, DWORD current_flags, int64_t* stop, DWORD stop_flags) {
  TOLLMUX_FORWARD_SEEKING(SetPositions(current, current_flags, stop, stop_flags))
}
HRESULT CPosPassThru::GetPositions(int64_t* current, int64_t* stop) { TOLLMUX_FORWARD_SEEKING(GetPositions(current, stop)) }
HRESULT CPosPassThru::SetRate(double rate) { TOLLMUX_FORWARD_SEEKING(SetRate(rate)) }
HRESULT CPosPassThru::GetRate(double* rate) { TOLLMUX_FORWARD_SEEKING(GetRate(rate)) }

#undef TOLLMUX_FORWARD_SEEKING

HRESULT CPosPassThru::get_Duration(double* length) {
  if (!length) return E_POINTER;
  int64_t units = 0;
  const HRESULT hr = GetDuration(&units);
  // The output is written only on success: 25,000,000 units reads as 2.5 seconds.
  if (SUCCEEDED(hr)) *length = ToSeconds(units);
  return hr;
}

HRESULT CPosPassThru::put_CurrentPosition(double time) {
  int64_t units = ToUnits(time);
  // A null stop with flags 0 moves only the current position, as an absolute time.
  return SetPositions(&units, AM_SEEKING_AbsolutePositioning, nullptr, 0);
}

HRESULT CPosPassThru::get_CurrentPosition(double* time) {
  if (!time) return E_POINTER;
  int64_t units = 0;
  const HRESULT hr = GetCurrentPosition(&units);
  if (SUCCEEDED(hr)) *time = ToSeconds(units);
  return hr;
}

HRESULT CPosPassThru::get_StopTime(double* time) {
  if (!time) return E_POINTER;
  int64_t units = 0;
  const HRESULT hr = GetStopPosition(&units);
  if (SUCCEEDED(hr)) *time = ToSeconds(units);
  return hr;
}

HRESULT CPosPassThru::put_StopTime(double time) {
  int64_t units = ToUnits(time);
  // The current position is passed as null, so only the stop changes.
  return SetPositions(nullptr, 0, &units, AM_SEEKING_AbsolutePositioning);
}

HRESULT CPosPassThru::put_Rate(double rate) { return SetRate(rate); }

HRESULT CPosPassThru::get_Rate(double* rate) { return GetRate(rate); }

}  // namespace tollimar::mux
