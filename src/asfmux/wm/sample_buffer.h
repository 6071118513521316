#pragma once

#include <memory>

#include "kit/unknown.h"
#include "wm/wm_interfaces.h"

namespace tollimar::mux {

// A buffer the writer hands out for one sample.
class CNSSBuffer : public CUnknown, public INSSBuffer {
 public:
  // Null when the memory cannot be had.
  static ComPtr<INSSBuffer> Create(DWORD size);

  TOLLMUX_DECLARE_IUNKNOWN
  HRESULT NonDelegatingQueryInterface(REFIID riid, void** ppv) override;

  HRESULT GetLength(DWORD* length) override;
  HRESULT SetLength(DWORD length) override;
  HRESULT GetMaxLength(DWORD* length) override;
  HRESULT GetBuffer(BYTE** buffer) override;
  HRESULT GetBufferAndLength(BYTE** buffer, DWORD* length) override;

 private:
  CNSSBuffer(std::unique_ptr<BYTE[]> memory, DWORD size);

  std::unique_ptr<BYTE[]> memory_;
  DWORD max_length_;
  DWORD length_;
};

}  // namespace tollimar::mux
