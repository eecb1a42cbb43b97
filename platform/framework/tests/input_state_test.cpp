// The real input-state backend against an Xvfb server the test starts itself:
// keys pressed there through the XTEST extension are down for IsKeyDown and
// the modifiers, the locked caps-lock modifier is the caps-lock state, and
// pointer buttons held there are the mouse button.
// gtest and fw first: Xlib defines macros (None) that clash with them.
#include <gtest/gtest.h>

#include "fw/services.h"
#include "sim_testing/xvfb.h"

#include <X11/XKBlib.h>
#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

namespace {

// XTEST events reach the server's key state through its input thread, a
// little after XSync returns: waits (bounded) until the server itself shows
// the key in `down`'s state, or the caps lock in `locked`'s.
bool ServerShowsKey(Display* dpy, KeyCode kc, bool down) {
  for (int i = 0; i < 2000; ++i) {
    char keys[32];
    XQueryKeymap(dpy, keys);
    if (((keys[kc / 8] >> (kc % 8)) & 1) == (down ? 1 : 0)) return true;
    usleep(1000);
  }
  return false;
}

bool ServerShowsCapsLock(Display* dpy, bool locked) {
  for (int i = 0; i < 2000; ++i) {
    XkbStateRec state{};
    if (XkbGetState(dpy, XkbUseCoreKbd, &state) == Success && ((state.locked_mods & LockMask) != 0) == locked)
      return true;
    usleep(1000);
  }
  return false;
}

struct KeyCase {
  int code;  // the framework's key code
  KeySym sym;
  bool shift, control, option, meta;
};

// The system's names: Command is Ctrl, Control is the Super key.
constexpr KeyCase kKeys[] = {
    {0x31, XK_space, false, false, false, false},    {0x00, XK_a, false, false, false, false},
    {0x7E, XK_Up, false, false, false, false},       {0x38, XK_Shift_L, true, false, false, false},
    {0x3C, XK_Shift_R, true, false, false, false},   {0x37, XK_Control_L, false, true, false, false},
    {0x3A, XK_Alt_L, false, false, true, false},     {0x3B, XK_Super_L, false, false, false, true},
};

// A private Xvfb with XTEST, named by $DISPLAY while the test runs, and the
// real input-state backend (no simulation) reading it.
class XServerInput : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!server.Running()) GTEST_SKIP() << server.Problem();
    dpy = XOpenDisplay(server.Display().c_str());
    ASSERT_NE(dpy, nullptr);
    int event = 0, error = 0, major = 0, minor = 0;
    if (!XTestQueryExtension(dpy, &event, &error, &major, &minor)) GTEST_SKIP() << "no XTEST on the server";
    setenv("DISPLAY", server.Display().c_str(), 1);
    fw::SetInputStateService(nullptr);
  }
  void TearDown() override { Close(); }
  // The server is no longer reachable.
  void Close() {
    if (dpy) XCloseDisplay(dpy);
    dpy = nullptr;
    unsetenv("DISPLAY");
    fw::SetInputStateService(nullptr);
  }
  sim_testing::XvfbServer server;
  Display* dpy = nullptr;
};

using RealInputState = XServerInput;

TEST_F(RealInputState, ReadsKeysAndCapsLockFromTheXServer) {
  fw::InputStateService& input = fw::InputState();

  for (const KeyCase& k : kKeys) {
    SCOPED_TRACE(k.code);
    const KeyCode kc = XKeysymToKeycode(dpy, k.sym);
    ASSERT_NE(kc, 0);
    EXPECT_FALSE(input.IsKeyDown(k.code));
    XTestFakeKeyEvent(dpy, kc, True, CurrentTime);
    ASSERT_TRUE(ServerShowsKey(dpy, kc, true));
    EXPECT_TRUE(input.IsKeyDown(k.code));
    EXPECT_FALSE(input.IsKeyDown(k.code == 0x31 ? 0x00 : 0x31));  // only that key
    fw::Modifiers m = input.CurrentModifiers();
    EXPECT_EQ(m.shift, k.shift);
    EXPECT_EQ(m.control, k.control);
    EXPECT_EQ(m.option, k.option);
    EXPECT_EQ(m.meta, k.meta);
    XTestFakeKeyEvent(dpy, kc, False, CurrentTime);
    ASSERT_TRUE(ServerShowsKey(dpy, kc, false));
    EXPECT_FALSE(input.IsKeyDown(k.code));
  }
  EXPECT_FALSE(input.IsKeyDown(0x3F));  // the Fn key: no such key here

  EXPECT_FALSE(input.CurrentModifiers().capsLock);
  XkbLockModifiers(dpy, XkbUseCoreKbd, LockMask, LockMask);
  ASSERT_TRUE(ServerShowsCapsLock(dpy, true));
  EXPECT_TRUE(input.CurrentModifiers().capsLock);
  EXPECT_TRUE(input.IsKeyDown(0x39));
  XkbLockModifiers(dpy, XkbUseCoreKbd, LockMask, 0);
  ASSERT_TRUE(ServerShowsCapsLock(dpy, false));
  EXPECT_FALSE(input.CurrentModifiers().capsLock);
  EXPECT_FALSE(input.ReduceTransparency());

  Close();
  EXPECT_FALSE(fw::InputState().IsKeyDown(0x31));  // no X server: nothing is down
  fw::SetInputStateService(nullptr);
}

// Waits (bounded) until the server shows a pointer button held or not.
bool ServerShowsButton(Display* dpy, bool down) {
  for (int i = 0; i < 2000; ++i) {
    ::Window root = 0, child = 0;
    int rx = 0, ry = 0, x = 0, y = 0;
    unsigned int mask = 0;
    XQueryPointer(dpy, DefaultRootWindow(dpy), &root, &child, &rx, &ry, &x, &y, &mask);
    if (((mask & (Button1Mask | Button2Mask | Button3Mask)) != 0) == down) return true;
    usleep(1000);
  }
  return false;
}

// The pointer's buttons as the X server sees them: the answer also while
// the window manager, not the program, has the pointer.
using MouseButtonXServer = XServerInput;

TEST_F(MouseButtonXServer, DownWhileXTestHoldsAButtonReleasedOtherwise) {
  fw::InputStateService& input = fw::InputState();
  EXPECT_FALSE(input.MouseDown());
  for (unsigned int button : {1u, 3u}) {
    SCOPED_TRACE(button);
    XTestFakeButtonEvent(dpy, button, True, CurrentTime);
    XSync(dpy, False);
    ASSERT_TRUE(ServerShowsButton(dpy, true));
    EXPECT_TRUE(input.MouseDown());
    XTestFakeButtonEvent(dpy, button, False, CurrentTime);
    XSync(dpy, False);
    ASSERT_TRUE(ServerShowsButton(dpy, false));
    EXPECT_FALSE(input.MouseDown());
  }
}

}  // namespace
