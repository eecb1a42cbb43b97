// The analysis report window: seven section views on the pages of
// PagePanel1 under the tab strip `tabs`, the reference options of the gamut
// and tone pages, the gamut coverage labels, the hidden printable document
// `ft`, the display-name line and Close and Print, built in three batches
// from one control table (ControlTable, in creation order) and reached by
// accessors named after the controls.
//
// One window at a time (Instance): its opening names the tabs, titles,
// recolours and sizes the window and centres it on the screen of the
// display under analysis. Closing it after a reopened earlier result only
// clears openprev; otherwise it hides and, unless the application quits,
// the main window goes back to its starting page. A closed window is gone:
// the next Instance makes a new one and opens it again.
//
// The report's reading and its sections come with the report itself; until
// then SaveAndShowReport, LoadFromXML, FillAll and PrintReports keep the
// document and record their calls.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "analysis_controls/ZoomPanel.h"
#include "colour/cspline.h"
#include "colour/types.h"
#include "fw/color.h"
#include "fw/controls.h"
#include "fw/exceptions.h"
#include "fw/files.h"
#include "fw/geometry.h"
#include "fw/picture.h"
#include "fw/window.h"
#include "fw/xml.h"
#include "graffiti/tab_panel.h"
#include "richtext/formatted_text.h"

namespace charts {
class MLTable;
class XYChart;
}  // namespace charts

