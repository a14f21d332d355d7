#pragma once
// Application-wide services: quitting, opening web addresses, the frame rate, the product's
// name and id, and network reachability. State is process-wide and belongs to the game thread.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/app/network_reachability.h"
#include "engine/app/platform_services.h"

namespace engine {

class Application {
 public:
  // Asks the frame loop to stop after the current frame.
  static void Quit();
  static bool IsQuitRequested();
  // Clears a quit request, for a new run or a test.
  static void ResetQuit();

  // Installs the platform that opens addresses; nullptr removes it. Application owns it.
  static void SetPlatform(std::unique_ptr<PlatformServices> platform);
  // The installed platform, or nullptr.
  static PlatformServices* platform();

  // Opens a web or store address (http, https, market, itms-apps). Any other address is refused
  // with one warning and the platform is not called. True when the platform took it.
  static bool OpenURL(const std::string& url);

  // Every address game code asked to open, in order, refused ones included; for the run's report.
  struct OpenedURL {
    std::string url;
    long frame = 0;       // the world's frame count when it was asked (0 outside a world)
    bool handedOver = false;  // the platform took it
  };
  static const std::vector<OpenedURL>& openedURLs();
  static void ClearOpenedURLs();

  // The frame rate game code asks for, in frames per second; 0 or less means unlimited.
  static void SetTargetFrameRate(int fps);
  // The rate the loop paces to: the override when one is set, else what game code asked for.
  static int targetFrameRate();
  // A rate from the command line (--fps N) that wins over SetTargetFrameRate.
  static void SetFrameRateOverride(int fps);
  static void ClearFrameRateOverride();

  static std::string productName();  // "Skyhook City"
  static std::string identifier();   // "com.skyhookcity.game"

  // Desktop default: ViaLocalArea. Tests and the platform layer may change it.
  static NetworkReachability internetReachability();
  static void SetInternetReachability(NetworkReachability reachability);

  // Whether the game's window has the input focus (true without a window); the window sets it
  // from its focus events. Each return of the focus after a loss counts one regain: per-frame
  // code compares the count with the one it saw last.
  static bool isFocused();
  static void SetFocused(bool focused);
  static uint64_t focusRegains();
};

}  // namespace engine
