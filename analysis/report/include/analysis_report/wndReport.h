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
// FillAll reads the result document into the seven sections;
// SaveAndShowReport saves and shares the document and rebuilds the report;
// exporting and printing come later: until then PrintReports records its
// calls.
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
#include "fw/date.h"
#include "fw/dialogs.h"
#include "fw/exceptions.h"
#include "fw/files.h"
#include "fw/geometry.h"
#include "fw/picture.h"
#include "fw/window.h"
#include "fw/variant.h"
#include "fw/xml.h"
#include "graffiti/tab_panel.h"
#include "richtext/formatted_text.h"

class UniqueName;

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

// The reference options: the caption label, its check box and the section
// the box rebuilds (GamutOption_Action or GammaOption_Action).
#define WNDREPORT_OPTIONS(X)                  \
  X(NTSCText, NTSCchkbx, Gamut)               \
  X(sRGBText, sRGBchkbx, Gamut)               \
  X(AdobeRGBText, AdobeRGBchkbx, Gamut)       \
  X(gamma22text, gamma22chkbx, Gamma)         \
  X(gamma18text, gamma18chkbx, Gamma)         \
  X(DCIP3Text, DCIP3chkbx, Gamut)             \
  X(Rec2020Text, Rec2020chkbx, Gamut)         \
  X(ACESAP1Text, ACESAP1chkbx, Gamut)         \
  X(ACESAP0Text, ACESAP0chkbx, Gamut)         \
  X(DavinciText, Davincichkbx, Gamut)

// The section views: the view, its vertical and horizontal bar and the
// zoom panel above it.
#define WNDREPORT_VIEWS(X)                                                        \
  X(UniformityText, FTScrollbar6, FTScrollbar5, zpUniformity)                     \
  X(ContrastText, FTScrollbar8, FTScrollbar7, zpContrast)                         \
  X(OSDText, FTScrollbar10, FTScrollbar9, zpOSD)                                  \
  X(GammutText, FTScrollbar3, FTScrollbar4, zpGammut)                             \
  X(ToneText, FTScrollbar1, FTScrollbar2, zpTone)                                 \
  X(CalibrationAccuracyText, FTScrollbar12, FTScrollbar11, zpCalibrationAccuracy) \
  X(MonitorRatingText, FTScrollbar13, FTScrollbar14, zpMonitorRating)

class wndReport : public fw::Window {
 public:
  enum class Kind { TabPanel, Label, PagePanel, FormattedText, ScrollbarH, ScrollbarV, CheckBox, ZoomPanel, PushButton };
  static constexpr int kWindow = -1;  // on no page of PagePanel1
  static constexpr int kPageCount = 7;
  static constexpr int kDesignWidth = 1230, kDesignHeight = 677;
  // After the opening: 999 wide and 40 higher than designed.
  static constexpr int kOpenWidth = 999, kExtraHeight = 40;
  // In print, the space in inches between a heading and the table or chart
  // picture below it, whose top line would otherwise touch the heading, and
  // between a table picture and a chart picture that follows it.
  static constexpr double kPrintedPictureSpaceBefore = 0.1;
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
  // pageSetup runs the application's page set-up (App.DoPageSetup) and
  // gives its kept printer settings when confirmed, null when cancelled;
  // unset, the window keeps settings of its own and asks the dialog itself.
  struct ApplicationHooks {
    std::function<void()> startingPage;
    std::function<bool()> quitting;
    std::function<fw::PrinterSetup*()> pageSetup;
  };
  static ApplicationHooks& Application();

#define WNDREPORT_ACCESSOR(accessor, name, type) type& accessor() const { return Get<type>(#name); }
  WNDREPORT_CONTROLS(WNDREPORT_ACCESSOR)
#undef WNDREPORT_ACCESSOR

  // The seven section views in page order (GammutText ... MonitorRatingText).
  std::vector<ftc::FormattedText*> SectionViews() const;

