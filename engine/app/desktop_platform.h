#pragma once
// PlatformServices for Linux desktops: opens addresses with xdg-open.
#include <memory>
#include <string>

#include "engine/app/platform_services.h"

namespace engine {

class DesktopPlatform : public PlatformServices {
 public:
  DesktopPlatform();
  ~DesktopPlatform() override;

  // Starts `xdg-open url` (found on PATH) with the address as its one argument, never through a
  // shell, and returns without waiting for it. Only web addresses (http, https) are opened; any
  // other is refused with a warning. False, with a warning, when it cannot be started.
  bool OpenURL(const std::string& url) override;

  // Blocks until every xdg-open started by this object has exited and been reaped.
  void WaitForChildren();

  // How many started xdg-open processes have not exited yet.
  int runningChildren() const;

 private:
  struct Children;
  // Shared with the reaper threads, which may outlive this object.
  std::shared_ptr<Children> children_;
};

}  // namespace engine
