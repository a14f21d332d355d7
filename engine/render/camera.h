#pragma once
// Camera: a perspective view from its object along the object's forward (+Z), Y up.
// The main camera is the one on the object tagged "MainCamera"; the renderer draws its view,
// unless an enabled camera of a higher `depth` is about (a cut-scene's), whose view covers it.
//
// Scene form: {"type": "Camera", "fields": {"fieldOfView": 60, "nearClipPlane": 0.3,
//   "farClipPlane": 1000, "backgroundColor": [0.5, 0.7, 0.9, 1], "depth": 0, "enabled": true}}
//
// Screen points are in pixels of the drawn frame with the origin at the BOTTOM-LEFT corner
// (x right, y up), and z the distance in metres in front of the camera along its forward.
// (The UI's draw list counts y from the top: y_ui = pixelHeight - y.)
// Viewport points are the same in 0..1 of the frame.
#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/reflect/type_registry.h"
#include "engine/render/ray.h"

namespace engine {

class Camera : public Behaviour {
 public:
  static void Reflect(TypeBuilder<Camera>& t);

  float fieldOfView = 60;      // vertical, degrees, 1..179
  float nearClipPlane = 0.3f;  // metres
  float farClipPlane = 1000;   // metres
  Color backgroundColor{0.52f, 0.66f, 0.82f, 1.0f};
  float depth = 0;  // the drawn view is the highest depth's; ties go to the main camera

  // The enabled camera on the active object tagged "MainCamera" in the current world, or null.
  static Camera* main();
  // The camera whose view is drawn: the main camera, or an enabled camera on an active object
  // with a higher depth than it (above 0 when there is no main camera), the highest one.
  static Camera* drawn();

  // Size in pixels of what the camera draws into: the window's drawable size, or the
  // requested screen size (960 × 540 until one is asked for) when there is no window.
  static int pixelWidth();
  static int pixelHeight();
  float aspect() const;
  // The window reports its drawable size here; 0 or less returns to the requested size.
  static void SetScreenSize(int width, int height);

  // World → screen pixels (bottom-left origin) with z = metres in front of the camera.
  // Points behind the camera get a negative z.
  Vec3 WorldToScreenPoint(const Vec3& world) const;
  Vec3 WorldToViewportPoint(const Vec3& world) const;
  // Screen pixels + z metres in front → world.
  Vec3 ScreenToWorldPoint(const Vec3& screen) const;
  Vec3 ViewportToWorldPoint(const Vec3& viewport) const;
  // A ray from the near plane through the screen point (z ignored).
  Ray ScreenPointToRay(const Vec3& screen) const;
  Ray ViewportPointToRay(const Vec3& viewport) const;

  // GL-style matrices (right-handed eye space looking down −Z, depth −1..1).
  Mat4 viewMatrix() const;
  Mat4 projectionMatrix() const;

 private:
  float TanHalfFov() const;
};

}  // namespace engine