  // --- the report: result files, rich-text export, printing ------------------------------
  // Keeps the run's document as the report's, offers to save it (a save
  // dialog for "XML" files suggesting ReportFileName of the display name
  // in the results folder), writes it to the chosen file (through a
  // temporary file; a failed write is told with the name and the reason),
  // rebuilds every section (also after a cancelled or failed save) and,
  // when ShareInfo::SharingAllowed, writes the diagnostic record "PXR" with
  // the document and sends it. Any other failure ends it quietly (the debug
  // sink).
  void SaveAndShowReport(const std::shared_ptr<fw::XmlDocument>& document, const std::string& displayName);
  // The suggested result file name: the display name made a valid file
  // name (Utils::ValidateFileName), without control characters, NUL and
  // leading dots, "Report" when nothing is left, and ".xml".
  static std::string ReportFileName(const std::string& displayName);
  // Reads the file's bytes and parses them (the XML declaration's encoding,
  // UTF-8 without one) into a new document, which replaces the report's
  // only once parsed; then rebuilds every section. A file that cannot be
  // read (missing, or larger than kMaxResultFileBytes) or parsed throws
  // IOException or XMLException naming the file and leaves the report as it was.
  void LoadFromXML(const fw::FolderItem& file);
  // Exports the printable document as rich text: a save dialog for
  // "text/rtf" files suggesting "QA_Reports.rtf" (its default suffix "rtf",
  // so the dialog's own replace question covers the name); a chosen path
  // not ending in ".rtf" (any case) gets ".rtf" appended, and when that
  // file exists a confirmation asks before it is replaced. Written through
  // a temporary file; a failed write is told with the name and the reason.
  void SaveReports();
  // The chosen path with ".rtf" appended unless it ends so in any case.
  static std::string RTFPath(const std::string& chosen);
  // Rebuilds the flagged sections' views (select a tab, gamut, tone
  // response, uniformity, brightness and contrast, presets, colour
  // accuracy, rating) from the document, and the printable document whole,
  // in the report's order; absent tests say so in their views. Without a
  // document nothing changes.
  void FillAll(bool selectTab, bool gamut, bool tone, bool uniformity, bool contrast, bool osd, bool accuracy,
               bool rating);
  // Page set-up, then the print dialog, then every page of `ft` with its
  // furniture (ft_PostPageDraw); a cancelled dialog prints nothing. In any
  // case then rebuilds every section and updates the selected page's view.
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
  std::vector<std::string> calls;  // "SaveAndShowReport <name>", "LoadFromXML <path>", "FillAll ...", "PrintReports", "SaveReports"

  // --- reading the result document -------------------------------------------------------
  // Bounds of what a result document is read for. The analysis writes a few
  // kilobytes (four uniformity levels of nine cells, a tone set of nine
  // steps per run the user measures, one accuracy sample per reference
  // colour); a larger file is refused before it is parsed. Each series
  // builds its charts and each entry a table row, so a report draws at
  // most kMostSeries series in all (tone sets and uniformity levels, each
  // level twice, in the current layout; every test of the first layout)
  // and reads at most kMostEntries entries of a series or table (readings,
  // measurements, samples); what lies past them is not shown.
  static constexpr size_t kMaxResultFileBytes = size_t{4} << 20;
  static constexpr size_t kMostSeries = 16;
  static constexpr size_t kMostEntries = 512;
  // The eight flags of FillAll, in its order.
  struct Flags {
    bool selectTab, gamut, tone, uniformity, contrast, osd, accuracy, rating;
  };
  // Adds the node's children to the target: a nested element as a
  // dictionary of its own (with its attributes), a leaf's text and
  // attributes into the target itself, an empty element with attributes as
  // a dictionary of them; repeated names numbered by `names` (a new counter
  // when none). Levels below 64 are not read.
  static void ReadFields(const fw::XmlNode& node, fw::Dictionary& target, UniqueName* names, int depth = 0);
  // Every attribute of the node into the target, a later one of a name
  // replacing an earlier.
  static void ReadAttributes(const fw::XmlNode& node, fw::Dictionary& target);
  // 2 when "Version" reads as 2 (its leading number cut toward zero), else 1.
  static int64_t ResultVersion(const fw::Dictionary& fields);
  // The readers of the current and of the first layout.
  void FillAll_V2(const fw::Dictionary& fields, const Flags& flags);
  void FillAll_V1(const Flags& flags);
  void FillAllGamut(const fw::Dictionary& fields);
  void FillAllTone(const fw::Dictionary& fields);
  void FillAllContrast(const fw::Dictionary& fields);
  void FillAllOSD(const fw::Dictionary& fields);
  void FillAllUniformity(const fw::Dictionary& fields, bool colourPart);
  void FillAllColorAccuracy(const fw::Dictionary& fields);
  // A first-layout device colour: the number cut toward zero (1234.9 gives
  // 1234, -3.7 gives -3); text that is no number gives 0.
  static int64_t FirstLayoutColour(const std::string& text);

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
  // until the table fills the chart's box: its closing line on the box's
  // last column, left of any drop shadow, so that the shadow stays clear
  // and the frame's right edge shows.
  static void AdjustColumnWidths(charts::XYChart& chart, charts::MLTable& table);
  // Sizes a table's chart to its own width and the table's height plus one
  // pixel, plus the drop shadow's depth: the kit draws the shadow inside the
  // picture, under the chart's box, so without that room it would lie over
  // the table's last row.
  static void FitChartToTable(charts::XYChart& chart, charts::MLTable& table);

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