// The 65 controls in creation order: accessor, control name and class. The
// Close button's accessor is CloseButton, as Close closes the window.
#define WNDREPORT_CONTROLS(X)                                  \
  X(tabs, tabs, graffiti::GraffitiAquaTabPanelDeux)                  \
  X(lblShowDisplayName, lblShowDisplayName, fw::Label)                             \
  X(lblDisplayName, lblDisplayName, fw::Label)                                 \
  X(ft, ft, ftc::FormattedText)                                    \
  X(PagePanel1, PagePanel1, fw::PagePanel)                                 \
  X(NTSCText, NTSCText, fw::Label)                                       \
  X(NTSCchkbx, NTSCchkbx, fw::CheckBox)                                   \
  X(sRGBText, sRGBText, fw::Label)                                       \
  X(sRGBchkbx, sRGBchkbx, fw::CheckBox)                                   \
  X(AdobeRGBText, AdobeRGBText, fw::Label)                                   \
  X(AdobeRGBchkbx, AdobeRGBchkbx, fw::CheckBox)                               \
  X(StaticText1, StaticText1, fw::Label)                                    \
  X(UniformityText, UniformityText, ftc::FormattedText)                        \
  X(FTScrollbar5, FTScrollbar5, ftc::FTScrollbar)                            \
  X(FTScrollbar6, FTScrollbar6, ftc::FTScrollbar)                            \
  X(gamma22text, gamma22text, fw::Label)                                    \
  X(gamma22chkbx, gamma22chkbx, fw::CheckBox)                                \
  X(gamma18text, gamma18text, fw::Label)                                    \
  X(gamma18chkbx, gamma18chkbx, fw::CheckBox)                                \
  X(StaticText2, StaticText2, fw::Label)                                    \
  X(ContrastText, ContrastText, ftc::FormattedText)                          \
  X(FTScrollbar7, FTScrollbar7, ftc::FTScrollbar)                            \
  X(FTScrollbar8, FTScrollbar8, ftc::FTScrollbar)                            \
  X(OSDText, OSDText, ftc::FormattedText)                               \
  X(FTScrollbar9, FTScrollbar9, ftc::FTScrollbar)                            \
  X(FTScrollbar10, FTScrollbar10, ftc::FTScrollbar)                           \
  X(GammutText, GammutText, ftc::FormattedText)                            \
  X(FTScrollbar3, FTScrollbar3, ftc::FTScrollbar)                            \
  X(FTScrollbar4, FTScrollbar4, ftc::FTScrollbar)                            \
  X(ToneText, ToneText, ftc::FormattedText)                              \
  X(FTScrollbar1, FTScrollbar1, ftc::FTScrollbar)                            \
  X(FTScrollbar2, FTScrollbar2, ftc::FTScrollbar)                            \
  X(zpUniformity, zpUniformity, ZoomPanel)                                   \
  X(zpTone, zpTone, ZoomPanel)                                         \
  X(zpContrast, zpContrast, ZoomPanel)                                     \
  X(zpOSD, zpOSD, ZoomPanel)                                          \
  X(zpCalibrationAccuracy, zpCalibrationAccuracy, ZoomPanel)                          \
  X(CalibrationAccuracyText, CalibrationAccuracyText, ftc::FormattedText)               \
  X(FTScrollbar12, FTScrollbar12, ftc::FTScrollbar)                           \
  X(FTScrollbar11, FTScrollbar11, ftc::FTScrollbar)                           \
  X(MonitorRatingText, MonitorRatingText, ftc::FormattedText)                     \
  X(FTScrollbar13, FTScrollbar13, ftc::FTScrollbar)                           \
  X(FTScrollbar14, FTScrollbar14, ftc::FTScrollbar)                           \
  X(PercentAdobeRGBText, PercentAdobeRGBText, fw::Label)                            \
  X(PercentSRGBText, PercentSRGBText, fw::Label)                                \
  X(zpMonitorRating, zpMonitorRating, ZoomPanel)                                \
  X(zpGammut, zpGammut, ZoomPanel)                                       \
  X(DCIP3chkbx, DCIP3chkbx, fw::CheckBox)                                  \
  X(DCIP3Text, DCIP3Text, fw::Label)                                      \
  X(PercentDCIP3Text, PercentDCIP3Text, fw::Label)                               \
  X(PercentNTSCText, PercentNTSCText, fw::Label)                                \
  X(Rec2020Text, Rec2020Text, fw::Label)                                    \
  X(Rec2020chkbx, Rec2020chkbx, fw::CheckBox)                                \
  X(ACESAP1Text, ACESAP1Text, fw::Label)                                    \
  X(ACESAP1chkbx, ACESAP1chkbx, fw::CheckBox)                                \
  X(ACESAP0Text, ACESAP0Text, fw::Label)                                    \
  X(ACESAP0chkbx, ACESAP0chkbx, fw::CheckBox)                                \
  X(DavinciText, DavinciText, fw::Label)                                    \
  X(Davincichkbx, Davincichkbx, fw::CheckBox)                                \
  X(CloseButton, Close, fw::PushButton)                                     \
  X(Print, Print, fw::PushButton)                                     \
  X(PercentRec2020Text, PercentRec2020Text, fw::Label)                             \
  X(PercentACESAP1Text, PercentACESAP1Text, fw::Label)                             \
  X(PercentACESAP0Text, PercentACESAP0Text, fw::Label)                             \
  X(PercentDavinciText, PercentDavinciText, fw::Label)

class wndReport : public fw::Window {
 public:
  enum class Kind { TabPanel, Label, PagePanel, FormattedText, ScrollbarH, ScrollbarV, CheckBox, ZoomPanel, PushButton };
  static constexpr int kWindow = -1;  // on no page of PagePanel1
  static constexpr int kPageCount = 7;
  static constexpr int kDesignWidth = 1230, kDesignHeight = 677;
  // After the opening: 999 wide and 40 higher than designed.
  static constexpr int kOpenWidth = 999, kExtraHeight = 40;
  static constexpr fw::Color kDesignerGrey = fw::ColorFromHex(0x9A9A9A);
  static constexpr fw::Color kLighterBack = fw::ColorFromHex(0xD0D0D0);  // App.GetCustomLighterUIBackColor
  static constexpr fw::Color kTextColor = fw::ColorFromHex(0x000000);    // App.GetCustomTextColor
  static constexpr fw::Color kRectColor = fw::ColorFromHex(0xC6C6C6);    // App.GetCustomRectColor
  static constexpr fw::Color kShadowColor = fw::ColorFromHex(0x202020);
  static constexpr fw::Color kDesignBack = fw::ColorFromHex(0x2F2F2F);

