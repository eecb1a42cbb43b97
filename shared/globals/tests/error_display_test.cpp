// The error display and its window: what the window shows for an error, where
// it stands, and what OK, Help and the keys do.
#include "globals/DisplayErrorDial.h"

#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <regex>

#include "fw/fontmetrics.h"
#include "fw/ui_testing.h"
#include "globals/AppInterface.h"
#include "globals/ErrorDisplay.h"
#include "globals/Geometry.h"
#include "globals/Globals.h"
#include "plugin/plugin.h"
#include "prefs/XmlPreferences.h"
#include "startup_env.h"

namespace {

using startup_test::StartupTest;

// Values copied out of the error window while it is open, so that tests can check them after the
// display call has returned.
struct Shown {
  std::string title, msg, where, what;
  bool helpVisible = false;
  fw::Rect bounds;
  bool modal = false;
};

// Reads the window the error display shows, then presses OK.
void QueueReadAndOK(Shown* shown) {
  // Queue this before the call that shows the error: that call is modal and returns only once the
  // step has pressed OK. The target must stay alive until then.
  fw::testing::QueueModalStep([shown](fw::Window& w) {
    // The cast is to a reference, so a window of another type throws std::bad_cast and the test
    // fails there.
    auto& d = dynamic_cast<DisplayErrorDial&>(w);
    *shown = Shown{d.Title(), d.msg.Text(), d.where.Text(), d.what.Text(), d.PB_HELP.Visible(), d.Bounds(),
                   d.IsModal()};
    fw::testing::Click(d.PB_OK1);
  });
}

class ErrorDisplayTest : public StartupTest {
 protected:
  void SetUp() override {
    StartupTest::SetUp();
    // The second display lies left of the main one and touches it: -1512 + 1512 = 0. Its negative
    // left edge lets the placement tests cover rounding below zero.
    dir_ = startup_test::UseWorld({{1, 0, 0, 2560, 1440, true}, {2, -1512, 200, 1512, 982, false}});
    ASSERT_TRUE(StartUp());
  }
};

// The where line is the part of the file after its last slash, a space and the location. The space
// stays when either side is empty, so "folder/" gives " Lookup". The what line is the code in
// decimal and as 64-bit two's complement in hex, which turns -2 into FFFFFFFFFFFFFFFE. Code 0
// means there is no code: both lines are empty and Help is hidden.
TEST_F(ErrorDisplayTest, TextsOfAnError) {
  struct Case {
    int64_t code;
    const char* file;
    const char* location;
    const char* where;
    const char* what;
  } cases[] = {
      {5, "src/a/MonitorList", "Lookup", "MonitorList Lookup", "5 (0x5)"},
      {-2, "/build/calibration/Gamma.cpp", "1234", "Gamma.cpp 1234", "-2 (0xFFFFFFFFFFFFFFFE)"},
      {255, "folder/", "Lookup", " Lookup", "255 (0xFF)"},
      {1, "App-OpenTargetFile", "", "App-OpenTargetFile ", "1 (0x1)"},
      {0, "src/a/MonitorList", "Lookup", "", ""},
  };
  for (const Case& c : cases) {
    Shown shown;
    QueueReadAndOK(&shown);
    Utils::DisplayError("XML Exception", c.code, c.file, c.location, true, 6);
    EXPECT_TRUE(shown.modal);
    EXPECT_EQ(shown.msg, "XML Exception");
    EXPECT_EQ(shown.where, c.where);
    EXPECT_EQ(shown.what, c.what);
    EXPECT_EQ(shown.helpVisible, c.code != 0);
    EXPECT_EQ(shown.title, "Tavrel X2 6.5");
  }
}

TEST_F(ErrorDisplayTest, SizedToItsTextsWithNothingCut) {
  // Fixed metrics make the expected sizes exact on any machine, whatever fonts it has.
  fw::SetFontMetrics(std::make_shared<fw::FixedFontMetrics>());
  std::string paragraph;  // 8 lines of 79 characters (474 points) at 484
  // Each phrase has 15 characters, so five with their spaces make 79, or 474 points at 6 a
  // character. The next word would bring the line to 87 characters, 522 points, which is over 484.
  // Forty phrases therefore wrap to 8 lines.
  for (int i = 0; i < 40; ++i) paragraph += (i ? " " : "") + std::string("sixteen letters");
  struct Case {
    const char* name;
    std::string message;
    int64_t code;
    // In the widths, 96 is where the message starts, right of the icon, and 20 is the right
    // margin. The heights end in 19 + 22 + 25: the gap above the buttons, the buttons and the
    // space below them. "Sorry." gives 96 + 36 + 20 = 152 by 81 + 66 = 147.
    int width, height;
  } cases[] = {
      // "Sorry." beside the icon; OK alone under it.
      {"one line without a code", "Sorry.", 0, 96 + 6 * 6 + 20, 81 + 19 + 22 + 25},
      // The buttons' row and the two lines under the icon.
      {"one line with a code", "message", 5, 315, 81 + 12 + 15 + 12 + 15 + 19 + 22 + 25},
      // Wrapped to the designed 484 points, and taller than the icon.
      {"a paragraph", paragraph, 0, 96 + 474 + 20, 14 + 8 * 15 + 19 + 22 + 25},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    fw::Rect box, msg, where, what, ok, help;
    Utils::TextExtent laidOut;
    fw::testing::QueueModalStep([&](fw::Window& w) {
      auto& d = dynamic_cast<DisplayErrorDial&>(w);
      box = d.Bounds();
      msg = d.msg.Bounds();
      where = d.where.Bounds();
      what = d.what.Bounds();
      ok = d.PB_OK1.Bounds();
      help = d.PB_HELP.Bounds();
      // Measures the text again at the label's final width, so a label widened or narrowed after
      // the wrapping was worked out would show up as cut text.
      laidOut = Utils::MeasureText(d.msg, d.msg.Text(), d.msg.Width());
      fw::testing::Click(d.PB_OK1);
    });
    Utils::DisplayError(c.message, c.code, "src/MonitorList", "Lookup", false, 6);
    EXPECT_EQ(box.width, c.width);
    EXPECT_EQ(box.height, c.height);
    // Nothing cut and nothing over another: the message whole in its label,
    // where and what under it, the buttons under them, all in the window.
    EXPECT_LE(laidOut.width, msg.width);
    EXPECT_LE(laidOut.height, msg.height);
    EXPECT_EQ(msg.left + msg.width, box.width - 20);
    if (c.code != 0) {
      // With the code 5 the message area ends at 81, so where stands at 93, what at 120 and the
      // buttons at 154; 154 + 22 + 25 is the window's height of 201.
      EXPECT_EQ(where, (fw::Rect{20, msg.top + msg.height + 12, box.width - 40, 15}));
      EXPECT_EQ(what, (fw::Rect{20, where.top + 15 + 12, box.width - 40, 15}));
      EXPECT_EQ(help, (fw::Rect{20, what.top + 15 + 19, 175, 22}));
    }
    // The offsets are the button's own size plus its margins: 108 = 88 + 20 and 47 = 22 + 25.
    EXPECT_EQ(ok, (fw::Rect{box.width - 108, box.height - 47, 88, 22}));
    EXPECT_GE(ok.top, msg.top + msg.height + 19);
  }
  // The metrics are global and would otherwise carry over into the next test.
  fw::SetFontMetrics(nullptr);
}

// With round metrics (6 points a character, 15 a line at 12 points) the
// window for "message", code 1 from "f" at "1" is 315 × 201: the buttons'
// row wide, the icon, "f 1" and "1 (0x1)" under it, the buttons.
constexpr int kErrorWidth = 20 + 175 + 12 + 88 + 20, kErrorHeight = 81 + 12 + 15 + 12 + 15 + 19 + 22 + 25;

// Holds the fixed metrics for one scope, so they are taken back even when an ASSERT leaves the
// test early.
class RoundMetrics {
 public:
  RoundMetrics() { fw::SetFontMetrics(std::make_shared<fw::FixedFontMetrics>()); }
  ~RoundMetrics() { fw::SetFontMetrics(nullptr); }
};

TEST_F(ErrorDisplayTest, CentredOnTheDisplayBeingWorkedOnWithoutAWindow) {
  RoundMetrics metrics;
  // Index 1 is the second display, whose handle is 2. gGamma is refreshed as well because the
  // window is placed by that object, as the second half of the test shows by clearing it.
  Globals::gGammaTracker.SetCurrentGammaObject(1);
  Globals::RefreshGammaObject();
  ASSERT_EQ(Globals::gGamma.GetMonitorHandle(), 2u);
  Shown shown;
  QueueReadAndOK(&shown);
  Utils::DisplayStrError("message", 1, "f", "1", false);
  // Centred on display 2 (-1512, 200, 1512 × 982), whatever the mode.
  EXPECT_EQ(shown.bounds, (fw::Rect{-913, 590, kErrorWidth, kErrorHeight}));  // -1512 + 598.5, 200 + 390.5

  Globals::gGamma = plugins::Lumtra();  // no display object: the main screen
  QueueReadAndOK(&shown);
  Utils::DisplayError("message", 1, "f", "1", false, 6);
  // On the main screen the spare room is 2560 - 315 = 2245 and 1440 - 201 = 1239; half of each,
  // without the fraction, is 1122 and 619.
  EXPECT_EQ(shown.bounds, (fw::Rect{1122, 619, kErrorWidth, kErrorHeight}));
}

TEST_F(ErrorDisplayTest, CentredOverTheWindowItBelongsToAndKeptOnItsScreen) {
  RoundMetrics metrics;
  constexpr int w = kErrorWidth, h = kErrorHeight;
  struct Case {
    const char* what;
    fw::Rect owner;
    // Over an owner the offset loses its half before the owner's corner is added. On display 2 the
    // spare width is 1000 - 315 = 685, so the offset is 342 and the left edge -1058; cutting the
    // sum -1057.5 toward zero would give -1057. In the last row centring would put the right edge
    // near 2757, past 2560, so the window is pushed back to end exactly at the screen's corner.
    fw::Rect expected;
  } cases[] = {
      {"on the main screen", {100, 80, 1280, 800}, {100 + 482, 80 + 299, w, h}},
      {"on display 2", {-1400, 300, 1000, 700}, {-1400 + 342, 300 + 249, w, h}},
      {"hanging over the main screen's right edge", {2400, 1350, 400, 200}, {2560 - w, 1440 - h, w, h}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto owner = fw::NewWindow<fw::Window>();
    owner->SetBounds(c.owner);
    // The owner has to be on screen before the error is raised, since a visible window is what
    // changes the placement from display to owner.
    owner->Show();
    fw::testing::ProcessEvents();
    Shown shown;
    QueueReadAndOK(&shown);
    Utils::DisplayStrError("message", 1, "f", "1", false);
    EXPECT_EQ(shown.bounds, c.expected);
    // Closed and processed before the next row, so that each row has just its own owner.
    owner->Close();
    fw::testing::ProcessEvents();
  }
}

TEST_F(ErrorDisplayTest, DrawnInTheClassicLookOfTheOtherDialogs) {
  fw::Color background, text;
  // Starts as true so that the check below fails if the step never ran.
  bool dark = true;
  // A picture of the test's own, so SameObject can tell that the window shows this very icon and
  // not one that looks like it.
  app_.icon = fw::Picture(64, 64);
  bool programIcon = false;
  fw::testing::QueueModalStep([&](fw::Window& w) {
    auto& d = dynamic_cast<DisplayErrorDial&>(w);
    programIcon = d.Canvas1.Backdrop().SameObject(app_.icon);
    // Five points in from the corner is bare background: OK ends 20 points from the right edge and
    // 25 from the bottom.
    background = fw::testing::PixelAt(w, w.Width() - 5, w.Height() - 5);
    text = d.msg.TextColor().value_or(fw::Color{});
    dark = d.HasBackgroundColor();
    fw::testing::Click(d.PB_OK1);
  });
  Utils::DisplayError("message", 1, "f", "1", false, 6);
  EXPECT_EQ(background, RunningApp().GetCustomBackColor());
  EXPECT_EQ(text, RunningApp().GetCustomTextColor());
  EXPECT_FALSE(dark) << "the designed dark background is switched off";
  EXPECT_TRUE(programIcon) << "the program icon beside the message";
}

TEST_F(ErrorDisplayTest, LibraryErrorsArriveThroughTheCallbackObject) {
  // A target file of ICC version 1: the calibration library refuses it by
  // text id 30 through DisplayStrError_.
  std::vector<uint8_t> header(132, 0);
  // Builds the smallest header that reaches the version check. ICC numbers are big-endian, so 132
  // in byte 3 is the whole file size; byte 8 is the major version, and "acsp" at offset 36 is the
  // signature of a profile. The 4 bytes after the 128-byte header are a tag count of zero.
  header[3] = 132;
  header[8] = 1;
  const char* acsp = "acsp";
  std::copy(acsp, acsp + 4, header.begin() + 36);
  std::ofstream(dir_ + "/old.icc", std::ios::binary).write(reinterpret_cast<const char*>(header.data()), 132);
  plugin::Object* target = plugin::NewObject("CVaridexTarget");
  plugin::String* path = plugin::NewString(dir_ + "/old.icc");
  plugin::Proxy<void(plugin::Object*, plugin::String*, long)>::Method(
      "CVaridexTarget", "SetPath(       spec As String, pathStyle As Integer )")(target, path, 0);
  // The test owns each string it creates and releases it once the call taking it has returned.
  plugin::ReleaseString(path);
  ASSERT_EQ(plugin::Proxy<long(plugin::Object*)>::Method("CVaridexTarget", "OpenTarget() As Integer")(target), 0);

  Shown shown;
  // Queued before ReadTarget because the error window opens inside that call, and the call can
  // return -208 only after OK.
  QueueReadAndOK(&shown);
  EXPECT_EQ(plugin::Proxy<long(plugin::Object*)>::Method("CVaridexTarget", "ReadTarget() As Integer")(target), -208);
  plugin::Release(target);
  EXPECT_EQ(shown.msg, "This application only works with version 2.0 or later ICC profiles.");
  // The location is a line number inside the library, so the pattern accepts any digits.
  EXPECT_TRUE(std::regex_match(shown.where, std::regex("VaridexTarget [0-9]+"))) << shown.where;
  // The hex form ends in 30 because 256 - 208 = 48 = 0x30.
  EXPECT_EQ(shown.what, "-208 (0xFFFFFFFFFFFFFF30)");

  // The library's own texts come through DisplayError_, its line as the location.
  plugin::Object* rba = Globals::gRBA.get();
  // Id 24 has a text of its own; 99 has none, and the window then names the id instead of staying
  // blank.
  struct Case {
    long id, fatal;
    const char* msg;
  } cases[] = {{24, 2, "Sorry, there was a problem calculating the correction curve for the display."},
               {99, 1, "unknown string 99"}};
  for (const Case& c : cases) {
    QueueReadAndOK(&shown);
    plugin::String* file = plugin::NewString("/src/sensor/CTavrelH.cpp");
    // Calls the callback object the way the library does, by method number, so the argument types
    // and their order have to match that method exactly.
    plugin::CallMethodVoid<long, long, plugin::String*, long, long, long>(rba, RB_Access::kDisplayStrError, c.id, -2,
                                                                          file, 120, c.fatal, 7);
    plugin::ReleaseString(file);
    EXPECT_EQ(shown.msg, c.msg);
    EXPECT_EQ(shown.where, "CTavrelH.cpp 120");
    EXPECT_EQ(shown.what, "-2 (0xFFFFFFFFFFFFFFFE)");
  }

  // A long message that is not UTF-8 is shown as the library sent it.
  const std::string longMessage = std::string(5000, 'm') + "\xFF\xFE";
  QueueReadAndOK(&shown);
  // The length is passed along and the encoding is kNone, so the two last bytes, which cannot
  // occur in UTF-8, must arrive unchanged. The comparison below covers all 5002 bytes.
  plugin::String* message = plugin::NewString(longMessage.data(), longMessage.size(), plugin::Encoding::kNone);
  plugin::String* source = plugin::NewString("Gamma.cpp");
  plugin::CallMethodVoid<plugin::String*, long, plugin::String*, long, long, long>(rba, RB_Access::kDisplayError,
                                                                                    message, 7, source, 1, 0, 0);
  plugin::ReleaseString(message);
  plugin::ReleaseString(source);
  EXPECT_EQ(shown.msg, longMessage);
  EXPECT_EQ(shown.where, "Gamma.cpp 1");

  // The utility's object shows an empty message with the code.
  plugin::Ref utility = RB_Access::New(RB_Access::Variant::kUtility);
  QueueReadAndOK(&shown);
  plugin::String* file = plugin::NewString("x/Gamma.cpp");
  // The same id 24 gave a full sentence through the main object, so the empty message comes from
  // the variant and not from the id.
  plugin::CallMethodVoid<long, long, plugin::String*, long, long, long>(utility.get(), RB_Access::kDisplayStrError,
                                                                        24, 3, file, 9, 0, 0);
  plugin::ReleaseString(file);
  EXPECT_EQ(shown.msg, "");
  EXPECT_EQ(shown.what, "3 (0x3)");
}

// The error window with the report hand-off recorded and its reply set.
class RecordingDial : public DisplayErrorDial {
 public:
  // One entry for each report handed off, in order: false when OK sent it, true when Help did.
  std::vector<bool> sent;
  std::string reply;
  std::string SendErrorReport(bool isError) override {
    sent.push_back(isError);
    return reply;
  }
};

TEST_F(ErrorDisplayTest, OKSendsAReportOnlyWhenSharing) {
  // Sharing needs the first-run questions answered too.
  struct Case {
    // A report goes out on OK only if sharing is on, firstRun is off and the code is not 0. The
    // first row meets all three conditions, and each later row breaks just one.
    bool share;
    bool firstRun;
    int64_t code;
    std::vector<bool> sent;
  } cases[] = {{true, false, 5, {false}}, {false, false, 5, {}}, {true, true, 5, {}}, {true, false, 0, {}}};
  for (const Case& c : cases) {
    Globals::gNewPrefs->SetValue("shareInformation", c.share);
    Globals::gNewPrefs->SetValue("firstRun", c.firstRun);
    auto d = fw::NewWindow<RecordingDial>();
    // Set by hand because the window is opened here without Utils::DisplayError.
    d->mErrorCode = c.code;
    fw::testing::QueueModalStep([](fw::Window& w) { fw::testing::Click(dynamic_cast<DisplayErrorDial&>(w).PB_OK1); });
    d->ShowModal();
    EXPECT_TRUE(d->IsClosed());
    EXPECT_EQ(d->sent, c.sent) << c.share << " " << c.firstRun << " " << c.code;
  }
}

TEST_F(ErrorDisplayTest, WhileReportsOnOKAreHeldOnlyHelpSends) {
  Globals::gNewPrefs->SetValue("shareInformation", true);
  Globals::gNewPrefs->SetValue("firstRun", false);
  auto show = [](const char* press) {
    auto d = fw::NewWindow<RecordingDial>();
    d->mErrorCode = 5;
    fw::testing::QueueModalStep([press](fw::Window& w) {
      auto& dial = dynamic_cast<DisplayErrorDial&>(w);
      // Help leaves the window open, so OK is pressed in both cases; without it ShowModal would
      // not return.
      if (std::string(press) == "help") fw::testing::Click(dial.PB_HELP);
      fw::testing::Click(dial.PB_OK1);
    });
    d->ShowModal();
    return d->sent;
  };
  {
    const DisplayErrorDial::ReportsOnOKHeld held;
    {
      // The inner hold ends before the checks below. They still expect OK to send nothing, so the
      // end of a nested hold must not lift the outer one.
      const DisplayErrorDial::ReportsOnOKHeld nested;
    }
    EXPECT_EQ(show("ok"), std::vector<bool>{});
    // The single entry shows two things: Help sends in spite of the hold, and the OK after it adds
    // nothing.
    EXPECT_EQ(show("help"), std::vector<bool>{true});
  }
  EXPECT_EQ(show("ok"), std::vector<bool>{false}) << "the hold ends with its scope";
}

TEST_F(ErrorDisplayTest, HelpOpensOnlyAWebAddress) {
  Globals::gNewPrefs->SetValue("shareInformation", true);
  struct Case {
    const char* reply;
    bool opened;
  } cases[] = {
      {"https://help.morvaleen.example/errors/5", true},
      {"HTTP://help.morvaleen.example/x", true},
      {"", false},
      {"file:///etc/passwd", false},
      {"/usr/bin/xterm", false},
      {"javascript:alert(1)", false},
      {"https://", false},
      {"https:///path", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.reply);
    // The services are shared by all rows, so an address or message from the row before has to go
    // first.
    services_->ClearTranscript();
    auto d = fw::NewWindow<RecordingDial>();
    d->mErrorCode = 5;
    d->reply = c.reply;
    bool openAfterHelp = false;
    fw::testing::QueueModalStep([&](fw::Window& w) {
      auto& dial = dynamic_cast<RecordingDial&>(w);
      fw::testing::Click(dial.PB_HELP);
      // Read between the two clicks, since after OK the window is closed in any case.
      openAfterHelp = dial.IsModal() && !dial.IsClosed();
      fw::testing::Click(dial.PB_OK1);
    });
    d->ShowModal();
    EXPECT_TRUE(openAfterHelp);
    EXPECT_EQ(d->PB_HELP.Tooltip(), "Sends a diagnostic report and opens the online help");
    EXPECT_EQ(d->sent, std::vector<bool>{true});  // none at OK after Help
    std::vector<std::string> urls;
    for (const auto& e : services_->Transcript()) {
      if (e.kind == "url") urls.push_back(e.text);
    }
    // The address is handed on exactly as the reply gave it, with "HTTP" still in capitals.
    EXPECT_EQ(urls, c.opened ? std::vector<std::string>{c.reply} : std::vector<std::string>{});
    EXPECT_EQ(Messages(), c.opened ? std::vector<std::string>{}
                                   : std::vector<std::string>{"Sorry, no information available."});
  }
}

TEST_F(ErrorDisplayTest, KeysLeaveTheWindowOpen) {
  auto d = fw::NewWindow<RecordingDial>();
  d->mErrorCode = 5;
  std::vector<bool> open;
  fw::testing::QueueModalStep([&](fw::Window& w) {
    // Return, Enter and Escape in turn. The state is noted after each key, so a key that closes
    // the window shows at its own place in the list.
    for (const char* key : {"\r", "\x03", "\x1b"}) {
      fw::testing::PressKey(w, key);
      open.push_back(w.IsModal() && !w.IsClosed());
    }
    fw::testing::Click(dynamic_cast<DisplayErrorDial&>(w).PB_OK1);
  });
  d->ShowModal();
  EXPECT_EQ(open, (std::vector<bool>{true, true, true}));
}

// Each "TavrelX" becomes "Tavrel X2 " with a space at its end. Before the version's own space this
// makes two, and before "Utility" it makes the one that separates the words. "Tavrel X2" does not
// contain "TavrelX" and stays as it is.
TEST(ErrorWindowTitle, TavrelXIsWrittenOut) {
  EXPECT_EQ(DisplayErrorDial::TitleFor("Tavrel X2", "6.5"), "Tavrel X2 6.5");
  EXPECT_EQ(DisplayErrorDial::TitleFor("TavrelX", "6.5"), "Tavrel X2  6.5");
  EXPECT_EQ(DisplayErrorDial::TitleFor("TavrelX TavrelXUtility", "1"), "Tavrel X2  Tavrel X2 Utility 1");
}

}  // namespace