  // --- tone response --------------------------------------------------------------------
  // One tone block: the measured gamma line, the tone chart (the measured
  // curve against the ticked reference gammas and a preset other than 0),
  // the grey ramp's colour temperatures; rates slot 1 by the gamma's
  // distance from 2.2 and keeps the set in savelums and savetgamma. No
  // readings: the view says the test was not performed and nothing else
  // changes.
  void FillTone(const std::vector<XYZColor>& readings, const std::string& title, double preset);
  // The luminance of each reading in percent of the span from the first to
  // the last; all 0 without a span.
  static std::vector<double> TonePercentages(const std::vector<XYZColor>& readings);
  // "Measured Display Gamma: 2.3 (0.41)", the preset after it when above 0.
  static std::string ToneGammaLine(double gamma, double error, double preset);
  // (0.4 − min(|g − 2.2|, 0.4)) / 0.4 × 5.
  static double ToneRating(double gamma);
  // The 540 × 540 tone chart over the percentages (input levels 0 ... 100).
  static void BuildToneChart(charts::XYChart& chart, const std::vector<double>& luminance, bool gamma18, bool gamma22,
                             double preset);
  // The 540 × 270 grey-ramp chart: the temperature of every step after black.
  static void BuildGrayRampChart(charts::XYChart& chart, const std::vector<XYZColor>& readings);
  // The logo drawn at two thirds of its size, 40 pixels from the picture's
  // right edge and `bottomGap` from its bottom edge. A nil logo: nothing.
  static void StampLogo(fw::Picture& picture, const fw::Picture& logo, int bottomGap);
  // The tone charts' logo stands with its bottom edge 70 pixels above the
  // picture's, the uniformity maps' 100 pixels above it.
  static constexpr int kToneLogoBottomGap = 70;
  static constexpr int kMapLogoBottomGap = 100;
  // Tone sets kept by FillTone: the index of the last, the last reading
  // index of it, every set's readings and preset gamma.
  int64_t savelumcount = 0;
  int64_t savelumcount2 = 0;
  std::vector<std::vector<XYZColor>> savelums = std::vector<std::vector<XYZColor>>(1, std::vector<XYZColor>(1));
  std::vector<double> savetgamma;

  // --- screen uniformity ------------------------------------------------------------------
  // One sub-section per brightness level and mode: the heading, the cells'
  // table and the map; rates slot 5 (colour) or slot 4 (luminance) from the
  // mean of the nine cell values.
  void FillUniformity(const std::string& title, const std::vector<XYZColor>& cells, bool isColor);
  // The colour table's rows ("5 (Closest To D65)", Lab, ΔE to that cell) and
  // the ΔE of each cell into values. A dark cell shows ΔE 0.
  static void TableColorUniformity(charts::MLTable& table, const std::vector<XYZColor>& readings,
                                   std::vector<double>& values);
  // The luminance table's rows ("3 (maximum)", luminance, shortfall to the
  // brightest in percent) and each cell's shortfall into values; a screen
  // without any luminance above 0 shows 0 %.
  static void TableLuminanceUniformity(charts::MLTable& table, const std::vector<XYZColor>& readings,
                                       std::vector<double>& values);
  // The map's 5 × 5 grid: x = y = 0, .5, 1.5, 2.5, 3 and z row by row, the
  // border repeating the nearest cell. Fewer than nine values: 0 for the rest.
  static void BuildUniformityData(const std::vector<double>& values, std::vector<double>& x, std::vector<double>& y,
                                  std::vector<double>& z, bool isColor);
  // The nine cell centres ((i mod 3) + .5, (i div 3) + .5) and their values.
  static void BuildUniformityData1(const std::vector<double>& values, std::vector<double>& x,
                                   std::vector<double>& y, std::vector<double>& z, bool isColor);
  // The table's picture (600 wide), its values into `values`.
  static fw::Picture UniformityTablePicture(const std::vector<XYZColor>& readings, bool isColor,
                                            std::vector<double>& values);
  // The 640 × 440 map with the cell labels and the colour scale; the nine
  // label values into `labelValues`.
  static void BuildUniformityMap(charts::XYChart& chart, const std::vector<double>& values, bool isColor,
                                 std::vector<double>& labelValues);

  // --- monitor rating ---------------------------------------------------------------------
  // The rating table of the seven categories and the overall value (into
  // slot 7, the mean of the rounded seven once all are rated).
  void FillMonitorRating();
  // To the nearest half, halves going up: floor(2x + 0.5) / 2.
  static double RoundRating(double value);
  // The rating chart of these ratings (a value that is not a number counts
  // as not performed, -1; slot 7 set when all seven are rated), the stars
  // from that folder or plain squares without one.
  static void BuildRatingChart(charts::XYChart& chart, std::array<double, 8>& ratings,
                               const std::optional<fw::FolderItem>& stars);

