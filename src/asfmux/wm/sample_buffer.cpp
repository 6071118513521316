/*
 * Implements the heap buffer the writer hands out for one sample: Create allocates the bytes, the
 * object owns them, and the length starts at the full size and may be lowered but never raised
 * past it.
 */
#include "wm/sample_buffer.h"

#include <new>

namespace tollimar::mux {

ComPtr<INSSBuffer> CNSSBuffer::Create(DWORD size) {
  // A zero size still allocates one byte so the buffer pointer is never null, while both lengths
  // stay 0.
  std::unique_ptr<BYTE[]> memory(new (std::nothrow) BYTE[size == 0 ? 1 : size]);
  if (!memory) return nullptr;
  return ComPtr<INSSBuffer>(new CNSSBuffer(std::move(memory), size));
}

CNSSBuffer::CNSSBuffer(std::unique_ptr<BYTE[]> memory, DWORD size)
    : CUnknown("Sample buffer", nullptr), memory_(std::move(memory)), max_length_(size), length_(size) {}

HRESULT CNSSBuffer::NonDelegatingQueryInterface(REFIID riid, void** ppv) {
  if (!ppv) return E_POINTER;
  if (riid == IID_INSSBuffer) return GetInterface(static_cast<INSSBuffer*>(this), ppv);
  return CUnknown::NonDelegatingQueryInterface(riid, ppv);
}

HRESULT CNSSBuffer::GetLength(DWORD* length) { return ReturnValue(length, length_); }

HRESULT CNSSBuffer::SetLength(DWORD length) {
  if (length > max_length_) return E_INVALIDARG;
  length_ = length;
  return S_OK;
}

HRESULT CNSSBuffer::GetMaxLength(DWORD* length) { return ReturnValue(length, max_length_); }

HRESULT CNSSBuffer::GetBuffer(BYTE** buffer) { return ReturnValue(buffer, memory_.get()); }

HRESULT CNSSBuffer::GetBufferAndLength(BYTE** buffer, DWORD* length) {
  // Fails without touching either output when one pointer is null.
  if (!buffer || !length) return E_POINTER;
  *buffer = memory_.get();
  *length = length_;
  return S_OK;
}

}  // namespace tollimar::mux
