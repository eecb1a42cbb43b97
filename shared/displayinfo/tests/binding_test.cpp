// Binding display objects to records and restoring their settings.
#include <gtest/gtest.h>

#include "displayinfo/DisplayInfo.h"
#include "displays/displays.h"
#include "fw/text.h"
#include "globals/Globals.h"
#include "records_env.h"

namespace {

using plugins::LumtraProperty;
using records_test::RecordFile;
using records_test::RecordsTest;

// The eleven settings a binding restores, all present.
std::string Settings(const std::string& type = "1", const std::string& technology = "2",
                     const std::string& hasBrightness = "0") {
  // GrayBalanced is left out on purpose, since a binding succeeds without it; the tests that need
  // it append it. The parameters are text, so a test can also pass values that are not plain
  // numbers.
  return "<DisplayType>" + type + "</DisplayType><DisplayTechnology>" + technology +
         "</DisplayTechnology><BacklightTechnology>2</BacklightTechnology><UseThisDisplay>0</UseThisDisplay>"
         "<CertifyThisDisplay>1</CertifyThisDisplay><HasBrightness>" +
         hasBrightness +
         "</HasBrightness><HasContrast>1</HasContrast><HasBacklight>0</HasBacklight>"
         "<HasKelvinPresets>1</HasKelvinPresets><HasKelvinSlider>1</HasKelvinSlider><HasRGBSliders>1</HasRGBSliders>";
}

// Each test writes record files, calls Bind and looks at the properties of `gamma`, the first
// display of a fresh tracker. The display's own UUID, size and name are gathered beforehand, so a
// record can be made to match or to miss in one chosen respect.
class BindingTest : public RecordsTest {
 protected:
  void SetUp() override {
    RecordsTest::SetUp();
    NewTracker();
    gamma = Display(0);
    uuid = gamma.GetDeviceUUIDString();
    int64_t top, left, depth;
    // Only width and height land in the fixture's fields; position and depth are thrown away, and
    // the records state the depth as text instead.
    gamma.GetMonitorBounds(top, left, width, height, depth);
    // This is the form SystemDisplayName gives: product name, "-", and the place in the active
    // display list, here the first.
    name = "Tavrel Panel-1";
  }
  // The folder is read again on each call, so a test may rewrite a file and bind anew within one
  // loop.
  void Bind() { DisplayInfo::UpdateGammaObjects(Globals::gGammaTracker, "Tavrel X2"); }
  // The value is the bound record's slot in the store, counted from 0, or -1 when no record is
  // bound.
  int64_t Index() const { return gamma.Get(LumtraProperty::mDI_Index); }
  // The name, resolution and depth elements of this display.
  std::string Identity(const std::string& n, int64_t w, int64_t h, const std::string& depth = "8") const {
    // Depth is passed as text, unlike the sizes, so that spellings such as "8.0" can be tried.
    return "<DisplayName>" + n + "</DisplayName><ResolutionHorizontal>" + std::to_string(w) +
           "</ResolutionHorizontal><ResolutionVertical>" + std::to_string(h) +
           "</ResolutionVertical><ColorDepth>" + depth + "</ColorDepth>";
  }

