/*
 * Judges an address by its opening characters alone and prepares addresses for a log line.
 * IsWebURL narrows what IsOpenableURL accepts, and both refusal and escaping rest on the same
 * control-character test.
 */
#include "engine/app/url_policy.h"

#include <array>
#include <cstdio>

namespace engine {
namespace {

// Keep these entries in lower case: StartsWithNoCase lowers the text but not the prefix.
constexpr std::array<std::string_view, 4> kSchemes = {"http://", "https://", "market://", "itms-apps://"};

bool IsControl(char c) {
  // Where char is signed, bytes from 0x80 up would be negative and fall below 0x20; the cast keeps
  // UTF-8 text from counting as control characters.
  const auto u = static_cast<unsigned char>(c);
  return u < 0x20 || u == 0x7f;
}

char Lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

bool StartsWithNoCase(std::string_view text, std::string_view prefix) {
  if (text.size() < prefix.size()) return false;
  for (size_t i = 0; i < prefix.size(); ++i) {
    if (Lower(text[i]) != prefix[i]) return false;
  }
  return true;
}

}  // namespace

bool IsOpenableURL(std::string_view url) {
  for (char c : url) {
    if (IsControl(c)) return false;
  }
  for (std::string_view scheme : kSchemes) {
    if (StartsWithNoCase(url, scheme)) return url.size() > scheme.size();
  }
  return false;
}

bool IsWebURL(std::string_view url) {
  return IsOpenableURL(url) && (StartsWithNoCase(url, "http://") || StartsWithNoCase(url, "https://"));
}

std::string PrintableURL(std::string_view url) {
  // Counts input bytes, so 200 control characters print as 800 characters.
  constexpr size_t kMaxBytes = 200;
  std::string out;
  for (size_t i = 0; i < url.size() && i < kMaxBytes; ++i) {
    const char c = url[i];
    if (IsControl(c)) {
      char escaped[8];
      std::snprintf(escaped, sizeof escaped, "\\x%02x", static_cast<unsigned>(static_cast<unsigned char>(c)));
      out += escaped;
    } else {
      out += c;
    }
  }
  if (url.size() > kMaxBytes) out += "...";
  return out;
}

}  // namespace engine
