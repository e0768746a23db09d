// Under AddressSanitizer the sanitizer's allocator reports every allocation
// to a hook.  Otherwise this program replaces malloc and its relatives with
// a simple allocator of its own (memory is taken from large mapped blocks
// and never reused), which sees every allocation, including those the C
// library makes for itself.  The test programs are single-threaded.
#include "allocation_counter.h"

#include <sys/mman.h>

#include <atomic>
#include <cerrno>
#include <cstddef>
#include <cstring>

namespace {

std::atomic<bool> counting{false};
std::atomic<int64_t> allocations{0};
bool (*condition)() = nullptr;

void Note() {
  if (!counting.load(std::memory_order_relaxed)) return;
  if (condition == nullptr || condition()) allocations.fetch_add(1);
}

}  // namespace

void StartCountingAllocations(bool (*only_while)()) {
  condition = only_while;
  allocations = 0;
  counting = true;
}
void StopCountingAllocations() { counting = false; }
int64_t CountedAllocations() { return allocations.load(); }

#if defined(__SANITIZE_ADDRESS__)

// From the sanitizer runtime (GCC does not install its header).
extern "C" int __sanitizer_install_malloc_and_free_hooks(void (*on_malloc)(const volatile void*,
                                                                           size_t),
                                                         void (*on_free)(const volatile void*));

namespace {

void OnMalloc(const volatile void*, size_t) { Note(); }
void OnFree(const volatile void*) {}

const int installed = __sanitizer_install_malloc_and_free_hooks(OnMalloc, OnFree);

}  // namespace

#else

namespace {

constexpr size_t kBlockSize = size_t{64} << 20;
constexpr size_t kHeader = 16;  // keeps every block 16-byte aligned

char* next_free = nullptr;
size_t left_in_block = 0;

size_t RoundUp(size_t n, size_t to) { return (n + to - 1) / to * to; }

// size bytes aligned to align (a power of two, at least 16), with the size
// stored just before them.
void* Take(size_t size, size_t align) {
  if (size > kBlockSize / 2) return nullptr;
  size_t need = RoundUp(kHeader + size, 16) + align;
  if (need > left_in_block) {
    void* block =
        mmap(nullptr, kBlockSize, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (block == MAP_FAILED) return nullptr;
    next_free = static_cast<char*>(block);
    left_in_block = kBlockSize;
  }
  const auto start = reinterpret_cast<uintptr_t>(next_free) + kHeader;
  const uintptr_t aligned = RoundUp(start, align);
  char* result = reinterpret_cast<char*>(aligned);
  const size_t used = static_cast<size_t>(result + RoundUp(size, 16) - next_free);
  next_free += used;
  left_in_block -= used;
  std::memcpy(result - sizeof(size_t), &size, sizeof size);
  return result;
}

size_t SizeOf(void* p) {
  size_t size;
  std::memcpy(&size, static_cast<char*>(p) - sizeof size, sizeof size);
  return size;
}

void* Allocate(size_t size, size_t align) {
  Note();
  void* p = Take(size == 0 ? 1 : size, align < 16 ? 16 : align);
  if (p == nullptr) errno = ENOMEM;
  return p;
}

}  // namespace

extern "C" {

void* malloc(size_t size) { return Allocate(size, 16); }
void free(void*) {}
void* calloc(size_t count, size_t size) {
  if (size != 0 && count > SIZE_MAX / size) return nullptr;
  return Allocate(count * size, 16);  // mapped memory is already zero, never reused
}
void* realloc(void* old, size_t size) {
  void* p = Allocate(size, 16);
  if (p != nullptr && old != nullptr) {
    const size_t old_size = SizeOf(old);
    std::memcpy(p, old, old_size < size ? old_size : size);
  }
  return p;
}
void* memalign(size_t align, size_t size) { return Allocate(size, align); }
void* aligned_alloc(size_t align, size_t size) { return Allocate(size, align); }
int posix_memalign(void** out, size_t align, size_t size) {
  *out = Allocate(size, align);
  return *out != nullptr ? 0 : ENOMEM;
}
void* valloc(size_t size) { return Allocate(size, 4096); }
void* pvalloc(size_t size) { return Allocate(RoundUp(size, 4096), 4096); }
size_t malloc_usable_size(void* p) { return p != nullptr ? SizeOf(p) : 0; }

}  // extern "C"

#endif
