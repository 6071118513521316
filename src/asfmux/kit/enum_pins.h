#pragma once

#include "kit/unknown.h"

namespace tollimar::mux {

class CBaseFilter;

// Walks a filter's pins; holds a reference on the filter.
class CEnumPins : public CUnknown, public IEnumPins {
 public:
  CEnumPins(CBaseFilter* filter, int position);

  TOLLMUX_DECLARE_IUNKNOWN
  HRESULT NonDelegatingQueryInterface(REFIID riid, void** ppv) override;

  HRESULT Next(uint32_t count, IPin** pins, uint32_t* fetched) override;
  HRESULT Skip(uint32_t count) override;
  HRESULT Reset() override;
  HRESULT Clone(IEnumPins** copy) override;

 private:
  CBaseFilter* filter_;
  ComPtr<IBaseFilter> filter_reference_;
  int position_;
};

}  // namespace tollimar::mux
