/*
 * Stores the points of a poly-line and hands them out in world space for drawing. Points are kept
 * exactly as given, and useWorldSpace decides how WorldPositions reads them. The component is in
 * its world's FxSystem line list between OnEnable and OnDisable.
 */
#include "engine/fx/line_renderer.h"

#include <string>

#include "engine/core/log.h"
#include "engine/core/transform.h"
#include "engine/fx/fx_system.h"

namespace engine {

void LineRenderer::Reflect(TypeBuilder<LineRenderer>& t) {
  // Both position properties go through setters that change the same vector, so whichever is
  // applied last decides the count.
  t.base<Behaviour>()
      .property("positionCount", &LineRenderer::positionCount, &LineRenderer::SetPositionCount)
      .property("positions", &LineRenderer::positions, &LineRenderer::SetPositions)
      .field("useWorldSpace", &LineRenderer::useWorldSpace)
      .field("startWidth", &LineRenderer::startWidth)
      .field("endWidth", &LineRenderer::endWidth)
      .field("startColor", &LineRenderer::startColor)
      .field("endColor", &LineRenderer::endColor);
}

// Existing points keep their values: going from 2 to 4 appends two origin points, and going from 4
// to 2 drops the last two.
void LineRenderer::SetPositionCount(int count) { positions_.resize(count > 0 ? count : 0, Vec3(0.0f)); }

// The line does not grow here, so set the count first. With 3 points the valid indices are 0, 1
// and 2.
void LineRenderer::SetPosition(int index, const Vec3& position) {
  if (index < 0 || index >= positionCount()) {
    LogError("LineRenderer '" + name() + "': SetPosition index " + std::to_string(index) + " is outside 0.." +
             std::to_string(positionCount() - 1));
    return;
  }
  positions_[index] = position;
}

Vec3 LineRenderer::GetPosition(int index) const {
  if (index < 0 || index >= positionCount()) {
    LogError("LineRenderer '" + name() + "': GetPosition index " + std::to_string(index) + " is outside 0.." +
             std::to_string(positionCount() - 1));
    return Vec3(0.0f);
  }
  return positions_[index];
}

void LineRenderer::SetPositions(const std::vector<Vec3>& positions) { positions_ = positions; }

// Returns a copy in either mode. Local points are transformed again on each call, so the line
// follows its object as it moves, turns or scales.
std::vector<Vec3> LineRenderer::WorldPositions() const {
  if (useWorldSpace) return positions_;
  std::vector<Vec3> out;
  out.reserve(positions_.size());
  const Transform* t = transform();
  for (const Vec3& p : positions_) out.push_back(t->TransformPoint(p));
  return out;
}

void LineRenderer::OnEnable() { FxSystem::Add(FxSystem::Of(world()).lines_, this); }
void LineRenderer::OnDisable() { FxSystem::Remove(FxSystem::Of(world()).lines_, this); }

}  // namespace engine
