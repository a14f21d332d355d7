/*
 * Records each address before answering with the preset result, so refused ones are listed too.
 */
#include "engine/app/recording_platform.h"

namespace engine {

bool RecordingPlatform::OpenURL(const std::string& url) {
  opened_.push_back(url);
  return result_;
}

}  // namespace engine