  plugins::Lumtra gamma;
  std::string uuid, name;
  int64_t width = 0, height = 0;
};

TEST_F(BindingTest, TheDisplayUnderTestIsTheMainVirtualDisplay) {
  // The place in the tracker is not the display id: Display(0) has id 2.
  EXPECT_EQ(gamma.GetMonitorHandle(), 2u);
  EXPECT_EQ(uuid, displays::UUIDForDisplayID(2));
  EXPECT_EQ(width, 1512);
  EXPECT_EQ(height, 982);
}

TEST_F(BindingTest, ARecordWithTheDisplaysUuidBindsWhateverItsNameOrSize) {
  // Name, size and depth all disagree with the display, and the UUID is in lower case, so a
  // binding can come only from a UUID comparison that ignores case.
  PutFile("a.xml", RecordFile("<UUID>" + fw::Lowercase(uuid) + "</UUID>" + Identity("Old name", 640, 480, "32") +
                              Settings()));
  Bind();
  EXPECT_EQ(Index(), 0);
  EXPECT_EQ(gamma.Get(LumtraProperty::mDisplayType), 1);
  EXPECT_EQ(gamma.Get(LumtraProperty::mDisplayTechnology), 2);
  // The record's UseThisDisplay element is the one restored into mCalibrateThisDisplay; its 0 next
  // to CertifyThisDisplay's 1 would reveal a mix-up of the two.
  EXPECT_EQ(gamma.Get(LumtraProperty::mCalibrateThisDisplay), 0);
  EXPECT_EQ(gamma.Get(LumtraProperty::mCertifyThisDisplay), 1);
  EXPECT_EQ(gamma.Get(LumtraProperty::mHasRGBSliders), 1);
  EXPECT_EQ(gamma.Get(LumtraProperty::mGrayBalanced), 1) << "no GrayBalanced: kept";
  EXPECT_EQ(gamma.GetMonitorType(), 0) << "an LCD desktop display";
  // The record belongs to one display only, and the second stays unbound.
  EXPECT_EQ(Display(1).Get(LumtraProperty::mDI_Index), -1);
}

TEST_F(BindingTest, ARecordWithoutUuidBindsByNameResolutionAndDepth) {
  // Names compare without regard to case and depths as numbers, so "8.0" equals 8. A width one
  // pixel off, another depth, another position suffix or a missing depth is each enough to prevent
  // the match.
  struct Case {
    std::string identity;
    int64_t index;
  } cases[] = {
      {Identity("TAVREL PANEL-1", width, height), 0},
      {Identity(name, width, height, "8.0"), 0},
      {Identity(name, width + 1, height), -1},
      {Identity(name, width, height, "24"), -1},
      {Identity("Tavrel Panel-2", width, height), -1},
      {"<DisplayName>" + name + "</DisplayName><ResolutionHorizontal>1512</ResolutionHorizontal>"
       "<ResolutionVertical>982</ResolutionVertical>", -1},  // no depth
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.identity);
    PutFile("a.xml", RecordFile(c.identity + Settings()));
    Bind();
    EXPECT_EQ(Index(), c.index);
  }
}

TEST_F(BindingTest, ARecordWithAnotherDisplaysUuidIsNeverMatchedByName) {
  // Name, size and depth all fit here, so the foreign UUID alone rules the record out; matching by
  // name is left to records that have no UUID.
  PutFile("a.xml", RecordFile("<UUID>00000000-0000-5000-8000-000000000000</UUID>" + Identity(name, width, height) +
                              Settings()));
  Bind();
  EXPECT_EQ(Index(), -1);
}

TEST_F(BindingTest, TheFirstMatchingRecordInStoreOrderWins) {
  // Both records fit the display, and the types 2 and 3 tell which one was taken; a.xml fills slot
  // 0.
  PutFile("a.xml", RecordFile("<UUID>" + uuid + "</UUID>" + Settings("2")));
  PutFile("b.xml", RecordFile("<UUID>" + uuid + "</UUID>" + Settings("3")));
  Bind();
  EXPECT_EQ(Index(), 0);
  EXPECT_EQ(gamma.Get(LumtraProperty::mDisplayType), 2);
}

TEST_F(BindingTest, ARecordLackingASettingRestoresThoseBeforeItAndTheSearchGoesOn) {
  // Without HasContrast: the five settings before it are restored, the
  // ones after it are not, and the record binds nothing.
  std::string partial = Settings("5");
  const size_t contrast = partial.find("<HasContrast>");
  // The cut runs from the start of HasContrast to the start of HasBacklight, which removes exactly
  // one element and leaves its neighbours whole.
  partial.erase(contrast, partial.find("<HasBacklight>") - contrast);
  PutFile("a.xml", RecordFile("<UUID>" + uuid + "</UUID>" + partial));
  Bind();
  EXPECT_EQ(Index(), -1);
  // Restoring is not undone when a setting turns out to be missing: the display keeps type 5 from
  // a record it is not bound to.
  EXPECT_EQ(gamma.Get(LumtraProperty::mDisplayType), 5);
  EXPECT_EQ(gamma.Get(LumtraProperty::mCalibrateThisDisplay), 0);
  EXPECT_EQ(gamma.Get(LumtraProperty::mCertifyThisDisplay), 1);
  EXPECT_EQ(gamma.Get(LumtraProperty::mHasKelvinPresets), 0) << "after the missing setting: not restored";
  EXPECT_EQ(gamma.Get(LumtraProperty::mHasRGBSliders), 0);

  // The incomplete a.xml is still in slot 0, so the search has to pass it to reach slot 1, whose
  // type 3 then replaces the 5 left behind.
  PutFile("b.xml", RecordFile("<UUID>" + uuid + "</UUID>" + Settings("3")));
  Bind();
  EXPECT_EQ(Index(), 1);
  EXPECT_EQ(gamma.Get(LumtraProperty::mDisplayType), 3);
}

