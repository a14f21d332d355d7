#pragma once
// The web addresses the shell opens: the privacy-policy and terms pages, this game's store
// listing and the developer's store page. They are settings of the build, kept in
// content/links.json, not written into code:
//
//   {"privacyPolicy": "https://...", "termsAndConditions": "https://...",
//    "store": "https://...",  "developer": "..."}
//
// "store" is the app store's web address (scheme and host); the listing and developer pages
// are made from it. Each operation returns "" (after one error in the log) when the file is
// missing or lacks the entry, and then nothing is opened.
#include <string>

namespace game {

class StoreLinks {
 public:
  static std::string PrivacyPolicy();
  static std::string TermsAndConditions();
  // store + "/store/apps/details?id=" + the application identifier the platform reports.
  static std::string StoreListing();
  // store + "/store/apps/developer?id=" + the developer's store name.
  static std::string DeveloperPage();
};

}  // namespace game
