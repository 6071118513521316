#pragma once

#include "kit/unknown.h"

namespace tollimar::mux {

// Position and seeking requests made to a filter that has no position of
// its own, passed upstream to the pin the given input pin is connected to.
class CPosPassThru : public CUnknown, public IMediaSeeking, public IMediaPosition {
 public:
  CPosPassThru(const char* object_name, IUnknown* outer, HRESULT* hr, IPin* pin);

  TOLLMUX_DECLARE_IUNKNOWN
  HRESULT NonDelegatingQueryInterface(REFIID riid, void** ppv) override;

  // IMediaSeeking
  HRESULT GetCapabilities(DWORD* capabilities) override;
  HRESULT GetDuration(int64_t* duration) override;
  HRESULT GetStopPosition(int64_t* stop) override;
  HRESULT GetCurrentPosition(int64_t* current) override;
  HRESULT SetPositions(int64_t* current, DWORD current_flags, int64_t* stop, DWORD stop_flags) override;
  HRESULT GetPositions(int64_t* current, int64_t* stop) override;
  HRESULT SetRate(double rate) override;
  HRESULT GetRate(double* rate) override;
  // IMediaPosition
  HRESULT get_Duration(double* length) override;
  HRESULT put_CurrentPosition(double time) override;
  HRESULT get_CurrentPosition(double* time) override;
  HRESULT get_StopTime(double* time) override;
  HRESULT put_StopTime(double time) override;
  HRESULT put_Rate(double rate) override;
  HRESULT get_Rate(double* rate) override;

 private:
  // The upstream pin's seeking interface; VFW_E_NOT_CONNECTED or E_NOTIMPL when there is none.
  HRESULT GetPeerSeeking(ComPtr<IMediaSeeking>* peer);

  IPin* pin_;  // the input pin; lives as long as the filter that owns this object
};

}  // namespace tollimar::mux
