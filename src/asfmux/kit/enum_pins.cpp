/*
 * Enumerates a filter's pins by index, reading the pin count again on each call. The held filter
 * reference keeps the filter alive for as long as the enumerator lives.
 */
#include "kit/enum_pins.h"

#include "kit/base_filter.h"
#include "kit/base_pin.h"

namespace tollimar::mux {

CEnumPins::CEnumPins(CBaseFilter* filter, int position)
    : CUnknown("Pin enumerator", nullptr), filter_(filter), filter_reference_(filter), position_(position) {}

HRESULT CEnumPins::NonDelegatingQueryInterface(REFIID riid, void** ppv) {
  if (!ppv) return E_POINTER;
  if (riid == IID_IEnumPins) return GetInterface(static_cast<IEnumPins*>(this), ppv);
  return CUnknown::NonDelegatingQueryInterface(riid, ppv);
}

HRESULT CEnumPins::Next(uint32_t count, IPin** pins, uint32_t* fetched) {
  if (!pins) return E_POINTER;
  if (count > 1 && !fetched) return E_INVALIDARG;
  uint32_t got = 0;
  while (got < count && position_ < filter_->GetPinCount()) {
    CBasePin* pin = filter_->GetPin(position_++);
    // A null pin still uses up its position; it is skipped and not counted.
    if (!pin) continue;
    pins[got] = pin;
    pin->AddRef();
    ++got;
  }
  if (fetched) *fetched = got;
  // S_FALSE when fewer pins were left than asked, e.g. count 3 with 2 left gives fetched 2.
  return got == count ? S_OK : S_FALSE;
}

HRESULT CEnumPins::Skip(uint32_t count) {
  const int left = filter_->GetPinCount() - position_;
  // Widened so a huge count compares without wrapping; skipping past the end parks at the end.
  if (static_cast<int64_t>(count) > left) {
    position_ = filter_->GetPinCount();
    return S_FALSE;
  }
  position_ += static_cast<int>(count);
  return S_OK;
}

HRESULT CEnumPins::Reset() {
  position_ = 0;
  return S_OK;
}

HRESULT CEnumPins::Clone(IEnumPins** copy) {
  if (!copy) return E_POINTER;
  // The clone starts at the same position but moves on its own.
  return GetInterface(static_cast<IEnumPins*>(new CEnumPins(filter_, position_)), reinterpret_cast<void**>(copy));
}

}  // namespace tollimar::mux
