/*
 * Implements the muxer filter: it owns a video pin, an audio pin, a writer that produces the file,
 * and a seeking pass-through created on demand. State changes run under filter_lock_: a Pause from
 * stopped opens the file through the writer, and Stop has the writer finish it before the base
 * class stops. The pins call CheckEndOfStreams as their streams end, and it posts one EC_COMPLETE
 * once every connected pin has finished. The IFileSinkFilter calls store and read back the file
 * name held by the writer.
 */
#include "asf_mux_filter.h"

#include <cstring>
#include <new>

#include "asf_mux_ids.h"
#include "kit/wide_text.h"

namespace tollimar::mux {

CUnknown* CAsfMuxer::CreateInstance(IUnknown* outer, HRESULT* hr) {
  // The nothrow new gives null instead of throwing, so an allocation failure becomes
  // E_OUTOFMEMORY.
  auto* filter = new (std::nothrow) CAsfMuxer(outer, hr);
  if (!filter) {
    *hr = E_OUTOFMEMORY;
    return nullptr;
  }
  if (FAILED(*hr)) {
    // Nobody holds a reference yet: take one and let it go to free the object.
    filter->NonDelegatingAddRef();
    filter->NonDelegatingRelease();
    return nullptr;
  }
  return filter;
}

CAsfMuxer::CAsfMuxer(IUnknown* outer, HRESULT* hr)
    : CBaseFilter("ASF Muxer", outer, &filter_lock_, CLSID_AsfMuxer) {
  // Each member is created with nothrow new; any null sets E_OUTOFMEMORY, which CreateInstance
  // checks before freeing the half-built object.
  video_pin_.reset(new (std::nothrow) CAsfMuxVideoPin(this, &filter_lock_, hr));
  audio_pin_.reset(new (std::nothrow) CAsfMuxAudioPin(this, &filter_lock_, hr));
  writer_.reset(new (std::nothrow) CAsfMuxWriter(this));
  if (!video_pin_ || !audio_pin_ || !writer_) *hr = E_OUTOFMEMORY;
}

CAsfMuxer::~CAsfMuxer() {
  // The pass-through was given a pointer to the video pin, so it is released before the pin.
  pass_through_.reset();
  video_pin_.reset();
  audio_pin_.reset();
  writer_.reset();
}

HRESULT CAsfMuxer::NonDelegatingQueryInterface(REFIID riid, void** ppv) {
  if (!ppv) return E_POINTER;
  if (riid == IID_IMediaPosition || riid == IID_IMediaSeeking) {
    CAutoLock lock(filter_lock_);
    // Created only on the first seeking query, under the filter lock, so two queries cannot both
    // create it.
    if (!pass_through_) {
      HRESULT hr = S_OK;
      pass_through_.reset(new (std::nothrow) CPosPassThru("Pass Through", GetOwner(), &hr, video_pin_.get()));
      if (!pass_through_) return E_OUTOFMEMORY;
      if (FAILED(hr)) {
        pass_through_.reset();
        return hr;
      }
    }
    // The pass-through answers both seeking interfaces for the video pin.
    return pass_through_->NonDelegatingQueryInterface(riid, ppv);
  }
  if (riid == IID_IFileSinkFilter) return GetInterface(static_cast<IFileSinkFilter*>(this), ppv);
  return CBaseFilter::NonDelegatingQueryInterface(riid, ppv);
}

CBasePin* CAsfMuxer::GetPin(int n) {
  // Index 0 is video and 1 is audio; any other index gives null, matching the pin count of 2.
  if (n == 0) return video_pin_.get();
  if (n == 1) return audio_pin_.get();
  return nullptr;
}

HRESULT CAsfMuxer::Stop() {
  CAutoLock lock(filter_lock_);
  // The writer finishes the file under the filter lock before the base class moves to stopped.
  writer_->FinishFile();
  return CBaseFilter::Stop();
}

HRESULT CAsfMuxer::Pause() {
  CAutoLock lock(filter_lock_);
  // Pausing with no connected pin is refused, so no file is started here for a filter with nothing
  // connected.
  if (!audio_pin_->IsConnected() && !video_pin_->IsConnected()) return E_UNEXPECTED;
  // Only the move from stopped starts a file; a Pause that comes from running keeps writing the
  // same file.
  if (IsStopped()) {
    const HRESULT hr = writer_->StartFile();
    if (FAILED(hr)) return hr;
  }
  return CBaseFilter::Pause();
}

HRESULT CAsfMuxer::Run(REFERENCE_TIME start) {
  CAutoLock lock(filter_lock_);
  return CBaseFilter::Run(start);
}

HRESULT CAsfMuxer::SetFileName(const WCHAR* file_name, const AM_MEDIA_TYPE* /*mt*/) {
  if (!file_name) return E_POINTER;
  // A name of 259 wide characters is accepted; one of 260 is refused.
  if (WideLength(file_name) > kMaxFileNameLength) return HresultFromWin32(ERROR_FILENAME_EXCED_RANGE);
  writer_->SetFileName(file_name);
  return S_OK;
}

HRESULT CAsfMuxer::GetCurFile(WCHAR** file_name, AM_MEDIA_TYPE* mt) {
  if (!file_name) return E_POINTER;
  *file_name = nullptr;
  // The media type is zeroed rather than filled.
  if (mt) std::memset(static_cast<void*>(mt), 0, sizeof(AM_MEDIA_TYPE));
  *file_name = WideDupTaskMem(writer_->FileName());
  return *file_name ? S_OK : E_OUTOFMEMORY;
}

void CAsfMuxer::CheckEndOfStreams() {
  std::lock_guard<std::mutex> lock(end_of_stream_lock_);
  CAsfMuxInputPin* pins[] = {video_pin_.get(), audio_pin_.get()};
  // A connected pin that is still streaming defers completion; unconnected pins do not count.
  for (CAsfMuxInputPin* pin : pins)
    if (pin->IsConnected() && !pin->AtEndOfStream()) return;
  // If either pin is already marked, completion was reported for this run, so it is not sent
  // twice.
  for (CAsfMuxInputPin* pin : pins)
    if (pin->CompletionNotified()) return;
  NotifyEvent(EC_COMPLETE, S_OK, reinterpret_cast<LONG_PTR>(static_cast<IBaseFilter*>(this)));
  // Both pins are marked, connected or not, so any later call returns early until a pin's Run
  // clears its mark.
  for (CAsfMuxInputPin* pin : pins) pin->SetCompletionNotified();
}

}  // namespace tollimar::mux
