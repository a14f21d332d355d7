#pragma once
// LineRenderer: a poly-line drawn as a camera-facing ribbon (ropes, trails, tracers).
//
// Scene form: {"type": "LineRenderer", "fields": {"positions": [[0,0,0], [0,1,0]],
//   "useWorldSpace": true, "startWidth": 0.05, "endWidth": 0.05,
//   "startColor": [1,1,1,1], "endColor": [1,1,1,1], "enabled": true}}
// "positionCount" may be given instead of "positions" (points at the origin).
#include <vector>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/reflect/type_registry.h"

namespace engine {

class LineRenderer : public Behaviour {
 public:
  static void Reflect(TypeBuilder<LineRenderer>& t);

  // World-space points when set; otherwise points are in the object's local space.
  bool useWorldSpace = true;
  float startWidth = 0.1f;  // metres at the first point
  float endWidth = 0.1f;    // metres at the last point; widths blend along the line's length
  Color startColor = Color::White();
  Color endColor = Color::White();

  int positionCount() const { return static_cast<int>(positions_.size()); }
  // Grows with points at the origin or drops points from the end; negative counts as 0.
  void SetPositionCount(int count);
  // Index in [0, positionCount); an index outside logs an error and changes nothing.
  void SetPosition(int index, const Vec3& position);
  // The point at `index`; outside the range: an error and (0, 0, 0).
  Vec3 GetPosition(int index) const;
  // Replaces every point (and the count).
  void SetPositions(const std::vector<Vec3>& positions);
  const std::vector<Vec3>& positions() const { return positions_; }

  // Both ends at once.
  void SetColor(const Color& c) { startColor = endColor = c; }
  const Color& color() const { return startColor; }
  void SetWidth(float width) { startWidth = endWidth = width; }

  // The points in world space, as they will be drawn.
  std::vector<Vec3> WorldPositions() const;

  void OnEnable() override;
  void OnDisable() override;

 private:
  std::vector<Vec3> positions_;
};

}  // namespace engine
