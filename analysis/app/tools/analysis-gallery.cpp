// analysis-gallery OUTDIR: draws the display-analysis application's windows
// and controls offscreen, in the analysis application's identity, and writes
// one PNG per page into OUTDIR, so that their look can be reviewed from one
// folder. A development tool, not part of the application; later windows add
// their pages here.
//
//   step-bar.png    the wizard's step bar: a step in every state (done,
//                   current, coming, text only, text only in the current
//                   colour, an unknown state), an indented sub-step, a caption
//                   wider than the bar and one that wraps
//   zoom-panel.png  the report's zoom panel three times, each with another
//                   button pressed
//   main-window.png the main window after its opening: page 0 (the six test
//                   cards, the display box) in the light colours, 985 wide
//   patch-checkerboard.png    the patch window's checkerboard of an orange
//                   (red above 0.5: black edge tiles), full screen
//   patch-uniformity-cell.png the patch window's uniformity grid with cell 5
//                   lit in white on black
//   patch-results.png         the uniformity results grid at 66 %
//   dark-calibration.png      the dark-calibration window
//   next.png        the Next prompt
//   uniformity-review.png     the review of the 66 % level
//   sensor-target.png         the sensor target window, at half size
//   progress.png    the measurement progress window
//   place-sensor.png          the place-sensor prompt
//   place-sensor-uniformity.png the uniformity test's prompt
//   accuracy-chooser.png      the colour-accuracy test's chooser of the
//                   reference set, listing the installed sets
//   osd-prompt.png  the preset prompt as the contrast test shows it (with Cancel)
//   about.png       the about window with the Control key held (the library
//                   versions' line shown)
//   report-window.png the report window after its opening, its sections
//                   empty, centred on the virtual display
//   report-contrast.png the brightness-and-contrast tab: five settings
//   report-osd.png  the presets tab: three presets
//   report-accuracy.png the colour-accuracy tab: six patches
//   report-gamut.png the gamut tab: a display a little short of P3 against
//                   sRGB, AdobeRGB, P3 and Rec2020
//   report-tone.png the tone tab: a ramp of gamma 2.3 against the 2.2
//                   reference and a preset of 2.4
//   report-uniformity.png the uniformity tab: the colour and the luminance
//                   sub-sections of a screen darker and warmer at one corner
//   report-rating.png the rating tab: six categories rated, one not
#include <cmath>
#include <cstdio>
#include <exception>
#include <memory>
#include <string>
#include <vector>

#include "analysis_controls/StautsBarCanvas.h"
#include "analysis_controls/ZoomPanel.h"
#include "analysis_mainwindow/wndMain.h"
#include "analysis_report/wndReport.h"
#include "colour/math_utils.h"
#include "analysis_windows/wndCalibrationProgress.h"
#include "analysis/globals.h"
#include "analysis_windows/About.h"
#include "analysis_windows/RunWindows.h"
#include "analysis_windows/wndCalibrationAccuracy.h"
#include "analysis_windows/wndNext.h"
#include "analysis_windows/wndPatch.h"
#include "analysis_windows/wndTarget.h"
#include "dialogs/ShellPictures.h"
#include "fw/events.h"
#include "fw/files.h"
#include "fw/graphics.h"
#include "fw/picture.h"
#include "fw/window.h"
#include "test_world/world.h"

