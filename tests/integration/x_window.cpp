/*
 * Drives another program's window through Xlib. WaitFor searches the window tree from the root and
 * stores the match in window_; until it has succeeded, Resize, PressKey and Key do nothing. Key
 * events are built in SendKey, and its callers sync once their sequence is queued.
 */
#include "tests/integration/x_window.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <unistd.h>

namespace skyhook_test {
namespace {

bool HasTitle(Display* display, ::Window w, const std::string& title) {
  char* name = nullptr;
  if (!XFetchName(display, w, &name) || !name) return false;
  const bool same = title == name;
  XFree(name);
  return same;
}

::Window FindTitled(Display* display, ::Window under, const std::string& title, int depth) {
  // Depth-first, parent before children: a depth of 3 from the root reaches three levels below it,
  // and 0 tests the window alone.
  if (HasTitle(display, under, title)) return under;
  if (depth == 0) return 0;
  ::Window root = 0, parent = 0;
  ::Window* children = nullptr;
  unsigned count = 0;
  if (!XQueryTree(display, under, &root, &parent, &children, &count)) return 0;
  ::Window found = 0;
  for (unsigned i = 0; i < count && !found; ++i) found = FindTitled(display, children[i], title, depth - 1);
  if (children) XFree(children);
  return found;
}

}  // namespace

XWindow::XWindow() : display_(XOpenDisplay(nullptr)) {}

XWindow::~XWindow() {
  if (display_) XCloseDisplay(display_);
}

bool XWindow::WaitFor(const std::string& title, int timeoutMs) {
  if (!display_) return false;
  // Only the sleeps are counted, so searching adds to the limit: 20000 ms gives 401 looks, and a
  // timeout of 0 still gives one.
  for (int waited = 0; waited <= timeoutMs; waited += 50) {
    // A window manager puts frames around top-level windows, so look a few levels down.
    const ::Window w = FindTitled(display_, DefaultRootWindow(display_), title, 3);
    XWindowAttributes attributes{};
    // IsViewable also needs every ancestor to be mapped, so a window whose frame is still hidden
    // keeps the wait going.
    if (w && XGetWindowAttributes(display_, w, &attributes) && attributes.map_state == IsViewable) {
      window_ = w;
      usleep(500 * 1000);
      return true;
    }
    usleep(50 * 1000);
  }
  return false;
}

int XWindow::screenWidth() const { return display_ ? DisplayWidth(display_, DefaultScreen(display_)) : 0; }
int XWindow::screenHeight() const { return display_ ? DisplayHeight(display_, DefaultScreen(display_)) : 0; }

void XWindow::Resize(int width, int height) {
  if (!window_) return;
  XResizeWindow(display_, window_, static_cast<unsigned>(width), static_cast<unsigned>(height));
  // XSync returns once the server has processed the request, not once the program has reacted to
  // it.
  XSync(display_, False);
}

void XWindow::PressKey(const std::string& keysym, bool alt) {
  if (!window_) return;
  const unsigned state = alt ? Mod1Mask : 0;
  // An event's state holds the modifiers from just before it, so Alt's own press carries 0 and its
  // release carries Mod1Mask.
  if (alt) SendKey(true, "Alt_L", 0);
  SendKey(true, keysym, state);
  SendKey(false, keysym, state);
  if (alt) SendKey(false, "Alt_L", state);
  XSync(display_, False);
}

void XWindow::Key(const std::string& keysym, bool press) {
  if (!window_) return;
  SendKey(press, keysym, 0);
  XSync(display_, False);
}

// The key goes to the window as the server would deliver it to the focused window.
void XWindow::SendKey(bool press, const std::string& keysym, unsigned state) {
  XKeyEvent key{};
  key.type = press ? KeyPress : KeyRelease;
  key.display = display_;
  key.window = window_;
  key.root = DefaultRootWindow(display_);
  key.time = CurrentTime;
  key.same_screen = True;
  key.keycode = XKeysymToKeycode(display_, XStringToKeysym(keysym.c_str()));
  key.state = state;
  XEvent event{};
  event.xkey = key;
  XSendEvent(display_, window_, True, press ? KeyPressMask : KeyReleaseMask, &event);
}

}  // namespace skyhook_test
