// The analysis application's main window: a wizard on the page panel
// PagePanel1 (14 pages: 0 the test selection with the display and backlight
// choice, 1 the dark calibration, then the tests' pages), built from one
// control table (ControlTable, in creation order), each control reached by
// an accessor named after it. Its opening takes the main application's
// hand-off file "pxr_startup" (position, display, sensor mode), fills the
// display list, selects the display and restyles the window in the light
// colour scheme at 985 points wide. Closing it closes the run dialogs and
// ends the application (the quit handler it is given: App.DoQuit).
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "analysis_controls/HelpPopupMenu.h"
#include "analysis_controls/HelpRectangle.h"
#include "analysis_controls/StautsBarCanvas.h"
#include "dialogs/CopyPasteTextField.h"
#include "fw/color.h"
#include "fw/controls.h"
#include "fw/exceptions.h"
#include "fw/geometry.h"
#include "fw/window.h"
#include "fw/xml.h"

class LuminanceThread;

// The controls in creation order: name and class.
#define WNDMAIN_CONTROLS(X)                                  \
  X(PagePanel1, fw::PagePanel)                               \
  X(StaticText7, fw::Label)                                  \
  X(StaticText8, fw::Label)                                  \
  X(StaticText10, fw::Label)                                 \
  X(StaticText11, fw::Label)                                 \
  X(txtGamma, CopyPasteTextField)                            \
  X(StaticText12, fw::Label)                                 \
  X(StaticText19, fw::Label)                                 \
  X(StaticText26, fw::Label)                                 \
  X(lstOSDSettings, fw::ListBox)                             \
  X(txtOSDSetting, CopyPasteTextField)                       \
  X(lblOSDSetting, fw::Label)                                \
  X(cmdShowReport, fw::PushButton)                           \
  X(StaticText28, fw::Label)                                 \
  X(StaticText3, fw::Label)                                  \
  X(cmdNextForCalibration, fw::PushButton)                   \
  X(StaticText1, fw::Label)                                  \
  X(StaticText30, fw::Label)                                 \
  X(PatchReadPromptText, fw::Label)                          \
  X(StaticText4, fw::Label)                                  \
  X(StaticText32, fw::Label)                                 \
  X(StaticText34, fw::Label)                                 \
  X(StaticText35, fw::Label)                                 \
  X(StaticText36, fw::Label)                                 \
  X(StaticText37, fw::Label)                                 \
  X(StaticText39, fw::Label)                                 \
  X(StaticText40, fw::Label)                                 \
  X(GamutRect, analysis::HelpRectangle)                      \
  X(GamutTextExpl, fw::Label)                                \
  X(GamutText, fw::Label)                                    \
  X(chkGamut, fw::CheckBox)                                  \
  X(ToneResponseRect, analysis::HelpRectangle)               \
  X(ToneResponseTextExpl, fw::Label)                         \
  X(ToneResponseText, fw::Label)                             \
  X(chkToneResponse, fw::CheckBox)                           \
  X(WhiteLumAndContrastRect, analysis::HelpRectangle)        \
  X(WhiteLumAndContrastTextExpl, fw::Label)                  \
  X(WhiteLumAndContrastText, fw::Label)                      \
  X(chkWhiteLuminanceAndContrast, fw::CheckBox)              \
  X(WhitePointOSDRect, analysis::HelpRectangle)              \
  X(WhitePointAtOSDSettingsTextExpl, fw::Label)              \
  X(chkWhitePointOSDsettings, fw::CheckBox)                  \
  X(WhitePointAtOSDSettingsText, fw::Label)                  \
  X(Quit, fw::PushButton)                                    \
  X(cmdBeginTests, fw::PushButton)                           \
  X(cmdNext_Page2, fw::PushButton)                           \
  X(cmdMeasureWhite, fw::PushButton)                         \
  X(cmdNoGammaSetting, fw::PushButton)                       \
  X(cmdYesGammaSetting, fw::PushButton)                      \
  X(cmdMeasureGamma, fw::PushButton)                         \
  X(cmdNextForLuminance, fw::PushButton)                     \
  X(cmdNewMeasurentGamma, fw::PushButton)                    \
  X(cmdStartContrast, fw::PushButton)                        \
  X(cmdOSDpresent, fw::PushButton)                           \
  X(cmdMeasureBlack11, fw::PushButton)                       \
  X(cmdNextGotoOSDMeasurement, fw::PushButton)               \
  X(cmdAddOSDSetting, fw::PushButton)                        \
  X(Rectangle1, fw::Rectangle)                               \
  X(cmbDisplay, analysis::HelpPopupMenu)                     \
  X(ShowPrevious, fw::PushButton)                            \
  X(ViewReportButton, fw::PushButton)                        \
  X(PrintReportButton, fw::PushButton)                       \
  X(StaticText2, fw::Label)                                  \
  X(BacklightPopup, analysis::HelpPopupMenu)                 \
  X(Label1, fw::Label)                                       \
  X(CalibrationAccuracyRect, analysis::HelpRectangle)        \
  X(CalibrationAccuracyTextExpl, fw::Label)                  \
  X(CalibrationAccuracyText, fw::Label)                      \
  X(chkCalibrationAccuracy, fw::CheckBox)                    \
  X(UniformityRect, analysis::HelpRectangle)                 \
  X(UniformityText, fw::Label)                               \
  X(chkScreenUniformity, fw::CheckBox)                       \
  X(UniformityTextExpl, fw::Label)                           \
  X(PageTitle, fw::Label)                                    \
  X(HelpButton, fw::PushButton)                              \
  X(StatusBar1, StautsBarCanvas)                             \
  X(txtInteractiveHelp, fw::Label)                           \
  X(btn_ClickToLearn, fw::Label)                             \
  X(HelpViewer, fw::HTMLViewer)

