// The tune tab offscreen on the virtual displays, with a profile the
// calibration library saved (with "QRPt", 'vcgt' and 'MV00'): a dragged
// slider loads each step into the display, Save writes the tuned table and
// its values into the profile, a new tab finds them, Reset takes them out;
// a foreign profile and a failed write-back are refused without a change.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "colorsync/icc.h"
#include "dialogs/OKCancelDialog.h"
#include "fw/ui_testing.h"
#include "globals/DisplayErrorDial.h"
#include "globals/Globals.h"
#include "icc/ICCSupport.h"
#include "icc/ICCSupportMac.h"
#include "icc_env.h"
#include "texts/Vask3_10_Strings.h"
#include "toolkit/window.h"
#include "tune/TavrelTune.h"
#include "tune/TuneSliders.h"
#include "viewprofile/viewProfileTavrelTune.h"

namespace {

using Model = viewProfileTuneModel;
using icc_test::Sig;

// A vcgt table tag's entries, scaled to 0 … 1, channel by channel.
struct Table {
  // A count of 0 stands for a tag that is missing or shorter than its 18-byte header. For two-byte
  // tables size is 2 and a full entry is 65535; otherwise 255 is taken as full.
  int size = 0, count = 0;
  std::vector<float> channel[3];
};

// Reads the big-endian header by hand: the entry count from bytes 14 and 15, the bytes per entry
// from bytes 16 and 17, the entries from byte 18 on. Three channels are assumed. A tag under 18
// bytes gives an empty Table instead of a failure, so callers have to check the count where it
// matters.
Table Decode(const std::vector<uint8_t>& tag) {
  Table t;
  if (tag.size() < 18) return t;
  t.count = tag[14] << 8 | tag[15];
  t.size = tag[16] << 8 | tag[17];
  const float top = t.size == 2 ? 65535.0f : 255.0f;
  for (int c = 0; c < 3; ++c)
    for (int i = 0; i < t.count; ++i) {
      // The channels lie one after another, not interleaved. With 1024 two-byte entries, green
      // entry 0 is at 18 + 2 * (1 * 1024 + 0) = 2066.
      const size_t at = 18 + static_cast<size_t>(t.size) * (static_cast<size_t>(c) * t.count + i);
      // The checked at() throws when a tag is shorter than its own header claims, so a cut-off
      // table fails the test instead of being read past its end.
      const uint32_t v = t.size == 2 ? (tag.at(at) << 8 | tag.at(at + 1)) : tag.at(at);
      t.channel[c].push_back(static_cast<float>(v) / top);
    }
  return t;
}

// Display 1 (256 entries) keeps the library's one-byte table; display 2
// (1024 entries) gets a two-byte table of 1024 entries.
constexpr uint32_t kDisplays[] = {1, 2};

// Each test calls Use to pick a display and give it a saved profile, then NewTab to open a tab on
// it. Results are checked in two places: the profile reread from disk through `path`, and the
// table loaded in the virtual display. Both depend on id and path, so Use has to come before
// NewTab, Saved, Tag or ExpectLoaded.
class TuneTab : public ::testing::Test {
 protected:
  void SetUp() override {
    host = fw::NewWindow<TavrelUI::OmbrixWindow>();
    host->SetWidth(viewProfileTavrelTune::kWidth);
    host->SetHeight(viewProfileTavrelTune::kHeight);
    host->Show();
    fw::testing::ProcessEvents();
  }
  // The display of the case and its saved profile.
  void Use(uint32_t which) {
    id = which;
    display = world.Display(id);
    ASSERT_FALSE(display.IsNil());
    Globals::gGamma = display;
    const std::string name = "Calibrated" + std::to_string(id);
    ASSERT_EQ(plugins::SaveProfileToDisk(display, name, "", 1, true), 0);
    path = world.profileFolder() + "/" + name + ".icc";
    if (id == 2) {
      // The 1024-entry display's calibration as a two-byte table of 1024
      // entries, kept in 'MV00' too, as a profile of this program.
      colorsync::Profile p = Saved();
      // The three curves differ in exponent (1.0, 1.1, 1.2) and in top (0.95, 0.97, 0.99), so a
      // mix-up of channels shows in the comparisons. Red ends at 65535 * 0.95, rounded to 62258,
      // and blue at 64880.
      const std::vector<uint8_t> table = icc_test::Vcgt16(1024, [](int c, int i) {
        return static_cast<uint32_t>(std::lround(65535 * std::pow(i / 1023.0, 1.0 + 0.1 * c) * (0.95 + 0.02 * c)));
      });
      p.SetTag(Sig("vcgt"), table);
      p.SetTag(Sig("MV00"), table);
      // From here on Saved and Tag read the installed two-byte profile, no longer the one the
      // library wrote.
      path = icc_test::Install(p, id, "Calibrated16.icc");
    }
  }
  void TearDown() override {
    // The write-back test's hook holds references to that test's locals. Clearing it here also
    // covers a test that an ASSERT ended early.
    ICCSupportMac::testing::SetBeforeReplaceHook(nullptr);
    Globals::gGamma = plugins::Lumtra();
    host->Close();
    fw::testing::ProcessEvents();
  }

