// The keyboard and pointer as the X server sees them at this moment, not as
// the event queue last reported them: which keys are down (XQueryKeymap),
// whether caps lock is on (the keyboard's locked modifiers) and which
// pointer buttons are held (XQueryPointer). Key codes are the framework's, the
// Mac virtual key codes the system's code passes (49 the space bar, 0x38
// Shift); the table below gives the X key symbol of each, with Command as
// Ctrl and Control as the Super key, the way Qt maps them on Linux.

// fw's headers first: Xlib defines macros (None, Status) that clash with them.
#include "services_internal.h"

#include <X11/XKBlib.h>
#include <X11/Xlib.h>
#include <X11/keysym.h>

#include <cstdlib>
#include <map>
#include <vector>

namespace fw::detail {
namespace {

constexpr int kCapsLockKey = 0x39;

// Framework key code -> the key symbols that stand for it (the first one
// the keyboard map has is used).
const std::map<int, std::vector<KeySym>>& KeyTable() {
  static const std::map<int, std::vector<KeySym>> table = {
      // letters
      {0x00, {XK_a}}, {0x0B, {XK_b}}, {0x08, {XK_c}}, {0x02, {XK_d}}, {0x0E, {XK_e}}, {0x03, {XK_f}},
      {0x05, {XK_g}}, {0x04, {XK_h}}, {0x22, {XK_i}}, {0x26, {XK_j}}, {0x28, {XK_k}}, {0x25, {XK_l}},
      {0x2E, {XK_m}}, {0x2D, {XK_n}}, {0x1F, {XK_o}}, {0x23, {XK_p}}, {0x0C, {XK_q}}, {0x0F, {XK_r}},
      {0x01, {XK_s}}, {0x11, {XK_t}}, {0x20, {XK_u}}, {0x09, {XK_v}}, {0x0D, {XK_w}}, {0x07, {XK_x}},
      {0x10, {XK_y}}, {0x06, {XK_z}},
      // digits of the main block
      {0x1D, {XK_0}}, {0x12, {XK_1}}, {0x13, {XK_2}}, {0x14, {XK_3}}, {0x15, {XK_4}}, {0x17, {XK_5}},
      {0x16, {XK_6}}, {0x1A, {XK_7}}, {0x1C, {XK_8}}, {0x19, {XK_9}},
      // punctuation
      {0x18, {XK_equal}}, {0x1B, {XK_minus}}, {0x1E, {XK_bracketright}}, {0x21, {XK_bracketleft}},
      {0x27, {XK_apostrophe}}, {0x29, {XK_semicolon}}, {0x2A, {XK_backslash}}, {0x2B, {XK_comma}},
      {0x2C, {XK_slash}}, {0x2F, {XK_period}}, {0x32, {XK_grave}},
      // editing and whitespace
      {0x24, {XK_Return}}, {0x30, {XK_Tab}}, {0x31, {XK_space}}, {0x33, {XK_BackSpace}}, {0x35, {XK_Escape}},
      {0x75, {XK_Delete}}, {0x72, {XK_Help, XK_Insert}},
      // modifiers
      {0x37, {XK_Control_L}}, {0x36, {XK_Control_R}}, {0x38, {XK_Shift_L}}, {0x3C, {XK_Shift_R}},
      {0x3A, {XK_Alt_L}}, {0x3D, {XK_Alt_R, XK_ISO_Level3_Shift}}, {0x3B, {XK_Super_L}}, {0x3E, {XK_Super_R}},
      // keypad
      {0x41, {XK_KP_Decimal}}, {0x43, {XK_KP_Multiply}}, {0x45, {XK_KP_Add}}, {0x47, {XK_Num_Lock}},
      {0x4B, {XK_KP_Divide}}, {0x4C, {XK_KP_Enter}}, {0x4E, {XK_KP_Subtract}}, {0x51, {XK_KP_Equal}},
      {0x52, {XK_KP_0}}, {0x53, {XK_KP_1}}, {0x54, {XK_KP_2}}, {0x55, {XK_KP_3}}, {0x56, {XK_KP_4}},
      {0x57, {XK_KP_5}}, {0x58, {XK_KP_6}}, {0x59, {XK_KP_7}}, {0x5B, {XK_KP_8}}, {0x5C, {XK_KP_9}},
      // function keys
      {0x7A, {XK_F1}}, {0x78, {XK_F2}}, {0x63, {XK_F3}}, {0x76, {XK_F4}}, {0x60, {XK_F5}}, {0x61, {XK_F6}},
      {0x62, {XK_F7}}, {0x64, {XK_F8}}, {0x65, {XK_F9}}, {0x6D, {XK_F10}}, {0x67, {XK_F11}}, {0x6F, {XK_F12}},
      {0x69, {XK_F13}}, {0x6B, {XK_F14}}, {0x71, {XK_F15}}, {0x6A, {XK_F16}}, {0x40, {XK_F17}}, {0x4F, {XK_F18}},
      {0x50, {XK_F19}}, {0x5A, {XK_F20}},
      // navigation
      {0x73, {XK_Home}}, {0x77, {XK_End}}, {0x74, {XK_Prior}}, {0x79, {XK_Next}}, {0x7B, {XK_Left}},
      {0x7C, {XK_Right}}, {0x7D, {XK_Down}}, {0x7E, {XK_Up}},
  };
  return table;
}

class XKeyboard : public X11Keyboard {
 public:
  explicit XKeyboard(Display* dpy) : dpy_(dpy) {}
  ~XKeyboard() override { XCloseDisplay(dpy_); }

