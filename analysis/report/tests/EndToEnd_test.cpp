// The whole analysis as a user runs it, in-process and offscreen on the
// analysis display (analysis.json) with its colorimeter, on the driven
// clock: the application starts on the display a "pxr_startup" names, all
// six tests are ticked and begun, every prompt is answered as a user would
// (the colorimeter moved onto what is to be read, the brightness and the
// presets turned on the display), the results are saved where the save
// dialog is told and shared with a report server on 127.0.0.1; the report
// comes up with every section, is exported as rich text and printed, and
// its close brings the main window back to its first page; Ctrl+Q then ends
// the application, the lock free and the display's profile curves loaded.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <functional>
#include <cmath>
#include <fstream>
#include <map>
#include <memory>
#include <optional>
#include <regex>
#include <string>
#include <tuple>
#include <variant>
#include <vector>

#include "analysis/globals.h"
#include "analysis_app/App.h"
#include "analysis_mainwindow/wndMain.h"
#include "analysis_report/wndReport.h"
#include "analysis_engine/CalibrationAccuracyThread.h"
#include "analysis_engine/ContrastThread.h"
#include "analysis_engine/GammutThread.h"
#include "analysis_engine/OSDThread.h"
#include "analysis_engine/StoppedTest.h"
#include "analysis_engine/UniformityThread.h"
#include "analysis_engine/Measurements.h"
#include "analysis_engine/Task.h"
#include "analysis_windows/RunWindows.h"
#include "analysis_windows/wndCalibrationAccuracy.h"
#include "analysis_windows/wndNext.h"
#include "analysis_windows/wndPatch.h"
#include "analysis_windows/wndTarget.h"
#include "analysis_texts/pxr_PXR_Strings1.h"
#include "fw/application.h"
#include "fw/date.h"
#include "fw/events.h"
#include "fw/files.h"
#include "fw/format.h"
#include "fw/http.h"
#include "fw/thread.h"
#include "fw/ui_testing.h"
#include "fw/xml.h"
#include "displayinfo/DisplayInfo.h"
#include "globals/Globals.h"
#include "icc_env.h"
#include "online_test/LocalHTTPServer.h"
#include "power/power.h"
#include "printed_pages.h"
#include "prefs/AnalysisStartup.h"
#include "prefs/XmlPreferences.h"
#include "report/ShareInfoStorage.h"
#include "richtext/richtext.h"
#include "settings/Settings.h"
#include "sim/sim.h"
#include "test_world/world.h"

namespace {

constexpr uint32_t kDisplay = 1;
constexpr const char* kSerial = "00000007";
constexpr const char* kDisplayName = "Tavrel Sim U-1";  // its record's name
constexpr const char* kLock = "Tavrel3PXR";

// The plain text of a formatted document, paragraph by paragraph.
std::vector<std::string> Paragraphs(ftc::FTDocument& doc) {
  std::vector<std::string> out;
  for (const auto& p : doc.paragraphs()) {
    std::string text;
    for (const auto& object : p->objects())
      if (std::holds_alternative<ftc::FTStyleRun>(object)) text += std::get<ftc::FTStyleRun>(object).text();
    out.push_back(text);
  }
  return out;
}

std::vector<fw::XmlNode> Elements(const fw::XmlNode& parent) {
  std::vector<fw::XmlNode> out;
  for (fw::XmlNode n = parent.FirstChild(); !n.IsNull(); n = n.NextSibling())
    if (n.GetType() == fw::XmlNode::Type::Element) out.push_back(n);
  return out;
}

// Every leaf text below the node, depth first.
void Leaves(const fw::XmlNode& node, std::vector<std::pair<std::string, std::string>>& out) {
  for (const fw::XmlNode& child : Elements(node)) {
    if (Elements(child).empty())
      out.emplace_back(child.Name(), child.FirstChild().IsNull() ? "" : child.FirstChild().Value());
    else
      Leaves(child, out);
  }
}

class EndToEndTest : public test_world::WorldTest {
 protected:
  test_world::Options WorldOptions() const override {
    return {.description = "analysis.json", .drivenClock = true};
  }
  void SetUp() override {
    WorldTest::SetUp();
    app = std::make_unique<App>();
    app->quitFramework = [this](int code) { quitCode = code; };
    SetRunningApp(app.get());
    power::SetBackendForTesting(std::make_unique<power::RecordingBackend>());
    // The report service is the test's own server.
    server.Script("/shareinfo/", online_test::Answer{200, "thanks"});
    const std::string settingsFile = world().Folder() + "/settings.json";
    std::ofstream(settingsFile) << R"({"reportService": ")" << server.Base() << R"(/"})";
    settings::UseFile(settingsFile);
    fw::AllowPlainHTTP(server.Base());
    // The main application's preferences: sharing allowed, its first run over.
    fw::FolderItem(MainFolder()).CreateFolders();
    fw::WriteFileAtomically(MainFolder() + "/Preferences.xml",
                            "<Preferences App=\"Tavrel X2\"><shareInformation>True</shareInformation>"
                            "<firstRun>False</firstRun></Preferences>");
    // The display's profile with curves of its own (gamma 2), as after a calibration.
    icc_test::Install(icc_test::DisplayProfile({{"vcgt", icc_test::VcgtFormula(2.0, 0.0, 1.0)}}), kDisplay,
                      "Gamma2.icc");
    // The main application hands the display over.
    fw::WriteFileAtomically(AnalysisStartup::File("Tavrel X2").Path(),
                            AnalysisStartup::Line(40, 40, kDisplayName, "2"));
  }
  void TearDown() override {
    ShareInfo::CleanUpThreads();
    if (app->fMainWindow && !app->fMainWindow->IsClosed()) {
      app->fQuitting = true;
      app->fMainWindow->Close();
    }
    app->fMutex.reset();
    SetRunningApp(&world_->app());
    if (fw::Application* application = fw::Application::Current()) application->SetMenuBar(fw::MenuItem());
    for (int n = 1; n <= 6; ++n) Task::SetRunning(n, nullptr);
    globals::uniformity.reset();
    globals::osd.reset();
    globals::gammut.reset();
    globals::contrast.reset();
    globals::calibrationAccuracy.reset();
    globals::mCalibrationAccuracyFile.reset();
    globals::MeasureLuminanceOnlyOnce = false;
    globals::MeasureOSDonce = false;
    globals::stopThread = false;
    globals::currentthread = 0;
    if (globals::gmeasure && !globals::gmeasure->Sensor.IsNil()) globals::gmeasure->Sensor.Release();
    globals::gmeasure.reset();
    globals::gReportXML.reset();
    globals::gNewPrefs.reset();
    globals::gMath.reset();
    globals::Displayname.clear();
    Globals::gGamma = plugins::Lumtra();
    Globals::gGammaTracker = plugins::LumtraTracker();
    app.reset();
    power::SetBackendForTesting(nullptr);
    fw::ClearPlainHTTPAllowances();
    settings::UseFile("");
    WorldTest::TearDown();
  }
  std::string MainFolder() const { return world_->sandbox().ConfigFolder() + "/Morvaleen/Tavrel X2"; }

