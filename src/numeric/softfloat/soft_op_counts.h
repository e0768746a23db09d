// Operation counts of the software arithmetic, for a counting build
// (configured with -DWINGSIM_COUNT_SOFT_OPS=ON): every F64 operation of the
// soft backend and every hand-off from an inline entry point to an
// out-of-line routine adds one to its tally.  In an ordinary build the
// counting macro is empty and nothing is stored.
#pragma once

#include <cstdint>

enum class SoftOp {
  kAdd,
  kSub,
  kMul,
  kDiv,
  kDivByShared,  // a division by a prepared divisor
  kPrepareDivisor,
  kWiden,   // binary32 to binary64
  kNarrow,  // binary64 to binary32
  kTruncToI16,
  kFromInt,
  kSqrt,
  kCompare,
  kUnpacked,      // an add, sub, mul or div on unpacked operands (also counted above)
  kZeroOperand,   // an add, sub, mul or div with a zero operand
  kOutOfLine,     // an operation that left the inline path through a call
  kExactProduct,  // a mul of two widened binary32 values, formed without rounding (also kMul)
  kExactSum,      // an add or sub of two such products (also kAdd or kSub)
  kOnGrid,        // an add, sub or mul done on the fixed integer grid (also counted above)
  kCount
};

#if WINGSIM_COUNT_SOFT_OPS
extern uint64_t g_soft_op_counts[static_cast<int>(SoftOp::kCount)];
#define SOFT_COUNT(op) (++g_soft_op_counts[static_cast<int>(SoftOp::op)])
#define SOFT_COUNT_IF(condition, op) ((condition) ? SOFT_COUNT(op) : 0)
#else
#define SOFT_COUNT(op) ((void)0)
#define SOFT_COUNT_IF(condition, op) ((void)sizeof(condition))
#endif

// The name of each tally, in the order of SoftOp, for reports.
const char* SoftOpName(SoftOp op);