  // One row of the control table: the design-time state of one control.
  struct ControlRow {
    const char* name;
    Kind kind;
    int page;  // of PagePanel1; kWindow for none
    fw::Rect frame;
    bool lockLeft, lockTop, lockRight, lockBottom;
    bool hidden = false;
    std::string (*text)() = nullptr;  // a label's text or a button's caption, fetched at creation
    std::optional<fw::Color> textColor = std::nullopt;
    bool rightAligned = false, bold = false, ticked = false;
  };
  static const std::vector<ControlRow>& ControlTable();
  // The batches of CreateControls: controls 1 to 29, 30 to 59, 60 to 65.
  static constexpr int kBatchEnds[3] = {29, 59, 65};

  // The section titles in tab and page order (Gamut ... Monitor Rating).
  static std::vector<std::string> SectionTitles();

  wndReport();

  // The one shared window: the one that exists, shown or hidden, else a new
  // one, hidden, whose opening has run.
  static std::shared_ptr<wndReport> Instance();

  // What the report needs of the rest of the application, which lies above
  // it: the main window's return to its starting page (wndMain.DoStartingPage)
  // and whether the application is quitting (App.fQuitting). Unset: nothing
  // to return to, not quitting.
  struct ApplicationHooks {
    std::function<void()> startingPage;
    std::function<bool()> quitting;
  };
  static ApplicationHooks& Application();

#define WNDREPORT_ACCESSOR(accessor, name, type) type& accessor() const { return Get<type>(#name); }
  WNDREPORT_CONTROLS(WNDREPORT_ACCESSOR)
#undef WNDREPORT_ACCESSOR

  // The seven section views in page order (GammutText ... MonitorRatingText).
  std::vector<ftc::FormattedText*> SectionViews() const;

  // --- the report (kept and recorded until the report's reading comes) ------------------
  // Keeps the run's document as the report's.
  void SaveAndShowReport(const std::shared_ptr<fw::XmlDocument>& document, const std::string& displayName);
  // Reads the whole file and parses it into a new document of the report;
  // read and parse errors reach the caller.
  void LoadFromXML(const fw::FolderItem& file);
  // Rebuilds the flagged sections: select a tab, gamut, tone response,
  // uniformity, brightness and contrast, presets, colour accuracy, rating.
  void FillAll(bool selectTab, bool gamut, bool tone, bool uniformity, bool contrast, bool osd, bool accuracy,
               bool rating);
  void PrintReports();
  // The page of the selected tab: the section whose title is its caption, 0
  // when none is.
  int GetPanelID() const;

  // The result document the window shows; replacing it resets the ratings.
  const std::shared_ptr<fw::XmlDocument>& document() const { return mReportXML; }
  void SetDocument(std::shared_ptr<fw::XmlDocument> document);
  // Every rating back to -1 (not performed).
  void ResetRatings();

  fw::Picture FilledGamut;
  // One per category: 0 gamut, 1 tone response, 2 white point, 3 contrast,
  // 4 luminance uniformity, 5 colour uniformity, 6 colour accuracy, 7 overall.
  std::array<double, 8> mMonitorRating{};
  bool openprev = false;
  std::vector<std::string> calls;  // "SaveAndShowReport <name>", "LoadFromXML <path>", "FillAll ...", "PrintReports"