class wndMain : public fw::Window {
 public:
  // The kinds of control the window is built of.
  enum class Kind {
    PagePanel, Label, PushButton, CheckBox, ListBox, HTMLViewer, Rectangle,
    HelpRectangle, HelpPopupMenu, CopyPasteTextField, StautsBarCanvas
  };
  static constexpr int kAllPages = -1;  // outside the page panel: on every page
  static constexpr int kPageCount = 14;
  static constexpr int kContentWidth = 1280, kContentHeight = 677;
  static constexpr int kNarrowWidth = 985;  // the width once the help column is switched off

  // One row of the control table: the design-time state of one control.
  struct ControlRow {
    const char* name;
    Kind kind;
    int page;            // of PagePanel1; kAllPages outside the panel
    const char* parent;  // "" for the window itself
    fw::Rect frame;      // window coordinates
    double fontSize = 0;  // 0: the system font's default size
    std::optional<fw::Color> textColor = std::nullopt;  // labels; the fill of a rectangle
    std::string (*text)() = nullptr;  // the text getter, fetched at creation
    bool wraps = false;
    fw::TextAlignment alignment = fw::TextAlignment::Default;
    bool hidden = false, cancel = false, bold = false, underline = false;
  };
  static const std::vector<ControlRow>& ControlTable();

  // Run dialogs the close handler closes first, in order; each closer does
  // nothing when its dialog is not open. DefaultRunDialogs: the measurement
  // engine's eight windows.
  using DialogClosers = std::vector<std::pair<std::string, std::function<void()>>>;
  static DialogClosers& RunDialogs();
  static DialogClosers DefaultRunDialogs();

  // What a test run needs of the colorimeter wrapper, the run windows and
  // the report window; an unset hook takes the application's own
  // (globals::gmeasure, wndPatch, wndTarget, wndReport). Tests set fakes.
  struct RunHooks {
    std::function<bool()> init, needsCalibration, calibrate;
    std::function<void()> hidePatch, closePatch;
    // Step 6: the sensor target and the colour-accuracy window.
    std::function<void()> startColorAccuracy;
    // The end of a run: the report saves and shows the document (modally).
    std::function<void(const std::shared_ptr<fw::XmlDocument>&, const std::string& displayName)> showReport;
  };
  static RunHooks& Run();

  // The steps of a run, in run order: 1 gamut, 2 uniformity, 3 tone
  // response, 4 contrast, 5 display presets, 6 colour accuracy.
  static constexpr int kSteps = 6;

  // quit ends the application when the window closes; activate brings the
  // application to the front at the end of the window's opening.
  explicit wndMain(std::function<void()> quit, std::function<void()> activate = {});
  ~wndMain() override;

#define WNDMAIN_ACCESSOR(name, type) type& name() const { return Get<type>(#name); }
  WNDMAIN_CONTROLS(WNDMAIN_ACCESSOR)
#undef WNDMAIN_ACCESSOR

  // The texts of the window's own module ("wndMain." + the getter's name).
  static std::string IDS_Backlight();
  static std::string IDS_BacklightListX();
  static std::string IDS_Backlight_High_Brightness_Mode();

  // Back to the start: page 0, the window shown, the focus on Begin Tests.
  void DoStartingPage();
  // The hidden View and Print Report buttons enabled exactly when the
  // results folder holds "<selected display>.xml".
  void ToggleViewPrintReport();
  // An earlier result chosen in the results folder shown in the report
  // window; back on the same page afterwards. A file that cannot be read,
  // is not a well-formed document or is larger than kMaxResultBytes is
  // reported ("The file could not be read." and why) and the windows end
  // as after a cancelled dialog.
  void ShowPrevious_Action();
  static constexpr int64_t kMaxResultBytes = 16 * 1024 * 1024;
  // Empties the step bar (the window shows no steps).
  void UpdateProgressStatusBar();

