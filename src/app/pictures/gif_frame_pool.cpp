#include "app/pictures/gif_frame_pool.h"

#include <condition_variable>
#include <cstdlib>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "app/shared/host_port.h"

namespace {

constexpr int kMostThreads = 8;

// Jobs are numbered in the order submitted; job n lives in slot n % size.
struct Pool {
  std::vector<std::unique_ptr<GifFrameJob>> ring;
  std::vector<std::unique_ptr<GifFrameEncoder>> encoders;
  std::vector<std::thread> threads;
  std::vector<bool> encoded;  // per slot
  GifJobWriter write = nullptr;
  std::mutex mutex;
  std::condition_variable work;   // a job to encode, or the end
  std::condition_variable done;   // a job was encoded
  std::condition_variable ready;  // a worker has set itself up
  int workers_ready = 0;
  int64_t submitted = 0;
  int64_t taken = 0;    // by the workers
  int64_t written = 0;  // by the frame thread
  bool stopping = false;
};

Pool* pool = nullptr;

size_t Slot(int64_t job) {
  return static_cast<size_t>(job % static_cast<int64_t>(pool->ring.size()));
}

void Work(GifFrameEncoder* encoder) {
  System().start_helper_thread();
  std::unique_lock lock(pool->mutex);
  ++pool->workers_ready;
  pool->ready.notify_all();
  for (;;) {
    pool->work.wait(lock, [] { return pool->stopping || pool->taken < pool->submitted; });
    if (pool->taken == pool->submitted) return;  // stopping, and nothing left
    const size_t slot = Slot(pool->taken++);
    lock.unlock();
    encoder->Encode(*pool->ring[slot]);
    lock.lock();
    pool->encoded[slot] = true;
    pool->done.notify_all();
  }
}

// Writes the oldest job once encoded; with wait, waits for it.
bool WriteOldest(bool wait) {
  const size_t slot = Slot(pool->written);
  {
    std::unique_lock lock(pool->mutex);
    if (wait) pool->done.wait(lock, [slot] { return pool->encoded[slot]; });
    if (!pool->encoded[slot]) return false;
    pool->encoded[slot] = false;
  }
  pool->write(*pool->ring[slot]);
  ++pool->written;
  return true;
}

}  // namespace

int GifThreadCount() {
  if (const char* text = std::getenv("WINGSIM_GIF_THREADS"); text != nullptr) {
    char* end = nullptr;
    const long count = std::strtol(text, &end, 10);
    if (end != text && *end == 0 && count >= 1 && count <= kMostThreads)
      return static_cast<int>(count);
  }
  const unsigned cores = std::thread::hardware_concurrency();
  return cores == 0 ? 1 : cores < kMostThreads ? static_cast<int>(cores) : kMostThreads;
}

bool GifPoolOpen(int threads, int file_background, GifJobWriter write, int* gif_error) {
  GifPoolClose();
  pool = new Pool;
  pool->write = write;
  // Two jobs a worker: one being encoded while the next waits.
  const size_t slots = 2 * static_cast<size_t>(threads);
  for (size_t k = 0; k < slots; ++k) {
    // Not value-initialised: pages a frame never uses stay untouched.
    pool->ring.emplace_back(new GifFrameJob);
    pool->ring.back()->bytes.reserve(kGifFrameMostBytes);
  }
  pool->encoded.assign(slots, false);
  for (int k = 0; k < threads; ++k) {
    pool->encoders.push_back(std::make_unique<GifFrameEncoder>());
    if (!pool->encoders.back()->Open(file_background, gif_error)) {
      pool->encoders.pop_back();
      GifPoolClose();
      return false;
    }
  }
  for (auto& encoder : pool->encoders) pool->threads.emplace_back(Work, encoder.get());
  // A worker's own set-up (its signal mask, its CPUs) may allocate: it is
  // done before the first frame, not during the flight.
  std::unique_lock lock(pool->mutex);
  pool->ready.wait(lock,
                   [] { return pool->workers_ready == static_cast<int>(pool->threads.size()); });
  return true;
}

bool GifPoolIsOpen() { return pool != nullptr; }

GifFrameJob& GifPoolNextJob() {
  while (pool->submitted - pool->written == static_cast<int64_t>(pool->ring.size()))
    WriteOldest(true);
  return *pool->ring[Slot(pool->submitted)];
}

void GifPoolSubmit() {
  {
    std::lock_guard lock(pool->mutex);
    ++pool->submitted;
  }
  pool->work.notify_one();
  while (pool->written < pool->submitted && WriteOldest(false)) {
  }
}

void GifPoolDrain() {
  while (pool->written < pool->submitted) WriteOldest(true);
}

void GifPoolClose() {
  if (pool == nullptr) return;
  {
    std::lock_guard lock(pool->mutex);
    // Jobs not yet taken are dropped.
    pool->submitted = pool->taken;
    pool->stopping = true;
  }
  pool->work.notify_all();
  for (std::thread& thread : pool->threads) thread.join();
  for (auto& encoder : pool->encoders) encoder->Close();
  delete pool;
  pool = nullptr;
}
