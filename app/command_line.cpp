/*
 * Turns the argument list into a CommandLine and checks the run's output files before the run
 * begins. ParseCommandLine walks argv once, sends numeric values through ParseNumber, and after
 * the loop tests the combinations that no single option can judge. It works on text alone;
 * CheckOutputPaths is the step that asks the file system, and it takes a CommandLine that has
 * already been parsed. Both stop at the first problem and put its text in `error`, without the
 * program's name, which main adds.
 */
#include "app/command_line.h"

#include <charconv>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <utility>
#include <vector>

namespace {

// The whole text must be a number: "12" passes, while "12x", " 12", "+12" and "" fail. A value too
// large for T fails too. T decides what is accepted, so an unsigned type refuses "-1" and a double
// takes "0.05". `out` may already have changed when the result is false, as "12x" stores 12 first.
template <class T>
bool ParseNumber(const char* text, T& out) {
  const char* end = text + std::strlen(text);
  auto [p, ec] = std::from_chars(text, end, out);
  return ec == std::errc() && p == end;
}

}  // namespace

// main prints this to stdout for --help and to stderr after a parse error. The defaults quoted
// here, such as 0.05 seconds, repeat the initialisers in CommandLine, so a change to one needs the
// other.
const char* Usage() {
  return "usage: skyhook [--headless] [--frames N] [--scene NAME] [--seed S] [--data-dir DIR]\n"
         "               [--report FILE] [--fps N] [--content DIR] [--script FILE]\n"
         "               [--screenshot FILE.png] [--fixed-time] [--frame-time S]\n"
         "               [--record FILE] [--trace FILE [--trace-every N] [--trace-objects PATHS]]\n"
         "               [--pilot NAME]\n"
         "               [--pref KEY=VALUE]... [--network 0|1|2]\n"
         "               [--sdk-profile FILE]\n"
         "  --headless      no window, no sound device: fixed 1/20 s frames\n"
         "  --frames N      stop after N frames (default: until the game quits)\n"
         "  --scene NAME    start in this scene of the build list (default: build index 0)\n"
         "  --script FILE   play timed input from FILE (see docs/input-scripts.md)\n"
         "  --report FILE   write a JSON snapshot of the world at the end\n"
         "  --screenshot F  write the last drawn frame as a PNG (windowed runs)\n"
         "  --fixed-time    windowed, but with the fixed 1/20 s frames of headless runs\n"
         "  --frame-time S  seconds per frame of headless and --fixed-time runs (default 0.05)\n"
         "  --record FILE   write this session's input, frame by frame, as an input script\n"
         "  --trace FILE    write the report's snapshot as JSON lines while the run plays\n"
         "  --trace-every N a trace line every N frames (default 1)\n"
         "  --trace-objects PATHS  trace lines list only the objects at these paths (comma-separated)\n"
         "  --fps N         desktop frame rate instead of the frame-rate setting\n"
         "  --data-dir DIR  where stored settings live\n"
         "  --content DIR   the content folder\n"
         "  --pilot NAME    fly the helicopter NAME from the start (its engine on, its controls shown)\n"
         "  --pref K=V      store the whole number V under the stored setting K before the first scene\n"
         "                  (repeatable; the last one for a key wins)\n"
         "  --network N     the device's network: 0 not reachable, 1 carrier data, 2 local network (default)\n"
         "  --sdk-profile FILE  what the stand-ins of the ad networks and other outside services do\n"
         "                  (JSON; default: every ad fills at once, a shown ad closes after 2 s)\n";
}