  // --- paragraphs and value formats ----------------------------------------------------------
  // Appends one paragraph to the section view and to the printable
  // document (either may be null): the text, or the picture when there is
  // one. The view's paragraph has its own space before, a left margin of 1
  // inch and 16-point text, its pictures kept to the page; the document's
  // its own space before and 14-point text, and a picture taller than the
  // printable height is cut once, its rest in a second paragraph.
  static void AppendParagraph(ftc::FormattedText* view, double viewSpaceBefore, ftc::FormattedText* document,
                              double documentSpaceBefore, const std::string& text, const fw::Picture& picture,
                              bool isPicture);
  // A signed value in six characters ("  3.14", "-12.50"; more from 100 on).
  static std::string getFString(double value);
  // The three components by getFString, a blank between them.
  static std::string getLabString(const Types::LabColor& lab);
  // The value by the pattern, its leading zeros shown as blanks.
  static std::string MyFormat(double value, const std::string& pattern);
  // The display gamma of the tone readings (black first, white last) and
  // its deviation; 0 and 0 when the readings give no curve (fewer than two,
  // or the last as dark as the first).
  static void CalculateGamma(const std::vector<XYZColor>& readings, double& gamma, double& deviation);
  // The normalised tone curve: x = i / (N − 1), y = (Yi − Y0) / (Yn − Y0);
  // without a span (fewer than two readings, equal ends) every y is 0.
  static std::shared_ptr<CSpline> CreateSpline(const std::vector<XYZColor>& readings);
  // Widens the table's columns a pixel at a time, in turn from the first,
  // until the table is as wide as the chart; at most 65 passes.
  static void AdjustColumnWidths(charts::XYChart& chart, charts::MLTable& table);

  // --- the brightness and preset tables -------------------------------------------------
  // The brightness-and-contrast section: a row per brightness setting
  // (labelled 0 % ... 100 % in equal steps) with white and black luminance,
  // contrast and white point; rates the white point (slot 2) and the
  // contrast (slot 3) over the settings whose white reaches 80 cd/m²
  // (-1, not rated, when none does). Unequal arrays: the shorter counts.
  void FillContrast(const std::vector<XYZColor>& blacks, const std::vector<XYZColor>& whites);
  // The presets section: the same five columns, a row per named preset; no
  // rating.
  void FillOSD(const std::vector<std::string>& names, const std::vector<XYZColor>& blacks,
               const std::vector<XYZColor>& whites);
  // The contrast ratio of a setting rounded to tens (halves away from
  // zero), 0 when the black is below 0.0001 cd/m².
  static double RoundedContrast(const XYZColor& black, const XYZColor& white);
  // The five cells of a table row after its first: white and black
  // luminance, contrast and white point ("6500 (0.313,0.329)").
  static std::vector<std::string> LuminanceCells(const XYZColor& black, const XYZColor& white);
  // The rows of the two tables (after the header row).
  static std::vector<std::vector<std::string>> ContrastRows(const std::vector<XYZColor>& blacks,
                                                            const std::vector<XYZColor>& whites);
  static std::vector<std::vector<std::string>> PresetRows(const std::vector<std::string>& names,
                                                          const std::vector<XYZColor>& blacks,
                                                          const std::vector<XYZColor>& whites);
  // A table of the five headers and these rows as the chart kit draws it:
  // 600 pixels wide, one pixel taller than the table.
  static fw::Picture LuminanceTablePicture(const std::vector<std::vector<std::string>>& rows);
  // The section's start in the printable document: a page break unless it
  // is the report's first section (globals::gbFirstPage).
  void StartSectionInDocument();

