#include "app/pictures/deflate_huffman.h"

#include <algorithm>

namespace {

constexpr int kMaxSymbols = 288;
constexpr int kMaxDepth = 2 * kMaxSymbols;

struct Leaf {
  uint32_t count;
  int symbol;
};

// Depths of the leaves (in the sorted order) of a Huffman tree built by the
// two-queue method: leaves in ascending count, merged nodes are made in
// ascending weight, so the two lightest are always at one of the fronts.
void TreeDepths(const Leaf* leaves, int leaf_count, int* depths) {
  uint64_t weight[2 * kMaxSymbols];
  int parent[2 * kMaxSymbols];
  for (int k = 0; k < leaf_count; ++k) weight[k] = leaves[k].count;
  int next_leaf = 0, next_node = leaf_count, node_count = leaf_count;
  auto take_lightest = [&]() {
    const bool leaf = next_leaf < leaf_count &&
                      (next_node == node_count || weight[next_leaf] <= weight[next_node]);
    return leaf ? next_leaf++ : next_node++;
  };
  while (node_count < 2 * leaf_count - 1) {
    const int a = take_lightest();
    const int b = take_lightest();
    weight[node_count] = weight[a] + weight[b];
    parent[a] = parent[b] = node_count;
    ++node_count;
  }
  // Parents are made after their children: one pass from the root down.
  int depth[2 * kMaxSymbols];
  depth[node_count - 1] = 0;
  for (int node = node_count - 2; node >= 0; --node) depth[node] = depth[parent[node]] + 1;
  for (int k = 0; k < leaf_count; ++k) depths[k] = depth[k];
}

// Makes the number of codes of each length fit max_length: the longer codes
// are moved up to the limit, then codes are lengthened from the longest
// length below the limit until the lengths again make a complete code.
void LimitLengths(int* codes_of_length, int max_length) {
  for (int length = max_length + 1; length <= kMaxDepth; ++length) {
    codes_of_length[max_length] += codes_of_length[length];
    codes_of_length[length] = 0;
  }
  uint64_t kraft = 0;  // in units of 2^-max_length
  for (int length = 1; length <= max_length; ++length) {
    kraft += uint64_t(codes_of_length[length]) << (max_length - length);
  }
  while (kraft > (uint64_t{1} << max_length)) {
    --codes_of_length[max_length];
    for (int length = max_length - 1; length > 0; --length) {
      if (codes_of_length[length] == 0) continue;
      --codes_of_length[length];
      codes_of_length[length + 1] += 2;
      break;
    }
    --kraft;
  }
}

}  // namespace

void BuildCodeLengths(const uint32_t* counts, int count, int max_length, uint8_t* lengths) {
  Leaf leaves[kMaxSymbols];
  int leaf_count = 0;
  for (int symbol = 0; symbol < count; ++symbol) {
    lengths[symbol] = 0;
    if (counts[symbol] != 0) leaves[leaf_count++] = {counts[symbol], symbol};
  }
  // A lone symbol (or none) still gets a complete code of two one-bit codes.
  for (int symbol = 0; leaf_count < 2 && symbol < count; ++symbol) {
    if (counts[symbol] == 0 && (leaf_count == 0 || leaves[0].symbol != symbol)) {
      leaves[leaf_count++] = {0, symbol};
    }
  }
  std::sort(leaves, leaves + leaf_count, [](const Leaf& a, const Leaf& b) {
    return a.count != b.count ? a.count < b.count : a.symbol < b.symbol;
  });
  int depths[kMaxSymbols];
  TreeDepths(leaves, leaf_count, depths);
  int codes_of_length[kMaxDepth + 1] = {};
  int deepest = 0;
  for (int k = 0; k < leaf_count; ++k) {
    ++codes_of_length[depths[k]];
    deepest = std::max(deepest, depths[k]);
  }
  if (deepest > max_length) LimitLengths(codes_of_length, max_length);
  // The rarest symbols take the longest codes.
  int k = 0;
  for (int length = max_length; length > 0; --length) {
    for (int n = 0; n < codes_of_length[length]; ++n) lengths[leaves[k++].symbol] = length;
  }
}

void BuildCanonicalCodes(const uint8_t* lengths, int count, uint16_t* codes) {
  int codes_of_length[16] = {};
  for (int symbol = 0; symbol < count; ++symbol) ++codes_of_length[lengths[symbol]];
  codes_of_length[0] = 0;
  int next_code[16] = {};
  for (int length = 1, code = 0; length < 16; ++length) {
    code = (code + codes_of_length[length - 1]) << 1;
    next_code[length] = code;
  }
  for (int symbol = 0; symbol < count; ++symbol) {
    const int length = lengths[symbol];
    if (length == 0) continue;
    int code = next_code[length]++, reversed = 0;
    for (int bit = 0; bit < length; ++bit, code >>= 1) reversed = reversed << 1 | (code & 1);
    codes[symbol] = static_cast<uint16_t>(reversed);
  }
}
