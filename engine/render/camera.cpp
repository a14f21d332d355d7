/*
 * Chooses the camera whose view is drawn and converts points between world, viewport and screen
 * pixels. The pixel conversions scale by the pixel size and go through the viewport ones, which
 * use the same clamped field of view and aspect as projectionMatrix, so picked points line up with
 * the picture. The pixel size is state shared by every camera, set through SetScreenSize.
 */
#include "engine/render/camera.h"

#include <glm/gtc/matrix_transform.hpp>

#include "engine/app/screen.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"

namespace engine {

namespace {
int g_screenW = 0, g_screenH = 0;
}

void Camera::Reflect(TypeBuilder<Camera>& t) {
  t.base<Behaviour>()
      .field("fieldOfView", &Camera::fieldOfView)
      .field("nearClipPlane", &Camera::nearClipPlane)
      .field("farClipPlane", &Camera::farClipPlane)
      .field("backgroundColor", &Camera::backgroundColor)
      .field("depth", &Camera::depth);
}

Camera* Camera::main() {
  World* w = World::CurrentOrNull();
  if (!w) return nullptr;
  for (GameObject* go : GameObject::FindGameObjectsWithTag("MainCamera"))
    for (Camera* c : go->GetComponents<Camera>())
      if (c->enabled()) return c;
  return nullptr;
}

Camera* Camera::drawn() {
  World* w = World::CurrentOrNull();
  if (!w) return nullptr;
  // Another camera covers the main one only from a higher depth (above 0 without one).
  Camera* best = main();
  float depth = best ? best->depth : 0;
  // Strict comparison keeps the main camera, or the first one found, on a tie: with main at 0 and
  // others at 2, 5 and 5, the first 5 wins.
  for (Camera* c : w->FindObjectsOfType<Camera>())
    if (c->enabled() && c->depth > depth) {
      best = c;
      depth = c->depth;
    }
  return best;
}

void Camera::SetScreenSize(int width, int height) {
  g_screenW = width;
  g_screenH = height;
}

int Camera::pixelWidth() {
  // Both sides must be positive for either to count, so width and height come from the same
  // source: 800 × 0 falls back for both.
  if (g_screenW > 0 && g_screenH > 0) return g_screenW;
  return Screen::requestedWidth() > 0 ? Screen::requestedWidth() : 960;
}

int Camera::pixelHeight() {
  if (g_screenW > 0 && g_screenH > 0) return g_screenH;
  return Screen::requestedHeight() > 0 ? Screen::requestedHeight() : 540;
}

float Camera::aspect() const { return static_cast<float>(pixelWidth()) / static_cast<float>(pixelHeight()); }

// The clamp keeps the tangent positive and finite, since callers divide by it and it blows up at
// 180 degrees. 60 degrees gives tan 30, about 0.577.
float Camera::TanHalfFov() const { return std::tan(math::Clamp(fieldOfView, 1.0f, 179.0f) * 0.5f * kDeg2Rad); }

Vec3 Camera::WorldToViewportPoint(const Vec3& world) const {
  const Transform* t = transform();
  Vec3 local = glm::inverse(t->rotation()) * (world - t->position());  // x right, y up, z forward
  float z = local.z;
  float tanHalf = TanHalfFov();
  // Points exactly in the camera plane have no projection; keep them finite.
  float zs = std::fabs(z) < 1e-6f ? (z < 0 ? -1e-6f : 1e-6f) : z;
  // At 90 degrees tanHalf is 1, so a point 10 ahead and 5 up gets ny 0.5 and viewport y 0.75.
  // Behind the camera the negative divisor mirrors x and y, so check the sign of z first.
  float nx = local.x / (zs * tanHalf * aspect());
  float ny = local.y / (zs * tanHalf);
  return Vec3((nx + 1.0f) * 0.5f, (ny + 1.0f) * 0.5f, z);
}

Vec3 Camera::WorldToScreenPoint(const Vec3& world) const {
  Vec3 v = WorldToViewportPoint(world);
  return Vec3(v.x * pixelWidth(), v.y * pixelHeight(), v.z);
}

Vec3 Camera::ViewportToWorldPoint(const Vec3& viewport) const {
  const Transform* t = transform();
  float tanHalf = TanHalfFov();
  float nx = viewport.x * 2.0f - 1.0f, ny = viewport.y * 2.0f - 1.0f;
  // Exact inverse of WorldToViewportPoint: z is depth along forward, not distance along the ray,
  // and z 0 gives the camera position for any x and y.
  Vec3 local(nx * viewport.z * tanHalf * aspect(), ny * viewport.z * tanHalf, viewport.z);
  return t->position() + t->rotation() * local;
}

Vec3 Camera::ScreenToWorldPoint(const Vec3& screen) const {
  return ViewportToWorldPoint(Vec3(screen.x / pixelWidth(), screen.y / pixelHeight(), screen.z));
}

Ray Camera::ViewportPointToRay(const Vec3& viewport) const {
  Vec3 nearPoint = ViewportToWorldPoint(Vec3(viewport.x, viewport.y, nearClipPlane));
  Vec3 dir = glm::normalize(nearPoint - transform()->position());
  return Ray{nearPoint, dir};
}

Ray Camera::ScreenPointToRay(const Vec3& screen) const {
  return ViewportPointToRay(Vec3(screen.x / pixelWidth(), screen.y / pixelHeight(), 0.0f));
}

Mat4 Camera::viewMatrix() const {
  const Transform* t = transform();
  // Camera space (x right, y up, z forward) to GL eye space (x right, y up, −z forward).
  Mat4 camToWorld = glm::translate(Mat4(1.0f), t->position()) * glm::mat4_cast(t->rotation());
  Mat4 flip = glm::scale(Mat4(1.0f), Vec3(1, 1, -1));
  return flip * glm::inverse(camToWorld);
}

Mat4 Camera::projectionMatrix() const {
  float n = std::max(nearClipPlane, 1e-4f);
  // Far stays beyond near because the projection divides by their difference: near 1 with far 0.5
  // uses 1.001.
  float f = std::max(farClipPlane, n * 1.001f);
  return glm::perspective(math::Clamp(fieldOfView, 1.0f, 179.0f) * kDeg2Rad, aspect(), n, f);
}

}  // namespace engine