// Options are read from left to right, so a repeated option keeps its last value, except that
// --pref and --trace-objects add to their lists. --help does not end the loop: a bad option after
// it is still an error.
std::optional<CommandLine> ParseCommandLine(int argc, char** argv, std::string& error) {
  CommandLine cl;
  // traceEvery starts at 1, so its value cannot show whether `--trace-every 1` was typed. This
  // flag can.
  bool traceEveryGiven = false;
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    // Takes the next argument as the value of `a` and moves i past it, so that the loop does not
    // read it as an option. It is taken whatever it looks like: `--scene --headless` asks for a
    // scene called "--headless".
    auto value = [&](const char*& out) {
      if (i + 1 >= argc) {
        error = a + " needs a value";
        return false;
      }
      out = argv[++i];
      return true;
    };
    const char* v = nullptr;
    // A file or folder name; an empty one names nothing.
    auto path = [&](std::string& out) {
      if (!value(v)) return false;
      if (!*v) {
        error = a + " takes a file or folder name, not an empty one";
        return false;
      }
      out = v;
      return true;
    };
    if (a == "--headless") {
      cl.headless = true;
    } else if (a == "--help" || a == "-h") {
      cl.help = true;
    } else if (a == "--frames") {
      if (!value(v)) return std::nullopt;
      // -1 means no limit, but only as the default; typed, it is refused. 0 is accepted and runs
      // no frame. The comma expression sets the message first and then gives nullopt as the value
      // to return.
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
      if (cl.scene.empty()) return error = "--scene takes the name of a scene of the build list", std::nullopt;
    } else if (a == "--data-dir") {
      if (!path(cl.dataDir)) return std::nullopt;
    } else if (a == "--report") {
      if (!path(cl.report)) return std::nullopt;
    } else if (a == "--script") {
      if (!path(cl.script)) return std::nullopt;
    } else if (a == "--screenshot") {
      if (!path(cl.screenshot)) return std::nullopt;
    } else if (a == "--fixed-time") {
      cl.fixedTime = true;
    } else if (a == "--frame-time") {
      if (!value(v)) return std::nullopt;
      // The range test is negated because from_chars also reads "nan". Comparisons with NaN are
      // false, so this form refuses it, where `<= 0 || > 1` would let it through.
      if (!ParseNumber(v, cl.frameTime) || !(cl.frameTime > 0 && cl.frameTime <= 1))
        return error = "--frame-time takes seconds above 0, at most 1", std::nullopt;
    } else if (a == "--record") {
      if (!path(cl.record)) return std::nullopt;
    } else if (a == "--trace") {
      if (!path(cl.trace)) return std::nullopt;
    } else if (a == "--trace-every") {
      if (!value(v)) return std::nullopt;
      // Run takes the frame count modulo this number, so 0 must not get through.
      if (!ParseNumber(v, cl.traceEvery) || cl.traceEvery < 1)
        return error = "--trace-every takes a count of frames from 1 up", std::nullopt;
      traceEveryGiven = true;
    } else if (a == "--trace-objects") {
      if (!value(v)) return std::nullopt;
      // "A/B,C" gives "A/B" and then "C", the piece with no comma after it. An empty piece is an
      // error, which refuses "", "A," and "A,,B".
      for (const char* p = v;;) {
        const char* comma = std::strchr(p, ',');
        std::string one = comma ? std::string(p, comma) : std::string(p);
        if (one.empty()) return error = "--trace-objects takes object paths separated by commas", std::nullopt;
        cl.traceObjects.push_back(std::move(one));
        if (!comma) break;
        p = comma + 1;
      }
    } else if (a == "--content") {
      if (!path(cl.content)) return std::nullopt;
    } else if (a == "--pilot") {
      if (!value(v)) return std::nullopt;
      cl.pilot = v;
      if (cl.pilot.empty()) return error = "--pilot takes the name of a helicopter of the scene", std::nullopt;
    } else if (a == "--pref") {
      if (!value(v)) return std::nullopt;
      const char* eq = std::strchr(v, '=');
      int number = 0;
      // The key ends at the first '=', so "a=b=3" fails because "b=3" is no number. `eq == v`
      // catches an empty key.
      if (!eq || eq == v || !ParseNumber(eq + 1, number))
        return error = std::string("--pref takes KEY=VALUE, a key and a whole number from -2147483648 to 2147483647, not '") + v + "'",
               std::nullopt;
      // Duplicates stay in the order typed; Run stores them one by one, which lets the last one
      // win.
      cl.prefs.emplace_back(std::string(v, eq), number);
    } else if (a == "--network") {
      if (!value(v)) return std::nullopt;
      // Run casts this number straight to NetworkReachability, so the range is enforced here.
      if (!ParseNumber(v, cl.network) || cl.network < 0 || cl.network > 2)
        return error = "--network takes 0 (not reachable), 1 (carrier data) or 2 (local network)", std::nullopt;
    } else if (a == "--sdk-profile") {
      if (!path(cl.sdkProfile)) return std::nullopt;
    } else {
      error = "unknown option " + a;
      return std::nullopt;
    }
  }
  if (traceEveryGiven && cl.trace.empty()) {
    error = "--trace-every needs --trace FILE";
    return std::nullopt;
  }
  // No flag is needed here: the loop refuses an empty list, so a filled one proves that the option
  // was given.
  if (!cl.traceObjects.empty() && cl.trace.empty()) {
    error = "--trace-objects needs --trace FILE";
    return std::nullopt;
  }
  if (cl.headless && !cl.screenshot.empty()) {
    error = "--screenshot needs a window; leave out --headless (under Xvfb when there is no display)";
    return std::nullopt;
  }
  return cl;
}

// Outputs are compared with the files named before them, so a clash is reported against the later
// one. Nothing is created here.
bool CheckOutputPaths(const CommandLine& cl, std::string& error) {
  namespace fs = std::filesystem;
  // Two outputs in one file would mix, and an output over the script would lose it.
  std::vector<std::pair<const char*, fs::path>> taken;
  // weakly_canonical accepts a path whose last parts do not exist yet, as is usual for an output.
  // If either path cannot be resolved, only the spelling is compared, with dots removed but links
  // not followed.
  auto same = [](const fs::path& a, const fs::path& b) {
    std::error_code ea, eb;
    const fs::path ca = fs::weakly_canonical(a, ea), cb = fs::weakly_canonical(b, eb);
    return ea || eb ? a.lexically_normal() == b.lexically_normal() : ca == cb;
  };
  if (!cl.script.empty()) taken.emplace_back("--script", cl.script);
  for (const auto& [flag, file] : {std::pair<const char*, const std::string&>{"--report", cl.report},
                                   {"--record", cl.record},
                                   {"--trace", cl.trace},
                                   {"--screenshot", cl.screenshot}}) {
    if (file.empty()) continue;
    std::error_code ec;
    fs::path p(file);
    for (const auto& [other, otherFile] : taken)
      if (same(p, otherFile)) {
        error = std::string(flag) + " " + file + ": the same file as " + other + "; give each its own";
        return false;
      }
    taken.emplace_back(flag, p);
    if (fs::is_directory(p, ec)) {
      error = std::string(flag) + " " + file + ": is a folder, not a file";
      return false;
    }
    fs::path folder = p.parent_path();
    // A bare name such as "run.json" has an empty parent, meaning the current folder, and is not
    // looked up. With `ec`, a folder that cannot be examined counts as missing instead of
    // throwing.
    if (!folder.empty() && !fs::is_directory(folder, ec)) {
      error = std::string(flag) + " " + file + ": there is no folder " + folder.string();
      return false;
    }
  }
  return true;
}
