#pragma once
// The options of the skyhook program.
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

struct CommandLine {
  bool headless = false;
  long frames = -1;         // -1: until the game quits
  std::string scene;        // empty: build index 0
  uint64_t seed = 1;
  std::string dataDir;      // empty: the user's data directory
  std::string report;       // empty: none
  std::string content;      // empty: found next to the program
  std::string script;       // input script to play; empty: none
  int fps = 0;              // 0: the rate the game asks for
  std::string screenshot;   // PNG of the last drawn frame; empty: none (needs a window)
  bool fixedTime = false;   // windowed runs step the headless frame time, as fast as they can
  double frameTime = 1.0 / 20.0;  // seconds per frame of headless and --fixed-time runs
  std::string record;       // input script of this session's input; empty: none
  std::string trace;        // JSON lines of report snapshots; empty: none
  long traceEvery = 1;      // frames between trace lines
  std::vector<std::string> traceObjects;  // paths of the objects trace lines list; empty: every object
  std::string pilot;        // helicopter object whose engine is on from the start; empty: none
  std::vector<std::pair<std::string, int>> prefs;  // stored integer settings written before the first scene
  int network = 2;          // the device's network reachability: 0 none, 1 carrier data, 2 local network
  std::string sdkProfile;   // what the ad-network and other service stand-ins do; empty: the default
  bool help = false;
};

// Parses argv; on a bad option returns nothing and fills `error`.
std::optional<CommandLine> ParseCommandLine(int argc, char** argv, std::string& error);
// Checks the files the run will write before it starts (their folders must exist, and they may
// not be folders themselves); false, with `error` filled, for the first that cannot be written.
bool CheckOutputPaths(const CommandLine& cl, std::string& error);
const char* Usage();