  // The user puts the colorimeter on the middle of the measuring patch.
  static void OntoThePatch() {
    double x = 960, y = 540;
    if (std::shared_ptr<wndPatch> patch = wndPatch::IfOpen(); patch && patch->Visible()) {
      x = patch->Left() + patch->Width() / 2.0;
      y = patch->Top() + patch->Height() / 2.0;
    }
    ASSERT_TRUE(sim::MoveColorimeter(kSerial, kDisplay, x, y));
  }
  void QueuePlacement() {
    fw::testing::QueueModalStep([this](fw::Window& w) {
      prompts.push_back("place");
      OntoThePatch();
      fw::testing::Click(dynamic_cast<wndPlaceSensor&>(w).cmdOKforMeasurement);
    });
  }
  // The uniformity prompt of a cell: the colorimeter onto the lit cell, then Measure.
  void QueueCellPlacement() {
    fw::testing::QueueModalStep([this](fw::Window& w) {
      auto& prompt = dynamic_cast<wndPlaceSensorToMeasureUniformity&>(w);
      std::shared_ptr<wndPatch> patch = wndPatch::IfOpen();
      ASSERT_TRUE(patch);
      const int n = static_cast<int>(patch->patchnumber);
      const double cw = patch->Width() / 3.0, ch = patch->Height() / 3.0;
      prompts.push_back("cell " + std::to_string(n));
      ASSERT_TRUE(sim::MoveColorimeter(kSerial, kDisplay, patch->Left() + (n % 3) * cw + cw / 2,
                                       patch->Top() + (n / 3) * ch + ch / 2));
      fw::testing::Click(prompt.Measure);
    });
  }
  // A prompt to turn a control of the display, then Measure.
  void QueueControlPrompt(std::function<void(sim::Controls&, const std::string& asked)> turn) {
    fw::testing::QueueModalStep([this, turn](fw::Window& w) {
      auto& prompt = dynamic_cast<wndOSDSettings&>(w);
      prompts.push_back(prompt.lbText.Text());
      sim::DisplayState state;
      ASSERT_TRUE(sim::GetDisplayState(kDisplay, &state));
      turn(state.controls, prompt.lbText.Text());
      ASSERT_TRUE(sim::SetControls(kDisplay, state.controls));
      fw::testing::Click(prompt.Measure);
    });
  }
  // Lets the application run (events, timers, the tests' threads) until the
  // condition holds.
  static void Until(const std::function<bool()>& done) {
    fw::RunModalLoop(done);
    fw::testing::ProcessEvents();
  }

  // Lets the run go on until the colour-accuracy chooser shows; the chooser.
  static std::shared_ptr<wndCalibrationAccuracy> WaitForTheChooser() {
    std::shared_ptr<wndCalibrationAccuracy> chooser;
    Until([&] {
      chooser = std::dynamic_pointer_cast<wndCalibrationAccuracy>(
          fw::detail::FindOpenWindow(typeid(wndCalibrationAccuracy)));
      return chooser && chooser->Visible();
    });
    return chooser;
  }
  // Gamut and colour accuracy ticked and begun, the gamut measured: the
  // chooser (nullptr when the run did not reach it).
  std::shared_ptr<wndCalibrationAccuracy> GamutOnToTheChooser(wndMain& main) {
    fw::testing::Click(main.chkGamut());
    fw::testing::Click(main.chkCalibrationAccuracy());
    main.cmdBeginTests().Press();
    if (main.PagePanel1().Value() == 1) main.cmdNextForCalibration().Press();
    EXPECT_EQ(main.PagePanel1().Value(), 2) << testing::PrintToString(world().Messages());
    if (main.PagePanel1().Value() != 2) return nullptr;
    QueuePlacement();
    main.cmdNext_Page2().Press();
    return WaitForTheChooser();
  }

