#pragma once
// Small builders for UI tests: a canvas and rect-placed children made in code.
#include <string>

#include "engine/testing/test_world.h"
#include "engine/ui/ui.h"

namespace engine::testing {

struct UiFixture {
  TestWorld tw;
  GameObject* canvas = nullptr;

  UiFixture(int screenWidth = 960, int screenHeight = 540) {
    RegisterUiTypes();
    canvas = tw.Create("Canvas");
    canvas->AddComponent<Canvas>();
    ui().SetScreenSize(screenWidth, screenHeight);
  }
  UiSystem& ui() { return UiSystem::Of(tw.world()); }

  // A child of `parent` (the canvas by default) placed by a RectTransform.
  GameObject* Child(const std::string& name, Vec2 anchorMin, Vec2 anchorMax, Vec2 pivot, Vec2 position, Vec2 size,
                    GameObject* parent = nullptr) {
    GameObject* go = tw.Create(name, (parent ? parent : canvas)->transform());
    auto* rt = go->AddComponent<RectTransform>();
    rt->anchorMin = anchorMin;
    rt->anchorMax = anchorMax;
    rt->pivot = pivot;
    rt->anchoredPosition = position;
    rt->sizeDelta = size;
    return go;
  }
  // A centre-anchored box of `size` whose centre is `center` canvas units from the canvas's bottom-left.
  GameObject* Box(const std::string& name, Vec2 center, Vec2 size, GameObject* parent = nullptr) {
    return Child(name, {0, 0}, {0, 0}, {0.5f, 0.5f}, center, size, parent);
  }

  UiDrawList Draw() {
    UiDrawList list;
    ui().BuildDrawList(list);
    return list;
  }
  // A frame of pointers; the position is in screen pixels (origin top-left).
  void Route(std::vector<Pointer> pointers) { ui().RoutePointers(pointers); }
};

inline Pointer Ptr(int id, PointerPhase phase, Vec2 position) {
  Pointer p;
  p.id = id;
  p.phase = phase;
  p.position = position;
  return p;
}

// Screen pixels (y down) of a canvas point (y up) at scale 1 on a 540-high screen.
inline Vec2 Px(Vec2 canvasPoint, float screenHeight = 540) { return {canvasPoint.x, screenHeight - canvasPoint.y}; }

}  // namespace engine::testing
