/*
 * Checks a chooser intent and, if it is acceptable, stores what would have been shared in one
 * process-wide list. The game builds a send intent, wraps it with createChooser and hands it to
 * startActivity, which journals the call, applies the refusals and only then appends a
 * ShareRequest. The list belongs to no world, so it keeps growing across runtimes until Clear
 * empties it.
 */
#include "sdk/share_sheet.h"

#include "engine/core/world.h"
#include "sdk/runtime.h"

namespace sdk {
namespace {

constexpr const char* kSource = "Share";

struct ShareState {
  std::vector<ShareRequest> requests;
};

ShareState& State() {
  static ShareState state;
  return state;
}

}  // namespace

const std::vector<ShareRequest>& ShareSheet::requests() { return State().requests; }
void ShareSheet::Clear() { State().requests.clear(); }

void CheckShareProfile(const Profile& profile) {
  const nlohmann::json& s = profile.Section(kSource);
  for (auto it = s.begin(); it != s.end(); ++it) {
    if (it.key() != "error") throw ProfileError(std::string(kSource) + ": unknown key \"" + it.key() + "\"");
    // null is accepted and means the same as leaving the key out, because startActivity fails only
    // on a string.
    if (!it->is_string() && !it->is_null())
      throw ProfileError(std::string(kSource) + ".error: the text of the failure, or null");
  }
}

}  // namespace sdk

namespace sdk::android {

const std::string Intent::ACTION_SEND = "android.intent.action.SEND";
const std::string Intent::ACTION_CHOOSER = "android.intent.action.CHOOSER";
const std::string Intent::EXTRA_TEXT = "android.intent.extra.TEXT";
const std::string Intent::EXTRA_TITLE = "android.intent.extra.TITLE";
const std::string Intent::EXTRA_INTENT = "android.intent.extra.INTENT";

Intent& Intent::setAction(const std::string& action) {
  action_ = action;
  return *this;
}

Intent& Intent::putExtra(const std::string& name, const std::string& value) {
  extras_[name] = value;
  return *this;
}

Intent& Intent::setType(const std::string& type) {
  type_ = type;
  return *this;
}

Intent Intent::createChooser(const Intent& target, const std::string& title) {
  Intent chooser;
  chooser.action_ = ACTION_CHOOSER;
  chooser.extras_[EXTRA_TITLE] = title;
  // The chooser holds its own copy, so later changes to target do not reach it. The nested intent
  // lives in target_, not among the extras, so stringExtra cannot return it.
  chooser.target_ = std::make_shared<const Intent>(target);
  return chooser;
}

std::string Intent::stringExtra(const std::string& name) const {
  auto it = extras_.find(name);
  return it == extras_.end() ? std::string() : it->second;
}

}  // namespace sdk::android

namespace sdk::android {

Activity& Activity::currentActivity() {
  static Activity activity;
  return activity;
}

void Activity::startActivity(const Intent& intent) {
  Runtime& runtime = Runtime::Current();
  const Intent* shared = intent.targetIntent();
  // Journaled before the checks, so refused attempts show up too. A chooser around a text/plain
  // send reads "android.intent.action.CHOOSER of android.intent.action.SEND (text/plain)".
  runtime.RecordCall(kSource, "Activity.startActivity",
                     intent.action() + (shared ? " of " + shared->action() + " (" + shared->type() + ")" : ""));
  // A bare ACTION_SEND is refused as well: its targetIntent is null, as only createChooser sets
  // one.
  if (intent.action() != Intent::ACTION_CHOOSER || !shared || shared->action() != Intent::ACTION_SEND)
    throw JavaException("android.content.ActivityNotFoundException: No Activity found to handle Intent { act=" +
                        intent.action() + " }");
  if (shared->type().empty()) throw JavaException("android.content.ActivityNotFoundException: no type to share");
  const nlohmann::json& profile = runtime.profile().Section(kSource);
  if (auto failure = profile.find("error"); failure != profile.end() && failure->is_string())
    throw JavaException(failure->get<std::string>());
  ShareRequest r;
  r.frame = runtime.frame();
  r.time = runtime.now();
  // The title is read from the chooser, the type and text from the intent inside it.
  r.title = intent.stringExtra(Intent::EXTRA_TITLE);
  r.type = shared->type();
  r.text = shared->stringExtra(Intent::EXTRA_TEXT);
  State().requests.push_back(std::move(r));
}

}  // namespace sdk::android
