#pragma once
// The diagnostic log: developer messages, never shown to the player.
// Every line goes to stderr and to the in-memory sink, which tests and run reports read.
#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class LogLevel { Info, Warning, Error };

struct LogLine {
  LogLevel level;
  std::string text;
};

void Log(std::string_view message);
void LogWarning(std::string_view message);
void LogError(std::string_view message);

// The lines written since the last Clear, in order.
class LogSink {
 public:
  static const std::vector<LogLine>& Lines();
  static std::vector<std::string> Texts();  // just the messages
  static bool Contains(std::string_view text);
  static size_t Count(std::string_view text);
  static void Clear();
  static void SetEcho(bool toStderr);  // tests may silence stderr
};

}  // namespace engine
