/*
 * Fills the key queue to one short of its capacity and checks that a pair of codes is then refused
 * whole, leaving the last place free for a single key.
 */
#include "app/input/key_queue.h"

#include <gtest/gtest.h>

namespace {

TEST(KeyQueue, ATwoCodeKeyNeedsRoomForBoth) {
  KeyQueueClear();
  for (int k = 0; k < kKeyQueueCapacity - 1; ++k) ASSERT_TRUE(KeyQueuePush('a'));
  EXPECT_FALSE(KeyQueuePushPair(0, 72));
  EXPECT_TRUE(KeyQueuePush('b'));
  EXPECT_FALSE(KeyQueuePush('c'));
  for (int k = 0; k < kKeyQueueCapacity - 1; ++k) KeyQueuePop();
  EXPECT_EQ(KeyQueuePop(), 'b');
  EXPECT_TRUE(KeyQueuePushPair(0, 72));
  EXPECT_EQ(KeyQueuePop(), 0);
  EXPECT_EQ(KeyQueuePop(), 72);
  EXPECT_TRUE(KeyQueueEmpty());
}

}  // namespace