  std::unique_ptr<App> app;
  std::optional<int> quitCode;
  online_test::LocalHTTPServer server;
  std::vector<std::string> prompts;
};

TEST_F(EndToEndTest, AllSixTestsToASavedResultAnExportedReportAndPrintedPages) {
  app->Event_Open();
  ASSERT_FALSE(quitCode) << testing::PrintToString(world().Messages());
  ASSERT_TRUE(app->fMainWindow);
  wndMain& main = *app->fMainWindow;
  fw::testing::ProcessEvents();
  EXPECT_EQ(main.cmbDisplay().Text(), kDisplayName);
  EXPECT_FALSE(AnalysisStartup::File("Tavrel X2").Exists()) << "the hand-over file is taken";

  // All six cards ticked, then Begin Tests.
  for (fw::CheckBox* box : {&main.chkGamut(), &main.chkScreenUniformity(), &main.chkToneResponse(),
                            &main.chkWhiteLuminanceAndContrast(), &main.chkWhitePointOSDsettings(),
                            &main.chkCalibrationAccuracy()}) {
    fw::testing::Click(*box);
    ASSERT_TRUE(box->Value()) << box->Name();
  }
  main.cmdBeginTests().Press();
  if (main.PagePanel1().Value() == 1) main.cmdNextForCalibration().Press();  // the colorimeter's dark reading
  ASSERT_EQ(main.PagePanel1().Value(), 2) << testing::PrintToString(world().Messages());

  // Gamut.
  QueuePlacement();
  main.cmdNext_Page2().Press();
  Until([&] { return main.PagePanel1().Value() != 2; });
  ASSERT_EQ(main.PagePanel1().Value(), 4) << testing::PrintToString(world().Messages());

  // Screen uniformity: the colorimeter onto each lit cell, then the four reviews.
  for (int c = 0; c < 9; ++c) QueueCellPlacement();
  for (int k = 0; k < 4; ++k)
    fw::testing::QueueModalStep([this](fw::Window& w) {
      auto& review = dynamic_cast<wndNextUniformityResult&>(w);
      prompts.push_back(review.UniformityText.Text());
      fw::testing::Click(review.Cancel);  // captioned Next
    });
  main.cmdMeasureWhite().Press();
  Until([&] { return main.PagePanel1().Value() != 4; });
  ASSERT_EQ(main.PagePanel1().Value(), 6) << testing::PrintToString(world().Messages());

  // Tone response, without a gamma preset of the display.
  QueuePlacement();
  main.cmdNoGammaSetting().Press();
  Until([&] { return main.PagePanel1().Value() != 6; });
  ASSERT_EQ(main.PagePanel1().Value(), 9) << testing::PrintToString(world().Messages());

  // Brightness and contrast: the brightness turned to the level each prompt asks.
  QueuePlacement();
  for (int k = 0; k < 5; ++k)
    QueueControlPrompt([](sim::Controls& controls, const std::string& asked) {
      // "Set brightness to N%"
      const size_t to = asked.rfind(' ');
      ASSERT_NE(to, std::string::npos) << asked;
      controls.brightness = std::stod(asked.substr(to + 1));
    });
  main.cmdStartContrast().Press();
  Until([&] { return main.PagePanel1().Value() != 9; });
  ASSERT_EQ(main.PagePanel1().Value(), 11) << testing::PrintToString(world().Messages());

  // Presets: full brightness again, two presets named, each chosen on the
  // display when asked.
  sim::DisplayState state;
  ASSERT_TRUE(sim::GetDisplayState(kDisplay, &state));
  state.controls.brightness = 100;
  ASSERT_TRUE(sim::SetControls(kDisplay, state.controls));
  main.cmdOSDpresent().Press();
  ASSERT_EQ(main.PagePanel1().Value(), 12);
  for (const char* preset : {"sRGB", "Warm"}) {
    main.txtOSDSetting().SetText(preset);
    main.cmdAddOSDSetting().Press();
  }
  QueuePlacement();
  for (const char* preset : {"sRGB", "Warm"})
    QueueControlPrompt([preset](sim::Controls& controls, const std::string&) { controls.preset = preset; });
  main.cmdNextGotoOSDMeasurement().Press();
  const std::shared_ptr<wndCalibrationAccuracy> chooser = WaitForTheChooser();
  ASSERT_TRUE(chooser) << testing::PrintToString(world().Messages());
  EXPECT_FALSE(main.Visible()) << "hidden for the colour-accuracy windows";

  // Colour accuracy with the shipped reference set; at its end the save
  // dialog, then the report, shown modally.
  const std::string resultPath = world().Folder() + "/result.xml";
  world().Services().QueueDialogAnswer(resultPath);
  QueuePlacement();
  std::shared_ptr<wndReport> report;
  std::vector<std::string> viewTexts[wndReport::kPageCount];
  std::array<double, 8> ratings{};
  std::vector<std::string> printable;
  std::optional<std::string> rtf;
  int expectedPages = 0;
  const std::string rtfPath = world().Folder() + "/QA_Reports";
  const std::string pdfPath = world().Folder() + "/report.pdf";
  fw::testing::QueueModalStep([&](fw::Window& w) {
    report = std::dynamic_pointer_cast<wndReport>(w.shared_from_this());
    ASSERT_TRUE(report);
    const std::vector<ftc::FormattedText*> views = report->SectionViews();
    for (size_t i = 0; i < views.size(); ++i) viewTexts[i] = Paragraphs(views[i]->getDoc());
    ratings = report->mMonitorRating;
    printable = Paragraphs(report->ft().getDoc());
    expectedPages = report->ft().getDoc().pageCount();
    // File > Save Report..., answered with a name without the suffix.
    world().Services().QueueDialogAnswer(rtfPath);
    EXPECT_TRUE(fw::testing::ChooseMenuItem(*report, "FileSaveReport"));
    rtf = fw::ReadFile(rtfPath + ".rtf");
    // Print: the application's page set-up, the print dialog, a PDF.
    world().Services().printFile = pdfPath;
    fw::testing::Click(report->Print());
    fw::testing::CloseAsUser(*report);
  });
  fw::testing::Click(chooser->cmdOKforMeasurement);
  Until([&] { return report && report->IsClosed(); });
  ASSERT_TRUE(report) << testing::PrintToString(world().Messages());
  EXPECT_TRUE(world().TakeMessages().empty()) << testing::PrintToString(world().Messages());

  // The prompts came in the run's order.
  std::vector<std::string> expected = {"place"};
  for (int c = 0; c < 9; ++c) expected.push_back("cell " + std::to_string(c));
  for (const char* level : {"100%", "83%", "66%", "50%"})
    expected.push_back(std::string("Review the results for the Screen Uniformity at Brightness Level ") + level);
  expected.push_back("place");
  expected.push_back("place");
  for (const char* level : {"0%", "25%", "50%", "75%", "100%"})
    expected.push_back(std::string("Set brightness to ") + level);
  for (const char* step : {"place", "Set OSD to 'sRGB'", "Set OSD to 'Warm'", "place"}) expected.push_back(step);
  EXPECT_EQ(prompts, expected);

  // The saved result: version 2, the display, the six sections in the
  // run's order, every reading a number of its pattern.
  const std::optional<std::string> saved = fw::ReadFile(resultPath);
  ASSERT_TRUE(saved);
  const fw::XmlDocument result = fw::XmlDocument::Parse(*saved);
  const fw::XmlNode root = result.DocumentElement();
  EXPECT_EQ(root.Name(), "PXR");
  std::vector<std::string> names;
  for (const fw::XmlNode& n : Elements(root)) names.push_back(n.Name());
  EXPECT_EQ(names, (std::vector<std::string>{"Version", "DisplayName", "gamut", "uniformity", "tone", "contrast",
                                             "osd", "coloraccuracy"}));
  std::vector<std::pair<std::string, std::string>> leaves;
  Leaves(root, leaves);
  const std::string number = R"(-?\d+\.\d{4})";
  const std::regex triple(number + ";" + number + ";" + number), single(number), rgb(R"(\d{3};\d{3};\d{3})");
  std::map<std::string, int> counts;
  for (const auto& [name, text] : leaves) {
    ++counts[name];
    if (name == "Version") {
      EXPECT_EQ(text, "2");
    } else if (name == "DisplayName") {
      EXPECT_EQ(text, kDisplayName);
    } else if (name == "title" || name == "name") {
      continue;
    } else if (name == "mRGB") {
      EXPECT_TRUE(std::regex_match(text, rgb)) << name << " " << text;
    } else if (name == "min" || name == "max" || name == "avg" || name == "deltaE") {
      EXPECT_TRUE(std::regex_match(text, single)) << name << " " << text;
    } else {
      EXPECT_TRUE(std::regex_match(text, triple)) << name << " " << text;
    }
  }
  EXPECT_EQ(counts["lum"], 4 * 9 + 9) << "four uniformity levels of nine cells, nine greys";
  EXPECT_EQ(counts["white"], 1 + 5 + 2) << "gamut, five brightness steps, two presets";
  EXPECT_GT(counts["deltaE"], 0);

  // The report: every section built from the run, each rated.
  for (size_t i = 0; i < wndReport::kPageCount; ++i) {
    const std::vector<std::string>& texts = viewTexts[i];
    const bool hasText = std::any_of(texts.begin(), texts.end(), [](const std::string& t) { return !t.empty(); });
    EXPECT_TRUE(hasText) << wndReport::SectionTitles()[i];
    EXPECT_EQ(std::find(texts.begin(), texts.end(), pxr::PXR_Strings1::kTestWasNotPerformed()), texts.end())
        << wndReport::SectionTitles()[i];
  }
  for (size_t k = 0; k < ratings.size(); ++k) {
    EXPECT_GE(ratings[k], 0) << "category " << k;
    EXPECT_LE(ratings[k], 5) << "category " << k;
  }

  // The export: the seven sections' headings in document order, a page
  // break between each and the next.
  ASSERT_TRUE(rtf) << "Save Report... wrote " << rtfPath << ".rtf";
  EXPECT_EQ(rtf->rfind("{\\rtf", 0), 0u);
  const char* headings[] = {"Color Gamut Of Display",
                            "Tone Response",
                            "Brightness, Contrast and White Point At Different Brightness Settings",
                            "Brightness, Contrast and White Point At Different Presets",
                            "Color Uniformity for Brightness 100%",
                            "Color Accuracy",
                            "Monitor Rating"};
  size_t at = 0;
  for (const char* heading : headings) {
    EXPECT_NE(std::find(printable.begin(), printable.end(), heading), printable.end()) << heading;
    const size_t found = rtf->find(heading, at);
    ASSERT_NE(found, std::string::npos) << heading << " after " << at;
    if (at > 0) {
      const std::string between = rtf->substr(at, found - at);
      EXPECT_TRUE(std::regex_search(between, std::regex(R"(\\page(?![a-z]))"))) << "a page break before " << heading;
    }
    at = found + 1;
  }

  // The printed pages: as many as the document has, each rendered with its
  // furniture; the grey ramp has a page of its own.
  const std::vector<std::string> pageTexts = printed_pages::Texts(pdfPath);
  ASSERT_EQ(static_cast<int>(pageTexts.size()), expectedPages) << "pdftotext (poppler-utils) is needed";
  const std::vector<fw::Picture> pictures = printed_pages::Render(pdfPath, world().Folder() + "/page");
  ASSERT_EQ(static_cast<int>(pictures.size()), expectedPages);
  const std::string footer = wndReport::FooterText(kDisplayName, fw::Now());
  const std::string date = footer.substr(footer.rfind("Date: "));
  int rampPages = 0;
  for (int n = 0; n < expectedPages; ++n) {
    const std::string& text = pageTexts[n];
    EXPECT_NE(text.find("Tavrel Pexarion"), std::string::npos) << "page " << n + 1;
    EXPECT_NE(text.find("p. " + std::to_string(n + 1)), std::string::npos) << "page " << n + 1;
    EXPECT_NE(text.find(std::string("Display Name: ") + kDisplayName), std::string::npos) << "page " << n + 1;
    EXPECT_NE(text.find(date), std::string::npos) << "page " << n + 1;
    if (text.find("Gray Ramp") != std::string::npos) {
      ++rampPages;
      // Nothing else of the report shares its page: only the furniture.
      std::string rest = text;
      for (const std::string& part : {std::string("Gray Ramp"), std::string("Tavrel Pexarion"),
                                      "p. " + std::to_string(n + 1), std::string("Display Name: ") + kDisplayName,
                                      date})
        rest.erase(rest.find(part), part.size());
      EXPECT_TRUE(std::all_of(rest.begin(), rest.end(), [](unsigned char c) { return std::isspace(c); }))
          << "page " << n + 1 << ": " << rest;
      EXPECT_NE(pageTexts[n - 1].find("Tone Response"), std::string::npos) << "the tone chart's page before it";
    }
    const fw::Picture& p = pictures[n];
    const int W = p.Width(), H = p.Height();
    EXPECT_GT(printed_pages::DarkIn(p, W - 120, 0, W - 8, 40), 20) << "the logo top right, page " << n + 1;
    // The paper's printable area starts inside its edges: the rules are
    // looked for over the middle half of the page.
    EXPECT_TRUE(printed_pages::RuleIn(p, 20, 80, W / 4, W * 3 / 4)) << "the top rule, page " << n + 1;
    EXPECT_TRUE(printed_pages::RuleIn(p, H - 90, H - 30, W / 4, W * 3 / 4)) << "the bottom rule, page " << n + 1;
  }
  EXPECT_EQ(rampPages, 1);

  // The diagnostic record beside the main application's files, sent once.
  const std::optional<std::string> record = fw::ReadFile(MainFolder() + "/ShareInfo/PXR.xml");
  ASSERT_TRUE(record);
  EXPECT_NE(record->find(std::string("<DisplayName>") + kDisplayName + "</DisplayName>"), std::string::npos);
  Until([] {
    for (const auto& upload : ShareInfo::Storage().mRunningUploads)
      if (upload->GetState() != fw::Thread::State::NotRunning) return false;
    return true;
  });
  int posts = 0;
  for (const online_test::RecordedRequest& request : server.Requests())
    posts += request.method == "POST" && request.target == "/shareinfo/";
  EXPECT_EQ(posts, 1);
  EXPECT_EQ(server.Requests().size(), 1u);

  // Back on the first page of the main window, which is in front again.
  EXPECT_EQ(main.PagePanel1().Value(), 0);
  EXPECT_TRUE(main.Visible());
  EXPECT_FALSE(report->Visible());

  // Ctrl+Q: the lock released, the display's own curves loaded.
  fw::testing::PressKey(main, "q", true);
  fw::testing::ProcessEvents();
  EXPECT_EQ(quitCode, 0);
  EXPECT_FALSE(fw::NamedLock::HeldElsewhere(kLock));
  for (int c = 0; c < 3; ++c) {
    const std::vector<float> table = icc_test::Loaded(kDisplay, c);
    ASSERT_EQ(table.size(), 256u);
    for (size_t i = 0; i < table.size(); i += 15)
      EXPECT_NEAR(table[i], std::pow(i / 255.0, 2.0), 2e-3) << "channel " << c << " entry " << i;
  }
}

// The analysis display at 400 cd/m² of full white, turned down to half its
// brightness: the gamut test reads it, then the user turns the brightness
// up again and the colour-accuracy test finds it brighter than the
// colorimeter can read.
class StoppedRunTest : public EndToEndTest {
 protected:
  test_world::Options WorldOptions() const override {
    std::ifstream in(std::string(std::getenv("TAVREL_SOURCE_DIR")) + "/platform/sim/descriptions/analysis.json");
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    for (const auto& [from, to] : {std::pair<std::string, std::string>{"\"peak\": 160", "\"peak\": 400"},
                                   {"\"brightness\": 100", "\"brightness\": 50"}}) {
      const size_t at = text.find(from);
      if (at != std::string::npos) text.replace(at, from.size(), to);
    }
    return {.description = text, .drivenClock = true};
  }
};

// A run whose later test fails keeps what the finished tests measured: the
// user is told which test stopped and why, and the run goes on to its save
// and report, where the stopped test shows as not performed.
TEST_F(StoppedRunTest, ALaterTestTooBrightToReadStillReachesTheReportWithTheFinishedTests) {
  app->Event_Open();
  ASSERT_TRUE(app->fMainWindow) << testing::PrintToString(world().Messages());
  wndMain& main = *app->fMainWindow;
  fw::testing::ProcessEvents();
  sim::DisplayState state;
  ASSERT_TRUE(sim::GetDisplayState(kDisplay, &state));
  ASSERT_EQ(state.controls.brightness, 50);

  const std::shared_ptr<wndCalibrationAccuracy> chooser = GamutOnToTheChooser(main);
  ASSERT_TRUE(chooser);
  ASSERT_TRUE(world().TakeMessages().empty()) << "the gamut test has finished";

  // Full brightness: the colour accuracy's first white is too bright.
  state.controls.brightness = 100;
  ASSERT_TRUE(sim::SetControls(kDisplay, state.controls));
  const std::string resultPath = world().Folder() + "/result.xml";
  world().Services().QueueDialogAnswer(resultPath);
  QueuePlacement();
  std::shared_ptr<wndReport> report;
  std::vector<std::string> gamutView, accuracyView;
  fw::testing::QueueModalStep([&](fw::Window& w) {
    report = std::dynamic_pointer_cast<wndReport>(w.shared_from_this());
    ASSERT_TRUE(report);
    gamutView = Paragraphs(report->GammutText().getDoc());
    accuracyView = Paragraphs(report->CalibrationAccuracyText().getDoc());
    fw::testing::CloseAsUser(*report);
  });
  fw::testing::Click(chooser->cmdOKforMeasurement);
  const std::shared_ptr<Task> accuracy = globals::calibrationAccuracy;
  ASSERT_TRUE(accuracy);
  // Until the report has been closed, or the stopped test has ended with
  // the main window shown and nothing more on its way.
  Until([&] {
    return (report && report->IsClosed()) || (accuracy->GetState() == fw::Thread::State::NotRunning &&
                                              accuracy->QueuedForTests() == 0 && main.Visible());
  });
  fw::testing::ProcessEvents();
  ASSERT_TRUE(report) << "no report: " << testing::PrintToString(world().Messages());
  EXPECT_TRUE(report->IsClosed());

  // One message: why, which test, and that the finished tests are kept.
  const std::vector<std::string> messages = world().TakeMessages();
  ASSERT_EQ(messages.size(), 1u) << testing::PrintToString(messages);
  EXPECT_EQ(messages[0].rfind(plugins::kTooBrightText, 0), 0u) << messages[0];
  EXPECT_NE(messages[0].find("The test \"Color Accuracy\" has been stopped: the report that follows holds the "
                             "tests finished before it and shows the others as not performed."),
            std::string::npos)
      << messages[0];
  EXPECT_EQ(messages[0].find("nothing"), std::string::npos) << messages[0];

  // Saved with the gamut section alone.
  const std::optional<std::string> saved = fw::ReadFile(resultPath);
  ASSERT_TRUE(saved) << "the save dialog came and the result was written";
  const fw::XmlDocument result = fw::XmlDocument::Parse(*saved);
  std::vector<std::string> names;
  for (const fw::XmlNode& n : Elements(result.DocumentElement())) names.push_back(n.Name());
  EXPECT_EQ(names, (std::vector<std::string>{"Version", "DisplayName", "gamut"}));

  // The report: the gamut measured, the colour accuracy not performed.
  const std::string notPerformed = pxr::PXR_Strings1::kTestWasNotPerformed();
  EXPECT_EQ(std::find(gamutView.begin(), gamutView.end(), notPerformed), gamutView.end());
  EXPECT_NE(std::find(accuracyView.begin(), accuracyView.end(), notPerformed), accuracyView.end());

  // The run's windows gone, the main window back on its first page.
  EXPECT_EQ(wndPatch::IfOpen(), nullptr);
  EXPECT_EQ(fw::detail::FindOpenWindow(typeid(wndProgress)), nullptr);
  EXPECT_EQ(main.PagePanel1().Value(), 0);
  EXPECT_TRUE(main.Visible());
  EXPECT_EQ(globals::calibrationAccuracy, nullptr);
  EXPECT_EQ(CalibrationAccuracyThread::AwakeHeldForTests(), 0);
}

// --- the results' name -----------------------------------------------------------------------

// The display's record carries a name the user was given in the main
// application ("TVR Tavrel Sim U-1", its make and model) beside the
// system's name: Save As offers the record's name, whether the display is
// still attached at the end of the run or was unplugged at the colour-
// accuracy chooser (the run then goes on to its report with the gamut).
class ResultNameTest : public EndToEndTest, public testing::WithParamInterface<bool> {
 protected:
  static constexpr const char* kUserName = "TVR Tavrel Sim U-1";
  void SetUp() override {
    EndToEndTest::SetUp();
    if (HasFatalFailure()) return;
    plugins::LoadLibraries();
    Globals::gGammaTracker = plugins::LumtraTracker::New();
    Globals::gGammaTracker.Initialize(0);
    DisplayInfo::WriteDatabase("Morvaleen", globals::GetApplicationNameForPXRPrefsFolder());
    const plugins::Lumtra display = Globals::gGammaTracker.GetFirstGammaObject();
    ASSERT_FALSE(display.IsNil());
    DisplayInfo::SetValue(display, "DisplayNameUser", kUserName);
    DisplayInfo::WriteRecord("Morvaleen", "Tavrel X2", display);
  }
  void TearDown() override {
    if (GetParam()) {
      EXPECT_TRUE(sim::AttachDisplay(kDisplay));
    }
    fw::testing::ProcessEvents();
    EndToEndTest::TearDown();
  }
};

TEST_P(ResultNameTest, SaveAsOffersTheRecordsNameAttachedOrGone) {
  const bool gone = GetParam();
  app->Event_Open();
  ASSERT_TRUE(app->fMainWindow) << testing::PrintToString(world().Messages());
  wndMain& main = *app->fMainWindow;
  fw::testing::ProcessEvents();
  EXPECT_EQ(main.cmbDisplay().Text(), kUserName);
  const std::shared_ptr<wndCalibrationAccuracy> chooser = GamutOnToTheChooser(main);
  ASSERT_TRUE(chooser);
  world().Services().QueueDialogAnswer(world().Folder() + "/result.xml");
  if (!gone) QueuePlacement();
  std::shared_ptr<wndReport> report;
  fw::testing::QueueModalStep([&](fw::Window& w) {
    report = std::dynamic_pointer_cast<wndReport>(w.shared_from_this());
    fw::testing::CloseAsUser(w);
  });
  if (gone)
    ASSERT_TRUE(sim::RemoveDisplay(kDisplay));
  else
    fw::testing::Click(chooser->cmdOKforMeasurement);
  Until([&] { return report && report->IsClosed(); });
  EXPECT_EQ(world().TakeMessages().size(), gone ? 1u : 0u);
  const auto dialogs = world().Entries("save-file");
  ASSERT_EQ(dialogs.size(), 1u);
  const std::vector<std::string>& details = dialogs[0].details;
  EXPECT_NE(std::find(details.begin(), details.end(), std::string("suggested: ") + kUserName + ".xml"), details.end())
      << testing::PrintToString(details);
}

INSTANTIATE_TEST_SUITE_P(AttachedOrGone, ResultNameTest, testing::Bool(),
                         [](const testing::TestParamInfo<bool>& info) { return info.param ? "Gone" : "Attached"; });

// --- a display lost while the run waits for the person ------------------------------------

// The run's prompts and its progress window, by name, that show now.
std::vector<std::string> ShownRunWindows() {
  const std::pair<const std::type_info*, const char*> kinds[] = {
      {&typeid(wndPlaceSensor), "place"},          {&typeid(wndPlaceSensorToMeasureUniformity), "cell"},
      {&typeid(wndOSDSettings), "preset"},         {&typeid(wndNextUniformityResult), "review"},
      {&typeid(wndProgress), "progress"},          {&typeid(wndCalibrationAccuracy), "chooser"}};
  std::vector<std::string> shown;
  for (const auto& [type, name] : kinds)
    if (auto w = fw::detail::FindOpenWindow(*type); w && w->Visible()) shown.push_back(name);
  return shown;
}

// How the person answers a message: its OK (the scripted box's answer), or
// a press of Return on the desktop's own box.
enum class MessageAnswer { OK, Return };

const char* Name(MessageAnswer answer) { return answer == MessageAnswer::OK ? "OK" : "Return"; }
void PrintTo(MessageAnswer answer, std::ostream* out) { *out << Name(answer); }

// The message boxes, noting what they told and which of the run's windows
// still show when a box comes up: the scripted ones, or the desktop's own,
// on which the person presses Return as soon as one is up.
class WatchedMessages : public fw::MessageBoxService {
 public:
  WatchedMessages(std::shared_ptr<fw::MessageBoxService> inner, bool returnPressed)
      : inner_(std::move(inner)), returnPressed_(returnPressed) {}
  int Show(const fw::MessageBoxRequest& request) override {
    told.push_back(request.message);
    shownWith.push_back(ShownRunWindows());
    auto target = fw::detail::FindOpenWindow(typeid(wndTarget));
    targetWith.push_back(target && target->Visible());
    if (returnPressed_) fw::CallLater(0, [this] { returns += fw::testing::PressReturnOnMessageBox() ? 1 : 0; });
    return inner_->Show(request);
  }
  std::vector<std::string> told;
  std::vector<std::vector<std::string>> shownWith;
  std::vector<bool> targetWith;  // whether the sensor target showed
  int returns = 0;               // boxes of the desktop's closed by Return

