/*
 * Exposes a junction's exits to data and maps an exit number to its reference.
 */
#include "kit/ways_control.h"

namespace kit {
using namespace engine;

void WaysControl::Reflect(TypeBuilder<WaysControl>& t) {
  t.base<Behaviour>()
      .field("ways", &WaysControl::ways)
      .field("way1", &WaysControl::way1)
      .field("way2", &WaysControl::way2)
      .field("way3", &WaysControl::way3)
      .field("way4", &WaysControl::way4);
}

// `ways` is not consulted: with `ways` at 2, Way(3) still returns `way3`, so the caller keeps its
// draw within the count.
Ref<Transform> WaysControl::Way(int k) const {
  switch (k) {
    case 1: return way1;
    case 2: return way2;
    case 3: return way3;
    case 4: return way4;
    default: return {};
  }
}

}  // namespace kit