  // --- backdrop ---------------------------------------------------------------------------
  // The rounded panel behind the tabs: (width − 20) × (height − 65) with its
  // mask, the panel from half the tab strip's height down.
  fw::Picture Draw_BackDrop() const;
  // The shadow strip under the panel's top edge: (width − 20) × 3.
  fw::Picture Draw_Border_Shadow() const;

  // --- handlers bound to the controls -------------------------------------------------------
  // Each bound event has a handler named after its control and the event.
  void tabs_ValueChanged();
  void PagePanel1_Change();
#define WNDREPORT_OPTION_HANDLERS(label, box, option) \
  bool label##_MouseDown(fw::Label& control, int x, int y); \
  void box##_Action(fw::CheckBox& control);
  WNDREPORT_OPTIONS(WNDREPORT_OPTION_HANDLERS)
#undef WNDREPORT_OPTION_HANDLERS
  // The view's two bars (the gamut view's, made hidden, shown as it takes
  // them), its pointer and its click zoom; the zoom panel's mode.
#define WNDREPORT_VIEW_HANDLERS(view, vertical, horizontal, zoom)                \
  ftc::FTScrollbar* view##_GetVerticalScrollbar(ftc::FormattedText& control);   \
  ftc::FTScrollbar* view##_GetHorizontalScrollbar(ftc::FormattedText& control); \
  void view##_MouseMove(ftc::FormattedText& control, int x, int y);             \
  void view##_SingleClick(ftc::FormattedText& control, int x, int y);           \
  void zoom##_ValueChanged(ZoomPanel& control, int64_t value);
  WNDREPORT_VIEWS(WNDREPORT_VIEW_HANDLERS)
#undef WNDREPORT_VIEW_HANDLERS
  // What the like handlers share.
  // A press on a caption toggles its check box; never takes the press.
  bool Caption_MouseDown(fw::CheckBox& box);
  void GamutOption_Action();
  void GammaOption_Action();
  void Print_Action();
  void Close_Action();
  // The pointer over a view by its zoom panel's mode: the magnifier with a
  // plus (1), with a minus (2), else the arrow.
  void View_MouseMove(ftc::FormattedText& view, int x, int y);
  // One zoom step of 0.25 in the panel's mode (1 in, 2 out); the view
  // reports no scale below 1.0.
  void View_SingleClick(ftc::FormattedText& view, int x, int y);
  void GammutText_Paint(fw::Graphics& g);
  // Mode 0 (actual size) puts the panel's view back to 1.0.
  void Zoom_ValueChanged(ZoomPanel& panel, int64_t value);
  // The zoom panel above the view, and the view under the panel.
  ZoomPanel& ZoomPanelOf(const ftc::FormattedText& view) const;
  ftc::FormattedText& ViewOf(const ZoomPanel& panel) const;
  // The printed page's furniture, drawn after each page's text when
  // printing: the logo top right, the title and a rule at the top, "p. N"
  // and the footer (display name and date) above a rule at the bottom, in
  // printer dots of the scale s (dots per point).
  void ft_PostPageDraw(fw::Graphics& g, const ftc::FTPage& page, bool printing, double s);
  // "Display Name: <name>", twelve blanks, "Date: 2024-3-8" (no leading zeros).
  static std::string FooterText(const std::string& displayName, const fw::Date& date);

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

  // The section's view, or none while a section is built into the
  // printable document alone (its view not flagged for rebuilding).
  ftc::FormattedText* View(ftc::FormattedText& view) const { return mDocumentOnly ? nullptr : &view; }
  // The start and the end of a build: the flagged views and the printable
  // document emptied; the tab selected, the absent tests' notices and the
  // display name.
  void StartBuild(const Flags& flags);
  void FinishBuild(const Flags& flags, int tab, const std::array<bool, 6>& present);
  // Builds one section, into its view too when flagged (then the section
  // is a tab candidate).
  void BuildSection(bool flagged, int index, int& tab, const std::function<void()>& build);

  std::shared_ptr<fw::XmlDocument> mReportXML;
  bool mDocumentOnly = false;
  size_t mSeriesBuilt = 0;  // series drawn by the build under way, at most kMostSeries
  // Whether the build may draw one series more (and counts it).
  bool TakeSeries() {
    if (mSeriesBuilt == kMostSeries) return false;
    ++mSeriesBuilt;
    return true;
  }
  std::unique_ptr<fw::PrinterSetup> mOwnPrintSetup;  // without the application's page set-up
};
