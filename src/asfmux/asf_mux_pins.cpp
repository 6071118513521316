/*
 * Implements the muxer's input pins. A shared base handles samples and end of stream under a
 * recursive receive lock and forwards each accepted sample to ReceiveSample. The audio and video
 * pins accept only their own kind of complete format and hand samples to the matching writer call.
 * End of stream is recorded once per stream and reported to the filter, which decides when the
 * whole file is complete.
 */
#include "asf_mux_pins.h"

#include "asf_mux_filter.h"
#include "wm/asf_header.h"

namespace tollimar::mux {

CAsfMuxInputPin::CAsfMuxInputPin(const char* object_name, CAsfMuxer* filter, CCritSec* lock, HRESULT* hr,
                                 const WCHAR* name)
    : CRenderedInputPin(object_name, filter, lock, hr, name), muxer_(filter) {}

HRESULT CAsfMuxInputPin::Run(REFERENCE_TIME /*start*/) {
  // Each run may report completion again; a pin that had already ended before running asks the
  // filter to check at once.
  completed_notified_ = false;
  if (at_end_of_stream_) muxer_->CheckEndOfStreams();
  return S_OK;
}

HRESULT CAsfMuxInputPin::EndOfStream() {
  std::lock_guard<std::recursive_mutex> lock(receive_lock_);
  const HRESULT hr = CheckStreaming();
  // A repeated EndOfStream, or one CheckStreaming refuses, triggers no new check; the streaming
  // check's result is returned either way.
  if (hr == S_OK && !at_end_of_stream_) {
    at_end_of_stream_ = true;
    muxer_->CheckEndOfStreams();
  }
  return hr;
}

HRESULT CAsfMuxInputPin::BeginFlush() {
  // Flushes take the lock the pin was built with, the filter lock that Stop, Pause and Run also
  // hold.
  CAutoLock lock(*lock_);
  return CRenderedInputPin::BeginFlush();
}

HRESULT CAsfMuxInputPin::EndFlush() {
  CAutoLock lock(*lock_);
  return CRenderedInputPin::EndFlush();
}

HRESULT CAsfMuxInputPin::Receive(IMediaSample* sample) {
  if (!sample) return E_POINTER;
  std::lock_guard<std::recursive_mutex> lock(receive_lock_);
  // The base check runs first; any result other than S_OK, S_FALSE included, stops the sample
  // before it reaches the writer.
  const HRESULT hr = CRenderedInputPin::Receive(sample);
  if (hr != S_OK) return hr;
  return ReceiveSample(sample);
}

// The base pin accepts samples and drops them; the audio and video pins override it.
HRESULT CAsfMuxInputPin::ReceiveSample(IMediaSample* /*sample*/) { return S_OK; }

// --- audio ---

CAsfMuxAudioPin::CAsfMuxAudioPin(CAsfMuxer* filter, CCritSec* lock, HRESULT* hr)
    : CAsfMuxInputPin("Audio Input", filter, lock, hr, u"Audio In") {}

HRESULT CAsfMuxAudioPin::CheckMediaType(const CMediaType* mt) {
  if (!mt) return E_POINTER;
  // A format block shorter than its format type promises is refused, not read past its end.
  if (mt->majortype == MEDIATYPE_Audio && mt->formattype == FORMAT_WaveFormatEx && asf::FormatBlockIsComplete(*mt))
    return S_OK;
  return E_FAIL;
}

// The writer's result for the audio sample becomes the pin's Receive result.
HRESULT CAsfMuxAudioPin::ReceiveSample(IMediaSample* sample) { return muxer_->Writer()->WriteAudioSample(sample); }

// --- video ---

CAsfMuxVideoPin::CAsfMuxVideoPin(CAsfMuxer* filter, CCritSec* lock, HRESULT* hr)
    : CAsfMuxInputPin("Video Input", filter, lock, hr, u"Video In") {}

HRESULT CAsfMuxVideoPin::CheckMediaType(const CMediaType* mt) {
  if (!mt) return E_POINTER;
  // Both VIDEOINFO and MPEG-2 video format blocks are accepted, each only when its block is
  // complete.
  const bool video_format = mt->formattype == FORMAT_VideoInfo || mt->formattype == FORMAT_MPEG2Video;
  if (mt->majortype == MEDIATYPE_Video && video_format && asf::FormatBlockIsComplete(*mt)) return S_OK;
  return E_FAIL;
}

HRESULT CAsfMuxVideoPin::ReceiveSample(IMediaSample* sample) { return muxer_->Writer()->WriteVideoSample(sample); }

}  // namespace tollimar::mux
