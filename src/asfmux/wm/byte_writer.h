/*
 * ByteWriter appends little-endian integers, GUIDs, raw bytes and UTF-16 text to a caller's
 * vector, and can overwrite earlier values by offset. ObjectScope uses it to frame an object: it
 * writes the id and a zero size, and its destructor patches in the object's full length. Scopes
 * therefore nest, and an object's size is final only once its scope ends.
 */
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "kit/guid.h"

namespace tollimar::mux::asf {

// Appends little-endian values to a byte vector; can patch values written earlier.
class ByteWriter {
 public:
  explicit ByteWriter(std::vector<uint8_t>* out) : out_(out) {}

  void U8(uint8_t v) { out_->push_back(v); }
  void U16(uint16_t v) { Little(v, 2); }
  void U32(uint32_t v) { Little(v, 4); }
  void U64(uint64_t v) { Little(v, 8); }
  void Guid(const GUID& g) {
    uint8_t bytes[16];
    GuidToBytes(g, bytes);
    out_->insert(out_->end(), bytes, bytes + 16);
  }
  void Bytes(const void* data, size_t size) {
    const auto* p = static_cast<const uint8_t*>(data);
    out_->insert(out_->end(), p, p + size);
  }
  // UTF-16LE characters, without a terminator.
  void Utf16(const std::u16string& text) {
    for (char16_t c : text) U16(static_cast<uint16_t>(c));
  }
  size_t Position() const { return out_->size(); }
  void PatchU32(size_t at, uint32_t v) { Patch(at, v, 4); }
  void PatchU64(size_t at, uint64_t v) { Patch(at, v, 8); }

 private:
  // Overwrites in place without growing the vector, so at plus the width must lie within what is
  // already written.
  void Patch(size_t at, uint64_t v, int bytes) {
    for (int i = 0; i < bytes; ++i) (*out_)[at + i] = static_cast<uint8_t>(v >> (8 * i));
  }
  void Little(uint64_t v, int bytes) {
    for (int i = 0; i < bytes; ++i) out_->push_back(static_cast<uint8_t>(v >> (8 * i)));
  }
  std::vector<uint8_t>* out_;
};

// Writes an object: its id, a size field patched when the body is done.
class ObjectScope {
 public:
  ObjectScope(ByteWriter& writer, const GUID& id) : writer_(writer) {
    start_ = writer_.Position();
    writer_.Guid(id);
    writer_.U64(0);
  }
  // The size counts the 24 bytes of id and size field too, so an object with a 10-byte body stores
  // 34.
  ~ObjectScope() { writer_.PatchU64(start_ + 16, writer_.Position() - start_); }
  ObjectScope(const ObjectScope&) = delete;
  ObjectScope& operator=(const ObjectScope&) = delete;

 private:
  ByteWriter& writer_;
  size_t start_;
};

}  // namespace tollimar::mux::asf
