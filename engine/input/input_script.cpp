/*
 * Reads input scripts, plain text with one timed action per line, into a list of ScriptEvents.
 * Load reads the file up to a size limit and hands the text to Parse, which cuts it into lines,
 * has Tokenize split each into words, takes the time or frame from the front and leaves the rest
 * to ParseAction. The helpers report trouble as LineError without knowing where they are; Parse
 * adds the file and line and throws DataError. One bad line fails the whole script.
 */
#include "engine/input/input_script.h"

#include <charconv>
#include <cmath>
#include <fstream>
#include <optional>
#include <sstream>

#include "engine/data/content.h"

namespace engine {
namespace {

// Must not escape Parse: it is no std::exception, and it lacks the file and the line.
class LineError {
 public:
  explicit LineError(std::string m) : message(std::move(m)) {}
  std::string message;
};

// Splits a line into words; "double quotes" keep spaces inside a word; '#' starts a comment.
std::vector<std::string> Tokenize(std::string_view line) {
  // The line `press "Look X" #note` gives the words press and Look X. A carriage return counts as
  // a blank, so files with Windows line ends read the same.
  std::vector<std::string> out;
  size_t i = 0;
  while (i < line.size()) {
    char c = line[i];
    if (c == ' ' || c == '\t' || c == '\r') {
      ++i;
    } else if (c == '#') {
      break;
    } else if (c == '"') {
      size_t end = line.find('"', i + 1);
      if (end == std::string_view::npos) throw LineError("unterminated quoted name");
      if (end == i + 1) throw LineError("empty quoted name");
      out.emplace_back(line.substr(i + 1, end - i - 1));
      i = end + 1;
    } else {
      // The character at i is none of the stops, so the word has at least one character and i
      // moves on. A quote inside a bare word is an ordinary character.
      size_t end = i;
      while (end < line.size() && line[end] != ' ' && line[end] != '\t' && line[end] != '\r' && line[end] != '#')
        ++end;
      out.emplace_back(line.substr(i, end - i));
      i = end;
    }
  }
  return out;
}

// from_chars ignores the locale and stops at the first character it cannot use, so ptr has to
// reach the end: "1.5s" is refused. It also reads "inf" and "nan", which isfinite turns away.
double Number(const std::string& word, const char* what) {
  double v = 0;
  auto [ptr, ec] = std::from_chars(word.data(), word.data() + word.size(), v);
  if (ec != std::errc() || ptr != word.data() + word.size() || !std::isfinite(v))
    throw LineError(std::string(what) + " must be a number, got '" + word + "'");
  return v;
}

// "3.0" is refused because reading stops at the point; a value too large for long comes back as an
// error code.
long Integer(const std::string& word, const char* what) {
  long v = 0;
  auto [ptr, ec] = std::from_chars(word.data(), word.data() + word.size(), v);
  if (ec != std::errc() || ptr != word.data() + word.size())
    throw LineError(std::string(what) + " must be a whole number, got '" + word + "'");
  return v;
}

// The count n includes the action word itself. Callers must keep `at` within w, as the unsigned
// subtraction would wrap otherwise.
void ExpectCount(const std::vector<std::string>& w, size_t at, size_t n, const char* usage) {
  if (w.size() - at != n) throw LineError(std::string("expected '") + usage + "'");
}

// Reads the action words starting at `at` into `e`.
void ParseAction(const std::vector<std::string>& w, size_t at, ScriptEvent& e) {
  if (at >= w.size()) throw LineError("missing action after the time (axis, press, hold, release, key, touch, mouse)");
  // The prefix sets a flag and moves on one word, so the counts below start at the real action
  // either way.
  if (w[at] == "virtual") {
    e.onScreen = true;
    ++at;
    if (at >= w.size()) throw LineError("missing action after 'virtual' (axis, press, hold, release)");
  }
  const std::string& verb = w[at];
  if (verb == "axis") {
    ExpectCount(w, at, 3, "axis NAME VALUE");
    e.action = ScriptEvent::Action::Axis;
    e.name = w[at + 1];
    e.value = static_cast<float>(Number(w[at + 2], "the axis value"));
  } else if (verb == "press" || verb == "hold" || verb == "release") {
    ExpectCount(w, at, 2, (verb + " NAME").c_str());
    e.action = verb == "press" ? ScriptEvent::Action::Press
             : verb == "hold"  ? ScriptEvent::Action::Hold
                               : ScriptEvent::Action::Release;
    e.name = w[at + 1];
  } else if (verb == "key") {
    if (e.onScreen) throw LineError("keys have no on-screen form; drop 'virtual'");
    ExpectCount(w, at, 3, "key KEY down|up|press");
    auto key = KeyCodeFromName(w[at + 1]);
    if (!key) throw LineError("unknown key '" + w[at + 1] + "'");
    e.key = *key;
    const std::string& how = w[at + 2];
    if (how == "down") e.action = ScriptEvent::Action::KeyDown;
    else if (how == "up") e.action = ScriptEvent::Action::KeyUp;
    else if (how == "press") e.action = ScriptEvent::Action::KeyPress;
    else throw LineError("expected 'down', 'up' or 'press' after the key, got '" + how + "'");
  } else if (verb == "touch") {
    if (e.onScreen) throw LineError("touches have no on-screen form; drop 'virtual'");
    // How many words are needed depends on the third one, so it must exist before it is read; each
    // branch then checks the exact count.
    if (w.size() - at < 3) throw LineError("expected 'touch FINGER down|move X Y' or 'touch FINGER up'");
    long finger = Integer(w[at + 1], "the finger number");
    // Checked while still a long, so the narrowing to int cannot change the number.
    if (finger < 0 || finger > 9) throw LineError("the finger number must be 0 to 9");
    e.finger = static_cast<int>(finger);
    const std::string& how = w[at + 2];
    if (how == "up") {
      ExpectCount(w, at, 3, "touch FINGER up");
      e.action = ScriptEvent::Action::TouchUp;
    } else if (how == "down" || how == "move") {
      ExpectCount(w, at, 5, ("touch FINGER " + how + " X Y").c_str());
      e.action = how == "down" ? ScriptEvent::Action::TouchDown : ScriptEvent::Action::TouchMove;
      e.position = Vec2(static_cast<float>(Number(w[at + 3], "X")), static_cast<float>(Number(w[at + 4], "Y")));
    } else {
      throw LineError("expected 'down', 'move' or 'up' after the finger, got '" + how + "'");
    }
  } else if (verb == "mouse") {
    if (e.onScreen) throw LineError("the mouse has no on-screen form; drop 'virtual'");
    if (w.size() - at < 3) throw LineError("expected 'mouse BUTTON down X Y' or 'mouse BUTTON up'");
    const std::string& button = w[at + 1];
    // For the mouse, finger holds the button: 0, 1 or 2, in the same order as the recorder's
    // kMouseNames.
    if (button == "left") e.finger = 0;
    else if (button == "right") e.finger = 1;
    else if (button == "middle") e.finger = 2;
    else throw LineError("unknown mouse button '" + button + "' (expected left, right or middle)");
    const std::string& how = w[at + 2];
    if (how == "up") {
      ExpectCount(w, at, 3, "mouse BUTTON up");
      e.action = ScriptEvent::Action::MouseUp;
    } else if (how == "down") {
      ExpectCount(w, at, 5, "mouse BUTTON down X Y");
      e.action = ScriptEvent::Action::MouseDown;
      e.position = Vec2(static_cast<float>(Number(w[at + 3], "X")), static_cast<float>(Number(w[at + 4], "Y")));
    } else {
      throw LineError("expected 'down' or 'up' after the mouse button, got '" + how + "'");
    }
  } else {
    throw LineError("unknown action '" + verb + "' (expected axis, press, hold, release, key, touch, mouse or virtual)");
  }
}

}  // namespace

InputScript InputScript::Parse(std::string_view text, const std::string& fileName) {
  InputScript script;
  script.fileName_ = fileName;
  std::optional<ScriptEvent> previous;  // a line without a trigger shares the one before
  int lineNo = 0;
  size_t pos = 0;
  // With <= an empty text, or one ending in a newline, still yields a last empty line. There pos
  // ends up one past text.size(), which stops the loop even though `continue` skips the break at
  // the bottom.
  while (pos <= text.size()) {
    size_t end = text.find('\n', pos);
    if (end == std::string_view::npos) end = text.size();
    std::string_view line = text.substr(pos, end - pos);
    pos = end + 1;
    ++lineNo;
    try {
      std::vector<std::string> w = Tokenize(line);
      // Blank and comment lines count in lineNo but leave `previous` alone.
      if (w.empty()) continue;
      ScriptEvent e;
      e.line = lineNo;
      size_t at = 0;
      if (w[0] == "at") {
        if (w.size() < 2) throw LineError("expected a time in seconds after 'at'");
        e.trigger = ScriptEvent::Trigger::Time;
        e.time = Number(w[1], "the time");
        if (e.time < 0) throw LineError("the time must not be negative");
        at = 2;
      } else if (w[0] == "frame") {
        if (w.size() < 2) throw LineError("expected a frame number after 'frame'");
        e.trigger = ScriptEvent::Trigger::Frame;
        e.frame = Integer(w[1], "the frame");
        if (e.frame < 0) throw LineError("the frame must not be negative");
        at = 2;
      } else if (previous) {
        // After "at 1.5 key W down", a bare "key W up" also happens at 1.5. The copied trigger is
        // handed on in turn, so a run of such lines shares one time.
        e.trigger = previous->trigger;
        e.time = previous->time;
        e.frame = previous->frame;
      } else {
        throw LineError("the first line needs a time: 'at SECONDS ...' or 'frame N ...'");
      }
      ParseAction(w, at, e);
      previous = e;
      script.events_.push_back(std::move(e));
    } catch (const LineError& err) {
      throw DataError(fileName + ":" + std::to_string(lineNo) + ": " + err.message);
    }
    if (end == text.size()) break;
  }
  return script;
}

InputScript InputScript::Load(const std::filesystem::path& path) {
  std::error_code ec;
  // On some systems a folder opens as a stream and fails only on reading, so it gets its own
  // message here. The error_code form does not throw; a missing path gives false and fails at the
  // open below.
  if (std::filesystem::is_directory(path, ec)) throw DataError(path.string() + ": is a folder, not an input script");
  std::ifstream in(path, std::ios::binary);
  if (!in) throw DataError(path.string() + ": cannot read the input script");
  // Read no more than the limit: a device or a pipe may never end.
  std::string text;
  char chunk[1 << 16];
  // A short last chunk makes read fail, but gcount still tells what came: 70000 bytes arrive as
  // 65536, then 4464, and then 0 ends the loop.
  while (in.read(chunk, sizeof chunk) || in.gcount() > 0) {
    text.append(chunk, static_cast<size_t>(in.gcount()));
    if (text.size() > kMaxFileSize)
      throw DataError(path.string() + ": an input script is at most " + std::to_string(kMaxFileSize >> 20) + " MiB");
  }
  // The loop ends on errors too; bad() separates a failed read from the ordinary end of the file.
  if (in.bad()) throw DataError(path.string() + ": cannot read the input script");
  return Parse(text, path.string());
}

}  // namespace engine
