#pragma once

#include "control/types.h"

// view[0] right, view[1] up, view[2] forward: the pilot's view aimed at target.
void CalcViewVectors(const Vector3& target, Vector3 view[3]);
// The view coordinates of world point p; out must not be p.
void TwistPoint(const Vector3& p, const Vector3 view[3], Vector3& out);
// The pixel of view point q under the zoom fG.
void ProjectToPixel(const Vector3& q, ScreenPoint& s);
void ProjectToPoints(const Vector3& q, ScreenPoint& s);