  // The reference is taken before the move, since `made` is empty afterwards. Earlier tabs stay in
  // the host but are hidden, so the new one alone is drawn, and the counter gives each tab a name
  // of its own. The tab gets its display first, then the calibrated view, and is drawn last,
  // because its fields take their colours from the drawn sliders.
  viewProfileTavrelTune& NewTab() {
    auto made = std::make_unique<viewProfileTavrelTune>();
    viewProfileTavrelTune& tab = *made;
    fw::EmbedWithin(std::move(made), *host, "tab" + std::to_string(++tabs), 0, 0, viewProfileTavrelTune::kWidth,
                    viewProfileTavrelTune::kHeight);
    for (fw::Control* other : previous) other->SetVisible(false);
    previous.push_back(&tab);
    tab.SetGammaObject(display);
    // As the stage does after giving the display.
    tab.SetShowCalibrated(true);
    Paint();
    return tab;
  }
  void Paint() {
    fw::Picture picture = host->BitmapForCaching(host->Width(), host->Height());
    host->DrawInto(picture.GetGraphics(), 0, 0);
  }
  // Reads the file anew on each call, so a caller sees what the last Save or Reset wrote. A
  // profile wanted for later comparison has to be kept in a variable first. EXPECT is used because
  // ASSERT can't stand in a function that returns a value.
  colorsync::Profile Saved() const {
    colorsync::Profile p;
    EXPECT_EQ(colorsync::Profile::ReadFile(path, &p), colorsync::Status::kOk);
    return p;
  }
  Table Tag(const char (&code)[5]) const {
    const colorsync::Profile p = Saved();
    return p.HasTag(Sig(code)) ? Decode(*p.Tag(Sig(code))) : Table{};
  }
  // Compares all three channels of the display's loaded table with a decoded tag. Half a step of
  // the tag's own precision is allowed, about 0.002 for one-byte entries, so a value that belongs
  // to a neighbouring entry fails. The ASSERTs stop at the first mismatch instead of reporting up
  // to 1024 of them.
  void ExpectLoaded(const Table& t, const std::string& what) {
    for (int c = 0; c < 3; ++c) {
      const std::vector<float> loaded = icc_test::Loaded(id, c);
      ASSERT_EQ(static_cast<int>(loaded.size()), t.count) << what;
      const float step = t.size == 2 ? 1 / 65535.0f : 1 / 255.0f;
      for (size_t i = 0; i < loaded.size(); ++i)
        ASSERT_NEAR(loaded[i], t.channel[c][i], step / 2) << what << ", channel " << c << " entry " << i;
    }
  }
  // The next notice box: its text, then OK.
  void AnswerNotice(std::string* text) {
    // The answer has to be queued before the call that opens the box, since that call waits for
    // it. The string is filled only when the box opens, so it must live until then. Any other kind
    // of window makes the reference cast throw.
    fw::testing::QueueModalStep([text](fw::Window& w) {
      auto& box = dynamic_cast<OKCancelDialog&>(w);
      *text = box.m_Message().Text();
      EXPECT_FALSE(box.m_Cancel().Visible());
      box.m_OK().Press();
    });
  }
  void AnswerError(std::string* text) {
    test_world::AnswerErrorWindow([text](DisplayErrorDial& d) { *text = d.msg.Text(); });
  }
  // The knob of a slider at its value, pressed and dragged to the right end
  // in steps of `step` points, with each step checked.
  void DragToTheRightEnd(viewProfileTavrelTune& tab, int index, int step, const Table& base) {
    TavrelUI::OmbrixSlider& s = tab.slider(index);
    const int y = s.Height() / 2;
    // The knob is as wide as the slider is high, so its centre travels over Width - Height. For a
    // slider of 212 by 18 at the middle of its range this gives 194 * 0.5 + 9 = 106. The 0.5 holds
    // only for a slider that stands at its middle.
    int x = static_cast<int>((s.Width() - s.Height()) * 0.5 + s.Height() / 2.0);
    fw::testing::MouseMoveTo(s, x, y);
    fw::testing::MousePress(s, x, y);
    while (x < s.Width()) {
      // The last step is cut to the slider's edge: from 106 in steps of 9 the drag reaches 205,
      // then 212. The events are processed after each move, so the display's table can be checked
      // while the button is still down.
      x = std::min(x + step, s.Width());
      fw::testing::MouseMoveTo(s, x, y);
      fw::testing::ProcessEvents();
      // The blue channel's top follows the temperature's blue factor.
      const auto f = TuneSliders::WhitePointFactors(s.Value(), tab.slider(Model::kTint).Value());
      const float scale = base.size == 2 ? 65535.0f : 255.0f;
      // The expected top is rounded to a whole table entry, as the loaded table holds whole
      // entries. The tolerance of 0.6 of an entry leaves a little for float error but still
      // rejects a result one entry off.
      const float expected = std::round(base.channel[2].back() * scale * static_cast<float>((*f)[2])) / scale;
      ASSERT_NEAR(icc_test::Loaded(id, 2).back(), expected, 0.6f / scale) << "at " << s.Value();
      ASSERT_NEAR(icc_test::Loaded(id, 0).back(), base.channel[0].back(), 0.6f / scale) << "red stays on top";
    }
    fw::testing::MouseRelease(s, x, y);
    fw::testing::ProcessEvents();
  }

