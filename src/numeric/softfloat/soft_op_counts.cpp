/*
 * Defines the tallies SOFT_COUNT increments in a counting build, and the names for them, which
 * exist in every build.
 */
#include "numeric/softfloat/soft_op_counts.h"

#if WINGSIM_COUNT_SOFT_OPS
uint64_t g_soft_op_counts[static_cast<int>(SoftOp::kCount)];
#endif

const char* SoftOpName(SoftOp op) {
  static const char* const kNames[] = {"add",           "sub",           "mul",
                                       "div",           "div_by_shared", "prepare_divisor",
                                       "widen",         "narrow",        "trunc_i16",
                                       "from_int",      "sqrt",          "compare",
                                       "unpacked",      "zero_operand",  "out_of_line",
                                       "exact_product", "exact_sum",     "on_grid"};
  // Stops the build when a SoftOp lacks a name; a changed order still compiles, so keep both lists
  // aligned.
  static_assert(sizeof kNames / sizeof kNames[0] == static_cast<int>(SoftOp::kCount));
  return kNames[static_cast<int>(op)];
}