 private:
  std::shared_ptr<fw::MessageBoxService> inner_;
  bool returnPressed_;
};

// The analysis display unplugged, or put to sleep, while a test waits for
// the person at one of its prompts, or while its progress window shows.
struct Loss {
  const char* name;
  std::function<bool()> lose, back;
  std::string cause;
};

void PrintTo(const Loss& loss, std::ostream* out) { *out << loss.name; }

// A run whose display is lost; the loss is the test's parameter.
class LostDisplayRun : public EndToEndTest {
 protected:
  virtual const Loss& TheLoss() const = 0;
  // How the person answers the messages.
  virtual MessageAnswer Answer() const { return MessageAnswer::OK; }

  void SetUp() override {
    EndToEndTest::SetUp();
    if (HasFatalFailure()) return;
    const bool returnPressed = Answer() == MessageAnswer::Return;
    messages = std::make_shared<WatchedMessages>(
        returnPressed ? fw::testing::DesktopMessageBoxes()
                      : std::shared_ptr<fw::MessageBoxService>(world().ServicesPointer()),
        returnPressed);
    fw::SetMessageBoxService(messages);
    app->Event_Open();
    ASSERT_TRUE(app->fMainWindow) << testing::PrintToString(world().Messages());
    main = app->fMainWindow.get();
    fw::testing::ProcessEvents();
  }
  void TearDown() override {
    fw::SetMessageBoxService(world().ServicesPointer());
    if (lost) {
      EXPECT_TRUE(TheLoss().back());
    }
    fw::testing::ProcessEvents();
    EndToEndTest::TearDown();
  }
  // Ticks one test's card and begins the run, on to that test's page.
  void Begin(fw::CheckBox& card) {
    fw::testing::Click(card);
    main->cmdBeginTests().Press();
    if (main->PagePanel1().Value() == 1) main->cmdNextForCalibration().Press();
  }
  // Inside the prompt's own wait: the display goes, the notices come; the
  // stop's message has come by now, with none of the run's windows left
  // showing, and the prompt is gone. A prompt left standing is answered
  // (as by its default button), so that the run goes on to its end.
  void LoseTheDisplayAt(fw::Window& prompt, fw::PushButton& answer) {
    ASSERT_TRUE(TheLoss().lose());
    lost = true;
    fw::testing::ProcessEvents();
    EXPECT_EQ(messages->shownWith.size(), 1u) << "told while the prompt waits";
    EXPECT_FALSE(prompt.Visible() && !prompt.IsClosed()) << "the prompt ends with the stop";
    if (prompt.Visible() && !prompt.IsClosed()) fw::testing::Click(answer);
  }
  // The run has ended: told once, with none of its windows showing, the
  // first page back and taking a click, nothing written or offered to save.
  void ExpectStopped(const std::string& test) {
    Until([&] {
      for (int n = 1; n <= 6; ++n)
        if (std::shared_ptr<Task> t = Task::Running(n); t && t->GetState() != fw::Thread::State::NotRunning)
          return false;
      return main->Visible() && main->PagePanel1().Value() == 0;
    });
    const std::vector<std::string>& told = messages->told;
    ASSERT_EQ(told.size(), 1u) << testing::PrintToString(told);
    EXPECT_EQ(told[0], TheLoss().cause + " The test \"" + test + "\" has been stopped and nothing of the run was kept.");
    ASSERT_EQ(messages->shownWith.size(), 1u);
    EXPECT_EQ(messages->shownWith[0], std::vector<std::string>{}) << "nothing of the stopped run behind the message";
    EXPECT_EQ(ShownRunWindows(), std::vector<std::string>{});
    EXPECT_EQ(wndPatch::IfOpen(), nullptr);
    EXPECT_TRUE(main->Visible());
    EXPECT_EQ(main->PagePanel1().Value(), 0);
    EXPECT_EQ(fw::testing::TakeModalErrors(), std::vector<std::string>{});
    const bool ticked = main->chkGamut().Value();
    fw::testing::Click(main->chkGamut());
    EXPECT_NE(main->chkGamut().Value(), ticked) << "the first page takes the click";
    EXPECT_TRUE(world().Entries("save-file").empty()) << "no Save As";
    EXPECT_EQ(test_world::FileNames(world_->sandbox().ConfigFolder() + "/Morvaleen/Tavrel X2/PXR"),
              std::vector<std::string>{});
  }

