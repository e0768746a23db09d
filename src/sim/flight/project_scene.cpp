#include "sim/flight/project_scene.h"

#include "numeric/constants.h"
#include "sim/control/state.h"
#include "sim/flight/place_on_grid.h"
#include "sim/geometry/twist_grid.h"
#include "sim/geometry/vector_math.h"
#include "sim/geometry/view.h"

namespace {

Vector3 aView[3];    // right, up, forward: the view aimed at the airplane
TwistFactors twist;  // aView prepared for TwistPrepared
F64Divisor zoom;     // fG prepared for the projections of a frame

constexpr int kFirstShadowPoint = 5;
constexpr int16_t kLowestHorizonRow = 480;
constexpr F32 kHorizonNear = F32::FromBits(0x3f800000u);    // 1.0
constexpr F32 kHorizonFarF32 = F32::FromBits(0x44fa0000u);  // 2000.0

#if WINGSIM_SOFT_FLOAT

// The grid data of a point that usually does not move (a body point, a
// scenery point), kept from frame to frame and formed again only when the
// point's bits differ from those it was formed from: the same data from the
// same bits.
template <class Grid, Grid (*Prepare)(const Vector3&)>
class KeptGrid {
 public:
  const Grid& For(const Vector3& p) {
    if (!kept_ || p.x.bits != key_.x.bits || p.y.bits != key_.y.bits || p.z.bits != key_.z.bits) {
      key_ = p;
      grid_ = Prepare(p);
      kept_ = true;
    }
    return grid_;
  }

 private:
  Vector3 key_{};
  Grid grid_{};
  bool kept_ = false;
};

KeptGrid<BodyOnGrid, PrepareBody> keptBody[kAirplanePoints];
KeptGrid<PointOnGrid, PreparePointOnGrid> keptBox[kBoxPoints];
KeptGrid<PointOnGrid, PreparePointOnGrid> keptHorizon[2];

#endif

// One world coordinate of a body point: the three axis terms and the
// position, added in that order, rounded once.
F32 PlaceComponent(const F32Wide (&body)[3], F32Wide right, F32Wide forward, F32Wide up,
                   F32 position) {
  return ToF32(body[0] * right + body[1] * forward + body[2] * up + Unpack(position));
}

void PlaceModelInWorld() {
  const Vector3 &forward = aFlyer[0], &right = aFlyer[1], &up = aFlyer[2];
  // Widened once here rather than for every point: widening is exact.
  const F32Wide rx = Widen(right.x), ry = Widen(right.y), rz = Widen(right.z);
  const F32Wide fx = Widen(forward.x), fy = Widen(forward.y), fz = Widen(forward.z);
  const F32Wide ux = Widen(up.x), uy = Widen(up.y), uz = Widen(up.z);
  const Vector3& at = pAirplanePosition;
#if WINGSIM_SOFT_FLOAT
  PlacementGrid grid;
  PreparePlacementGrid(right, forward, up, at, grid);
#endif
  for (int k = 0; k < kAirplanePoints; ++k) {
    const Vector3& point = pAirplane[k];
    const F32Wide body[3] = {Widen(point.x), Widen(point.y), Widen(point.z)};
    Vector3& placed = pAirplaneInWorld[k];
#if WINGSIM_SOFT_FLOAT
    const BodyOnGrid& on_grid = keptBody[k].For(point);
    if (!PlaceOnGrid(on_grid, grid, 0, placed.x)) placed.x = PlaceComponent(body, rx, fx, ux, at.x);
    if (!PlaceOnGrid(on_grid, grid, 1, placed.y)) placed.y = PlaceComponent(body, ry, fy, uy, at.y);
    if (!PlaceOnGrid(on_grid, grid, 2, placed.z)) placed.z = PlaceComponent(body, rz, fz, uz, at.z);
#else
    placed = Vector3{PlaceComponent(body, rx, fx, ux, at.x), PlaceComponent(body, ry, fy, uy, at.y),
                     PlaceComponent(body, rz, fz, uz, at.z)};
#endif
  }
  for (int k = 0; k < kShadowPoints; ++k) {
    const Vector3& above = pAirplaneInWorld[kFirstShadowPoint + k];
    pShadowInWorld[k] = Vector3{above.x, above.y, kGroundPlaneF32};
  }
}

// Which sides face the pilot, by distance from the eye; a tie is 0.
void DecideVisibleSides() {
  const F64 nose = SquareSum(pAirplaneInWorld[0]);
  bBottomVisible = RootLess(SquareSum(pAirplaneInWorld[1]), nose) ? 1 : 0;
  bAftVisible = RootLess(SquareSum(pAirplaneInWorld[2]), nose) ? 1 : 0;
}

// Scenery behind the pilot is marked with x = -1 (its row is kept); a depth
// of exactly zero is still projected.
void ProjectScenery() {
  for (int k = 0; k < kBoxPoints; ++k) {
#if WINGSIM_SOFT_FLOAT
    const bool in_front = ProjectInFront(pBox[k], keptBox[k].For(pBox[k]), twist, zoom, xBox[k]);
#else
    const bool in_front = ProjectInFront(pBox[k], twist, zoom, xBox[k]);
#endif
    if (!in_front) xBox[k].x = -1;
  }
}

int32_t Magnitude(int16_t n) { return n < 0 ? -int32_t{n} : int32_t{n}; }

// The horizon is the row of a ground point far out along the world axis
// that the airplane is farther from; rows outside 0..480 give 0.
void ProjectHorizon() {
  const int32_t ax = Magnitude(TruncToI16(pAirplanePosition.x));
  const int32_t ay = Magnitude(TruncToI16(pAirplanePosition.y));
  const int along = ax > ay ? 0 : 1;
  const Vector3 far_point = along == 0 ? Vector3{kHorizonFarF32, kHorizonNear, kGroundPlaneF32}
                                       : Vector3{kHorizonNear, kHorizonFarF32, kGroundPlaneF32};
  ScreenPoint h;
#if WINGSIM_SOFT_FLOAT
  ProjectPrepared(far_point, keptHorizon[along].For(far_point), twist, zoom, h);
#else
  ProjectPrepared(far_point, twist, zoom, h);
#endif
  iHorizon = (h.y >= 0 && h.y <= kLowestHorizonRow) ? h.y : 0;
}

void ProjectPolygonPoints(const Vector3* world, ScreenPoint* screen, int count) {
  for (int k = 0; k < count; ++k) ProjectPrepared(world[k], twist, zoom, screen[k]);
}

}  // namespace

void ProjectScene() {
  PlaceModelInWorld();
  DecideVisibleSides();
  CalcViewVectors(pAirplanePosition, aView);
  PrepareTwist(aView, twist);
  zoom = F64Divisor(fG);
  ProjectScenery();
  ProjectHorizon();
  ProjectPolygonPoints(pAirplaneInWorld, iAirplane, kAirplanePoints);
  ProjectPolygonPoints(pShadowInWorld, iShadow, kShadowPoints);
}

const Vector3* ViewBasis() { return aView; }