namespace {

fw::Picture Render(fw::Window& window) {
  fw::Picture whole = window.BitmapForCaching(window.Width(), window.Height());
  window.DrawInto(whole.GetGraphics(), 0, 0);
  return whole;
}

// A state picture: a filled disc, or a ring for a step still to come.
fw::Picture Disc(fw::Color colour, bool filled) {
  fw::Picture p(16, 16);
  fw::Graphics& g = p.GetGraphics();
  g.SetDrawingColor(colour);
  g.SetPenSize(2);
  if (filled)
    g.FillOval(2, 2, 12, 12);
  else
    g.DrawOval(3, 3, 10, 10);
  return p;
}

std::shared_ptr<StatusBar> Step(const std::string& caption, int64_t state, int64_t offsetX = 0) {
  auto s = std::make_shared<StatusBar>();
  s->Caption = caption;
  s->FontName = "System";
  s->FontSize = 12;
  s->FontBold = state == 1;
  s->ProgressBarState = state;
  s->CaptionOffsetX = offsetX;
  s->ForeColor = fw::RGB(0x33, 0x33, 0x33);
  s->ForeColorCurrent = fw::RGB(0xC0, 0x20, 0x20);
  s->visible = true;
  return s;
}

class StepBarPage : public fw::Window {
 public:
  StepBarPage() {
    SetBounds({0, 0, 200, 330});
    SetHasBackgroundColor(true);
    SetBackgroundColor(fw::RGB(0xF2, 0xF2, 0xF2));
    bar = &Add<StautsBarCanvas>("bar", 10, 10, 180, 310);
    bar->SetPictureComplete(Disc(fw::RGB(0x2E, 0x9E, 0x44), true));
    bar->SetPictureCurrent(Disc(fw::RGB(0xC0, 0x20, 0x20), true));
    bar->SetPictureIncomplete(Disc(fw::RGB(0x99, 0x99, 0x99), false));
    bar->AddStatusBars({Step("Select Display", 2), Step("Dark Calibration", 2), Step("Gamut", 1),
                        Step("Sub-step", 0, 8), Step("Tone Response", 0),
                        Step("A caption much wider than the whole step bar is", 0),
                        Step("Brightness and Contrast", 0), Step("Overview", 0),
                        // From a text-only step on, every caption starts at 4.
                        Step("Text only", 3), Step("Text only, current", 4), Step("Unknown state", 5)});
  }
  StautsBarCanvas* bar;
};

class ZoomPage : public fw::Window {
 public:
  ZoomPage() {
    SetBounds({0, 0, 276, 44});
    SetHasBackgroundColor(true);
    SetBackgroundColor(fw::RGB(0xFF, 0xFF, 0xFF));
    for (int i = 0; i < 3; ++i) panels[i] = &Add<ZoomPanel>("zoom" + std::to_string(i), 10 + 90 * i, 10,
                                                           ZoomPanel::kWidth, ZoomPanel::kHeight);
    panels[0]->btnZoomIn().Press();
    panels[1]->btnZoomOut().Press();
    panels[2]->btnZoomNone().Press();
  }
  ZoomPanel* panels[3];
};

// The main window with no quit handler: closing the page ends nothing.
class MainWindowPage : public wndMain {
 public:
  MainWindowPage() : wndMain(nullptr) {}
};

template <typename Page>
bool Write(const fw::FolderItem& folder, const std::string& name) {
  auto page = fw::NewWindow<Page>();
  page->Show();
  fw::AllowEventsFor(6);
  Render(*page).SaveAsPNG(folder.Child(name));
  page->Close();
  return folder.Child(name).Exists();
}

// A reading of chromaticity (x, y) and luminance Y.
XYZColor Reading(double x, double y, double Y) { return {x / y * Y, Y, (1 - x - y) / y * Y}; }

// The report window with one section filled, its tab selected.
bool WriteReportSection(const fw::FolderItem& folder, const std::string& name, int tab,
                        void (*fill)(wndReport&)) {
  globals::gbFirstPage = false;
  auto report = wndReport::Instance();
  fill(*report);
  report->Show();
  report->tabs().SetTabValue(tab);
  for (ftc::FormattedText* view : report->SectionViews()) view->update(true, true, 0);
  fw::AllowEventsFor(6);
  Render(*report).SaveAsPNG(folder.Child(name));
  report->openprev = true;  // closes without going back to a main window
  report->Close();
  return folder.Child(name).Exists();
}

// The program icon of the dialogs, as the analysis application's object gives it.
class GalleryApp : public test_world::TestApp {
 public:
  fw::Picture GetTavrelIcon() const override { return TavrelXIcon(); }
};

// A full-screen window drawn at half its size.
bool WriteHalf(const fw::FolderItem& folder, const std::string& name, fw::Window& window) {
  const fw::Picture full = Render(window);
  fw::Picture half(window.Width() / 2, window.Height() / 2);
  half.GetGraphics().DrawPicture(full, 0, 0, half.Width(), half.Height());
  half.SaveAsPNG(folder.Child(name));
  window.Close();
  return folder.Child(name).Exists();
}

// The patch window in a mode, full screen on the display under test.
bool WritePatch(const fw::FolderItem& folder, const std::string& name, void (*set)(wndPatch&)) {
  auto patch = wndPatch::Instance();
  patch->Show();
  fw::AllowEventsFor(1);
  set(*patch);
  patch->Redraw();
  return WriteHalf(folder, name, *patch);
}

// The uniformity review of the 66 % level.
class UniformityReviewPage : public wndNextUniformityResult {
 public:
  UniformityReviewPage() { UniformityText.SetText(ReviewText(LevelPercent(1))); }
};

class OSDPromptPage : public wndOSDSettings {
 public:
  OSDPromptPage() {
    globals::currentthread = 4;
    lbText.SetText(BrightnessText(3));
  }
  ~OSDPromptPage() override { globals::currentthread = 0; }
};

}  // namespace

