/*
 * Turns the world into one frame's draw data: lighting, batched mesh instances, effect triangles
 * and UI. Build resets the output, takes the camera's matrices, culls each renderer against the
 * view and the shadow area, and groups the survivors into batches by shared mesh and material
 * state. Opaque instances are then sorted by depth and the effects appended. The batch indices,
 * depth lists and sort buffers are members reused between calls, so they must be cleared in step
 * with the output lists.
 */
#include "engine/render/frame_builder.h"

#include <algorithm>
#include <optional>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/transform.h"
#include "engine/fx/fx_system.h"
#include "engine/fx/laser_beam.h"
#include "engine/fx/line_renderer.h"
#include "engine/fx/particle_system.h"
#include "engine/render/camera.h"
#include "engine/render/light.h"
#include "engine/render/mesh_renderer.h"

namespace engine {

namespace {

// Six planes taken from a view-projection matrix, with normals pointing inwards. A clip-space
// point is inside when -w <= x <= w, and likewise for y and z, so each plane is the w row plus or
// minus another row.
struct Frustum {
  Vec4 planes[6];
  explicit Frustum(const Mat4& vp) {
    // glm matrices are indexed column first, so a row has to be gathered across the four columns.
    auto row = [&](int i) { return Vec4(vp[0][i], vp[1][i], vp[2][i], vp[3][i]); };
    planes[0] = row(3) + row(0);
    planes[1] = row(3) - row(0);
    planes[2] = row(3) + row(1);
    planes[3] = row(3) - row(1);
    planes[4] = row(3) + row(2);
    planes[5] = row(3) - row(2);
    // Unit normals make the plane equation a true distance, which Overlaps compares with a radius;
    // the floor avoids dividing by zero.
    for (Vec4& p : planes) p /= std::max(glm::length(Vec3(p)), 1e-12f);
  }
  // Conservative: a sphere is rejected only when wholly behind one plane, so one near a corner may
  // pass although it is outside.
  bool Overlaps(const Vec3& c, float r) const {
    for (const Vec4& p : planes)
      if (glm::dot(Vec3(p), c) + p.w < -r) return false;
    return true;
  }
};

Vec3 SafeNormalize(const Vec3& v, const Vec3& fallback) {
  float len = glm::length(v);
  return len > 1e-6f ? v / len : fallback;
}

// A camera-facing strip through the points; widths and colours blend by length along it.
void AddRibbon(std::vector<EffectVertex>& out, const std::vector<Vec3>& pts, float w0, float w1, const Color& c0,
               const Color& c1, const Vec3& eye) {
  const size_t n = pts.size();
  if (n < 2) return;
  std::vector<float> along(n, 0.0f);
  for (size_t i = 1; i < n; ++i) along[i] = along[i - 1] + glm::length(pts[i] - pts[i - 1]);
  const float total = along[n - 1];
  std::vector<Vec3> left(n), right(n);
  std::vector<Color> col(n);
  std::vector<float> frac(n);
  Vec3 lastSide(0, 1, 0);
  for (size_t i = 0; i < n; ++i) {
    // Points at lengths 0, 1 and 4 get fractions 0, 0.25 and 1. When all points coincide the index
    // is used instead, giving 0, 0.5 and 1 for three.
    float f = total > 1e-6f ? along[i] / total : static_cast<float>(i) / static_cast<float>(n - 1);
    frac[i] = f;
    // Spans both neighbours so the strip bends smoothly; the end points use their single
    // neighbour.
    Vec3 tangent = pts[std::min(i + 1, n - 1)] - pts[i == 0 ? 0 : i - 1];
    Vec3 side = glm::cross(tangent, eye - pts[i]);
    // The cross product vanishes where the line points straight at the eye or points coincide;
    // reusing the previous side avoids a sudden twist there.
    side = SafeNormalize(side, lastSide);
    lastSide = side;
    float half = 0.5f * math::LerpUnclamped(w0, w1, f);
    left[i] = pts[i] + side * half;
    right[i] = pts[i] - side * half;
    col[i] = math::Lerp(c0, c1, f);
  }
  for (size_t i = 0; i + 1 < n; ++i) {
    EffectVertex a{left[i], col[i], {frac[i], 0}}, b{right[i], col[i], {frac[i], 1}};
    EffectVertex c{left[i + 1], col[i + 1], {frac[i + 1], 0}}, d{right[i + 1], col[i + 1], {frac[i + 1], 1}};
    // Two triangles per segment, sharing the edge c-b, so n points add 6(n - 1) vertices: 4 points
    // give 18.
    out.insert(out.end(), {a, b, c, c, b, d});
  }
}

void AddSprite(std::vector<EffectVertex>& out, const Vec3& c, float size, const Color& color, const Vec3& right,
               const Vec3& up) {
  Vec3 r = right * (size * 0.5f), u = up * (size * 0.5f);
  EffectVertex a{c - r - u, color, {0, 0}}, b{c + r - u, color, {1, 0}};
  EffectVertex d{c + r + u, color, {1, 1}}, e{c - r + u, color, {0, 1}};
  out.insert(out.end(), {a, b, d, a, d, e});
}

// Keeps returning the cached object while it stays active and enabled, even if others exist, and
// searches the world only when it no longer qualifies. The cache is emptied first, so a failed
// search leaves nothing stale.
template <class T>
T* FindEnabled(World& world, Ref<T>& cache) {
  if (T* t = cache.get())
    if (t->isActiveAndEnabled()) return t;
  cache.Reset();
  for (T* t : world.FindObjectsOfType<T>())
    if (t->enabled()) {
      cache = t;
      return t;
    }
  return nullptr;
}

}  // namespace

void FrameBuilder::Build(World& world, const std::vector<MeshRenderer*>& renderers, int width, int height,
                         const RenderQuality& wanted, FrameData& out) {
  const RenderQuality quality = wanted.Clamped();
  out.width = width;
  out.height = height;
  out.renderScale = quality.renderScale;
  out.drawDistance = quality.drawDistance;
  out.shadowMapSize = ShadowMapSize(quality.shadows);
  out.shadowSingleTap = quality.shadows == RenderQuality::kShadowsLow;
  out.opaque.clear();
  out.transparent.clear();
  out.effectVertices.clear();
  out.effects.clear();
  out.ui.quads.clear();
  out.visibleRenderers = out.culledRenderers = 0;
  opaqueIndex_.clear();
  transparentIndex_.clear();

  // The sun, ambient light and fog.
  Light* light = FindEnabled(world, lightCache_);
  RenderSettings* settings = FindEnabled(world, settingsCache_);
  if (light) {
    out.lightDirection = SafeNormalize(light->transform()->forward(), Vec3(0, -1, 0));
    out.lightColor = Color(light->color.r * light->intensity, light->color.g * light->intensity,
                           light->color.b * light->intensity, 1);
  } else {
    out.lightDirection = glm::normalize(Vec3(0.35f, -1.0f, 0.45f));
    out.lightColor = Color(0.9f, 0.88f, 0.82f, 1);
  }
  if (settings) {
    out.ambient = settings->ambientLight;
    out.fog = settings->fog;
    out.fogMode = static_cast<int>(settings->fogMode);
    out.fogColor = settings->fogColor;
    out.fogDensity = settings->fogDensity;
    out.fogStart = settings->fogStartDistance;
    out.fogEnd = settings->fogEndDistance;
  } else {
    out.ambient = Color(0.42f, 0.44f, 0.5f, 1);
    out.fog = false;
  }

  Camera* cam = Camera::drawn();
  out.hasCamera = cam != nullptr;
  // Stays false unless a camera and a shadow-casting light are both present; without a camera the
  // matrices are not written, so hasCamera must be checked before using them.
  out.shadows = false;
  if (cam) {
    out.view = cam->viewMatrix();
    out.projection = cam->projectionMatrix();
    out.cameraPosition = cam->transform()->position();
    out.clearColor = cam->backgroundColor;
    const Vec3 camForward = cam->transform()->forward();
    Frustum view(out.projection * out.view);

    // The shadow area: a box along the light around the near part of the view.
    std::optional<Frustum> shadowArea;
    if (light && light->shadows && light->shadowDistance > 0 && out.shadowMapSize > 0) {
      // A shadowDistance of 100 gives radius 50 and a centre 50 ahead, so the box reaches from the
      // camera to 100 along its forward.
      float radius = light->shadowDistance * 0.5f;
      Vec3 centre = out.cameraPosition + camForward * radius;
      // lookAt needs an up vector that is not parallel to the view direction, so a nearly vertical
      // light uses Z.
      Vec3 up = std::fabs(out.lightDirection.y) > 0.95f ? Vec3(0, 0, 1) : Vec3(0, 1, 0);
      // The extra 150 moves the light's eye back to take in casters outside the box radius: radius
      // 50 gives depth 200, covering 200 either side of the centre along the light.
      float depth = radius + 150.0f;
      Mat4 lightView = glm::lookAt(centre - out.lightDirection * depth, centre, up);
      Mat4 lightProj = glm::ortho(-radius, radius, -radius, radius, 0.0f, 2.0f * depth);
      out.lightViewProjection = lightProj * lightView;
      out.shadows = true;
      out.shadowStrength = math::Clamp01(light->shadowStrength);
      shadowArea.emplace(out.lightViewProjection);
    }

    for (auto& depths : opaqueDepths_) depths.clear();
    const float drawDistance = quality.drawDistance;
    for (MeshRenderer* r : renderers) {
      if (!r->mesh || !r->isActiveAndEnabled()) continue;
      const Mat4 model = r->transform()->localToWorldMatrix();
      const Bounds& b = r->mesh->bounds();
      Vec3 centre = Vec3(model * Vec4(b.center(), 1.0f));
      // The largest axis scale keeps the sphere around the mesh under uneven scaling: scale (1, 3,
      // 1) turns an extent length of 2 into radius 6.
      float scale = std::max({glm::length(Vec3(model[0])), glm::length(Vec3(model[1])), glm::length(Vec3(model[2]))});
      float radius = glm::length(b.extents()) * scale;
      const Vec3 toCentre = centre - out.cameraPosition;
      // Adding the radius keeps an object until its whole sphere is past the draw distance. This
      // test comes first, so it drops distant shadow casters too.
      if (glm::dot(toCentre, toCentre) > (drawDistance + radius) * (drawDistance + radius)) {
        ++out.culledRenderers;
        continue;
      }
      bool inView = view.Overlaps(centre, radius);
      // An object outside the view is still kept if it casts into the shadow area, since its
      // shadow may fall where the camera looks.
      bool casts = r->castShadows && shadowArea && shadowArea->Overlaps(centre, radius);
      if (!inView && !casts) {
        ++out.culledRenderers;
        continue;
      }
      ++out.visibleRenderers;
      const Material* m = r->sharedMaterial.get();
      static const Material kDefault;
      if (!m) m = &kDefault;
      const bool transparent = m->transparent();
      // Everything that must match within a batch. Colour is left out because it is stored per
      // instance, so differently coloured copies still share one.
      Key key{r->mesh->id(), m->texture ? m->texture->id : 0, transparent, m->unlit, r->castShadows};
      auto& index = transparent ? transparentIndex_ : opaqueIndex_;
      auto& list = transparent ? out.transparent : out.opaque;
      // The current list size is the position a new batch is about to take; for a known key the
      // stored position is left as it was.
      auto [it, added] = index.try_emplace(key, list.size());
      if (added) {
        MeshBatch batch;
        batch.mesh = r->mesh.get();
        batch.texture = m->texture.get();
        batch.transparent = transparent;
        batch.unlit = m->unlit;
        batch.castShadows = r->castShadows;
        list.push_back(std::move(batch));
      }
      list[it->second].instances.push_back({model, m->color});
      if (!transparent) {
        // Grows only, keeping the inner buffers for later frames. Each depth must be pushed
        // alongside its instance, as SortFrontToBack pairs them by index.
        if (opaqueDepths_.size() <= it->second) opaqueDepths_.resize(it->second + 1);
        opaqueDepths_[it->second].push_back(glm::dot(toCentre, camForward));
      }
    }
    SortFrontToBack(out);

    Mat4 camRot = glm::mat4_cast(cam->transform()->rotation());
    // The first two columns of the rotation are the camera's right and up axes, which turn sprites
    // to face it.
    AddEffects(world, out, Vec3(camRot[0]), Vec3(camRot[1]));
  }

  out.ui.screenWidth = width;
  out.ui.screenHeight = height;
  // Outside the camera block, so the UI is gathered even when no camera is drawn.
  if (const UiDrawProvider& ui = GetUiDrawProvider()) ui(out.ui);
}

// Sorts copies within each opaque batch; the batches themselves stay in the order they were first
// met.
void FrameBuilder::SortFrontToBack(FrameData& out) {
  for (size_t b = 0; b < out.opaque.size(); ++b) {
    std::vector<InstanceData>& instances = out.opaque[b].instances;
    const std::vector<float>& depths = opaqueDepths_[b];
    if (instances.size() < 2) continue;
    order_.clear();
    for (size_t i = 0; i < instances.size(); ++i) order_.emplace_back(depths[i], static_cast<uint32_t>(i));
    // Stable, so copies at one depth keep the order they were gathered in.
    std::stable_sort(order_.begin(), order_.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    sorted_.clear();
    for (const auto& [depth, i] : order_) sorted_.push_back(instances[i]);
    // Swapping hands the old buffer to sorted_ for reuse by the next batch.
    instances.swap(sorted_);
  }
}

void FrameBuilder::AddEffects(World& world, FrameData& out, const Vec3& camRight, const Vec3& camUp) {
  auto* fx = world.GetSubsystem<FxSystem>();
  if (!fx) return;
  // Drawn in this order: lines, blended particles, glowing particles, beams.
  std::vector<EffectVertex> groups[4];
  for (LineRenderer* l : fx->Lines()) {
    if (l->positionCount() < 2) continue;
    AddRibbon(groups[0], l->WorldPositions(), l->startWidth, l->endWidth, l->startColor, l->endColor,
              out.cameraPosition);
  }
  for (ParticleSystem* ps : fx->ParticleSystems()) {
    auto& g = groups[ps->additive ? 2 : 1];
    for (const Particle& p : ps->particles())
      AddSprite(g, p.position, ps->CurrentSize(p), ps->CurrentColor(p), camRight, camUp);
  }
  for (LaserBeam* b : fx->Beams()) {
    Vec3 a = b->StartPoint(), e = b->EndPoint();
    float w = std::max(b->CurrentWidth(), 0.0f);
    if (b->length() > 1e-4f) {
      AddRibbon(groups[3], {a, e}, w, w, b->color, b->color, out.cameraPosition);
      // The narrower core overlaps the wide strip; for width 0.2 it is 0.07 across.
      AddRibbon(groups[3], {a, e}, w * 0.35f, w * 0.35f, b->coreColor, b->coreColor, out.cameraPosition);
    }
    // The end glows are added even when the beam is too short for a strip.
    AddSprite(groups[2], a, w * 2.5f, b->color, camRight, camUp);
    AddSprite(groups[2], e, w * 3.5f, b->color, camRight, camUp);
  }
  const EffectStyle styles[4] = {EffectStyle::Flat, EffectStyle::SoftSprite, EffectStyle::SoftSprite, EffectStyle::Glow};
  const BlendMode blends[4] = {BlendMode::Alpha, BlendMode::Alpha, BlendMode::Additive, BlendMode::Additive};
  for (int g = 0; g < 4; ++g) {
    if (groups[g].empty()) continue;
    EffectDraw d;
    d.style = styles[g];
    d.blend = blends[g];
    // Taken before the append, so draws cover consecutive ranges: groups of 12, 0, 6 and 12
    // vertices give starts 0, 12 and 18, with the empty one skipped.
    d.first = static_cast<uint32_t>(out.effectVertices.size());
    d.count = static_cast<uint32_t>(groups[g].size());
    out.effectVertices.insert(out.effectVertices.end(), groups[g].begin(), groups[g].end());
    out.effects.push_back(d);
  }
}

}  // namespace engine
