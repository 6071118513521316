/*
 * Implements a sample that owns its buffer. Create allocates the buffer and wraps the object in a
 * ComPtr, whose AddRef lifts the count from zero to one. Setters store the times, flags, valid
 * length and a private media type copy, and the getters report them back.
 */
#include "kit/media_sample.h"

#include <new>

namespace tollimar::mux {

ComPtr<IMediaSample> CMediaSample::Create(LONG size) {
  if (size < 0) return nullptr;
  // A zero size still allocates one byte, so GetPointer gets a non-null pointer while GetSize
  // reports 0.
  std::unique_ptr<BYTE[]> buffer(new (std::nothrow) BYTE[size == 0 ? 1 : size]);
  if (!buffer) return nullptr;
  return ComPtr<IMediaSample>(new CMediaSample(std::move(buffer), size));
}

CMediaSample::CMediaSample(std::unique_ptr<BYTE[]> buffer, LONG size)
    : CUnknown("Media sample", nullptr), buffer_(std::move(buffer)), size_(size) {}

HRESULT CMediaSample::NonDelegatingQueryInterface(REFIID riid, void** ppv) {
  if (!ppv) return E_POINTER;
  if (riid == IID_IMediaSample) return GetInterface(static_cast<IMediaSample*>(this), ppv);
  return CUnknown::NonDelegatingQueryInterface(riid, ppv);
}

HRESULT CMediaSample::GetPointer(BYTE** buffer) { return ReturnValue(buffer, buffer_.get()); }

HRESULT CMediaSample::GetTime(REFERENCE_TIME* start, REFERENCE_TIME* stop) {
  if (!start || !stop) return E_POINTER;
  if (!start_) return VFW_E_SAMPLE_TIME_NOT_SET;
  *start = *start_;
  // Only a start was set, so stop is reported as start + 1: a start of 400 gives a stop of 401.
  if (!stop_) {
    *stop = *start_ + 1;
    return VFW_S_NO_STOP_TIME;
  }
  *stop = *stop_;
  return S_OK;
}

HRESULT CMediaSample::SetTime(const REFERENCE_TIME* start, const REFERENCE_TIME* stop) {
  // Clearing first means a null start erases both times, and a stop is kept only together with a
  // start.
  start_.reset();
  stop_.reset();
  if (start) start_ = *start;
  if (start && stop) stop_ = *stop;
  return S_OK;
}

HRESULT CMediaSample::SetSyncPoint(BOOL sync) {
  sync_point_ = sync != 0;
  return S_OK;
}

HRESULT CMediaSample::SetPreroll(BOOL preroll) {
  preroll_ = preroll != 0;
  return S_OK;
}

HRESULT CMediaSample::SetActualDataLength(LONG length) {
  // For a 4096-byte sample, lengths 0 through 4096 are accepted and 4097 or -1 is rejected.
  if (length < 0 || length > size_) return VFW_E_BUFFER_OVERFLOW;
  actual_length_ = length;
  return S_OK;
}

HRESULT CMediaSample::GetMediaType(AM_MEDIA_TYPE** mt) {
  if (!mt) return E_POINTER;
  *mt = nullptr;
  // The out pointer was cleared just above, so on S_FALSE the caller holds null.
  if (!media_type_) return S_FALSE;
  auto* copy = static_cast<AM_MEDIA_TYPE*>(CoTaskMemAlloc(sizeof(AM_MEDIA_TYPE)));
  if (!copy) return E_OUTOFMEMORY;
  if (FAILED(CopyMediaType(copy, media_type_.get()))) {
    CoTaskMemFree(copy);
    return E_OUTOFMEMORY;
  }
  *mt = copy;
  return S_OK;
}

HRESULT CMediaSample::SetMediaType(const AM_MEDIA_TYPE* mt) {
  if (!mt) {
    media_type_.reset();
    return S_OK;
  }
  auto copy = std::make_unique<CMediaType>(*mt);
  // CMediaType's constructor drops CopyMediaType's result, so a failed format copy shows only as a
  // null block; the old type is then kept.
  if (mt->cbFormat && !copy->pbFormat) return E_OUTOFMEMORY;
  media_type_ = std::move(copy);
  return S_OK;
}

HRESULT CMediaSample::SetDiscontinuity(BOOL discontinuity) {
  discontinuity_ = discontinuity != 0;
  return S_OK;
}

}  // namespace tollimar::mux
