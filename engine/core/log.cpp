/*
 * Records log messages in memory and, while echo is on, prints them to stderr. The three log
 * functions go through Write, and LogSink reads and changes the same state. Lines pile up until
 * Clear is called.
 */
#include "engine/core/log.h"

#include <algorithm>
#include <cstdio>

namespace engine {
namespace {

struct LogState {
  std::vector<LogLine> lines;
  bool echo = true;
};

LogState& State() {
  // Built on the first call, so logging also works from the initializers of other static objects.
  static LogState state;
  return state;
}

void Write(LogLevel level, std::string_view message) {
  LogState& s = State();
  s.lines.push_back({level, std::string(message)});
  if (s.echo) {
    const char* prefix = level == LogLevel::Error ? "error: " : level == LogLevel::Warning ? "warning: " : "";
    // A string_view need not end in a null character, so its length is passed along.
    std::fprintf(stderr, "%s%.*s\n", prefix, static_cast<int>(message.size()), message.data());
  }
}

}  // namespace

void Log(std::string_view message) { Write(LogLevel::Info, message); }
void LogWarning(std::string_view message) { Write(LogLevel::Warning, message); }
void LogError(std::string_view message) { Write(LogLevel::Error, message); }

// This is the live list: logging another line may reallocate it and invalidate references to its
// elements. Texts returns a copy instead.
const std::vector<LogLine>& LogSink::Lines() { return State().lines; }

std::vector<std::string> LogSink::Texts() {
  std::vector<std::string> out;
  for (const LogLine& l : State().lines) out.push_back(l.text);
  return out;
}

bool LogSink::Contains(std::string_view text) { return Count(text) > 0; }

// Compares whole messages, so "load" does not count "load failed"; Contains follows the same rule.
size_t LogSink::Count(std::string_view text) {
  const auto& lines = State().lines;
  return static_cast<size_t>(std::count_if(lines.begin(), lines.end(), [&](const LogLine& l) { return l.text == text; }));
}

void LogSink::Clear() { State().lines.clear(); }
void LogSink::SetEcho(bool toStderr) { State().echo = toStderr; }

}  // namespace engine