TEST_F(BindingTest, ValuesAreReadAsTheirLeadingNumberTruncated) {
  // Fractions are cut toward zero, so "-1.9" gives -1 and not -2. Leading blanks are skipped, text
  // after the number is ignored, and a value with no leading number, the empty one included,
  // counts as 0 and still binds.
  struct Case {
    const char* value;
    int64_t property;
  } cases[] = {{"1.9", 1}, {"-1.9", -1}, {"x1", 0}, {"", 0}, {" 3", 3}, {"4abc", 4}, {"2e0", 2}};
  for (const Case& c : cases) {
    std::string settings = Settings();
    // The 15 characters replaced are the opening tag (13), the digit and the "<" of the closing
    // tag, which is why the new text ends in "<" again.
    settings.replace(settings.find("<DisplayType>1<"), 15, std::string("<DisplayType>") + c.value + "<");
    PutFile("a.xml", RecordFile("<UUID>" + uuid + "</UUID>" + settings));
    Bind();
    EXPECT_EQ(gamma.Get(LumtraProperty::mDisplayType), c.property) << c.value;
  }
}

TEST_F(BindingTest, GrayBalancedIsRestoredOnlyWhenItHoldsAValue) {
  struct Case {
    std::string element;
    int64_t before, after;
  } cases[] = {{"<GrayBalanced>0</GrayBalanced>", 1, 0},
               {"<GrayBalanced/>", 0, 0},
               {"", 0, 0},
               {"<GrayBalanced>1</GrayBalanced>", 0, 1}};
  for (const Case& c : cases) {
    // The property is set before each bind, as the object lives through the whole loop and would
    // otherwise carry over the last row's result. The first and last rows flip it, which shows
    // that a stored 0 counts as a value just like 1.
    gamma.Set(LumtraProperty::mGrayBalanced, c.before);
    PutFile("a.xml", RecordFile("<UUID>" + uuid + "</UUID>" + Settings() + c.element));
    Bind();
    EXPECT_EQ(gamma.Get(LumtraProperty::mGrayBalanced), c.after) << c.element;
  }
}

TEST_F(BindingTest, TheBrightnessControlOfAnLcdOrALaptopIsItsBacklight) {
  // Each record says HasBrightness 1 and HasBacklight 0. For type 2, or type 1 with technology 2,
  // the binding moves the 1 over to the backlight; for the other two rows both flags stay as
  // stored.
  struct Case {
    const char *type, *technology;
    int64_t brightness, backlight;
  } cases[] = {
      {"2", "0", 0, 1},  // laptop
      {"1", "2", 0, 1},  // LCD desktop
      {"1", "1", 1, 0},  // CRT desktop
      {"3", "3", 1, 0},  // front projector
  };
  for (const Case& c : cases) {
    PutFile("a.xml", RecordFile("<UUID>" + uuid + "</UUID>" + Settings(c.type, c.technology, "1")));
    Bind();
    EXPECT_EQ(gamma.Get(LumtraProperty::mHasBrightness), c.brightness) << c.type << "/" << c.technology;
    EXPECT_EQ(gamma.Get(LumtraProperty::mHasBacklight), c.backlight) << c.type << "/" << c.technology;
  }
}

TEST_F(BindingTest, AnEmptyStoreLeavesEveryDisplayUnbound) {
  // A stale index is planted first, so the -1 below shows that binding resets it and is not merely
  // the initial value.
  gamma.Set(LumtraProperty::mDI_Index, 3);
  Bind();
  EXPECT_EQ(Index(), -1);
  EXPECT_EQ(Display(1).Get(LumtraProperty::mDI_Index), -1);
}

}  // namespace
