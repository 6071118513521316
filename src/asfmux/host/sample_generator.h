#pragma once

#include "kit/unknown.h"

namespace tollimar::mux::host {

// Makes the samples of one stream, in time order.
class SampleGenerator {
 public:
  virtual ~SampleGenerator() = default;
  virtual const CMediaType& MediaType() const = 0;
  // The next sample, or null at the end of the stream (*error tells a failure).
  virtual ComPtr<IMediaSample> Next(HRESULT* error) = 0;
  // Length of the whole stream in 100 ns units.
  virtual REFERENCE_TIME Duration() const = 0;
};

}  // namespace tollimar::mux::host
