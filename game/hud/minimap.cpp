/*
 * Paints the city's rectangles once into a grid of kinds, then samples that grid round the hero
 * into a small square picture shown as one textured quad. LateUpdate drives each frame: it reads
 * the setting, the hero and the camera, stores centre_ and heading_, has Marks place the markers
 * from them, and calls Draw when its tests find a change. Draw and PictureOf are inverse mappings
 * between texels and world metres and must use the same axes and scale. An empty plan_ means there
 * is no layout, and then nothing is updated or shown.
 */
#include "game/hud/minimap.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "engine/prefs/player_prefs.h"

namespace game {

using namespace engine;

namespace {

constexpr const char* kNorthUpKey = "ui.minimapNorthUp";
// Redraw once the middle moved this far (in texels of the picture) or the view turned this much.
constexpr float kMoveTexels = 0.25f;
constexpr float kTurnDegrees = 0.5f;

// Four bytes per texel, in the order Draw writes them to the picture. kPalette is indexed by
// Minimap::Kind, so its entries must follow that enum's order.
struct Rgba {
  uint8_t r, g, b, a;
};
// Outside the city, pavement, road, park, plaza, building.
constexpr Rgba kPalette[Minimap::kKinds] = {
    {28, 34, 30, 215}, {150, 146, 138, 225}, {58, 60, 66, 230}, {72, 128, 62, 230},
    {176, 168, 150, 230}, {104, 112, 128, 235}};
constexpr Rgba kRim = {235, 235, 235, 230};
constexpr Rgba kHero = {255, 214, 64, 255};
constexpr Rgba kHeroEdge = {20, 20, 20, 255};
constexpr Rgba kPoliceRed = {235, 40, 40, 255};
constexpr Rgba kPoliceBlue = {50, 110, 255, 255};
constexpr Rgba kNorth = {255, 255, 255, 255};
constexpr Rgba kObjective = {255, 70, 200, 255};
constexpr Rgba kObjectiveEdge = {30, 10, 25, 255};

// Degrees from +Z toward +X: a forward of (0, 0, 1) gives 0 and (1, 0, 0) gives 90. The height of
// the vector is ignored.
float Yaw(const Vec3& forward) { return std::atan2(forward.x, forward.z) * 180.0f / 3.14159265f; }

// The shorter way round between two angles in degrees: 179 and -179 differ by 358, which becomes
// 2.
float AngleGap(float a, float b) {
  float d = std::fmod(std::fabs(a - b), 360.0f);
  return d > 180.0f ? 360.0f - d : d;
}

// Gives null for a null list or when no object qualifies; LateUpdate takes that as no hero or no
// camera.
GameObject* FirstActive(const TaggedObjects* list) {
  GameObject* found = nullptr;
  if (list) list->Walk([&](GameObject* go) {
      if (go->activeInHierarchy() && !go->IsDestroying()) found = go;
      return found != nullptr;
    });
  return found;
}

// Is p inside the triangle a, b, c (either winding)?
bool InTriangle(Vec2 p, Vec2 a, Vec2 b, Vec2 c) {
  // The sign tells on which side of an edge the point lies. Mixed signs mean outside; a zero
  // counts for neither sign, so points on an edge are inside.
  auto side = [](Vec2 p1, Vec2 p2, Vec2 p3) { return (p1.x - p3.x) * (p2.y - p3.y) - (p2.x - p3.x) * (p1.y - p3.y); };
  float d1 = side(p, a, b), d2 = side(p, b, c), d3 = side(p, c, a);
  bool neg = d1 < 0 || d2 < 0 || d3 < 0, pos = d1 > 0 || d2 > 0 || d3 > 0;
  return !(neg && pos);
}

}  // namespace

// The last four entries are private state written by LateUpdate and Draw, not part of the layout.
void Minimap::Reflect(TypeBuilder<Minimap>& t) {
  t.base<Graphic>()
      .field("radius", &Minimap::radius)
      .field("resolution", &Minimap::resolution)
      .field("metresPerTexel", &Minimap::metresPerTexel)
      .field("worldMin", &Minimap::worldMin)
      .field("worldMax", &Minimap::worldMax)
      .field("roads", &Minimap::roads)
      .field("pavements", &Minimap::pavements)
      .field("parks", &Minimap::parks)
      .field("plazas", &Minimap::plazas)
      .field("buildings", &Minimap::buildings)
      .field("northUp", &Minimap::northUp_)
      .field("heading", &Minimap::heading_)
      .field("centre", &Minimap::centre_)
      .field("redraws", &Minimap::redraws_);
}

void Minimap::Start() {
  // The limits come before PaintPlan, which divides by metresPerTexel and sizes the picture from
  // resolution. Draw and PictureOf rely on them too, as both divide by values made from radius and
  // resolution.
  resolution = std::clamp(resolution, 32, 512);
  metresPerTexel = std::clamp(metresPerTexel, 0.25f, 8.0f);
  radius = std::max(radius, 5.0f);
  PaintPlan();
}

void Minimap::PaintPlan() {
  plan_.clear();
  planW_ = planH_ = 0;
  const Vec2 size = worldMax - worldMin;
  if (size.x <= 0 || size.y <= 0) return;  // no layout: nothing to draw
  // A layout from -213 to 213 at 1 metre per texel is 426 texels wide. Anything past the 4096 cap
  // is not in the plan and is drawn as outside the city.
  planW_ = std::min(4096, static_cast<int>(std::ceil(size.x / metresPerTexel)));
  planH_ = std::min(4096, static_cast<int>(std::ceil(size.y / metresPerTexel)));
  plan_.assign(static_cast<size_t>(planW_) * planH_, kOutside);
  auto paint = [&](const std::vector<Vec4>& rects, Kind kind) {
    for (const Vec4& r : rects) {
      // Corners may come in either order. Rounding outward covers partly touched texels: from -10
      // to 10 with worldMin.x at -213, x0 is 203 and x1 is 223, so columns 203 to 222 are filled.
      const int x0 = std::max(0, static_cast<int>(std::floor((std::min(r.x, r.z) - worldMin.x) / metresPerTexel)));
      const int x1 = std::min(planW_, static_cast<int>(std::ceil((std::max(r.x, r.z) - worldMin.x) / metresPerTexel)));
      const int z0 = std::max(0, static_cast<int>(std::floor((std::min(r.y, r.w) - worldMin.y) / metresPerTexel)));
      const int z1 = std::min(planH_, static_cast<int>(std::ceil((std::max(r.y, r.w) - worldMin.y) / metresPerTexel)));
      for (int z = z0; z < z1; ++z)
        std::fill(plan_.begin() + static_cast<ptrdiff_t>(z) * planW_ + x0,
                  plan_.begin() + static_cast<ptrdiff_t>(z) * planW_ + std::max(x0, x1), kind);
    }
  };
  // Each call overwrites what lies beneath, so the order decides which kind wins where rectangles
  // overlap.
  paint(pavements, kPavement);
  paint(roads, kRoad);
  paint(parks, kPark);
  paint(plazas, kPlaza);
  paint(buildings, kBuilding);
  picture_.width = picture_.height = resolution;
  picture_.rgba.assign(static_cast<size_t>(resolution) * resolution * 4, 0);
}

Vec2 Minimap::PictureOf(const Vec3& world) const {
  const float h = heading_ * 3.14159265f / 180.0f;
  const Vec2 fwd(std::sin(h), std::cos(h)), right(std::cos(h), -std::sin(h));
  const Vec2 d(world.x - centre_.x, world.z - centre_.y);
  // Metres per texel of the picture, not of the plan: radius 70 at resolution 128 gives 140 / 128
  // = 1.09375. A point 35 metres ahead of the centre then lands 32 texels above the middle, in row
  // 32.
  const float perTexel = 2.0f * radius / static_cast<float>(resolution);
  const float half = static_cast<float>(resolution) / 2.0f;
  return {half + (d.x * right.x + d.y * right.y) / perTexel, half - (d.x * fwd.x + d.y * fwd.y) / perTexel};
}

std::vector<Vec3> Minimap::Marks() const {
  std::vector<Vec3> out;
  const float half = static_cast<float>(resolution) / 2.0f, rim = half - 4.0f;
  // Positions depend on centre_ and heading_, so both must be up to date before this runs.
  // Rounding to whole texels keeps the list equal while a mark moves by less than a texel, and the
  // third component carries the kind for Draw.
  for (MinimapMark* m : world().FindObjectsOfType<MinimapMark>()) {
    const MinimapMarkKind kind = m->MinimapKind();
    if (kind == MinimapMarkKind::None) continue;
    Vec2 p = PictureOf(m->MinimapPosition()) - Vec2(half);
    const float len = std::sqrt(p.x * p.x + p.y * p.y);
    // With resolution 128 the rim is 60, so an offset of (120, 0) is halved to (60, 0). The length
    // is above the rim here and so cannot be zero.
    if (len > rim) p *= rim / len;  // beyond the map: at its rim, in its direction
    out.emplace_back(std::round(half + p.x), std::round(half + p.y), static_cast<float>(kind));
  }
  return out;
}

void Minimap::LateUpdate() {
  if (plan_.empty()) return;
  SettingsStore& settings = PlayerPrefs::Settings();
  bool settingsMoved = false;
  // The setting is read again only when the store's version has moved, and only a flip of this
  // flag counts as a change, not an edit of some other setting.
  if (settings.version() != settingsSeen_) {
    settingsSeen_ = settings.version();
    const bool north = settings.GetNumber(kNorthUpKey, 0) >= 0.5;
    settingsMoved = north != northUp_;
    northUp_ = north;
  }
  // The addresses of the lists are kept, so the lookup by tag is not repeated; the lists
  // themselves are walked again on each update.
  if (!players_) players_ = &world().TaggedWith("Player");
  if (!cameras_) cameras_ = &world().TaggedWith("MainCamera");
  Vec2 centre = centre_;
  float heroHeading = heroHeading_;
  GameObject* cam = FirstActive(cameras_);
  if (GameObject* hero = FirstActive(players_)) {
    const Vec3 p = hero->transform()->position();
    centre = Vec2(p.x, p.z);
    heroHeading = Yaw(hero->transform()->forward());
  } else if (cam) {  // no hero about (in a vehicle, say): the map follows the view
    const Vec3 p = cam->transform()->position();
    centre = Vec2(p.x, p.z);
  }
  float heading = 0;
  if (!northUp_ && cam) {
    const Vec3 f = cam->transform()->forward();
    // A camera looking straight up or down has no usable direction on the ground, so the last
    // heading is kept. With north up, or with no camera, the heading is 0.
    heading = (std::fabs(f.x) + std::fabs(f.z) > 1e-4f) ? Yaw(f) : heading_;
  }
  const float perTexel = 2.0f * radius / static_cast<float>(resolution);
  const Vec2 moved = centre - centre_;
  const bool changed = !drawn_ || settingsMoved || std::sqrt(moved.x * moved.x + moved.y * moved.y) > kMoveTexels * perTexel ||
                       AngleGap(heading, heading_) > kTurnDegrees || AngleGap(heroHeading, heroHeading_) > 2.0f;
  centre_ = centre;
  heading_ = heading;
  heroHeading_ = heroHeading;
  std::vector<Vec3> marks = Marks();
  if (!changed && marks == marks_) return;
  Draw(marks);  // a moved mark alone draws the whole picture again too: it is small
  marks_ = std::move(marks);
}

void Minimap::Draw(const std::vector<Vec3>& marks) {
  const int n = resolution;
  const float half = static_cast<float>(n) / 2.0f;
  const float perTexel = 2.0f * radius / static_cast<float>(n);
  const float h = heading_ * 3.14159265f / 180.0f;
  const Vec2 fwd(std::sin(h), std::cos(h)), right(std::cos(h), -std::sin(h));
  const float invPlan = 1.0f / metresPerTexel;
  uint8_t* px = picture_.rgba.data();
  // The bounds test is needed because markers at the rim reach past the picture: a diamond centred
  // on column 124 of 128 extends to column 129.
  auto put = [&](int x, int y, Rgba c) {
    if (x < 0 || y < 0 || x >= n || y >= n) return;
    uint8_t* p = px + (static_cast<size_t>(y) * n + x) * 4;
    p[0] = c.r, p[1] = c.g, p[2] = c.b, p[3] = c.a;
  };
  const float rimOuter = half - 0.5f, rimInner = half - 2.5f;
  for (int y = 0; y < n; ++y) {
    // u and v are metres to the right of and ahead of the centre, taken at the texel's middle.
    // Rows grow downwards, so v falls as y rises.
    const float v = (half - static_cast<float>(y) - 0.5f) * perTexel;
    for (int x = 0; x < n; ++x) {
      const float u = (static_cast<float>(x) + 0.5f - half) * perTexel;
      const float dx = static_cast<float>(x) + 0.5f - half, dy = static_cast<float>(y) + 0.5f - half;
      const float r = std::sqrt(dx * dx + dy * dy);
      if (r > rimOuter) {
        put(x, y, {0, 0, 0, 0});  // a round map
        continue;
      }
      if (r > rimInner) {
        put(x, y, kRim);
        continue;
      }
      const float wx = centre_.x + right.x * u + fwd.x * v, wz = centre_.y + right.y * u + fwd.y * v;
      // floor, not a plain cast: a cast would turn -0.4 into 0 and smear the city's first column
      // outside its edge.
      const int tx = static_cast<int>(std::floor((wx - worldMin.x) * invPlan));
      const int tz = static_cast<int>(std::floor((wz - worldMin.y) * invPlan));
      const bool inside = tx >= 0 && tz >= 0 && tx < planW_ && tz < planH_;
      put(x, y, kPalette[inside ? plan_[static_cast<size_t>(tz) * planW_ + tx] : uint8_t{kOutside}]);
    }
  }
  // North: a small white wedge inside the rim.
  {
    // The direction is found by projecting a point due north of the centre, so the wedge follows
    // the heading: when the map's up is +X, north is at the left.
    const Vec2 north = PictureOf(Vec3(centre_.x, 0, centre_.y + radius)) - Vec2(half);
    const float len = std::max(1e-3f, std::sqrt(north.x * north.x + north.y * north.y));
    const Vec2 d = north / len, side(-d.y, d.x);
    const Vec2 tip = Vec2(half) + d * (half - 3.0f), base = Vec2(half) + d * (half - 10.0f);
    const Vec2 a = base + side * 3.5f, b = base - side * 3.5f;
    for (int y = static_cast<int>(std::min({tip.y, a.y, b.y})) - 1; y <= static_cast<int>(std::max({tip.y, a.y, b.y})) + 1; ++y)
      for (int x = static_cast<int>(std::min({tip.x, a.x, b.x})) - 1; x <= static_cast<int>(std::max({tip.x, a.x, b.x})) + 1; ++x)
        if (InTriangle(Vec2(static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f), tip, a, b)) put(x, y, kNorth);
  }
  // Police: a red dot in a blue ring. The objective: a pink diamond on a dark edge.
  for (const Vec3& m : marks) {
    // Marks are drawn in list order, so a later one covers an earlier one where they overlap.
    const int cx = static_cast<int>(m.x), cy = static_cast<int>(m.y);
    if (static_cast<MinimapMarkKind>(static_cast<int>(m.z)) == MinimapMarkKind::Objective) {
      for (int y = -5; y <= 5; ++y)
        for (int x = -5; x <= 5; ++x) {
          // The sum of the absolute offsets makes the diamond shape: up to 3 is the core, 4 and 5
          // are the edge.
          const int d = std::abs(x) + std::abs(y);
          if (d <= 3) put(cx + x, cy + y, kObjective);
          else if (d <= 5) put(cx + x, cy + y, kObjectiveEdge);
        }
      continue;
    }
    for (int y = -3; y <= 3; ++y)
      for (int x = -3; x <= 3; ++x) {
        // Squared distances give a dot of radius 2 and a ring out to just over 3 texels: offset
        // (3, 1) gives 10 and is in, (3, 2) gives 13 and is out.
        const int d2 = x * x + y * y;
        if (d2 <= 4) put(cx + x, cy + y, kPoliceRed);
        else if (d2 <= 10) put(cx + x, cy + y, kPoliceBlue);
      }
  }
  // The hero: an arrow in the middle along its facing, relative to the map's up.
  {
    // With the hero facing 90 and the map's up at 0, d is (1, 0) and the arrow points right. When
    // both turn together the arrow keeps pointing up.
    const float a = (heroHeading_ - heading_) * 3.14159265f / 180.0f;
    const Vec2 d(std::sin(a), -std::cos(a)), side(-d.y, d.x);  // picture rows grow downwards
    const Vec2 c(half);
    const Vec2 tip = c + d * 7.0f, l = c - d * 5.0f + side * 5.0f, r = c - d * 5.0f - side * 5.0f, notch = c - d * 2.0f;
    // The arrow's farthest corners lie about 7.07 texels from the middle, so a box of 9 each way
    // holds it at any angle.
    for (int y = static_cast<int>(half) - 9; y <= static_cast<int>(half) + 9; ++y)
      for (int x = static_cast<int>(half) - 9; x <= static_cast<int>(half) + 9; ++x) {
        const Vec2 p(static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f);
        const bool in = InTriangle(p, tip, l, notch) || InTriangle(p, tip, notch, r);
        if (!in) continue;
        // Pushing the point outwards and testing it again finds the border: 5 texels ahead becomes
        // 6.75, still short of the tip at 7, so it is core; 6 becomes 8.1 and is edge.
        const Vec2 q = c + (p - c) * 1.35f;  // the arrow's edge: what a larger arrow would add
        const bool core = InTriangle(q, tip, l, notch) || InTriangle(q, tip, notch, r);
        put(x, y, core ? kHero : kHeroEdge);
      }
  }
  drawn_ = true;
  // HashUiState leaves the texels out, so this number is what changes with them.
  ++picture_.version;
  ++redraws_;
}

Color Minimap::Texel(int x, int y) const {
  // Outside the picture the answer is transparent black, the same as the corners beyond the round
  // rim.
  if (x < 0 || y < 0 || x >= picture_.width || y >= picture_.height) return Color(0, 0, 0, 0);
  const uint8_t* p = picture_.rgba.data() + (static_cast<size_t>(y) * picture_.width + x) * 4;
  return Color(p[0] / 255.0f, p[1] / 255.0f, p[2] / 255.0f, p[3] / 255.0f);
}

void Minimap::BuildQuads(const UiDrawContext& ctx, std::vector<UiQuad>& out) const {
  if (plan_.empty() || !drawn_) return;
  UiQuad q;
  q.min = ctx.pixels.min;
  q.max = ctx.pixels.max;
  q.color = FinalColor(ctx);
  // The quad points at this component's own picture and holds no copy, so the component must
  // outlive the use of the list.
  q.texture = &picture_;
  out.push_back(q);
}

void Minimap::HashUiState(UiStateHash& h) const {
  Graphic::HashUiState(h);
  // Whether there is a picture to show at all; its texels reach the screen without a new layout.
  h.Add(!plan_.empty() && drawn_);
}

}  // namespace game
