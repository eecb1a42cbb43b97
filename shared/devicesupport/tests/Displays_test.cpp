// The display list over virtual displays, and the two rectangle forms.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "devicesupport/DeviceSupport.h"
#include "devicesupport/Displays.h"
#include "test_world/world.h"

namespace {

// A description of `n` displays side by side, ids 1 to n (for 0 one that
// is not attached).
std::string Row(int n) {
  std::string text = R"({"displays": [)";
  // The description still holds one display, marked as not attached, so the load has something to
  // leave out.
  if (n == 0)
    return text + R"({"id": 1, "attached": false, "bounds": {"x": 0, "y": 0, "width": 640, "height": 480}}]})";
  for (int i = 1; i <= n; ++i) {
    if (i > 1) text += ",";
    // Display i starts at x = (i - 1) * 640, so number 3 covers 1280 to 1920; ids, connectors and
    // serials differ too.
    text += R"({"id": )" + std::to_string(i) + R"(, "connector": "SIM-)" + std::to_string(i) +
            R"(", "bounds": {"x": )" + std::to_string((i - 1) * 640) +
            R"(, "y": 0, "width": 640, "height": 480}, "edid": {"vendor": "TVR", "product": 1, "serial": )" +
            std::to_string(i) + "}}";
  }
  return text + "]}";
}

TEST(DisplayList, LoadListsTheActiveDisplaysAtMostThirtyTwo) {
  // 32 and 33 stand on either side of the limit: the 33rd display is dropped without an error,
  // since Load still returns 0.
  const struct {
    int displays;
    int64_t listed;
  } cases[] = {{0, 0}, {2, 2}, {32, 32}, {33, 32}};
  for (const auto& c : cases) {
    test_world::World world({.description = Row(c.displays), .application = false, .services = false});
    Displays list;
    EXPECT_EQ(list.Load(), 0);
    ASSERT_EQ(Displays::mCount, c.listed) << c.displays;
    for (int64_t i = 0; i < c.listed; ++i) {
      STRUCTs::MyRect r;
      DeviceSupport::GetMonitorRect(Displays::mHandle[static_cast<size_t>(i)], r);
      // An id that names no display gives an empty rectangle, so a width of 640 shows that the
      // slot holds a real one.
      EXPECT_EQ(r.right - r.left, 640) << i;
    }
  }
}

TEST(DisplayList, ANewObjectEmptiesTheSharedListAndASmallerLoadLeavesStaleSlots) {
  {
    test_world::World world({.description = Row(3), .application = false, .services = false});
    // The count and the handles are static, so they outlive this temporary and can be checked
    // after it is gone.
    Displays().Load();
    ASSERT_EQ(Displays::mCount, 3);
  }
  const uint32_t third = Displays::mHandle[2];
  EXPECT_NE(third, 0u);
  test_world::World world({.description = Row(1), .application = false, .services = false});
  Displays list;
  // Constructing a Displays resets the shared count before any load, so a second object also
  // empties the list for the first.
  EXPECT_EQ(Displays::mCount, 0);
  list.Load();
  EXPECT_EQ(Displays::mCount, 1);
  EXPECT_EQ(Displays::mHandle[2], third);  // never read, never cleared
  // Load_Win starts over instead of appending: another load of the one display leaves the count at
  // 1, not 2.
  EXPECT_EQ(list.Load_Win(), 0);
  EXPECT_EQ(Displays::mCount, 1);
}

TEST(DisplayList, TheCallbackAppendsAndGoesOn) {
  Displays list;
  // The first argument is what gets stored; the other three, set or zero, change neither the
  // result nor the slot.
  EXPECT_EQ(Displays::Callback(77, 1, 2, 3), 1);
  EXPECT_EQ(Displays::Callback(78, 0, 0, 0), 1);
  EXPECT_EQ(Displays::mCount, 2);
  EXPECT_EQ(Displays::mHandle[0], 77u);
  EXPECT_EQ(Displays::mHandle[1], 78u);
  // A full list takes no more and writes nothing past its end.
  for (size_t i = 2; i < Displays::kSlots + 3; ++i) Displays::Callback(1, 0, 0, 0);
  // The loop makes kSlots + 1 calls for kSlots - 2 free slots, so the last three find the list
  // full.
  EXPECT_EQ(Displays::mCount, static_cast<int64_t>(Displays::kSlots));
  Displays emptied;
  EXPECT_EQ(Displays::mCount, 0);
}

TEST(Rectangles, ImageRoundTripAndSwap) {
  // The four bytes of top all differ, so a wrong byte order shows, and left is negative to cover
  // the sign.
  const STRUCTs::MyRect rect{-1920, 0x01020304, 0, 1080};
  const std::string image(rect.Image());
  ASSERT_EQ(image.size(), 16u);
  // Little-endian fields in order: the first byte of `top` is its low byte.
  EXPECT_EQ(static_cast<unsigned char>(image[4]), 0x04);
  EXPECT_EQ(static_cast<unsigned char>(image[7]), 0x01);
  STRUCTs::MyRect back;
  back.StringValue(true, image);
  EXPECT_EQ(back.left, -1920);
  EXPECT_EQ(back.top, 0x01020304);
  EXPECT_EQ(back.right, 0);
  EXPECT_EQ(back.bottom, 1080);

  // The same values written big-endian come back in machine order.
  std::string big = image;
  // Each four-byte field is reversed on its own: the bytes of top, 04 03 02 01, become 01 02 03
  // 04.
  for (size_t f = 0; f < 4; ++f) std::swap(big[f * 4], big[f * 4 + 3]), std::swap(big[f * 4 + 1], big[f * 4 + 2]);
  STRUCTs::MyRect fromBig;
  fromBig.StringValue(false, big);
  EXPECT_EQ(fromBig.left, -1920);
  EXPECT_EQ(fromBig.top, 0x01020304);
  EXPECT_EQ(fromBig.bottom, 1080);

  STRUCTs::MyRect swapped = rect;
  swapped.EndianSwap();
  EXPECT_EQ(swapped.top, 0x04030201);
  EXPECT_EQ(std::string(swapped.Image()), big);
  swapped.EndianSwap();
  EXPECT_EQ(std::string(swapped.Image()), image);
}

TEST(Rectangles, RectObjectKeepsSignsAndListsTopLeftBottomRight) {
  const struct {
    STRUCTs::MyRect rect;
    const char* text;
  } cases[] = {{{-1920, 0, 0, 1080}, "0, -1920, 1080, 0"},
               {{0, 0, 2560, 1440}, "0, 0, 1440, 2560"},
               {{-100, -1440, 2460, 0}, "-1440, -100, 0, 2460"}};
  for (const auto& c : cases) {
    const RectObject r = c.rect;
    EXPECT_EQ(r.ToText(), c.text);
    EXPECT_EQ(r.left, c.rect.left);
    EXPECT_EQ(r.top, c.rect.top);
    // The operands are widened before subtracting; the third case gives 2460 - (-100) = 2560 wide
    // and 0 - (-1440) = 1440 high.
    EXPECT_EQ(r.Width(), static_cast<int64_t>(c.rect.right) - c.rect.left);
    EXPECT_EQ(r.Height(), static_cast<int64_t>(c.rect.bottom) - c.rect.top);
  }
  EXPECT_EQ(RectObject().ToText(), "0, 0, 0, 0");
}

}  // namespace