  // --- colour accuracy ----------------------------------------------------------------------
  // The colour-accuracy section: a table of the patches (reference and
  // measured Lab, ΔE) with minimum, maximum and average beside a bar per
  // patch in its measured colour (0xRRGGBB); rates slot 6 as
  // 5 − min(average, 10) / 2. Lists of unequal length: the shortest counts.
  // A colour beyond 0xFFFFFF (a red over 255 that Utils.Str2RGB shifted
  // into the next byte) shows as full red, never as a transparency.
  void FillColorAccuracy(const std::vector<std::string>& names, const std::vector<Types::LabColor>& reference,
                         const std::vector<Types::LabColor>& measured, const std::vector<double>& deltaE,
                         double minimum, double maximum, double average, const std::vector<int64_t>& colours);
  // Builds the section's chart (600 wide, its height from the table) into
  // `chart`; FillColorAccuracy renders it.
  static void BuildColorAccuracyChart(charts::XYChart& chart, const std::vector<std::string>& names,
                                      const std::vector<Types::LabColor>& reference,
                                      const std::vector<Types::LabColor>& measured,
                                      const std::vector<double>& deltaE, double minimum, double maximum,
                                      double average, const std::vector<int64_t>& colours);
  // The value axis's step: ceil(maximum / 8), at least 1.
  static int64_t AccuracyAxisStep(double maximum);
  // A measured colour from its components, each kept within 0 ... 255 so
  // that none spills into its neighbour or into the transparency.
  static int64_t MeasuredColour(int64_t red, int64_t green, int64_t blue);
  // The same from a device-colour text of the result ("r;g;b"), each field
  // cut toward zero and kept within 0 ... 255; the text itself is not
  // changed.
  static int64_t MeasuredColour(const std::string& deviceColour);

  // --- gamut -------------------------------------------------------------------------------
  // The gamut section: the coverage of the eight reference spaces by the
  // measured primaries, an xy chart over the chromaticity diagram with the
  // outline of each ticked reference, the measured triangle and a marker on
  // each primary, the coverage labels and their line, and slot 0 (sRGB
  // coverage / 20). The chart is drawn at the window's backing scale (1, 2
  // or 3) and shown at 404 × 400.
  void FillGamut(const XYZColor& black, const XYZColor& red, const XYZColor& green, const XYZColor& blue,
                 const XYZColor& white);
  // A chromaticity as a point of the chart at scale 1 (3 pixels right of
  // the plot's own x mapping, where the markers sit).
  static Types::xyColor ScaleXY(const Types::xyColor& xy);
  // The chart's scale for a backing scale factor: 1 below 1.75, 2 below 3,
  // else 3.
  static int GamutScale(double backingScaleFactor);

  // --- backdrop ---------------------------------------------------------------------------
  // The rounded panel behind the tabs: (width − 20) × (height − 65) with its
  // mask, the panel from half the tab strip's height down.
  fw::Picture Draw_BackDrop() const;
  // The shadow strip under the panel's top edge: (width − 20) × 3.
  fw::Picture Draw_Border_Shadow() const;

  // --- handlers bound to the controls -------------------------------------------------------
  void tabs_ValueChanged();
  void PagePanel1_Change();
  // A press on a caption toggles its check box; never takes the press.
  bool Caption_MouseDown(fw::CheckBox& box);
  void GamutOption_Action();
  void GammaOption_Action();
  void Print_Action();
  void Close_Action();
  // The section views' pointer, click and zoom handlers and the printed
  // page's furniture come with the views' own behaviour; bound here.
  void View_MouseMove(ftc::FormattedText& view, int x, int y);
  void View_SingleClick(ftc::FormattedText& view, int x, int y);
  void GammutText_Paint(fw::Graphics& g);
  void Zoom_ValueChanged(ZoomPanel& panel, int64_t value);

  bool Event_KeyDown(const std::string& key) override;

 protected:
  void Event_Opening() override;
  void Event_Closing() override;
  void Event_Paint(fw::Graphics& g, const std::vector<fw::Rect>& areas) override;
  void Event_Resized() override;
  void Event_Maximize() override {}

 private:
  template <class T>
  T& Get(const char* name) const {
    T* found = Find<T>(name);
    if (!found) throw fw::NilObjectException(std::string("wndReport: no control ") + name);
    return *found;
  }
  void Layout();
  void CreateControls();
  void _CreateControls0();
  void _CreateControls1();
  void _CreateControls2();
  void CreateBatch(int first, int end);
  fw::Control& CreateControl(const ControlRow& row);
  void BindEvents(const ControlRow& row, fw::Control& control);

  std::shared_ptr<fw::XmlDocument> mReportXML;
};
