// The room-light measurement sheet over a window, on the virtual
// colorimeter and gGamma of the calibration library: the two pages, the
// level table, accepting and keeping, the projector, failed readings, keys
// pressed while a measurement runs, a sheet closed during its pause, and
// cancelling.
#include "customsettings/modalAmbientMeasurement.h"

#include <memory>
#include <string>
#include <vector>

#include "fw/events.h"
#include "globals/Globals.h"
#include "globals/PluginClasses.h"
#include "room_light_env.h"
#include "sim/sim.h"
#include "sim/usb_device.h"

namespace {

using plugins::LumtraProperty;

// Adds to the shared room-light fixture a pointer to the open sheet and the checks for which page
// shows. OpenSheet has to run before OnPage1, OnPage2 or any use of ambient, which is null until
// then.
class AmbientSheet : public room_light_env::RoomLightTest {
 protected:
  modalAmbientMeasurement* OpenSheet() {
    // The unique_ptr hands the sheet over to Open; ambient only observes it.
    ambient = Open(std::make_unique<modalAmbientMeasurement>());
    return ambient;
  }
  bool OnPage1() const { return ambient->canvasPlaceSensor->Visible() && !ambient->canvasValues->Visible(); }
  bool OnPage2() const {
    // Being visible is not enough: the results page must also have moved from its waiting position
    // to the left edge.
    return !ambient->canvasPlaceSensor->Visible() && ambient->canvasValues->Visible() &&
           ambient->canvasValues->Left() == 0;
  }
  int UtilityCalls() const {
    int n = 0;
    // The comparison is evaluated first and adds 1 for a match and 0 otherwise, so other shell
    // calls do not count.
    for (const std::string& call : shell.calls) n += call == "DoUpdateUtilityInfoFile";
    return n;
  }
  static double StoredRoomLight() {
    plugins::XYZColor stored;
    Globals::gGamma.GetAmbientLight(stored);
    // Y is the component the tests compare with the simulated room's light, 30 in the default
    // room.
    return stored.Y;
  }
  // A key pressed while the next measurement pauses, 40 ms into it.
  void PressDuringPause(const std::string& key) {
    // The lambda copies the key because it runs after this function has returned. Schedule it
    // before the Press that starts the measurement: that Press comes back only once the
    // measurement is over.
    fw::CallLater(40, [this, key] { Press(key); });
  }
  modalAmbientMeasurement* ambient = nullptr;
};

// Follows the default path from placement to acceptance by Return alone, which works because
// buttonOK holds the focus from the start. The first Return measures, the second confirms.
TEST_F(AmbientSheet, ReturnTwiceMeasuresAndAcceptsTheRecommendation) {
  OpenSheet();
  ASSERT_TRUE(OnPage1());
  EXPECT_EQ(ambient->Width(), 674);
  EXPECT_EQ(ambient->Height(), 560);
  EXPECT_EQ(ambient->canvasValues->Left(), 743) << "page 2 waits right of the sheet";
  // The row names are the set rowHeader's members 2 and 1, of the sheet's class.
  for (int i : {1, 2})
    EXPECT_EQ(ambient->canvasValues->Find<modalAmbientMeasurement::rowHeader>("rowHeader", i), ambient->rowHeaders[i]);
  EXPECT_EQ(ambient->rowHeaders[2]->Text(), "Brightness");
  EXPECT_TRUE(ambient->buttonOK->HasFocus());
  Press("\r");
  ASSERT_TRUE(OnPage2());
  EXPECT_EQ(ambient->valueLevel->Text(), "Room light is Medium.");
  EXPECT_EQ(ambient->valueBrightness->Text(), "180 cd/m^2");
  EXPECT_EQ(ambient->valueWhitePoint->Text(), "6500");
  EXPECT_EQ(ambient->valueDescription->Text().rfind("This level is appropriate for typical photo editing.", 0), 0u)
      << ambient->valueDescription->Text();
  EXPECT_TRUE(ambient->optionAccept->Value());
  EXPECT_FALSE(ambient->optionDiscard->Value());
  EXPECT_EQ(ambient->buttonOK->Text(), "Next");
  // The reading is stored in gGamma by the measurement itself, before anything is accepted; the
  // record follows only with the second Return.
  EXPECT_DOUBLE_EQ(StoredRoomLight(), 30);
  EXPECT_TRUE(records.empty());

  Press("\r");
  ASSERT_EQ(records.size(), 1u);
  const fw::JSONItem& r = records[0];
  // The five keys are action, success, roomLightLevel, roomLightWhiteLevel and
  // roomLightWhitePoint; the level is there because this sheet gives a level name.
  EXPECT_EQ(r.Names().size(), 5u) << r.ToString();
  EXPECT_TRUE(r.Value("action").BooleanValue());
  EXPECT_TRUE(r.Value("success").BooleanValue());
  EXPECT_EQ(r.Value("roomLightLevel").StringValue(), "Medium");
  EXPECT_EQ(r.Value("roomLightWhiteLevel").IntegerValue(), 180);
  EXPECT_EQ(r.Value("roomLightWhitePoint").IntegerValue(), 6500);
  const plugins::Lumtra& g = Globals::gGamma;
  EXPECT_EQ(g.GetTargetKelvin(), 6500);
  EXPECT_EQ(g.Get(LumtraProperty::mLuminanceMode), 1);
  EXPECT_DOUBLE_EQ(g.GetTargetWhiteLuminance(), 180);
  EXPECT_DOUBLE_EQ(g.GetTargetBlackLuminance(), -1);
  EXPECT_DOUBLE_EQ(g.GetTargetFileWhiteLuminance(), -1);
  EXPECT_DOUBLE_EQ(g.GetTargetFileBlackLuminance(), -1);
  // The library answers the name without its ".tgt".
  EXPECT_EQ(g.GetTargetName(), "Untitled");
  EXPECT_EQ(UtilityCalls(), 1);
  EXPECT_EQ(app.beeps, 0);
  // A further Return while the sheet slides out writes and tells nothing.
  Globals::gGamma.SetUserWhiteLuminance(150);
  Press("\r");
  EXPECT_EQ(records.size(), 1u);
  EXPECT_EQ(UtilityCalls(), 1);
  EXPECT_DOUBLE_EQ(g.GetTargetWhiteLuminance(), 150);
}

// Checks both sides of the level limits on a sheet that is never opened. A limit belongs to the
// lower level: 3 lux is level 0 and 3.01 is level 1, 65 is level 3 and 65.5 is level 4. Zero and
// negative readings fall to level 0.
TEST_F(AmbientSheet, TheLevelTable) {
  modalAmbientMeasurement sheet;
  struct Case {
    double lux;
    int level;
    const char* name;
    int white, kelvin;
  };
  const Case cases[] = {
      {3, 0, "Very Low", 90, 5000},   {3.01, 1, "Moderately Low", 120, 5800}, {30, 2, "Medium", 180, 6500},
      {65, 3, "High", 200, 6500},     {65.5, 4, "Very High", 200, 6500},       {20000, 4, "Very High", 200, 6500},
      {0, 0, "Very Low", 90, 5000},   {-4, 0, "Very Low", 90, 5000},
  };
  for (const Case& c : cases)
    for (const int64_t kind : {0, 1, 3}) {  // LCD, CRT, laptop
      // The returned level is the index into the name, brightness and white-point tables alike.
      // For example, 30 lux gives 2, which selects "Medium", 180 and 6500.
      const int level = sheet.levelFor(c.lux, kind);
      EXPECT_EQ(level, c.level) << c.lux << " lux, kind " << kind;
      EXPECT_EQ(modalAmbientMeasurement::GetStr5555(level), c.name) << c.lux;
      EXPECT_EQ(sheet.gWlRecc[level], c.white) << c.lux;
      EXPECT_EQ(sheet.gWpRecc[level], c.kelvin) << c.lux;
    }
}

TEST_F(AmbientSheet, KeepingLeavesTheTargetAndStillTellsTheUtility) {
  // The starting values 5000 and 140 differ from the recommendation of 6500 and 180, so an
  // unwanted write could not go unnoticed.
  Globals::gGamma.SetTargetWhitePoint(int64_t{5000});
  Globals::gGamma.SetUserWhiteLuminance(140);
  const std::string name = Globals::gGamma.GetTargetName();
  const int64_t mode = Globals::gGamma.Get(LumtraProperty::mLuminanceMode);
  OpenSheet();
  Press("\r");
  ASSERT_TRUE(OnPage2());
  ClickOn(*ambient->optionDiscard);
  EXPECT_FALSE(ambient->optionAccept->Value());
  // The click on the option may have taken the focus, so it is put back on the button before
  // Return.
  ambient->buttonOK->SetFocus();
  Press("\r");
  ASSERT_EQ(records.size(), 1u);
  EXPECT_EQ(Globals::gGamma.GetTargetKelvin(), 5000);
  EXPECT_DOUBLE_EQ(Globals::gGamma.GetTargetWhiteLuminance(), 140);
  EXPECT_EQ(Globals::gGamma.GetTargetName(), name);
  EXPECT_EQ(Globals::gGamma.Get(LumtraProperty::mLuminanceMode), mode);
  EXPECT_EQ(UtilityCalls(), 1);
  // The record reports what was recommended, even though the user kept the old settings.
  EXPECT_EQ(records[0].Value("roomLightWhiteLevel").IntegerValue(), 180);
  EXPECT_EQ(records[0].Value("roomLightWhitePoint").IntegerValue(), 6500);
}

TEST_F(AmbientSheet, OnAProjectorTheTargetChangesButTheUtilityIsNotTold) {
  // Type 2 is kProjector, the one kind for which TellUtilityUnlessProjector returns early. Only
  // the message to the utility is held back; accepting still writes the target.
  Globals::gGamma.SetMonitorType(2);
  OpenSheet();
  Press("\r");
  Press("\r");
  ASSERT_EQ(records.size(), 1u);
  EXPECT_EQ(Globals::gGamma.GetTargetName(), "Untitled");
  EXPECT_DOUBLE_EQ(Globals::gGamma.GetTargetWhiteLuminance(), 180);
  EXPECT_EQ(UtilityCalls(), 0);
}

TEST_F(AmbientSheet, ARemovedColorimeterBeepsAndThePlacementPageStays) {
  OpenSheet();
  const auto devices = sim::ConnectedUsbDevices();
  ASSERT_EQ(devices.size(), 1u);
  // The device goes away after the sheet has opened, so the failure is met by the measurement and
  // not by the opening.
  sim::UnplugUsbDevice(devices[0]);
  Press("\r");
  EXPECT_EQ(app.beeps, 1);
  EXPECT_TRUE(OnPage1());
  EXPECT_TRUE(ambient->buttonOK->Enabled());
  EXPECT_TRUE(ambient->buttonCancel->Enabled());
  EXPECT_FALSE(ambient->hasMeasured);
  EXPECT_TRUE(records.empty());
  // With the device back, the same sheet must measure successfully; the beep count staying at 1
  // shows that the retry raised no further error.
  sim::PlugUsbDevice(devices[0]);
  Press("\r");
  EXPECT_TRUE(OnPage2());
  EXPECT_EQ(app.beeps, 1);
}

TEST_F(AmbientSheet, AReadErrorBeepsAndStoresNothing) {
  OpenSheet();
  const auto devices = sim::ConnectedUsbDevices();
  ASSERT_EQ(devices.size(), 1u);
  // Every reply of the second reading's exchange fails.
  devices[0]->InjectFault(sim::UsbFault::kWrongStatus, 1000);
  // Taken before the attempt, so the later comparison shows that a failed reading does not replace
  // the stored room light.
  const double before = StoredRoomLight();
  Press("\r");
  EXPECT_EQ(app.beeps, 1);
  EXPECT_TRUE(OnPage1());
  EXPECT_DOUBLE_EQ(StoredRoomLight(), before);
  // The faults have to be cleared before the retry, otherwise its replies would fail as well.
  devices[0]->ClearFaults();
  Press("\r");
  EXPECT_TRUE(OnPage2());
}

TEST_F(AmbientSheet, WithoutAColorimeterTheShellIsAskedAndTheSheetBeeps) {
  UseRoom(30, "");
  OpenSheet();
  Press("\r");
  // Compares the whole list, so it also proves that the utility was not told.
  EXPECT_EQ(shell.calls, std::vector<std::string>{"SensorIsSelected"});
  EXPECT_EQ(app.beeps, 1);
  EXPECT_TRUE(OnPage1());
  EXPECT_TRUE(ambient->buttonOK->Enabled());
}

// Buttons and keys are tried separately, at 40 and 60 ms into the pause, because a key goes
// through the focus and a press from code does not.
TEST_F(AmbientSheet, KeysDuringThePauseStartNoSecondMeasurementAndHandOverNothing) {
  OpenSheet();
  // The keys reach the sheet itself.
  ClickSurface();
  PressDuringPause("\r");
  // A press from code, too, ignores the disabled state.
  fw::CallLater(60, [this] { ambient->buttonOK->Press(); });
  Press("\r");
  // A second measurement would have raised this count to 2, and a confirmation would have added a
  // record.
  EXPECT_EQ(shell.sensorChecks, 1);
  EXPECT_TRUE(OnPage2());
  EXPECT_TRUE(records.empty());
  EXPECT_TRUE(ambient->buttonOK->Enabled());
  EXPECT_EQ(UtilityCalls(), 0);
}

// Escape and Cancel are ignored only while the measurement runs. The second Escape, sent after the
// results page has appeared, must cancel as usual, which shows that the first was held back by the
// pause and not by a dead key.
TEST_F(AmbientSheet, EscapeDuringThePauseCancelsNothing) {
  OpenSheet();
  ClickSurface();
  PressDuringPause("\x1b");
  fw::CallLater(60, [this] { ambient->buttonCancel->Press(); });
  Press("\r");
  EXPECT_TRUE(records.empty());
  EXPECT_TRUE(OnPage2());
  ClickSurface();
  Press("\x1b");
  ASSERT_EQ(records.size(), 1u);
  EXPECT_EQ(records[0].ToString(), R"({"action":false})");
}

TEST_F(AmbientSheet, ASheetClosedDuringThePauseIsLeftAlone) {
  OpenSheet();
  const double before = StoredRoomLight();
  // Closes the sheet in the middle of the measurement. When the pause ends, the reading must be
  // dropped: nothing stored, no record and no beep, since a closed sheet is not a failed reading.
  fw::CallLater(40, [this] { sheet->Close(); });
  Press("\r");
  EXPECT_TRUE(records.empty());
  EXPECT_FALSE(ambient->hasMeasured);
  EXPECT_DOUBLE_EQ(StoredRoomLight(), before);
  EXPECT_EQ(app.beeps, 0);
  // Waits out the slide with 100 ms to spare, because the sheet counts as hidden only after it.
  RunFor(TavrelUI::OmbrixModal::kSlideMilliseconds + 100);
  EXPECT_TRUE(sheetHidden);
}

TEST_F(AmbientSheet, AWindowClosedDuringThePauseIsLeftAlone) {
  OpenSheet();
  const double before = StoredRoomLight();
  // Here the window under the sheet closes instead of the sheet itself; the measurement must give
  // up just as quietly.
  fw::CallLater(40, [this] { window->Close(); });
  Press("\r");
  EXPECT_TRUE(records.empty());
  EXPECT_DOUBLE_EQ(StoredRoomLight(), before);
  EXPECT_EQ(app.beeps, 0);
}

TEST_F(AmbientSheet, CancelOnEitherPageWritesNothing) {
  const double before = StoredRoomLight();
  // The order matters: the round without a measurement comes first, while the stored light still
  // equals before. The second round leaves 30 behind, so the rounds cannot be swapped.
  for (const bool measured : {false, true}) {
    records.clear();
    shell.calls.clear();
    // Set anew for each round, so that a white point written by the sheet would differ from 5000.
    Globals::gGamma.SetTargetWhitePoint(int64_t{5000});
    OpenSheet();
    if (measured) {
      Press("\r");
      ASSERT_TRUE(OnPage2());
    }
    ClickOn(*ambient->buttonCancel);
    ASSERT_EQ(records.size(), 1u) << measured;
    EXPECT_EQ(records[0].ToString(), R"({"action":false})");
    EXPECT_EQ(Globals::gGamma.GetTargetKelvin(), 5000);
    EXPECT_EQ(UtilityCalls(), 0);
    // Kept: the reading a successful measurement stored stays.
    EXPECT_DOUBLE_EQ(StoredRoomLight(), measured ? 30 : before);
    // Lets the sheet finish sliding out before the next round opens another.
    RunFor(TavrelUI::OmbrixModal::kSlideMilliseconds + 100);
  }
}

TEST_F(AmbientSheet, BothPagesLookAsTheyShould) {
  OpenSheet();
  ExpectContentMatchesGolden("room-light-placement");
  Press("\r");
  ASSERT_TRUE(OnPage2());
  RunFor(20);
  ExpectContentMatchesGolden("room-light-results");
  // The selected option box's red mark lies on page 2, left of its text.
  const auto& accept = *ambient->optionAccept;
  // The page sits at left 0, so the box's Left is already a content position, while its Top still
  // needs the page's offset.
  const int x0 = accept.Left(), y0 = ambient->canvasValues->Top() + accept.Top();
  bool red = false;
  for (int y = y0; y < y0 + accept.Height() && !red; ++y)
    for (int x = x0; x < x0 + 40 && !red; ++x) {
      // The limits accept a range of reds instead of one exact colour, and the search stops at the
      // first match within the box's leftmost 40 points.
      const fw::Color c = ContentPixel(x, y);
      red = c.red > 150 && c.green < 90 && c.blue < 90;
    }
  EXPECT_TRUE(red);
}

}  // namespace
