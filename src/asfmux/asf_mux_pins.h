#pragma once

#include <mutex>

#include "kit/base_pin.h"

namespace tollimar::mux {

class CAsfMuxer;

// What both input pins of the muxer share: samples and end of stream are
// handled under the pin's receive lock, flushes under the filter lock.
class CAsfMuxInputPin : public CRenderedInputPin {
 public:
  CAsfMuxInputPin(const char* object_name, CAsfMuxer* filter, CCritSec* lock, HRESULT* hr, const WCHAR* name);

  HRESULT Run(REFERENCE_TIME start) override;
  HRESULT EndOfStream() override;
  HRESULT BeginFlush() override;
  HRESULT EndFlush() override;
  HRESULT Receive(IMediaSample* sample) override;
  HRESULT ReceiveCanBlock() override { return S_OK; }

  // Hands a sample to the writer.
  virtual HRESULT ReceiveSample(IMediaSample* sample);

  void SetCompletionNotified() { completed_notified_ = true; }

 protected:
  CAsfMuxer* muxer_;
  // Taken again when a refused type change ends the stream from inside Receive.
  std::recursive_mutex receive_lock_;
};

class CAsfMuxAudioPin : public CAsfMuxInputPin {
 public:
  CAsfMuxAudioPin(CAsfMuxer* filter, CCritSec* lock, HRESULT* hr);
  HRESULT CheckMediaType(const CMediaType* mt) override;
  HRESULT ReceiveSample(IMediaSample* sample) override;
};

class CAsfMuxVideoPin : public CAsfMuxInputPin {
 public:
  CAsfMuxVideoPin(CAsfMuxer* filter, CCritSec* lock, HRESULT* hr);
  HRESULT CheckMediaType(const CMediaType* mt) override;
  HRESULT ReceiveSample(IMediaSample* sample) override;
};

}  // namespace tollimar::mux