  // Declared before the display and the window, so it is built first and destroyed last; they need
  // its virtual displays for as long as they exist.
  icc_test::World world{{{1, 256, ""}, {2, 1024, ""}}, true};
  uint32_t id = 0;
  plugins::Lumtra display;
  std::string path;
  std::shared_ptr<TavrelUI::OmbrixWindow> host;
  std::vector<fw::Control*> previous;
  int tabs = 0;
};

TEST_F(TuneTab, CreatedNeutralWithItsControls) {
  for (uint32_t each : kDisplays) {
    SCOPED_TRACE(each);
    Use(each);
    // Made by hand and not through NewTab, which would already give it a display and switch on the
    // calibrated view. The checks below are about the state before either.
    auto made = std::make_unique<viewProfileTavrelTune>();
    viewProfileTavrelTune& tab = *made;
    fw::EmbedWithin(std::move(made), *host, "fresh", 0, 0, viewProfileTavrelTune::kWidth,
                    viewProfileTavrelTune::kHeight);
    EXPECT_EQ(tab.Width(), 465);
    EXPECT_EQ(tab.Height(), 422);
    EXPECT_FALSE(tab.buttonSave().Enabled());
    EXPECT_FALSE(tab.buttonReset().Enabled());
    EXPECT_FALSE(tab.ShowCalibrated()) << "made in the uncalibrated view until its host says otherwise";
    EXPECT_TRUE(tab.canModify());
    EXPECT_EQ(tab.buttonReset().Width(), 119);
    EXPECT_EQ(tab.buttonSave().Width(), 209);
    // Sliders 1 and 2 stand in the left column, 0 and 3 in the right one, which ends at 244 + 212
    // = 456 of the tab's 465 points.
    const int left[4] = {244, 11, 11, 244};
    for (int i = 0; i < 4; ++i) {
      SCOPED_TRACE(i);
      EXPECT_EQ(tab.slider(i).Left(), left[i]);
      EXPECT_EQ(tab.slider(i).Width(), 212);
      EXPECT_EQ(tab.slider(i).Height(), 18);
      EXPECT_EQ(tab.field(i).Width(), 64);
      EXPECT_EQ(tab.field(i).Height(), 31);
      // The texts stay at "0.0" although the sliders already hold their neutral values; they are
      // filled in once the tab has a display.
      EXPECT_EQ(tab.field(i).Text(), "0.0");
      EXPECT_EQ(tab.slider(i).Value(), Model::kNeutral[static_cast<size_t>(i)]);
    }
    EXPECT_EQ(tab.slider(Model::kTemperature).ColorStops.size(), 3u);
    EXPECT_EQ(tab.slider(Model::kBrightness).Minimum(), 50);
    EXPECT_EQ(tab.model().Adjustment(), Model::kNeutralAdjustment);
    EXPECT_EQ(tab.model().SliderValueOriginal(), Model::kNeutral);
    // The separator lines are the set's members by index, of the tab's class.
    for (int i = 0; i < 5; ++i)
      EXPECT_EQ(tab.Find<class viewProfileTavrelTune::sectionSeparator>("sectionSeparator", i),
                &tab.sectionSeparator(i)) << i;
  }
}

// The display given before the tab is first drawn: once drawn, every field
// shows its slider's colour, without waiting for a change.
TEST_F(TuneTab, TheFieldsTakeTheirSlidersColoursAtOpening) {
  Use(kDisplays[0]);
  viewProfileTavrelTune& tab = NewTab();
  for (int i = 0; i < 4; ++i) {
    SCOPED_TRACE(i);
    const fw::Color field = tab.field(i).BackgroundColor(), track = tab.slider(i).ColorValue();
    EXPECT_EQ(std::make_tuple(field.red, field.green, field.blue), std::make_tuple(track.red, track.green, track.blue));
  }
  EXPECT_NE(tab.field(Model::kBrightness).BackgroundColor(), TavrelUI::OmbrixSlider::kBeforeFirstPaint)
      << "the brightness slider stands at its end";
}

TEST_F(TuneTab, DragSaveReloadTypeAndReset) {
  for (uint32_t each : kDisplays) {
    SCOPED_TRACE(each);
    Use(each);
    const colorsync::Profile calibrated = Saved();
    ASSERT_TRUE(calibrated.HasTag(Sig("QRPt")));
    ASSERT_TRUE(calibrated.HasTag(Sig("MV00")));
    // The base is taken from 'MV00' and not from 'vcgt', because Save replaces 'vcgt' with the
    // tuned table while 'MV00' keeps the calibration.
    const Table base = Tag("MV00");
    ASSERT_GT(base.count, 0);
    EXPECT_EQ(base.size, id == 2 ? 2 : 1);
    EXPECT_EQ(base.count, id == 2 ? 1024 : 256);

    viewProfileTavrelTune& tab = NewTab();
    ExpectLoaded(base, "the untuned calibration");
    EXPECT_EQ(tab.field(Model::kTemperature).Text(), "+50.0");
    EXPECT_EQ(tab.field(Model::kBrightness).Text(), "+100.0");

    DragToTheRightEnd(tab, Model::kTemperature, 9, base);
    EXPECT_EQ(tab.slider(Model::kTemperature).Value(), 100);
    EXPECT_EQ(tab.field(Model::kTemperature).Text(), "+100.0");
    EXPECT_TRUE(tab.isDirty());
    EXPECT_TRUE(tab.buttonSave().Enabled());
    EXPECT_TRUE(tab.buttonReset().Enabled());

    std::string notice;
    AnswerNotice(&notice);
    EXPECT_TRUE(tab.Save());
    EXPECT_EQ(notice, Vask3_10_Strings::IDS_TavrelTuneAdjustmentsSaved());
    EXPECT_FALSE(tab.buttonSave().Enabled());
    EXPECT_NE(TavrelTune::GetXML(display).find("<Red>100</Red>"), std::string::npos);
    const Table tuned = Tag("vcgt");
    EXPECT_EQ(tuned.size, base.size);
    ExpectLoaded(tuned, "the saved vcgt is the loaded table");
    // Byte for byte the same, since Reset restores the calibration from this tag. A Save that
    // wrote the tuned table here would make the tuning permanent.
    EXPECT_EQ(*Saved().Tag(Sig("MV00")), *calibrated.Tag(Sig("MV00")));

    // A new tab on the display finds the tuning.
    viewProfileTavrelTune& again = NewTab();
    EXPECT_EQ(again.slider(Model::kTemperature).Value(), 100);
    EXPECT_FALSE(again.isDirty());
    ExpectLoaded(tuned, "the stored tuning applied");

    // 55.5 typed: the slider follows each keystroke, the save stores 55.
    again.field(Model::kTemperature).SetText("55.5");
    EXPECT_EQ(again.slider(Model::kTemperature).Value(), 55.5);
    EXPECT_EQ(again.field(Model::kTemperature).Text(), "55.5") << "the typed text stays while typing";
    again.field(Model::kTemperature).SetText("abc");
    EXPECT_EQ(again.slider(Model::kTemperature).Value(), 55.5) << "no number, no move";
    AnswerNotice(&notice);
    EXPECT_TRUE(again.Save());
    EXPECT_NE(TavrelTune::GetXML(display).find("<Red>55</Red>"), std::string::npos);
    EXPECT_FALSE(again.isDirty());

    // Reset: the calibration's table back, no "MV01", no dialog.
    again.buttonReset().Press();
    // No answer is queued for this press, as Reset is expected to open no box.
    fw::testing::ProcessEvents();
    const colorsync::Profile reset = Saved();
    EXPECT_EQ(*reset.Tag(Sig("vcgt")), *calibrated.Tag(Sig("MV00")));
    EXPECT_FALSE(reset.HasTag(Sig("MV01")));
    ExpectLoaded(base, "the untuned calibration again");
    EXPECT_FALSE(again.buttonSave().Enabled());
    EXPECT_FALSE(again.buttonReset().Enabled());
    EXPECT_FALSE(again.isDirty());
  }
}

TEST_F(TuneTab, FieldsClampAndDoublePressReturns) {
  for (uint32_t each : kDisplays) {
    SCOPED_TRACE(each);
    Use(each);
    viewProfileTavrelTune& tab = NewTab();
    tab.field(Model::kBrightness).SetText("150");
    // A typed value beyond the range is held at the slider's end, so 150 becomes 100.
    EXPECT_EQ(tab.slider(Model::kBrightness).Value(), 100);
    tab.field(Model::kBrightness).SetText("70");
    EXPECT_EQ(tab.slider(Model::kBrightness).Value(), 70);
    tab.field(Model::kBrightness).Field().SetFocus();
    // Giving another control the focus takes it from the brightness field, which is what makes the
    // field rewrite its text with sign and decimal.
    tab.slider(Model::kGamma).SetFocus();
    fw::testing::ProcessEvents();
    EXPECT_EQ(tab.field(Model::kBrightness).Text(), "+70.0") << "rewritten on losing the focus";
    // On the knob, so that neither click steps the value.
    TavrelUI::OmbrixSlider& s = tab.slider(Model::kBrightness);
    Paint();
    // Brightness runs from 50 to 100, so 70 lies at (70 - 50) / 50 = 0.4 of the knob's travel: 194
    // * 0.4 + 9, cut to 86.
    fw::testing::DoubleClick(s, static_cast<int>((s.Width() - s.Height()) * 0.4 + s.Height() / 2.0), s.Height() / 2);
    fw::testing::ProcessEvents();
    EXPECT_EQ(tab.slider(Model::kBrightness).Value(), 100) << "back to the original";
    EXPECT_FALSE(tab.isDirty());
  }
}

TEST_F(TuneTab, TheButtonsChangeOnceTheSavedNoticeIsAnswered) {
  for (uint32_t each : kDisplays) {
    SCOPED_TRACE(each);
    Use(each);
    viewProfileTavrelTune& tab = NewTab();
    tab.slider(Model::kGamma).SetValue(30);
    ASSERT_TRUE(tab.buttonSave().Enabled());
    ASSERT_TRUE(tab.buttonReset().Enabled());
    bool saveDuringNotice = false, resetDuringNotice = false;
    // This step runs inside Save, while the notice is open, so it sees the buttons before Save has
    // returned. Its captures by reference hold because Save is called in the same scope.
    fw::testing::QueueModalStep([&](fw::Window& w) {
      auto& box = dynamic_cast<OKCancelDialog&>(w);
      EXPECT_EQ(box.m_Message().Text(), Vask3_10_Strings::IDS_TavrelTuneAdjustmentsSaved());
      saveDuringNotice = tab.buttonSave().Enabled();
      resetDuringNotice = tab.buttonReset().Enabled();
      box.m_OK().Press();
    });
    EXPECT_TRUE(tab.Save());
    EXPECT_TRUE(saveDuringNotice) << "Save is disabled only after the notice";
    EXPECT_TRUE(resetDuringNotice);
    EXPECT_FALSE(tab.buttonSave().Enabled());
    EXPECT_TRUE(tab.buttonReset().Enabled()) << "the saved tuning can still be reset";
  }
}

TEST_F(TuneTab, AForeignProfileIsNotWritten) {
  for (uint32_t each : kDisplays) {
    SCOPED_TRACE(each);
    Use(each);
    icc_test::Install(icc_test::DisplayProfile({{"vcgt", icc_test::VcgtFormula(2.0, 0.0, 1.0)}}), id, "Foreign.icc");
    // Points the fixture at the foreign file, so that the bytes compared before and after are
    // those of the profile now in use.
    path = world.profileFolder() + "/Foreign.icc";
    const std::vector<uint8_t> before = icc_test::ReadFile(path);
    viewProfileTavrelTune& tab = NewTab();
    tab.slider(Model::kGamma).SetValue(30);
    std::string error;
    AnswerError(&error);
    EXPECT_FALSE(tab.Save());
    EXPECT_EQ(error, Vask3_10_Strings::IDS_TavrelTuneNotOurProfile());
    EXPECT_TRUE(tab.buttonSave().Enabled());
    // Reset still returns the sliders to neutral, gamma to 50, but leaves the foreign file's bytes
    // as they were.
    tab.Reset();
    EXPECT_EQ(icc_test::ReadFile(path), before);
    EXPECT_EQ(tab.slider(Model::kGamma).Value(), 50);
  }
}

TEST_F(TuneTab, AFailedWriteBackIsReportedAndChangesNothing) {
  for (uint32_t each : kDisplays) {
    SCOPED_TRACE(each);
    Use(each);
    viewProfileTavrelTune& tab = NewTab();
    const std::vector<uint8_t> before = icc_test::ReadFile(path);
    tab.slider(Model::kBrightness).SetValue(80);
    const std::string temp2 = path.substr(0, path.size() - 4) + "_temp2.icc";
    // Just before the profile is replaced, the temporary file gives way to a directory of the same
    // name, so the replacement can't succeed. The name is the profile's without ".icc" plus
    // "_temp2.icc", as in "Calibrated1_temp2.icc", and has to match the one the write-back uses.
    ICCSupportMac::testing::SetBeforeReplaceHook([&] {
      std::filesystem::remove(temp2);
      std::filesystem::create_directory(temp2);
    });
    std::string error;
    AnswerError(&error);
    EXPECT_FALSE(tab.Save());
    EXPECT_NE(error.find("could not be saved"), std::string::npos) << error;
    EXPECT_TRUE(tab.buttonSave().Enabled());
    EXPECT_TRUE(tab.isDirty());
    EXPECT_EQ(icc_test::ReadFile(path), before);
    std::filesystem::remove_all(temp2);
  }
}

TEST_F(TuneTab, SavedWhileUncalibratedWritesTheParkedTable) {
  for (uint32_t each : kDisplays) {
    SCOPED_TRACE(each);
    Use(each);
    viewProfileTavrelTune& tab = NewTab();
    tab.slider(Model::kBrightness).SetValue(80);
    tab.slider(Model::kTint).SetValue(30);
    std::vector<float> shown[3];
    // Copied while the calibrated view is still on, because the switch below puts a linear table
    // into the display. These copies are what Save has to write.
    for (int c = 0; c < 3; ++c) shown[c] = icc_test::Loaded(id, c);
    tab.SetShowCalibrated(false);
    const std::vector<float> linear = icc_test::Loaded(id, 1);
    // Entry 128 of 256 should be near 128 / 255 = 0.502, and entry 512 of 1024 near 512 / 1023 =
    // 0.5005.
    EXPECT_NEAR(linear[linear.size() / 2], (linear.size() / 2) / static_cast<float>(linear.size() - 1), 0.01);
    EXPECT_TRUE(tab.isDirty());
    std::string notice;
    AnswerNotice(&notice);
    EXPECT_TRUE(tab.Save());
    const Table saved = Tag("vcgt");
    for (int c = 0; c < 3; ++c) {
      ASSERT_EQ(saved.channel[c].size(), shown[c].size());
      const float step = saved.size == 2 ? 1 / 65535.0f : 1 / 255.0f;
      for (size_t i = 0; i < shown[c].size(); ++i)
        ASSERT_NEAR(saved.channel[c][i], shown[c][i], step / 2) << c << " " << i;
    }
    EXPECT_NE(TavrelTune::GetXML(display).find("<Bright>80</Bright>"), std::string::npos);
    EXPECT_FALSE(tab.isDirty());
  }
}

}  // namespace
