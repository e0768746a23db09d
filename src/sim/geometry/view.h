#pragma once

#include "sim/control/types.h"
#include "sim/geometry/twist_factors.h"

// view[0] right, view[1] up, view[2] forward: the pilot's view aimed at target.
void CalcViewVectors(const Vector3& target, Vector3 view[3]);
// The same from the two angles' sines and cosines.  The software backend's
// CalcViewVectors takes most targets from an estimate instead
// (sim/geometry/view_estimate.h), with the same bits.
void ViewVectorsByTrig(const Vector3& target, Vector3 view[3]);
// The view coordinates of world point p; out must not be p.
void TwistPoint(const Vector3& p, const Vector3 view[3], Vector3& out);

// TwistPoint for many points of one view: PrepareTwist forms the factors
// once.  Gives the same bits as TwistPoint, which forms them at every call.
void PrepareTwist(const Vector3 view[3], TwistFactors& f);
void TwistPrepared(const Vector3& p, const TwistFactors& f, Vector3& out);
// TwistPrepared for a point that is of use only in front of the pilot: false,
// with out.z alone set, when the depth is below zero.
bool TwistInFront(const Vector3& p, const TwistFactors& f, Vector3& out);
// The pixel of view point q under the zoom fG.
void ProjectToPixel(const Vector3& q, ScreenPoint& s);
void ProjectToPoints(const Vector3& q, ScreenPoint& s);
// The same for many points of one frame, with the zoom prepared once as
// F64Divisor(fG).
void ProjectToPixel(const Vector3& q, const F64Divisor& zoom, ScreenPoint& s);
void ProjectToPoints(const Vector3& q, const F64Divisor& zoom, ScreenPoint& s);

// The pixel of world point p: TwistPrepared, then ProjectToPixel.
void ProjectPrepared(const Vector3& p, const TwistFactors& f, const F64Divisor& zoom,
                     ScreenPoint& s);
// The same for a point of use only in front of the pilot (TwistInFront):
// false, with s not set, when the depth is below zero.
bool ProjectInFront(const Vector3& p, const TwistFactors& f, const F64Divisor& zoom,
                    ScreenPoint& s);

#if WINGSIM_SOFT_FLOAT
// The same two for a point whose grid data the caller keeps: on_grid is
// PreparePointOnGrid(p) (sim/geometry/twist_grid.h).
void ProjectPrepared(const Vector3& p, const PointOnGrid& on_grid, const TwistFactors& f,
                     const F64Divisor& zoom, ScreenPoint& s);
bool ProjectInFront(const Vector3& p, const PointOnGrid& on_grid, const TwistFactors& f,
                    const F64Divisor& zoom, ScreenPoint& s);
#endif
