/*
 * A push source for the host. CSourceFilter owns a SampleGenerator and one output pin; samples
 * from the generator are handed to Deliver, which passes them to the downstream IMemInputPin
 * cached at connect time. The pin also answers IMediaSeeking from the generator's duration and the
 * filter's atomic Position, while refusing seeks and rate changes.
 */
#include "host/source_filter.h"

namespace tollimar::mux::host {

CSourceOutputPin::CSourceOutputPin(CSourceFilter* filter, CCritSec* lock, const WCHAR* name)
    : CBasePin("Source output", filter, lock, nullptr, name, PINDIR_OUTPUT), source_(filter) {}

HRESULT CSourceOutputPin::NonDelegatingQueryInterface(REFIID riid, void** ppv) {
  if (!ppv) return E_POINTER;
  if (riid == IID_IMediaSeeking) return GetInterface(static_cast<IMediaSeeking*>(this), ppv);
  return CBasePin::NonDelegatingQueryInterface(riid, ppv);
}

// Only major type, subtype and format type are compared; the format block is not. S_FALSE is a
// plain refusal, which AgreeMediaType turns into VFW_E_TYPE_NOT_ACCEPTED.
HRESULT CSourceOutputPin::CheckMediaType(const CMediaType* mt) {
  const CMediaType& own = source_->Generator().MediaType();
  return mt->majortype == own.majortype && mt->subtype == own.subtype && mt->formattype == own.formattype ? S_OK
                                                                                                          : S_FALSE;
}

// If the downstream pin has no IMemInputPin, this failure makes Connect disconnect both sides.
HRESULT CSourceOutputPin::CompleteConnect(IPin* receive_pin) {
  return receive_pin->QueryInterface(IID_IMemInputPin, input_.OutVoid());
}

// Called through DropConnection; once the cached pointer is gone, Deliver reports
// VFW_E_NOT_CONNECTED.
HRESULT CSourceOutputPin::BreakConnect() {
  input_.Reset();
  return S_OK;
}

// Passes on Receive's result as is, including S_FALSE while the downstream pin is flushing.
HRESULT CSourceOutputPin::Deliver(IMediaSample* sample) {
  if (!input_) return VFW_E_NOT_CONNECTED;
  return input_->Receive(sample);
}

// End of stream goes through the connected IPin, not through IMemInputPin.
HRESULT CSourceOutputPin::DeliverEndOfStream() {
  IPin* connected = GetConnected();
  return connected ? connected->EndOfStream() : VFW_E_NOT_CONNECTED;
}

// Only reading the duration is advertised, matching the refused SetPositions.
HRESULT CSourceOutputPin::GetCapabilities(DWORD* capabilities) { return ReturnValue(capabilities, AM_SEEKING_CanGetDuration); }

HRESULT CSourceOutputPin::GetDuration(int64_t* duration) { return ReturnValue(duration, source_->Generator().Duration()); }

// Positions never move, so the stop position is always the full duration.
HRESULT CSourceOutputPin::GetStopPosition(int64_t* stop) { return GetDuration(stop); }

HRESULT CSourceOutputPin::GetCurrentPosition(int64_t* current) { return ReturnValue(current, source_->Position().load()); }

// The generated streams play once from the start: positions cannot be moved.
HRESULT CSourceOutputPin::SetPositions(int64_t*, DWORD, int64_t*, DWORD) { return E_NOTIMPL; }

HRESULT CSourceOutputPin::GetPositions(int64_t* current, int64_t* stop) {
  if (!current || !stop) return E_POINTER;
  *current = source_->Position().load();
  *stop = source_->Generator().Duration();
  return S_OK;
}

// Only normal speed is accepted.
HRESULT CSourceOutputPin::SetRate(double rate) { return rate == 1.0 ? S_OK : E_INVALIDARG; }

HRESULT CSourceOutputPin::GetRate(double* rate) { return ReturnValue(rate, 1.0); }

CSourceFilter::CSourceFilter(std::unique_ptr<SampleGenerator> generator, const WCHAR* pin_name)
    : CBaseFilter("Source", nullptr, &lock_member_, CLSID_HostSource), generator_(std::move(generator)) {
  // The pin is built after the base filter and shares its lock, so connection and state changes
  // are serialised together.
  pin_ = std::make_unique<CSourceOutputPin>(this, &lock_member_, pin_name);
}

CBasePin* CSourceFilter::GetPin(int n) { return n == 0 ? pin_.get() : nullptr; }

}  // namespace tollimar::mux::host