  // A test's first page (tests 1 ... 5), which the run shows once the
  // test's card is ticked: its page and the button that starts the test
  // from it.
  struct FirstPage {
    fw::CheckBox& card;
    int page;
    fw::PushButton& start;
  };
  FirstPage FirstPageOf(int test) const {
    const FirstPage pages[] = {{main->chkGamut(), 2, main->cmdNext_Page2()},
                               {main->chkScreenUniformity(), 4, main->cmdMeasureWhite()},
                               {main->chkToneResponse(), 6, main->cmdNoGammaSetting()},
                               {main->chkWhiteLuminanceAndContrast(), 9, main->cmdStartContrast()},
                               {main->chkWhitePointOSDsettings(), 11, main->cmdMeasureBlack11()}};
    return pages[test - 1];
  }

  // Ticks the test's card and begins the run, then goes on to the test's
  // prompt for the sensor (the first cell's of the uniformity test), where
  // the display is lost.
  void LoseTheDisplayAtTheSensorPrompt(int test);
  // The display lost at the preset prompt (a brightness or a preset) that asks this.
  void QueueLossAtThePresetPrompt(const std::string& asked) {
    fw::testing::QueueModalStep([this, asked](fw::Window& w) {
      auto& prompt = dynamic_cast<wndOSDSettings&>(w);
      EXPECT_EQ(prompt.lbText.Text(), asked);
      LoseTheDisplayAt(prompt, prompt.Measure);
    });
  }

