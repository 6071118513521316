#pragma once

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "kit/com_types.h"

namespace tollimar::mux::asf {

// A file written through a large buffer, with the first error remembered.
class FileOutput {
 public:
  HRESULT Open(const std::string& path);
  HRESULT Write(const void* data, size_t size);
  // Writes over bytes written before (the header, once sizes are known).
  HRESULT WriteAt(uint64_t offset, const void* data, size_t size);
  HRESULT Close();
  bool IsOpen() const { return static_cast<bool>(file_); }
  uint64_t Position() const { return position_; }

 private:
  struct Closer {
    void operator()(std::FILE* f) const { std::fclose(f); }
  };
  std::vector<char> buffer_;  // declared first: the file is closed (and flushed) before it goes
  std::unique_ptr<std::FILE, Closer> file_;
  uint64_t position_ = 0;
  HRESULT error_ = S_OK;
};

}  // namespace tollimar::mux::asf
