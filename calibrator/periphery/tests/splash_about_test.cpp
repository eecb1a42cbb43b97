// The splash and the about window offscreen: their title, where the splash
// stands on main screens of two sizes, the notices in their rectangles, the
// about window's versions line under the Control key and its closing click.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "fw/events.h"
#include "report/ShareInfoStorage.h"
#include "fw/services.h"
#include "fw/text.h"
#include "fw/ui_testing.h"
#include "periphery/About.h"
#include "periphery/SplashScreen.h"
#include "prefs/Utils.h"
#include "test_world/world.h"
#include "texts/DialogStrings.h"

namespace {

// Makes a display description from the one-display sample by changing its size. TAVREL_SOURCE_DIR
// must be set in the environment for the sample to be found.
std::string DisplayOfSize(int width, int height) {
  std::string text = test_world::ReadText(std::string(std::getenv("TAVREL_SOURCE_DIR")) +
                                          "/platform/sim/descriptions/one-display.json");
  // The search text must match the sample to the blank. If the sample's size or spacing changes,
  // this text has to change with it, or the requested size never gets in.
  fw::ReplaceAll(text, R"("width": 1920, "height": 1080)",
                 R"("width": )" + std::to_string(width) + R"(, "height": )" + std::to_string(height));
  return text;
}

// How many points of the rectangle differ between two renderings.
int Differences(fw::Window& w, const fw::Rect& r, const std::function<void()>& change) {
  // Samples every second pixel across and down, so a 633 × 20 rectangle gives 317 × 10 = 3170
  // points. The second pass must walk in the same order, since points are paired by position in
  // this list.
  std::vector<fw::Color> before;
  for (int y = r.top; y < r.top + r.height; y += 2)
    for (int x = r.left; x < r.left + r.width; x += 2) before.push_back(fw::testing::PixelAt(w, x, y));
  change();
  int differing = 0;
  size_t i = 0;
  for (int y = r.top; y < r.top + r.height; y += 2)
    for (int x = r.left; x < r.left + r.width; x += 2) differing += !(fw::testing::PixelAt(w, x, y) == before[i++]);
  return differing;
}

class SplashAboutTest : public test_world::WorldTest {
 protected:
  test_world::Options WorldOptions() const override { return {.description = "one-display.json"}; }
};

TEST_F(SplashAboutTest, TheTitleWritesTavrelXAsTheProductInAnyCase) {
  const struct {
    const char* name;
    const char* title;
  } cases[] = {
      {"TavrelX", "Tavrel X2  5.1"},  // the replacement's own blank, then the joining one
      {"tavrelx Pro", "Tavrel X2  Pro 5.1"},
      {"Other", "Other 5.1"},
  };
  // In "tavrelx Pro" the two blanks are the replacement's own and the one before Pro. "Other" does
  // not match and only gets the version joined on.
  for (const auto& c : cases) EXPECT_EQ(SplashTitle(c.name, "5.1"), c.title) << c.name;
}

TEST_F(SplashAboutTest, TheSplashStandsCentredAcrossWithItsTopAtAQuarterOfTheFreeHeight) {
  const struct {
    // For 1920 × 1080, left is (1920 - 660) / 2 = 630 and top is (1080 - 249) / 4 = 207.75, cut to
    // 207. For 1280 × 800 the same sums give 310 and 137.
    int width, height, left, top;
  } cases[] = {{1920, 1080, 630, 207}, {1280, 800, 310, 137}};
  for (const auto& c : cases) {
    // The description must be in use before the splash is made, because its place is read right
    // after creation.
    world().UseDescription(DisplayOfSize(c.width, c.height));
    auto splash = fw::NewWindow<SplashScreen>();
    EXPECT_EQ(splash->Bounds(), (fw::Rect{c.left, c.top, 660, 249})) << c.width << " x " << c.height;
    splash->Close();
  }
}

TEST_F(SplashAboutTest, TheSplashShowsBothNoticesInTheirRectangles) {
  auto splash = fw::NewWindow<SplashScreen>();
  EXPECT_EQ(splash->Title(), SplashTitle(Utils::GetApplicationName(false), Utils::GetApplicationVersion()));
  EXPECT_EQ(splash->m_Copyright.Text(), DialogStrings::IDS_Splash_Copyright());
  EXPECT_EQ(splash->m_LSTAR.Text(), DialogStrings::IDS_Splash_LSTAR());
  EXPECT_EQ(splash->m_Copyright.Bounds(), (fw::Rect{15, 147, 633, 20}));
  EXPECT_EQ(splash->m_LSTAR.Bounds(), (fw::Rect{15, 165, 635, 20}));
  EXPECT_EQ(splash->m_Copyright.FontSize(), 12);
  EXPECT_EQ(splash->m_LSTAR.FontSize(), 10);
  EXPECT_FALSE(splash->HasBackgroundColor());
  EXPECT_FALSE(splash->Backdrop().IsNil());
  splash->Show();
  fw::DoEvents();
  for (fw::Label* label : {&splash->m_Copyright, &splash->m_LSTAR}) {
    EXPECT_TRUE(label->Visible());
    // Hiding the label must change more than 10 sampled points, which proves that its text was
    // really painted. A visible label with no text drawn would pass the line above but not this
    // one.
    EXPECT_GT(Differences(*splash, label->Bounds(), [&] { label->SetVisible(false); }), 10) << label->Name();
  }
}

TEST_F(SplashAboutTest, AboutShowsTheVersionsLineOnlyWhenOpenedWithTheControlKey) {
  for (const bool meta : {false, true}) {
    // Set before the window is made, since About decides on its versions line while opening.
    world().Services().modifiers.meta = meta;
    auto about = fw::NewWindow<About>();
    world().Services().modifiers.meta = false;  // only the moment of opening counts
    EXPECT_EQ(about->MBS_Version.Visible(), meta);
    EXPECT_EQ(about->MBS_Version.Text(), meta ? ShareInfo::LibraryVersions() : "");
    EXPECT_EQ(about->MBS_Version.Bounds(), (fw::Rect{20, 122, 626, 20}));
    EXPECT_EQ(about->MBS_Version.Alignment(), fw::TextAlignment::Right);
    EXPECT_EQ(about->Title(), SplashTitle(Utils::GetApplicationName(false), Utils::GetApplicationVersion()));
    EXPECT_EQ(about->Width(), 660);
    EXPECT_EQ(about->Height(), 249);
    about->Close();
  }
  // Only the leading version numbers are compared, so a minor update of a library does not break
  // the test.
  EXPECT_TRUE(ShareInfo::LibraryVersions().starts_with("Qt 6.")) << ShareInfo::LibraryVersions();
  EXPECT_NE(ShareInfo::LibraryVersions().find(", lcms2 2."), std::string::npos);
  EXPECT_NE(ShareInfo::LibraryVersions().find(", libusb 1."), std::string::npos);
  EXPECT_NE(ShareInfo::LibraryVersions().find(", libzip 1."), std::string::npos);
}

TEST_F(SplashAboutTest, AboutDrawsItsLinesInTheirRectanglesAndAClickAnywhereClosesIt) {
  // Makes the versions line visible, so that all three labels can be tested for drawn text.
  world().Services().modifiers.meta = true;
  auto about = fw::NewWindow<About>();
  about->Show();
  fw::DoEvents();
  for (fw::Label* label : {&about->m_Copyright, &about->m_LSTAR, &about->MBS_Version})
    EXPECT_GT(Differences(*about, label->Bounds(), [&] { label->SetVisible(false); }), 10) << label->Name();
  // Differences left each label hidden; they are shown again so that the click meets the window in
  // its normal state.
  for (fw::Label* label : {&about->m_Copyright, &about->m_LSTAR, &about->MBS_Version}) label->SetVisible(true);

  bool clicked = false;
  // Must be queued before ShowModal, which returns only once the window has closed.
  fw::testing::QueueModalStep([&](fw::Window& w) {
    clicked = true;
    // The point lies well above the versions line, whose top is at 122, so the click falls on the
    // window's own ground.
    fw::testing::Click(w, 600, 40);
  });
  about->ShowModal();
  // Makes sure that the step ran, so the closed state below is the click's doing.
  EXPECT_TRUE(clicked);
  EXPECT_TRUE(about->IsClosed());
  EXPECT_FALSE(about->Visible());
  EXPECT_FALSE(about->IsModal());
}

}  // namespace
