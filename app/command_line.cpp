#include "app/command_line.h"

#include <charconv>
#include <cstring>

namespace {

template <class T>
bool ParseNumber(const char* text, T& out) {
  const char* end = text + std::strlen(text);
  auto [p, ec] = std::from_chars(text, end, out);
  return ec == std::errc() && p == end;
}

}  // namespace

const char* Usage() {
  return "usage: skyhook [--headless] [--frames N] [--scene NAME] [--seed S] [--data-dir DIR]\n"
         "               [--report FILE] [--fps N] [--content DIR] [--script FILE]\n"
         "               [--screenshot FILE.png] [--fixed-time]\n"
         "  --headless      no window, no sound device: fixed 1/20 s frames\n"
         "  --frames N      stop after N frames (default: until the game quits)\n"
         "  --scene NAME    start in this scene of the build list (default: build index 0)\n"
         "  --script FILE   play timed input from FILE (see docs/input-scripts.md)\n"
         "  --report FILE   write a JSON snapshot of the world at the end\n"
         "  --screenshot F  write the last drawn frame as a PNG (windowed runs)\n"
         "  --fixed-time    windowed, but with the fixed 1/20 s frames of headless runs\n"
         "  --fps N         desktop frame rate instead of the frame-rate setting\n"
         "  --data-dir DIR  where stored settings live\n"
         "  --content DIR   the content folder\n";
}

std::optional<CommandLine> ParseCommandLine(int argc, char** argv, std::string& error) {
  CommandLine cl;
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    auto value = [&](const char*& out) {
      if (i + 1 >= argc) {
        error = a + " needs a value";
        return false;
      }
      out = argv[++i];
      return true;
    };
    const char* v = nullptr;
    if (a == "--headless") {
      cl.headless = true;
    } else if (a == "--help" || a == "-h") {
      cl.help = true;
    } else if (a == "--frames") {
      if (!value(v)) return std::nullopt;
      if (!ParseNumber(v, cl.frames) || cl.frames < 0) return error = "--frames takes a count of frames", std::nullopt;
    } else if (a == "--seed") {
      if (!value(v)) return std::nullopt;
      if (!ParseNumber(v, cl.seed)) return error = "--seed takes a whole number", std::nullopt;
    } else if (a == "--fps") {
      if (!value(v)) return std::nullopt;
      if (!ParseNumber(v, cl.fps) || cl.fps <= 0 || cl.fps > 1000) return error = "--fps takes a rate from 1 to 1000", std::nullopt;
    } else if (a == "--scene") {
      if (!value(v)) return std::nullopt;
      cl.scene = v;
    } else if (a == "--data-dir") {
      if (!value(v)) return std::nullopt;
      cl.dataDir = v;
    } else if (a == "--report") {
      if (!value(v)) return std::nullopt;
      cl.report = v;
    } else if (a == "--script") {
      if (!value(v)) return std::nullopt;
      cl.script = v;
    } else if (a == "--screenshot") {
      if (!value(v)) return std::nullopt;
      cl.screenshot = v;
    } else if (a == "--fixed-time") {
      cl.fixedTime = true;
    } else if (a == "--content") {
      if (!value(v)) return std::nullopt;
      cl.content = v;
    } else {
      error = "unknown option " + a;
      return std::nullopt;
    }
  }
  if (cl.headless && !cl.screenshot.empty()) {
    error = "--screenshot needs a window; leave out --headless (under Xvfb when there is no display)";
    return std::nullopt;
  }
  return cl;
}
