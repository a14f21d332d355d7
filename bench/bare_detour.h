// What the benchmarks' bare-Detour sides share.
#pragma once

#include <recastnavigation/DetourCrowd.h>
#include <recastnavigation/DetourNavMeshQuery.h>

namespace bench {

// The avoidance and the area costs the engine gives its crowd (area 1, roads, costs three times
// a walkway's).
inline void SetUpLikeTheEngine(dtCrowd& crowd) {
  dtObstacleAvoidanceParams op = *crowd.getObstacleAvoidanceParams(0);
  op.velBias = 0.5f;
  op.adaptiveDivs = 5;
  op.adaptiveRings = 2;
  op.adaptiveDepth = 1;
  crowd.setObstacleAvoidanceParams(0, &op);
  dtQueryFilter* filter = crowd.getEditableFilter(0);
  filter->setIncludeFlags(0xffff);
  filter->setAreaCost(0, 1.0f);
  filter->setAreaCost(1, 3.0f);
}

}  // namespace bench
