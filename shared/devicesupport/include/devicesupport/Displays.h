// The list of active displays as the system reports them (Displays), and a
// display rectangle as a value object with 64-bit fields (RectObject).
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "devicesupport/STRUCTs.h"

// A display rectangle kept by value: in a dictionary of display names, and
// as the text "top, left, bottom, right".
class RectObject {
 public:
  RectObject() = default;
  // Each field widened with its sign.
  RectObject(const STRUCTs::MyRect& rect)  // NOLINT(google-explicit-constructor): a MyRect converts
      : left(rect.left), top(rect.top), right(rect.right), bottom(rect.bottom) {}
  // "top, left, bottom, right" as decimal integers.
  std::string ToText() const;
  int64_t Width() const { return right - left; }
  int64_t Height() const { return bottom - top; }

  int64_t left = 0, top = 0, right = 0, bottom = 0;
};

// The identifiers of the active displays in one list shared by every
// instance: making a Displays empties it, Load fills it. Read mCount, then
// mHandle[0] to mHandle[mCount - 1]; the entries above keep what an earlier
// load left there. Main thread only.
class Displays {
 public:
  static constexpr size_t kSlots = 65;

  Displays() { mCount = 0; }
  // 0, or the system's error code (the list then stays empty).
  int64_t Load();
  int64_t Load_Mac();
  // Does nothing.
  int64_t Load_Win() { return 0; }
  // One display of a callback-style enumeration: stored at mCount, which
  // grows by one; 1 goes on. A full list takes no more.
  static int64_t Callback(uint32_t handle, uint32_t, uint32_t, uint32_t);

  static inline int64_t mCount = 0;
  static inline std::array<uint32_t, kSlots> mHandle{};
};