  void cmbDisplay_Change();
  void BacklightPopup_Open();
  void BacklightPopup_Change();
  void Quit_Action();
  void cmdBeginTests_Action();
  void cmdNextForCalibration_Action();
  // After step `finished` (0: the start): the first ticked test of a later
  // step shows its page (6: the colour-accuracy windows); none left, or a
  // step outside 0 ... 6, ends the run with the report.
  void NextTest(int finished);
  // The tests' start steps. Each start replaces the task of its kind (the
  // previous object released) and sets the test selector: page 2 "Start
  // Test" the gamut test (1); page 4 the uniformity test (2); page 6 "No"
  // one tone-response set without a preset name (3, the gamma entry
  // emptied), "Yes" page 7 for a series; page 7 "Measure" one more set of
  // the open series (a new series when none is open); page 8 "New
  // Measurement" back to page 7, "Next" the series written and let go; page
  // 9 the brightness and contrast test (4); page 11 "No" the white point at
  // the current setting only (5, the list reset to "OSD Preset 1").
  void cmdNext_Page2_Action();
  void cmdMeasureWhite_Action();
  void cmdNoGammaSetting_Action();
  void cmdYesGammaSetting_Action();
  void cmdMeasureGamma_Action();
  void cmdNewMeasurentGamma_Action();
  void cmdNextForLuminance_Action();
  void cmdStartContrast_Action();
  void cmdMeasureBlack11_Action();
  // The open tone-response series, from its first set until it is written
  // or cancelled.
  std::shared_ptr<LuminanceThread> mLuminanceThread;

  // Page 11 "Yes": page 12 with an empty preset list, one prompt per preset
  // (MeasureOSDonce off), the focus in the name field.
  void cmdOSDpresent_Action();
  // Page 12 "Add": the typed name (blanks and repeats too) becomes the
  // list's last row and the field is emptied; an empty field: the message
  // "Enter an OSD Setting", nothing changed.
  void cmdAddOSDSetting_Action();
  // Page 12 "Next": the preset test started on the list as it is (text left
  // in the field is not added).
  void cmdNextGotoOSDMeasurement_Action();
  void cmdShowReport_Action() {}
  void ViewReportButton_Action() {}
  void PrintReportButton_Action() {}

  // A click on a test card toggles its check box; the click is not claimed.
  bool GamutRect_MouseDown(int x, int y);
  bool ToneResponseRect_MouseDown(int x, int y);
  bool WhiteLumAndContrastRect_MouseDown(int x, int y);
  bool WhitePointOSDRect_MouseDown(int x, int y);
  bool UniformityRect_MouseDown(int x, int y);
  bool CalibrationAccuracyRect_MouseDown(int x, int y);
  bool Card_MouseDown(fw::CheckBox& box);
  // The help link: light blue and the pointing finger under the pointer,
  // black and the arrow again when it leaves; a press opens the online help.
  void btn_ClickToLearn_MouseEnter();
  void btn_ClickToLearn_MouseExit();
  bool btn_ClickToLearn_MouseDown();
  // The address the help link opens.
  static std::string HelpAddress();

  // What the opening read from "pxr_startup" (tests).
  struct StartupLine {
    std::optional<int> left, top;
    std::optional<std::string> displayName;
    std::optional<int64_t> sensorMode;
    bool setsRow = false;  // the backlight row follows the mode (no comma, or all four fields)
  };
  // The hand-off line read as the main application writes it: left and top
  // from the front, the sensor mode from the last field, the name between;
  // numbers read from their start and truncated (anything else 0), a mode
  // outside 0 ... 4 made 0. Fewer fields set only what they reach.
  static StartupLine ParseStartupLine(const std::string& text);

  bool Event_KeyDown(const std::string& key) override;

 protected:
  void Event_Opening() override;
  void Event_Closing() override;
  void Event_ScaleFactorChanged() override {}

 private:
  template <class T>
  T& Get(const char* name) const {
    T* found = Find<T>(name);
    if (!found) throw fw::NilObjectException(std::string("wndMain: no control ") + name);
    return *found;
  }
  void Layout();
  void CreateControls();
  void TakeStartupFile(std::string& displayName);
  void FillDisplayList(const std::string& displayName);
  void Restyle();
  void HidePatch();

  std::function<void()> quit_;
  std::function<void()> activate_;
};
