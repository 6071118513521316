#pragma once

#include <memory>
#include <optional>

#include "kit/unknown.h"

namespace tollimar::mux {

// A media sample that owns its buffer. Upstream filters make one per buffer
// they deliver; the receiver reads it during the call only.
class CMediaSample : public CUnknown, public IMediaSample {
 public:
  // Null when the buffer cannot be allocated. The sample starts with one reference.
  static ComPtr<IMediaSample> Create(LONG size);

  TOLLMUX_DECLARE_IUNKNOWN
  HRESULT NonDelegatingQueryInterface(REFIID riid, void** ppv) override;

  HRESULT GetPointer(BYTE** buffer) override;
  LONG GetSize() override { return size_; }
  HRESULT GetTime(REFERENCE_TIME* start, REFERENCE_TIME* stop) override;
  HRESULT SetTime(const REFERENCE_TIME* start, const REFERENCE_TIME* stop) override;
  HRESULT IsSyncPoint() override { return sync_point_ ? S_OK : S_FALSE; }
  HRESULT SetSyncPoint(BOOL sync) override;
  HRESULT IsPreroll() override { return preroll_ ? S_OK : S_FALSE; }
  HRESULT SetPreroll(BOOL preroll) override;
  LONG GetActualDataLength() override { return actual_length_; }
  HRESULT SetActualDataLength(LONG length) override;
  HRESULT GetMediaType(AM_MEDIA_TYPE** mt) override;
  HRESULT SetMediaType(const AM_MEDIA_TYPE* mt) override;
  HRESULT IsDiscontinuity() override { return discontinuity_ ? S_OK : S_FALSE; }
  HRESULT SetDiscontinuity(BOOL discontinuity) override;

 private:
  CMediaSample(std::unique_ptr<BYTE[]> buffer, LONG size);

  std::unique_ptr<BYTE[]> buffer_;
  LONG size_;
  LONG actual_length_ = 0;
  std::optional<REFERENCE_TIME> start_;
  std::optional<REFERENCE_TIME> stop_;
  bool sync_point_ = false;
  bool preroll_ = false;
  bool discontinuity_ = false;
  std::unique_ptr<CMediaType> media_type_;
};

}  // namespace tollimar::mux
