#pragma once
// Another program's window on this X display, handled as the window manager and the player's
// keyboard would: waited for by its title, resized, sent keys. For whole runs in a window.
#include <string>

typedef struct _XDisplay Display;

namespace skyhook_test {

class XWindow {
 public:
  XWindow();
  ~XWindow();
  XWindow(const XWindow&) = delete;
  XWindow& operator=(const XWindow&) = delete;

  // Waits up to `timeoutMs` for a shown top-level window titled `title`, then a moment more, as
  // a player's hand comes after the window shows. False when none showed (or no display).
  bool WaitFor(const std::string& title, int timeoutMs);
  // What dragging the window's border does: the X server resizes it and tells the program.
  void Resize(int width, int height);
  // A press and release of the key named `keysym` ("F11", "Return"), with the left Alt key
  // held around it when `alt`.
  void PressKey(const std::string& keysym, bool alt = false);
  // The key named `keysym` goes down (`press`) or up, and stays so until the next call.
  void Key(const std::string& keysym, bool press);

  // The size of the display's screen, in pixels (0 without a display).
  int screenWidth() const;
  int screenHeight() const;

 private:
  void SendKey(bool press, const std::string& keysym, unsigned state);

  Display* display_ = nullptr;
  unsigned long window_ = 0;
};

}  // namespace skyhook_test
