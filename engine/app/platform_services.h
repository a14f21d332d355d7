#pragma once
// What the game asks of the operating system beyond the engine: for now, opening a web address.
// Application holds one implementation; the desktop build installs DesktopPlatform, tests a RecordingPlatform.
#include <string>

namespace engine {

class PlatformServices {
 public:
  virtual ~PlatformServices() = default;

  // Hands an address to the system's handler (browser, store). True when it was handed over;
  // that says nothing about whether the page loaded. Application has already vetted the address.
  virtual bool OpenURL(const std::string& url) = 0;
};

}  // namespace engine