  std::shared_ptr<WatchedMessages> messages;
  wndMain* main = nullptr;
  bool lost = false;
};

class LostDisplayTest : public LostDisplayRun, public testing::WithParamInterface<Loss> {
 protected:
  const Loss& TheLoss() const override { return GetParam(); }
  void StopAtTheUniformityPrompt(int at);
};

// The Brightness and Contrast prompt of the second step, after the first
// step's readings.
TEST_P(LostDisplayTest, AtTheBrightnessPrompt) {
  Begin(main->chkWhiteLuminanceAndContrast());
  ASSERT_EQ(main->PagePanel1().Value(), 9) << testing::PrintToString(world().Messages());
  QueuePlacement();
  QueueControlPrompt([](sim::Controls& controls, const std::string&) { controls.brightness = 0; });
  QueueLossAtThePresetPrompt("Set brightness to 25%");
  main->cmdStartContrast().Press();
  ExpectStopped(StoppedTest::TestName(4));
}

// The first preset's prompt, before any reading of the test.
TEST_P(LostDisplayTest, AtThePresetPrompt) {
  Begin(main->chkWhitePointOSDsettings());
  main->cmdOSDpresent().Press();
  ASSERT_EQ(main->PagePanel1().Value(), 12) << testing::PrintToString(world().Messages());
  for (const char* preset : {"sRGB", "Warm"}) {
    main->txtOSDSetting().SetText(preset);
    main->cmdAddOSDSetting().Press();
  }
  QueuePlacement();
  QueueLossAtThePresetPrompt("Set OSD to 'sRGB'");
  main->cmdNextGotoOSDMeasurement().Press();
  ExpectStopped(StoppedTest::TestName(5));
}

// A uniformity prompt: the first cell's (before any reading) or the
// second's (after the first cell's readings).
void LostDisplayTest::StopAtTheUniformityPrompt(int at) {
  Begin(main->chkScreenUniformity());
  ASSERT_EQ(main->PagePanel1().Value(), 4) << testing::PrintToString(world().Messages());
  for (int c = 0; c < at; ++c) QueueCellPlacement();
  fw::testing::QueueModalStep([this](fw::Window& w) {
    auto& prompt = dynamic_cast<wndPlaceSensorToMeasureUniformity&>(w);
    LoseTheDisplayAt(prompt, prompt.Measure);
  });
  main->cmdMeasureWhite().Press();
  ExpectStopped(StoppedTest::TestName(2));
}

// (The first cell's prompt is every test's sensor prompt, below.)
TEST_P(LostDisplayTest, AtTheSecondUniformityPrompt) { StopAtTheUniformityPrompt(1); }

// The review of the first grey level, once all nine cells are read.
TEST_P(LostDisplayTest, AtTheUniformityReview) {
  Begin(main->chkScreenUniformity());
  ASSERT_EQ(main->PagePanel1().Value(), 4) << testing::PrintToString(world().Messages());
  for (int c = 0; c < 9; ++c) QueueCellPlacement();
  fw::testing::QueueModalStep([this](fw::Window& w) {
    auto& review = dynamic_cast<wndNextUniformityResult&>(w);
    LoseTheDisplayAt(review, review.Cancel);
  });
  main->cmdMeasureWhite().Press();
  ExpectStopped(StoppedTest::TestName(2));
  EXPECT_EQ(fw::testing::DropModalSteps(), 0u);
}

// The progress window of the gamut test, once the red patch has been read.
TEST_P(LostDisplayTest, WhileTheProgressWindowShows) {
  Begin(main->chkGamut());
  ASSERT_EQ(main->PagePanel1().Value(), 2) << testing::PrintToString(world().Messages());
  QueuePlacement();
  sim::ScreenSampler spy = sim::CurrentScreenSampler();
  std::vector<std::string> withTheLoss;
  sim::SetScreenSampler([&, spy](uint32_t d, double x, double y) {
    const sim::Rgb8 rgb = spy(d, x, y);
    if (rgb.r == 255 && rgb.g == 0 && !lost) {
      lost = true;
      fw::CallLater(0, [&] {
        withTheLoss = ShownRunWindows();
        EXPECT_TRUE(TheLoss().lose());
      });
    }
    return rgb;
  });
  main->cmdNext_Page2().Press();
  ExpectStopped(StoppedTest::TestName(1));
  sim::SetScreenSampler(spy);
  EXPECT_EQ(withTheLoss, std::vector<std::string>{"progress"}) << "the progress window showed at the loss";
}

// The colour-accuracy chooser of a reference set, over the sensor target,
// before the test has started.
TEST_P(LostDisplayTest, AtTheColourAccuracyChooser) {
  Begin(main->chkCalibrationAccuracy());
  const std::shared_ptr<wndCalibrationAccuracy> chooser = WaitForTheChooser();
  ASSERT_TRUE(chooser);
  LoseTheDisplayAt(*chooser, chooser->Cancel);
  ExpectStopped(StoppedTest::TestName(6));
}

const Loss kLosses[] = {
    {"Unplugged", [] { return sim::RemoveDisplay(kDisplay); }, [] { return sim::AttachDisplay(kDisplay); },
     "The display being measured was disconnected."},
    {"Asleep", [] { sim::SetAsleep(true); return true; }, [] { sim::SetAsleep(false); return true; },
     "The display being measured went to sleep."},
    // Awake again before the person answers: still a stop.
    {"AsleepAWhile", [] { sim::SetAsleep(true); sim::SetAsleep(false); return true; }, [] { return true; },
     "The display being measured went to sleep."}};

INSTANTIATE_TEST_SUITE_P(UnpluggedOrAsleep, LostDisplayTest, testing::ValuesIn(kLosses),
                         [](const testing::TestParamInfo<Loss>& info) { return std::string(info.param.name); });

void LostDisplayRun::LoseTheDisplayAtTheSensorPrompt(int test) {
  fw::testing::QueueModalStep([this](fw::Window& w) {
    if (auto* cell = dynamic_cast<wndPlaceSensorToMeasureUniformity*>(&w)) {
      LoseTheDisplayAt(*cell, cell->Measure);
      return;
    }
    auto& prompt = dynamic_cast<wndPlaceSensor&>(w);
    LoseTheDisplayAt(prompt, prompt.cmdOKforMeasurement);
  });
  switch (test) {
    // The tests whose first page's button leads to the prompt.
    case 1:
    case 2:
    case 3:
    case 4: {
      const FirstPage first = FirstPageOf(test);
      Begin(first.card);
      ASSERT_EQ(main->PagePanel1().Value(), first.page) << testing::PrintToString(messages->told);
      first.start.Press();
      break;
    }
    case 5:
      Begin(main->chkWhitePointOSDsettings());
      main->cmdOSDpresent().Press();
      ASSERT_EQ(main->PagePanel1().Value(), 12) << testing::PrintToString(messages->told);
      main->txtOSDSetting().SetText("sRGB");
      main->cmdAddOSDSetting().Press();
      main->cmdNextGotoOSDMeasurement().Press();
      break;
    case 6: {
      Begin(main->chkCalibrationAccuracy());
      const std::shared_ptr<wndCalibrationAccuracy> chooser = WaitForTheChooser();
      ASSERT_TRUE(chooser);
      fw::testing::Click(chooser->cmdOKforMeasurement);
      break;
    }
    default: FAIL() << "no test " << test;
  }
}

// --- a stop at a test's sensor prompt, its message answered by the person ------------------

// The loss, the test (1 … 6) at whose sensor prompt it comes, and how the
// person answers the desktop's message of the stop.
using SensorPromptStop = std::tuple<Loss, int, MessageAnswer>;

class SensorPromptStopTest : public LostDisplayRun, public testing::WithParamInterface<SensorPromptStop> {
 protected:
  const Loss& TheLoss() const override { return std::get<0>(GetParam()); }
  MessageAnswer Answer() const override { return std::get<2>(GetParam()); }
};

// Whichever test, and however the message is answered (its OK, or Return,
// whose release comes to the window under it), nothing of the stopped test
// comes after it: no patch, no progress window, no reading; the first page
// waits.
TEST_P(SensorPromptStopTest, NothingOfTheStoppedTestRunsAfterTheMessage) {
  const int test = std::get<1>(GetParam());
  sim::ScreenSampler spy = sim::CurrentScreenSampler();
  bool read = false;
  sim::SetScreenSampler([&, spy](uint32_t d, double x, double y) {
    read = true;
    return spy(d, x, y);
  });
  LoseTheDisplayAtTheSensorPrompt(test);
  if (!HasFatalFailure()) ExpectStopped(StoppedTest::TestName(test));
  sim::SetScreenSampler(spy);
  EXPECT_EQ(fw::testing::DropModalSteps(), 0u) << "the sensor prompt came";
  EXPECT_EQ(messages->returns, Answer() == MessageAnswer::Return ? 1 : 0) << "Return closed the message";
  EXPECT_FALSE(read) << "nothing read";
}

// The tests' names in the cases' names, by test number (1 ... 6).
const char* const kTestNames[] = {"", "Gamut", "Uniformity", "ToneResponse", "Contrast", "Presets", "ColourAccuracy"};

std::string SensorPromptStopName(const testing::TestParamInfo<SensorPromptStop>& info) {
  return std::string(kTestNames[std::get<1>(info.param)]) + "_" + std::get<0>(info.param).name + "_" +
         Name(std::get<2>(info.param));
}

INSTANTIATE_TEST_SUITE_P(EveryTest, SensorPromptStopTest,
                         testing::Combine(testing::ValuesIn(kLosses), testing::Range(1, 7),
                                          testing::Values(MessageAnswer::OK, MessageAnswer::Return)),
                         SensorPromptStopName);

// --- a loss on a test's first page -----------------------------------------------------------

// The loss, and the test (1 ... 5) on whose first page it comes.
using FirstPageLoss = std::tuple<Loss, int>;

class FirstPageLossTest : public LostDisplayRun, public testing::WithParamInterface<FirstPageLoss> {
 protected:
  const Loss& TheLoss() const override { return std::get<0>(GetParam()); }
};

// Lost while a test's first page waits for the person to start the test:
// told there and then, with no press, and the run stopped. Once the display
// is back, a new run's press on that page comes to the test's first prompt
// and tells no loss.
TEST_P(FirstPageLossTest, ToldWhenItHappensAndNotOnceTheDisplayIsBack) {
  const int test = std::get<1>(GetParam());
  const FirstPage first = FirstPageOf(test);
  Begin(first.card);
  ASSERT_EQ(main->PagePanel1().Value(), first.page) << testing::PrintToString(world().Messages());
  fw::testing::ProcessEvents();
  ASSERT_EQ(messages->told, std::vector<std::string>{}) << "nothing to tell before the loss";
  ASSERT_TRUE(TheLoss().lose());
  lost = true;
  fw::testing::ProcessEvents();
  ASSERT_EQ(messages->told.size(), 1u) << "told at the loss";
  ExpectStopped(StoppedTest::TestName(test));
  ASSERT_TRUE(TheLoss().back());
  lost = false;
  fw::testing::ProcessEvents();
  // The same run again; the stop's check turned the gamut test's card over.
  if (main->chkGamut().Value() != (test == 1)) fw::testing::Click(main->chkGamut());
  main->cmdBeginTests().Press();
  if (main->PagePanel1().Value() == 1) main->cmdNextForCalibration().Press();
  ASSERT_EQ(main->PagePanel1().Value(), first.page) << testing::PrintToString(messages->told);
  // The test's first prompt, closed by the person: the run's Cancel.
  bool prompted = false;
  fw::testing::QueueModalStep([&](fw::Window& w) {
    prompted = test == 2 ? dynamic_cast<wndPlaceSensorToMeasureUniformity*>(&w) != nullptr
                         : dynamic_cast<wndPlaceSensor*>(&w) != nullptr;
    fw::testing::CloseAsUser(w);
  });
  first.start.Press();
  Until([&] { return main->Visible() && main->PagePanel1().Value() == 0; });
  EXPECT_TRUE(prompted) << "the test came to its first prompt";
  EXPECT_EQ(fw::testing::DropModalSteps(), 0u);
  EXPECT_EQ(messages->told.size(), 1u) << "no loss told for the display that is back: "
                                       << testing::PrintToString(messages->told);
}

// The losses of the prompts, and a display unplugged and, once the unplug
// has been heard, attached again before the page's button is pressed.
std::vector<Loss> FirstPageLosses() {
  std::vector<Loss> losses(std::begin(kLosses), std::end(kLosses));
  losses.push_back({"UnpluggedAWhile",
                    [] {
                      const bool removed = sim::RemoveDisplay(kDisplay);
                      fw::testing::ProcessEvents();
                      return removed && sim::AttachDisplay(kDisplay);
                    },
                    [] { return true; }, "The display being measured was disconnected."});
  return losses;
}

INSTANTIATE_TEST_SUITE_P(EveryFirstPage, FirstPageLossTest,
                         testing::Combine(testing::ValuesIn(FirstPageLosses()), testing::Range(1, 6)),
                         [](const testing::TestParamInfo<FirstPageLoss>& info) {
                           return std::string(kTestNames[std::get<1>(info.param)]) + "_" +
                                  std::get<0>(info.param).name;
                         });

}  // namespace
