#include "game/shell/social_sharing.h"

#include "engine/app/application.h"
#include "engine/core/log.h"
#include "game/shell/store_links.h"
#include "sdk/share_sheet.h"

namespace game {
using namespace engine;

void SocialSharing::Reflect(TypeBuilder<SocialSharing>& t) {
  t.base<Behaviour>()
      .method("PrivacyPolicy", &SocialSharing::PrivacyPolicy)
      .method("MoreApps", &SocialSharing::MoreApps)
      .method("RateUS", &SocialSharing::RateUS)
      .method("ShareAapp", &SocialSharing::ShareAapp);
}

namespace {
void Open(const std::string& url) {
  if (!url.empty()) Application::OpenURL(url);
}
}  // namespace

void SocialSharing::PrivacyPolicy() { Open(StoreLinks::PrivacyPolicy()); }
void SocialSharing::MoreApps() { Open(StoreLinks::DeveloperPage()); }
void SocialSharing::RateUS() { Open(StoreLinks::StoreListing()); }

std::string SocialSharing::ShareText() {
  return "Check out " + Application::productName() + "? " + "\n" + StoreLinks::StoreListing();
}

void SocialSharing::ShareAapp() {
  // The game always runs on its device here: there is no editor preview to leave out.
  using sdk::android::Intent;
  try {
    Intent intent;
    intent.setAction(Intent::ACTION_SEND);
    intent.putExtra(Intent::EXTRA_TEXT, ShareText());
    intent.setType("text/plain");
    Intent chooser = Intent::createChooser(intent, "Share");
    sdk::android::Activity::currentActivity().startActivity(chooser);
  } catch (const sdk::android::JavaException& e) {
    // The share sheet did not open; the menu stays as it is.
    LogError(std::string("ShareAapp: the share sheet could not be shown: ") + e.what());
  }
}

}  // namespace game
