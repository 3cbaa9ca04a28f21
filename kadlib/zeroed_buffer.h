// A zero-filled heap buffer that reports a failed allocation instead of throwing, and frees itself
// on every path.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <new>
#include <span>

namespace kad {

class ZeroedBuffer {
 public:
  explicit ZeroedBuffer(std::size_t size)
      : data_(new (std::nothrow) std::uint8_t[size]()), size_(data_ ? size : 0) {}

  bool ok() const { return data_ != nullptr; }
  std::uint8_t* data() { return data_.get(); }
  std::size_t size() const { return size_; }
  std::span<std::uint8_t> span() { return {data_.get(), size_}; }

 private:
  std::unique_ptr<std::uint8_t[]> data_;
  std::size_t size_;
};

// A zero-initialised record of type T on the heap (the large controller structures).
template <typename T>
std::unique_ptr<T> MakeZeroed() {
  return std::unique_ptr<T>(new (std::nothrow) T());
}

}  // namespace kad
