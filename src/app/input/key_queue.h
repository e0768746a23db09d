// The keyboard queue: keys waiting to be read by getch, in the order they
// arrived.  Bounded like a PC keyboard's buffer; a key arriving while it is
// full is dropped.
#pragma once

#include <cstdint>

constexpr int kKeyQueueCapacity = 15;

// False when the queue was full and the key was dropped.
bool KeyQueuePush(uint8_t key);
// A key that arrives as two codes (0 and a scan code): both or neither.
bool KeyQueuePushPair(uint8_t first, uint8_t second);
bool KeyQueueEmpty();
uint8_t KeyQueuePop();  // only when not empty
void KeyQueueClear();

// The waiting keys, kept to put them back (a replay that flies the flight
// again from its start).
struct KeyQueueContents {
  uint8_t keys[kKeyQueueCapacity];
  int count;
};
KeyQueueContents KeyQueueSave();
void KeyQueueRestore(const KeyQueueContents& contents);
