#pragma once
// Minimap: the streets round the hero in a corner of the HUD. The view's forward points up the
// map (it turns with the camera), or north (+Z) does while the setting "ui.minimapNorthUp" is 1.
// The hero is the arrow in the middle, pointing where it faces; police are red and blue dots and
// the current objective a pink diamond, each held at the rim when farther than the map reaches.
//
// What it draws is the street layout the City's generator writes into its fields: rectangles
// [x0, z0, x1, z1] in metres, painted in this order: pavements (the blocks), roads, parks, plazas,
// buildings. At Start the layout is painted once into a plan of the city (`metresPerTexel`);
// after that a frame only samples the plan into the map's small picture, and only when the hero,
// the view or a mark moved. Nothing searches the scene: the hero is the first active object of
// the world's "Player" list (without one, the map follows the view), the view the first of
// "MainCamera", and the marks are the components that implement MinimapMark, read from the
// world's type index.
//
// Scene form (a graphic under the HUD's canvas; without any layout it draws nothing):
//   {"type": "Minimap", "fields": {"radius": 70, "resolution": 128, "raycastTarget": false,
//     "worldMin": [-213, -187], "worldMax": [213, 187], "roads": [[x0, z0, x1, z1], ...],
//     "pavements": [...], "parks": [...], "plazas": [...], "buildings": [...]}}
#include <cstdint>
#include <vector>

#include "engine/core/math.h"
#include "engine/core/object_index.h"
#include "engine/reflect/type_registry.h"
#include "engine/ui/graphic.h"
#include "engine/ui/ui_draw_list.h"

namespace game {

// What the minimap shows of a thing in the world. Police join by implementing MinimapMark
// (the clean-up component of an officer or a police car answers Police when its `cop` is set);
// so do the markers of the mission's current objective (Objective: a pink diamond).
enum class MinimapMarkKind { None = 0, Police = 1, Objective = 2 };

class MinimapMark {
 public:
  virtual ~MinimapMark() = default;
  virtual MinimapMarkKind MinimapKind() const = 0;
  virtual engine::Vec3 MinimapPosition() const = 0;
};

class Minimap : public engine::Graphic {
 public:
  static void Reflect(engine::TypeBuilder<Minimap>& t);

  float radius = 70;         // metres from the middle of the map to its rim
  int resolution = 128;      // the picture's texels across (32 .. 512)
  float metresPerTexel = 1;  // of the plan painted at Start (0.25 .. 8)
  engine::Vec2 worldMin{0.0f};  // (x, z) corner of the layout
  engine::Vec2 worldMax{0.0f};
  std::vector<engine::Vec4> roads;
  std::vector<engine::Vec4> pavements;
  std::vector<engine::Vec4> parks;
  std::vector<engine::Vec4> plazas;
  std::vector<engine::Vec4> buildings;

  void Start() override;
  void LateUpdate() override;
  void BuildQuads(const engine::UiDrawContext& ctx, std::vector<engine::UiQuad>& out) const override;
  void HashUiState(engine::UiStateHash& h) const override;

  // For tests and reports: what the picture was last drawn for.
  bool northUp() const { return northUp_; }
  float heading() const { return heading_; }         // degrees of the map's up, from +Z toward +X
  engine::Vec2 centre() const { return centre_; }    // (x, z) of the middle
  int redraws() const { return redraws_; }
  const engine::UiTexture& picture() const { return picture_; }
  // The picture's texel at column x, row y (row 0 at the top).
  engine::Color Texel(int x, int y) const;
  // Where a point of the world is drawn on the picture, in texels; not clamped to the rim.
  engine::Vec2 PictureOf(const engine::Vec3& world) const;

  // Colours of the plan's kinds, in the order the layout is painted (0 is outside the city).
  enum Kind : uint8_t { kOutside, kPavement, kRoad, kPark, kPlaza, kBuilding, kKinds };

 private:
  std::vector<uint8_t> plan_;
  int planW_ = 0, planH_ = 0;
  engine::UiTexture picture_;
  const engine::TaggedObjects* players_ = nullptr;
  const engine::TaggedObjects* cameras_ = nullptr;
  uint64_t settingsSeen_ = 0;
  bool northUp_ = false;
  bool drawn_ = false;
  float heading_ = 0;
  float heroHeading_ = 0;
  engine::Vec2 centre_{0.0f};
  std::vector<engine::Vec3> marks_;  // (x, y, kind) in texels, of the last picture
  int redraws_ = 0;

  void PaintPlan();
  void Draw(const std::vector<engine::Vec3>& marks);
  std::vector<engine::Vec3> Marks() const;
};

}  // namespace game