  bool IsKeyDown(int keyCode) override {
    if (keyCode == kCapsLockKey) return CapsLockOn();
    char keys[32];
    XQueryKeymap(dpy_, keys);
    return Down(keys, keyCode);
  }

  Modifiers CurrentModifiers() override {
    char keys[32];
    XQueryKeymap(dpy_, keys);
    Modifiers m;
    m.shift = Down(keys, 0x38) || Down(keys, 0x3C);
    m.control = Down(keys, 0x37) || Down(keys, 0x36);
    m.option = Down(keys, 0x3A) || Down(keys, 0x3D);
    m.meta = Down(keys, 0x3B) || Down(keys, 0x3E);
    m.capsLock = CapsLockOn();
    return m;
  }

  bool PointerButtonDown() override {
    ::Window root = DefaultRootWindow(dpy_), rootReturn = 0, child = 0;
    int rootX = 0, rootY = 0, x = 0, y = 0;
    unsigned int mask = 0;
    if (!XQueryPointer(dpy_, root, &rootReturn, &child, &rootX, &rootY, &x, &y, &mask)) return false;
    return (mask & (Button1Mask | Button2Mask | Button3Mask)) != 0;
  }

 private:
  bool Down(const char (&keys)[32], int keyCode) {
    auto it = KeyTable().find(keyCode);
    if (it == KeyTable().end()) return false;
    for (KeySym sym : it->second) {
      const KeyCode kc = XKeysymToKeycode(dpy_, sym);
      if (kc != 0) return (keys[kc / 8] >> (kc % 8)) & 1;
    }
    return false;  // the keyboard has no such key
  }

  // Caps lock is a locked modifier: on until pressed again, whether or not
  // the key is held now.
  bool CapsLockOn() {
    XkbStateRec state{};
    if (XkbGetState(dpy_, XkbUseCoreKbd, &state) != Success) return false;
    return (state.locked_mods & LockMask) != 0;
  }

  Display* dpy_;
};

}  // namespace

std::unique_ptr<X11Keyboard> OpenX11Keyboard() {
  const char* display = std::getenv("DISPLAY");
  if (!display || !*display) return nullptr;
  Display* dpy = XOpenDisplay(display);
  if (!dpy) return nullptr;
  int opcode = 0, event = 0, error = 0, major = XkbMajorVersion, minor = XkbMinorVersion;
  if (!XkbQueryExtension(dpy, &opcode, &event, &error, &major, &minor)) {
    XCloseDisplay(dpy);
    return nullptr;
  }
  return std::make_unique<XKeyboard>(dpy);
}

unsigned long X11FocusWindow() {
  // One connection for the process, opened on first use.
  static Display* dpy = [] {
    const char* display = std::getenv("DISPLAY");
    return display && *display ? XOpenDisplay(display) : nullptr;
  }();
  if (!dpy) return 0;
  ::Window focus = 0;
  int revert = 0;
  XGetInputFocus(dpy, &focus, &revert);
  return focus == PointerRoot ? 0 : focus;
}

}  // namespace fw::detail
