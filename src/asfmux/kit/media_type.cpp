/*
 * Manages AM_MEDIA_TYPE records whose format block lives in task memory and whose pUnk holds a
 * reference. CopyMediaType makes the deep copy that the CMediaType constructors and assignments
 * build on, and FreeMediaType undoes it. Each record therefore owns its own block and its own pUnk
 * reference.
 */
#include "kit/media_type.h"

#include <cstring>

#include "kit/interfaces.h"

namespace tollimar::mux {

void FreeMediaType(AM_MEDIA_TYPE& mt) {
  CoTaskMemFree(mt.pbFormat);
  mt.pbFormat = nullptr;
  mt.cbFormat = 0;
  if (mt.pUnk) {
    mt.pUnk->Release();
    mt.pUnk = nullptr;
  }
}

void DeleteMediaType(AM_MEDIA_TYPE* mt) {
  if (!mt) return;
  FreeMediaType(*mt);
  CoTaskMemFree(mt);
}

HRESULT CopyMediaType(AM_MEDIA_TYPE* target, const AM_MEDIA_TYPE* source) {
  *target = *source;
  if (source->cbFormat != 0 && source->pbFormat) {
    target->pbFormat = static_cast<BYTE*>(CoTaskMemAlloc(source->cbFormat));
    // On failure the target is left owning nothing, so a FreeMediaType on it frees and releases
    // nothing.
    if (!target->pbFormat) {
      target->cbFormat = 0;
      target->pUnk = nullptr;
      return E_OUTOFMEMORY;
    }
    std::memcpy(target->pbFormat, source->pbFormat, source->cbFormat);
  } else {
    target->pbFormat = nullptr;
    target->cbFormat = 0;
  }
  if (target->pUnk) target->pUnk->AddRef();
  return S_OK;
}

CMediaType::CMediaType() : AM_MEDIA_TYPE{} {}

CMediaType::CMediaType(const AM_MEDIA_TYPE& source) : AM_MEDIA_TYPE{} { CopyMediaType(this, &source); }

CMediaType::CMediaType(const CMediaType& source) : AM_MEDIA_TYPE{} { CopyMediaType(this, &source); }

CMediaType& CMediaType::operator=(const CMediaType& source) {
  // Forwards to the AM_MEDIA_TYPE overload, whose self check stops FreeMediaType from freeing the
  // very block it is about to copy.
  return *this = static_cast<const AM_MEDIA_TYPE&>(source);
}

CMediaType& CMediaType::operator=(const AM_MEDIA_TYPE& source) {
  if (&source != this) {
    FreeMediaType(*this);
    CopyMediaType(this, &source);
  }
  return *this;
}

CMediaType::~CMediaType() { FreeMediaType(*this); }

BYTE* CMediaType::AllocFormatBuffer(uint32_t size) {
  CoTaskMemFree(pbFormat);
  // A zero size still allocates one byte so the result is non-null, while cbFormat stays 0.
  pbFormat = static_cast<BYTE*>(CoTaskMemAlloc(size == 0 ? 1 : size));
  cbFormat = pbFormat ? size : 0;
  if (pbFormat) std::memset(pbFormat, 0, cbFormat);
  return pbFormat;
}

bool CMediaType::SetFormat(const void* data, uint32_t size) {
  if (!AllocFormatBuffer(size)) return false;
  if (size) std::memcpy(pbFormat, data, size);
  return true;
}

}  // namespace tollimar::mux
