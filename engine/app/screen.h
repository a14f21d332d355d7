#pragma once
// The display resolution the game asks for. The window layer reads the request (polling
// resolutionRequests() or through the listener) and applies it.
#include <functional>

namespace engine {

class Screen {
 public:
  // Records a request for a width × height pixel mode, full screen or windowed. Sizes must be
  // positive; otherwise the request is refused with a warning and the previous one stays.
  static void SetResolution(int width, int height, bool fullScreen);

  // The last accepted request; 0 × 0 windowed until the first one.
  static int requestedWidth();
  static int requestedHeight();
  static bool requestedFullScreen();

  // Counts accepted requests, so a poller sees a new one even when it repeats the old values.
  static int resolutionRequests();

  // Called after every accepted request; one listener, an empty function removes it.
  static void SetResolutionListener(std::function<void()> listener);
};

}  // namespace engine
