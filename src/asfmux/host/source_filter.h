#pragma once

#include <memory>
#include <string>

#include "host/sample_generator.h"
#include "kit/base_filter.h"
#include "kit/base_pin.h"

namespace tollimar::mux::host {

class CSourceFilter;

// The output pin of a source: proposes the generator's type and pushes
// samples into the connected input pin.
class CSourceOutputPin : public CBasePin, public IMediaSeeking {
 public:
  CSourceOutputPin(CSourceFilter* filter, CCritSec* lock, const WCHAR* name);

  TOLLMUX_DECLARE_IUNKNOWN
  HRESULT NonDelegatingQueryInterface(REFIID riid, void** ppv) override;

  HRESULT CheckMediaType(const CMediaType* mt) override;
  HRESULT CompleteConnect(IPin* receive_pin) override;
  HRESULT BreakConnect() override;
  HRESULT BeginFlush() override { return E_UNEXPECTED; }
  HRESULT EndFlush() override { return E_UNEXPECTED; }
  HRESULT EndOfStream() override { return E_UNEXPECTED; }

  // IMediaSeeking: the source's duration and how far it has delivered.
  HRESULT GetCapabilities(DWORD* capabilities) override;
  HRESULT GetDuration(int64_t* duration) override;
  HRESULT GetStopPosition(int64_t* stop) override;
  HRESULT GetCurrentPosition(int64_t* current) override;
  HRESULT SetPositions(int64_t* current, DWORD current_flags, int64_t* stop, DWORD stop_flags) override;
  HRESULT GetPositions(int64_t* current, int64_t* stop) override;
  HRESULT SetRate(double rate) override;
  HRESULT GetRate(double* rate) override;

  HRESULT Deliver(IMediaSample* sample);
  HRESULT DeliverEndOfStream();

 private:
  CSourceFilter* source_;
  ComPtr<IMemInputPin> input_;
};

// A source filter with one output pin fed by a generator on a thread the host runs.
class CSourceFilter : public CBaseFilter {
 public:
  CSourceFilter(std::unique_ptr<SampleGenerator> generator, const WCHAR* pin_name);

  int GetPinCount() override { return 1; }
  CBasePin* GetPin(int n) override;

  CSourceOutputPin* OutputPin() { return pin_.get(); }
  SampleGenerator& Generator() { return *generator_; }
  std::atomic<REFERENCE_TIME>& Position() { return position_; }

 private:
  CCritSec lock_member_;
  std::unique_ptr<SampleGenerator> generator_;
  std::unique_ptr<CSourceOutputPin> pin_;
  std::atomic<REFERENCE_TIME> position_{0};
};

inline constexpr CLSID CLSID_HostSource = MakeGuid("5C1E6A0D-3F7B-4E58-9A64-2B7D0C9E11A4");

}  // namespace tollimar::mux::host
