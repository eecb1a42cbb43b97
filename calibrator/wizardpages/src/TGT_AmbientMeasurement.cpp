/*
 * Takes the room-light reading when the user leaves the page and turns it into a level with a
 * recommended white point and brightness. OnKillActive() calls Perform(), which reads the sensor,
 * looks up the level and stores the results in static members, where TGT_AmbientAnalysis picks
 * them up. A failed reading keeps the user on the page.
 */
#include "wizardpages/TGT_AmbientMeasurement.h"

#include "PageParts.h"
#include "fw/events.h"
#include "globals/AppInterface.h"
#include "globals/Globals.h"
#include "mainwindow/MainWindowShell.h"
#include "texts/Vask3_10_WizardStrings.h"
#include "texts/Vask3_10_WizardStringsCHANGED.h"

using namespace wizardpages;
namespace W = Vask3_10_WizardStrings;

namespace {

constexpr fw::Color kBlack = fw::ColorFromHex(0x000000);
constexpr fw::Color kPanel = fw::ColorFromHex(0x2F2F2F);
constexpr int64_t kCRT = 1;
// The pause between the first reading and the one used.
constexpr int64_t kSettleTicks = 8;

}  // namespace

TGT_AmbientMeasurement::TGT_AmbientMeasurement()
    : Rectangle1(AddFormPanel(*this, "Rectangle1", 171, 169, 450, 450, fw::ColorFromHex(0x3B3B3B), kBlack, 1)),
      Canvas3(AddFormPicture(*this, &Rectangle1, "Canvas3", 240, 219, 334, 350, "Tavrel5Device")),
      Line1(Add<fw::Line>("Line1", 171, 169, 2, 450)),
      Rectangle2(AddFormPanel(*this, "Rectangle2", 620, 169, 346, 450, kPanel, kPanel, 1)),
      Canvas1(AddFormPicture(*this, &Rectangle2, "Canvas1", 670, 217, 81, 84, "Lighting")),
      StaticText2(AddFormLabel(*this, &Rectangle2, "StaticText2", 762, 234, 195, 133, W::IDS_TGT_AmbientMeasurement2(),
                               14, true)),
      StaticText3(AddFormLabel(*this, &Rectangle2, "StaticText3", 670, 515, 287, 77, W::IDS_TGT_AmbientMeasurement3(),
                               14, true)),
      ScreenTitle(AddFormLabel(*this, nullptr, "ScreenTitle", 174, 81, 799, 28, W::IDS_TGT_AmbientMeasurement(), 20,
                               false)),
      m_Instructions(AddFormLabel(*this, nullptr, "m_Instructions", 182, 135, 791, 22,
                                  Vask3_10_WizardStringsCHANGED::IDS_TGT_AmbientMeasurement1(), 16, true)) {
  SetHeight(677);
  Line1.SetParent(&Rectangle1);
  Line1.SetPoints(171, 169, 171, 169 + 450);
  Line1.SetThickness(2);
  Line1.SetLineColor(kBlack);
  // Both display kinds start with the same bounds, so a given reading leads to the same level for
  // either until one of the tables is changed.
  mLevelLCD = RoomLightRule::kBounds;
  mLevelCRT = RoomLightRule::kBounds;
  // Both tables are indexed by the level, 0 to 4, and must keep one entry per level. Level 1, for
  // instance, recommends 5800 K and 120 cd/m².
  gWpRecc = {5000, 5800, 6500, 6500, 6500};
  gWlRecc = {90, 120, 180, 200, 200};
  gSelf = this;
  ScreenTitle.onOpening = [this] { ScreenTitle_Open(); };
}

TGT_AmbientMeasurement::~TGT_AmbientMeasurement() {
  // Cleared only if it still points here, so that destroying an older page does not drop the
  // pointer to a newer one.
  if (gSelf == this) gSelf = nullptr;
}

void TGT_AmbientMeasurement::Event_Opening() {
  WizardPage::Event_Opening();
  Canvas3.SetBackdrop(ClassicArtwork("TavrelXDevice", Canvas3.Width(), Canvas3.Height()));
  RestyleRoomLightPage(*this, Rectangle2);
}

void TGT_AmbientMeasurement::ScreenTitle_Open() {
  ScreenTitle.SetText(W::IDS_TGT_AmbientMeasurement());
  StaticText3.SetText(W::IDS_TGT_AmbientMeasurement3());
}

std::string TGT_AmbientMeasurement::GetStr5555(int64_t index) { return RoomLightRule::LevelName(index, "Str5555"); }

// Returns 1 after a usable reading and 2 if there is no shell, no selected sensor or a failed
// second reading. On 2 the static results keep their earlier values.
int64_t TGT_AmbientMeasurement::Perform() {
  if (!HasRunningShell() || !RunningShell().SensorIsSelected(true, false, 0)) return 2;
  plugins::XYZColor reading;
  // The first reading after the sensor opens is not trusted.
  Globals::gSensor.ReadAmbientLight(reading);
  fw::AllowEventsFor(kSettleTicks);
  if (Globals::gSensor.ReadAmbientLight(reading) != 0) return 2;
  Globals::gGamma.SetAmbientLight(reading);
  const int level =
      RoomLightRule::LevelFor(reading.Y, Globals::gGamma.GetMonitorType() == kCRT ? mLevelCRT : mLevelLCD);
  gAmbientIndex = level;
  gAmbientText = GetStr5555(level);
  gWhiteLevelRecommendation = gWlRecc[static_cast<size_t>(level)];
  gWhitePointRecommendation = gWpRecc[static_cast<size_t>(level)];
  // Set once the level and both recommendations are stored, as the next page takes this flag as
  // leave to use them.
  gMeasured = true;
  return 1;
}

bool TGT_AmbientMeasurement::OnKillActive() {
  // A jump through the shortcut pop-up leaves without measuring.
  if (mSheet && mSheet->shortcutChanged) return true;
  if (Perform() == 1) return true;
  if (HasRunningApp()) RunningApp().DoBeep();
  return false;
}
