/*
 * Holds the waiting keys in a fixed ring: head marks the oldest, count how many follow, and both
 * wrap past the last slot.
 */
#include "app/input/key_queue.h"

namespace {

uint8_t keys[kKeyQueueCapacity];
int head = 0;
int count = 0;

}  // namespace

bool KeyQueuePush(uint8_t key) {
  if (count == kKeyQueueCapacity) return false;
  keys[(head + count) % kKeyQueueCapacity] = key;
  ++count;
  return true;
}

bool KeyQueuePushPair(uint8_t first, uint8_t second) {
  // Tested before either push, so a pair is never split: with 14 of 15 slots taken, both codes are
  // refused.
  if (count > kKeyQueueCapacity - 2) return false;
  KeyQueuePush(first);
  KeyQueuePush(second);
  return true;
}

bool KeyQueueEmpty() { return count == 0; }

uint8_t KeyQueuePop() {
  const uint8_t key = keys[head];
  head = (head + 1) % kKeyQueueCapacity;
  --count;
  return key;
}

void KeyQueueClear() { head = count = 0; }

KeyQueueContents KeyQueueSave() {
  KeyQueueContents contents{};
  contents.count = count;
  for (int k = 0; k < count; ++k) contents.keys[k] = keys[(head + k) % kKeyQueueCapacity];
  return contents;
}

void KeyQueueRestore(const KeyQueueContents& contents) {
  KeyQueueClear();
  for (int k = 0; k < contents.count; ++k) KeyQueuePush(contents.keys[k]);
}
