#pragma once
// Which web addresses the game may hand to the platform.
#include <string>
#include <string_view>

namespace engine {

// True for web and store addresses: http://, https://, market:// and itms-apps:// (scheme in any
// case) with something after the scheme, and no control characters. Everything else (file:,
// javascript:, an option-like "-...", leading blanks, empty) is false.
bool IsOpenableURL(std::string_view url);

// True for the web addresses among those: http:// and https:// only. The desktop has no store
// application, so it opens only these.
bool IsWebURL(std::string_view url);

// The address made safe for one log line: control characters as \xNN, cut after 200 bytes.
std::string PrintableURL(std::string_view url);

}  // namespace engine
