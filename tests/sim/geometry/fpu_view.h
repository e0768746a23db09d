// The view's arithmetic in the FPU's doubles, the same operations in the
// same order: the reference the software backend's shortcuts are tested
// against.
#pragma once

#include <cmath>
#include <cstdint>

#include "numeric/constants.h"
#include "sim/control/types.h"
#include "support/test_support.h"

// TwistPrepared's expressions in the FPU's doubles, the same operations in
// the same order.
inline Vector3 TwistWithDoubles(const Vector3 view[3], const Vector3& p) {
  double m[9];
  for (int r = 0; r < 3; ++r) {
    m[3 * r] = D(view[r].x);
    m[3 * r + 1] = D(view[r].y);
    m[3 * r + 2] = D(view[r].z);
  }
  const double a = m[4] * m[8] - m[7] * m[5], b = m[1] * m[8] - m[7] * m[2];
  const double c = m[1] * m[5] - m[4] * m[2];
  const double det = m[0] * a - m[3] * b + m[6] * c;
  const double px = D(p.x), py = D(p.y), pz = D(p.z);
  const double py_m5 = py * m[5], m4_pz = m[4] * pz, p3 = m[1] * pz - py * m[2];
  const double p1 = py * m[8] - m[7] * pz;
  const double z = (m4_pz - py_m5) * m[0] - p3 * m[3] + c * px;
  const double x = a * px - p1 * m[3] + (py_m5 - m4_pz) * m[6];
  const double y = p1 * m[0] - b * px + p3 * m[6];
  return Vector3{OfF(static_cast<float>(x / det)), OfF(static_cast<float>(y / det)),
                 OfF(static_cast<float>(z / det))};
}

inline int16_t TruncateSaturating(double v) {
  if (std::isnan(v)) return INT16_MIN;
  const double t = std::trunc(v);
  if (t >= 32767.0) return INT16_MAX;
  if (t <= -32768.0) return INT16_MIN;
  return static_cast<int16_t>(t);
}

// ProjectToPixel's chain in the FPU's doubles, the same operations in the
// same order.
inline ScreenPoint PixelWithDoubles(const Vector3& q, double zoom) {
  const double depth = D(q.z) / zoom;
  return ScreenPoint{TruncateSaturating(D(q.x) / depth + D(kCentreColumn)),
                     TruncateSaturating(D(q.y) / depth * D(kRowFactor) + D(kCentreRow))};
}
