#pragma once
// Stand-in for the Android share sheet, reached the way the game reaches it on a phone: an
// android.content.Intent with the action, the shared text and its type, wrapped in a chooser
// and started from the current activity. A desktop has no share sheet: each request is kept
// (and journaled) so a run's report and tests can see what would have been shared.
//
// Faults on the Android side arrive as JavaException, as the engine's bridge raises them; the
// profile's "Share": {"error": "..."} makes every startActivity fail with that message. Each
// startActivity goes into the runtime's journal.
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "sdk/profile.h"

namespace sdk::android {

// An exception raised on the Java side of the bridge.
class JavaException : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// android.content.Intent: an action, typed extras (texts and one nested intent) and a type.
class Intent {
 public:
  static const std::string ACTION_SEND;     // "android.intent.action.SEND"
  static const std::string ACTION_CHOOSER;  // "android.intent.action.CHOOSER"
  static const std::string EXTRA_TEXT;      // "android.intent.extra.TEXT"
  static const std::string EXTRA_TITLE;     // "android.intent.extra.TITLE"
  static const std::string EXTRA_INTENT;    // "android.intent.extra.INTENT"

  Intent& setAction(const std::string& action);
  Intent& putExtra(const std::string& name, const std::string& value);
  Intent& setType(const std::string& type);
  // A chooser (ACTION_CHOOSER) that offers `target` under `title`.
  static Intent createChooser(const Intent& target, const std::string& title);

  const std::string& action() const { return action_; }
  const std::string& type() const { return type_; }
  // The text extra under `name`, or "" when there is none.
  std::string stringExtra(const std::string& name) const;
  // The intent a chooser offers (EXTRA_INTENT), or null.
  const Intent* targetIntent() const { return target_.get(); }

 private:
  std::string action_, type_;
  std::map<std::string, std::string> extras_;
  std::shared_ptr<const Intent> target_;
};

// The game's activity: the holder of the running game on the phone.
class Activity {
 public:
  // The activity of the running game (the engine's activity holder's `currentActivity`).
  static Activity& currentActivity();
  // Starts what the intent asks for. A chooser of ACTION_SEND opens the share sheet; anything
  // else, or a chooser without the text or the type, raises JavaException, as does a failing
  // profile.
  void startActivity(const Intent& intent);
};

}  // namespace sdk::android

namespace sdk {

// What the share sheet was asked to show, in order.
struct ShareRequest {
  long frame = 0;
  double time = 0;     // unscaled seconds
  std::string title;   // the chooser's title
  std::string type;    // the shared content's type
  std::string text;    // the shared text
};

class ShareSheet {
 public:
  static const std::vector<ShareRequest>& requests();
  static void Clear();
};

// Refuses a "Share" section with an unknown key or a value of the wrong kind (ProfileError).
void CheckShareProfile(const Profile& profile);

}  // namespace sdk
