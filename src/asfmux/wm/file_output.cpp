/*
 * Wraps a stdio file with a 1 MB buffer and keeps the first write error. Once error_ holds a
 * failure, Write and WriteAt return it without writing. WriteAt seeks back to the end so later
 * Writes append.
 */
#include "wm/file_output.h"

#include <cerrno>

#include "kit/errno_result.h"

namespace tollimar::mux::asf {

namespace {
constexpr size_t kBufferSize = 1 << 20;
}

HRESULT FileOutput::Open(const std::string& path) {
  file_.reset();
  error_ = S_OK;
  position_ = 0;
  // errno is cleared so a failing fopen is reported with its own code.
  errno = 0;
  std::FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) return HresultFromErrno(errno);
  file_.reset(f);
  buffer_.resize(kBufferSize);
  std::setvbuf(f, buffer_.data(), _IOFBF, buffer_.size());
  return S_OK;
}

HRESULT FileOutput::Write(const void* data, size_t size) {
  if (FAILED(error_)) return error_;
  if (!file_) return E_UNEXPECTED;
  errno = 0;
  if (std::fwrite(data, 1, size, file_.get()) != size) error_ = HresultFromErrno(errno);
  // The position advances even when the write fails.
  position_ += size;
  return error_;
}

HRESULT FileOutput::WriteAt(uint64_t offset, const void* data, size_t size) {
  if (FAILED(error_)) return error_;
  if (!file_) return E_UNEXPECTED;
  errno = 0;
  if (std::fseek(file_.get(), static_cast<long>(offset), SEEK_SET) != 0 ||
      std::fwrite(data, 1, size, file_.get()) != size || std::fseek(file_.get(), 0, SEEK_END) != 0)
    error_ = HresultFromErrno(errno);
  return error_;
}

HRESULT FileOutput::Close() {
  if (!file_) return error_;
  errno = 0;
  if (std::fclose(file_.release()) != 0 && SUCCEEDED(error_)) error_ = HresultFromErrno(errno);
  // The buffer is freed only after fclose, which flushes through it.
  buffer_.clear();
  buffer_.shrink_to_fit();
  return error_;
}

}  // namespace tollimar::mux::asf
