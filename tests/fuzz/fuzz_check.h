// What the fuzz programs share: a check that reports and aborts (libFuzzer
// then saves the input), and a reader that takes values off the input.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#define FUZZ_CHECK(condition, ...)                                                         \
  do {                                                                                     \
    if (!(condition)) {                                                                    \
      std::fprintf(stderr, "%s:%d: check failed: %s\n  ", __FILE__, __LINE__, #condition); \
      std::fprintf(stderr, __VA_ARGS__);                                                   \
      std::fprintf(stderr, "\n");                                                          \
      std::abort();                                                                        \
    }                                                                                      \
  } while (0)

// For the checking code's own pixel loops, which read only memory they know
// to be valid: left uninstrumented, they would fill the fuzzer's coverage
// tables and slow every run many times over.
#if defined(__clang__)
#define FUZZ_NO_COVERAGE __attribute__((no_sanitize("coverage", "address", "undefined")))
#else
#define FUZZ_NO_COVERAGE
#endif

// Takes fixed-size values off the front of the input; past its end every
// value reads as zero.
class FuzzInput {
 public:
  FuzzInput(const uint8_t* data, size_t size) : data_(data), size_(size) {}

  bool Empty() const { return position_ >= size_; }
  size_t Remaining() const { return Empty() ? 0 : size_ - position_; }
  uint8_t Byte() { return Empty() ? 0 : data_[position_++]; }
  template <typename T>
  T Take() {
    uint8_t bytes[sizeof(T)] = {};
    for (size_t k = 0; k < sizeof(T); ++k) bytes[k] = Byte();
    T value;
    std::memcpy(&value, bytes, sizeof value);
    return value;
  }

 private:
  const uint8_t* data_;
  size_t size_;
  size_t position_ = 0;
};