int main(int argc, char** argv) {
  // An option ("--help", "-h") is no folder name: it gets the usage line
  // instead of a folder of pictures named after it.
  if (argc != 2 || argv[1][0] == '-') {
    std::fprintf(stderr, "usage: analysis-gallery OUTDIR\n");
    return 2;
  }
  try {
    GalleryApp app;
    test_world::World world({.description = "one-display.json", .applicationName = "analysis-gallery",
                              .app = &app, .tracker = true, .records = true});
    if (!world.ok()) return 1;
    const fw::FolderItem folder(argv[1]);
    if (!folder.CreateFolders() && !folder.IsFolder()) {
      std::fprintf(stderr, "analysis-gallery: cannot make the folder %s\n", folder.Path().c_str());
      return 1;
    }
    int written = 0;
    written += Write<StepBarPage>(folder, "step-bar.png");
    written += Write<ZoomPage>(folder, "zoom-panel.png");
    written += Write<MainWindowPage>(folder, "main-window.png");
    written += WritePatch(folder, "patch-checkerboard.png", [](wndPatch& w) {
      w.checkboard = true;
      w.patchcolorNS = DeviceColor{w.m_colorspace, 0.9, 0.45, 0.1, 1};
    });
    written += WritePatch(folder, "patch-uniformity-cell.png", [](wndPatch& w) {
      w.uniformity = true;
      w.patchnumber = 5;
      w.patchcolorNS = DeviceColor{w.m_colorspace, 1, 1, 1, 1};
    });
    written += WritePatch(folder, "patch-results.png", [](wndPatch& w) {
      w.showuniformityresult = true;
      w.IREpercentage = 66;
      for (int i = 0; i < 9; ++i) {
        w.measuredluminance[i] = 100 + 3.7 * i;
        w.differencepercentage[i] = i == 4 ? 0 : -12.5 + 2.85 * i;
      }
    });
    written += Write<wndCalibrationProgress>(folder, "dark-calibration.png");
    written += Write<wndNext>(folder, "next.png");
    written += Write<UniformityReviewPage>(folder, "uniformity-review.png");
    written += Write<wndProgress>(folder, "progress.png");
    written += Write<wndPlaceSensor>(folder, "place-sensor.png");
    written += Write<wndPlaceSensorToMeasureUniformity>(folder, "place-sensor-uniformity.png");
    written += Write<wndCalibrationAccuracy>(folder, "accuracy-chooser.png");
    written += Write<OSDPromptPage>(folder, "osd-prompt.png");
    world.Services().modifiers.meta = true;
    written += Write<About>(folder, "about.png");
    world.Services().modifiers.meta = false;
    written += Write<wndReport>(folder, "report-window.png");
    globals::gMath = std::make_shared<MathUtils>();
    written += WriteReportSection(folder, "report-contrast.png", 2, [](wndReport& r) {
      std::vector<XYZColor> blacks, whites;
      for (int i = 0; i < 5; ++i) {
        blacks.push_back(Reading(0.313, 0.329, 0.05 + 0.05 * i));
        whites.push_back(Reading(0.3127 + 0.001 * i, 0.329 + 0.0005 * i, 40 + 55.3 * i));
      }
      r.FillContrast(blacks, whites);
    });
    written += WriteReportSection(folder, "report-gamut.png", 0, [](wndReport& r) {
      r.Rec2020chkbx().SetValue(true);
      r.FillGamut(Reading(0.31, 0.33, 0.2), Reading(0.675, 0.318, 45), Reading(0.27, 0.675, 130),
                  Reading(0.152, 0.062, 12), Reading(0.3127, 0.329, 187));
    });
    written += WriteReportSection(folder, "report-accuracy.png", 5, [](wndReport& r) {
      r.FillColorAccuracy({"Red", "Green", "Blue", "Cyan", "Magenta", "Skin"},
                          {{53.2, 80.1, 67.2}, {87.7, -86.2, 83.2}, {32.3, 79.2, -107.9}, {91.1, -48.1, -14.1},
                           {60.3, 98.3, -60.8}, {65, 18, 18}},
                          {{53.0, 79.0, 66.0}, {87.0, -84.0, 80.0}, {33.0, 77.0, -104.0}, {90.2, -46.0, -13.2},
                           {59.0, 95.1, -58.3}, {64, 17.5, 19}},
                          {1.5, 4.5, 4.2, 2.4, 4.1, 1.2}, 1.2, 4.5, 2.98,
                          {0xE02010, 0x10C030, 0x2030E0, 0x10D8E0, 0xD820D0, 0xE0A890});
    });
    written += WriteReportSection(folder, "report-osd.png", 3, [](wndReport& r) {
      r.FillOSD({"Standard", "sRGB", "Cinema"},
                {Reading(0.313, 0.329, 0.21), Reading(0.313, 0.329, 0.12), Reading(0.313, 0.329, 0.08)},
                {Reading(0.3127, 0.329, 248.2), Reading(0.3130, 0.3292, 121.46), Reading(0.3201, 0.3360, 96.3)});
    });
    written += WriteReportSection(folder, "report-tone.png", 1, [](wndReport& r) {
      r.gamma22chkbx().SetValue(true);
      r.gamma18chkbx().SetValue(false);
      std::vector<XYZColor> ramp;
      for (int i = 0; i <= 8; ++i)
        ramp.push_back(Reading(0.3127 + 0.002 * (8 - i) / 8, 0.329 + 0.002 * (8 - i) / 8,
                               0.15 + 119.85 * std::pow(i / 8.0, 2.3)));
      r.FillTone(ramp, "", 2.4);
    });
    written += WriteReportSection(folder, "report-uniformity.png", 4, [](wndReport& r) {
      std::vector<XYZColor> cells;
      const double luminance[9] = {178, 196, 199, 185, 200, 197, 160, 182, 190};
      for (int i = 0; i < 9; ++i)
        cells.push_back(Reading(i == 6 ? 0.3190 : 0.3127 + 0.0008 * (i % 3), i == 6 ? 0.3340 : 0.329 + 0.0005 * (i / 3),
                                luminance[i]));
      r.FillUniformity("Uniformity for Brightness 100%", cells, true);
      r.FillUniformity("Uniformity for Brightness 100%", cells, false);
    });
    written += WriteReportSection(folder, "report-rating.png", 6, [](wndReport& r) {
      r.mMonitorRating = {4.8, 3.75, 4.4, 2.6, 4.56, -1, 3.5, -1};
      r.FillMonitorRating();
    });
    {
      auto target = wndTarget::Instance();
      target->Show();
      fw::AllowEventsFor(1);
      written += WriteHalf(folder, "sensor-target.png", *target);
    }
    std::printf("analysis-gallery: %d pictures in %s\n", written, folder.Path().c_str());
    for (const std::string& fault : world.TakeFaults()) std::fprintf(stderr, "analysis-gallery: %s\n", fault.c_str());
    return written == 24 ? 0 : 1;
  } catch (const std::exception& e) {
    std::fprintf(stderr, "analysis-gallery: %s\n", e.what());
    return 1;
  }
}
