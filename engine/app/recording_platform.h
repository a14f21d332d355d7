#pragma once
// A PlatformServices for tests and headless runs: remembers every address it was asked to open.
#include <string>
#include <vector>

#include "engine/app/platform_services.h"

namespace engine {

class RecordingPlatform : public PlatformServices {
 public:
  bool OpenURL(const std::string& url) override;

  // The addresses in the order they arrived.
  const std::vector<std::string>& openedURLs() const { return opened_; }

  // What OpenURL answers from now on; true by default. Lets a test play a platform that fails.
  void SetResult(bool result) { result_ = result; }

 private:
  std::vector<std::string> opened_;
  bool result_ = true;
};

}  // namespace engine
