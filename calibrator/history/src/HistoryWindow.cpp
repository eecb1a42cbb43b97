/*
 * Shows the calibration history of one display as a luminance chart and a table, with average
 * drift figures below. Opening the window lists the history files in the popup and selects one;
 * that selection, like a later one by the user, runs ComboBox1_Change, which loads the file
 * through HistoryReader and repaints the chart. The table's rows come from HistoryTable, and the
 * averages are worked out from the finished rows. The chart has no data source of its own: it
 * draws the luminance texts in aNames, spaced by numRows, so loading must keep these two in step.
 */
#include "history/HistoryWindow.h"

#include <optional>
#include <string_view>

#include "fw/exceptions.h"
#include "fw/form.h"
#include "fw/format.h"
#include "fw/graphics.h"
#include "fw/services.h"
#include "fw/text.h"
#include "globals/AppInterface.h"
#include "globals/ClassicLook.h"
#include "globals/Globals.h"
#include "history/DisplayHistory.h"
#include "history/HistoryReader.h"
#include "history/HistoryRecordTree.h"
#include "history/HistoryTable.h"
#include "texts/HistoryStrings.h"
#include "texts/Vask3_10_Strings.h"

namespace {

constexpr int kWidth = 940;
constexpr int kHeight = 638;
// The designed background, replaced by the classic one when the window opens.
constexpr fw::Color kDesignBackground{45, 45, 45, 0};
// The designed colour of the labels, replaced by the classic text colour.
constexpr fw::Color kDesignText{154, 154, 154, 0};
// The date and time of a record ("29 Dec 2026 05:55:57") needs the widest column.
constexpr const char* kColumnWidths = "22%, 17%, 17%, 17%, 17%, 17%, 17%";
constexpr const char* kTableFont = "Courier";
constexpr const char* kNotAvailable = "N/A";
constexpr std::string_view kExtension = ".xml";

// The chart: one pixel per cd/m² with 0 at the bottom edge, a grid of
// 25-pixel squares right of the scale.
constexpr fw::Color kChartBackground{255, 255, 255, 0};
constexpr fw::Color kGridColour{255, 192, 192, 0};
constexpr fw::Color kFrameColour{0, 0, 0, 0};
constexpr fw::Color kPointColour{0, 200, 0, 0};
constexpr double kGridLeft = 50;
constexpr double kGridStep = 25;
constexpr double kCrossArm = 5;
// The points begin 10 pixels further in than the spacing gives; a single
// point stands 100 pixels before the right edge.
constexpr double kPointInset = 5;
constexpr double kFirstPointShift = 10;
constexpr double kSinglePointShift = 100;
struct ScaleText {
  const char* text;
  double y;
};
// The scale's texts stand where they do on the designed 300-pixel height.
constexpr ScaleText kScale[] = {{"275", 28},  {" 250", 55}, {" 225", 78}, {" 200", 103},
                                {" 175", 128}, {" 150", 155}, {" 125", 178}, {" 100", 205},
                                {" 75", 228},  {" 50", 255},  {" 25", 278}};
constexpr double kScaleLeft = 17;
constexpr const char* kUnit = " cd/m^2";

// The folder's file of that name. The list shows an entry whatever the case
// of its file's extension, so when there is no file of exactly that name the
// one whose extension differs only in case is it ("Old_History.XML" for the
// entry "Old_History").
fw::FolderItem HistoryFile(const fw::FolderItem& folder, const std::string& fileName) {
  fw::FolderItem file = folder.Child(fileName);
  // An invalid item goes back as it is, and HandleTargetsPopupHit answers it with a beep.
  if (!file.IsValid() || file.Exists()) return file;
  // Relies on fileName ending in the extension, which the caller has just appended; a shorter name
  // would make the subtraction wrap.
  const std::string stem = fileName.substr(0, fileName.size() - kExtension.size());
  for (const fw::FolderItem& item : folder.Children()) {
    const std::string name = item.Name();
    // The stem must match in exact case and the lengths must be equal, so "old_History.XML" is not
    // taken for the entry "Old_History".
    if (name.size() == fileName.size() && name.compare(0, stem.size(), stem) == 0 &&
        fw::EndsWithIgnoringCase(name, kExtension))
      return item;
  }
  // With no match the item of the exact name is returned although it does not exist, so the
  // caller's error message comes from its attempt to read.
  return file;
}

std::string FileNotShown(const std::string& path, const std::string& reason) {
  return "The history file \"" + path + "\" cannot be shown: " + reason + ".";
}

std::string RecordsLeftOut(const std::string& path, size_t damaged) {
  return "The history file \"" + path + "\" holds " + std::to_string(damaged) +
         (damaged == 1 ? " damaged record, which is not shown." : " damaged records, which are not shown.");
}

}  // namespace

// Building the window reads no files. The popup holds a placeholder row until Event_Open calls
// UpdateNow.
HistoryWindow::HistoryWindow() {
  Layout();
  CreateControls();
}

void HistoryWindow::Layout() {
  fw::FormStep(this, __func__);
  SetTitle(HistoryStrings::IDS_HistoryTitle());
  SetBounds(fw::Rect{0, 0, kWidth, kHeight});
  SetResizable(false);
  SetKind(fw::WindowKind::Floating);
  SetTitleBarButtons(true, true, false, false);
  SetHasBackgroundColor(true);
  SetBackgroundColor(kDesignBackground);
}

void HistoryWindow::CreateControls() {
  fw::FormStep(this, __func__);
  _CreateControls0();
}

// Creates the controls first and then sets them up, because the accessors such as ComboBox1() need
// the pointers stored here.
void HistoryWindow::_CreateControls0() {
  fw::FormStep(this, __func__);
  EditField1_ = &Add<CopyPasteTextField>("EditField1", -183, -12, 80, 22);
  ComboBox1_ = &Add<fw::PopupMenu>("ComboBox1", 62, 46, 456, 24);
  StaticText5_ = &Add<fw::Label>("StaticText5", 62, 82, 600, 20);
  Date_ = &Add<fw::Label>("Date", 62, 600, 100, 20);
  WhiteDeltaYAverage_ = &Add<fw::Label>("WhiteDeltaYAverage", 62, 482, 400, 20);
  WhiteDeltaxyAverage_ = &Add<fw::Label>("WhiteDeltaxyAverage", 62, 508, 400, 20);
  Whitexy_ = &Add<fw::Label>("Whitexy", 170, 600, 100, 20);
  WhiteKelvin_ = &Add<fw::Label>("WhiteKelvin", 278, 600, 100, 20);
  Redxy_ = &Add<fw::Label>("Redxy", 386, 600, 100, 20);
  StaticText11_ = &Add<fw::Label>("StaticText11", 1661, 600, 100, 20);
  WhiteLuminanceY_ = &Add<fw::Label>("WhiteLuminanceY", 494, 600, 120, 20);
  Greenxy_ = &Add<fw::Label>("Greenxy", 622, 600, 100, 20);
  Bluexy_ = &Add<fw::Label>("Bluexy", 730, 600, 100, 20);
  BlueDeltaxyAverage_ = &Add<fw::Label>("BlueDeltaxyAverage", 478, 534, 400, 20);
  GreenDeltaxyAverage_ = &Add<fw::Label>("GreenDeltaxyAverage", 478, 508, 400, 20);
  RedDeltaxyAverage_ = &Add<fw::Label>("RedDeltaxyAverage", 478, 482, 400, 20);
  TabPanel1_ = &Add<fw::TabPanel>("TabPanel1", 62, 116, 816, 345);
  ListBox1_ = &Add<fw::ListBox>("ListBox1", 63, 147, 814, 307);
  GraphCanvas1_ = &Add<fw::Canvas>("GraphCanvas1", 70, 150, 800, 300);
  ScreenTitle_ = &Add<fw::Label>("ScreenTitle", 62, 20, 600, 20);
  ComboBox1().AddRow(Vask3_10_Strings::IDS_None());
  ComboBox1().SetListIndex(0);
  // The handler is attached after the placeholder row has been selected, so that selection is not
  // treated as a file to open.
  ComboBox1().onChange = [this] { ComboBox1_Change(); };

  StaticText5().SetText(HistoryStrings::IDS_DisplayName());
  StaticText5().SetBold(true);
  // The table holds references, so the loop below changes the window's own labels. The same
  // captions return in SetAverages, which sets each text anew with its figure behind it.
  const struct {
    fw::Label& label;
    std::string text;
  } averages[] = {{WhiteDeltaYAverage(), HistoryStrings::IDS_WhiteDeltaY()},
                  {WhiteDeltaxyAverage(), HistoryStrings::IDS_WhiteDeltaxy()},
                  {BlueDeltaxyAverage(), HistoryStrings::IDS_BlueDeltaxy()},
                  {GreenDeltaxyAverage(), HistoryStrings::IDS_GreenDeltaxy()},
                  {RedDeltaxyAverage(), HistoryStrings::IDS_RedDeltaxy()}};
  for (const auto& average : averages) {
    average.label.SetText(average.text);
    average.label.SetBold(true);
  }
  const struct {
    fw::Label& label;
    const char* text;
  } unused[] = {{Date(), "Date"},
                {Whitexy(), "White xy"},
                {WhiteKelvin(), "White Kelvin"},
                {Redxy(), "Red xy"},
                {WhiteLuminanceY(), "White Luminance Y"},
                {Greenxy(), "Green xy"},
                {Bluexy(), "Blue xy"}};
  // These labels stay in the window but are hidden and disabled; the table's headings name the
  // columns instead.
  for (const auto& label : unused) {
    label.label.SetText(label.text);
    label.label.SetVisible(false);
    label.label.SetEnabled(false);
  }
  StaticText11().SetText("Untitled");
  ScreenTitle().SetText(HistoryStrings::IDS_SelectDisplayFile());
  // Walks all controls rather than a list of labels, so it has to run after the last label was
  // added.
  for (int i = 0; i < ControlCount(); ++i)
    if (auto* label = dynamic_cast<fw::Label*>(ControlAt(i))) label->SetTextColor(kDesignText);

  TabPanel1().AppendTab(HistoryStrings::IDS_LuminanceGraph());
  TabPanel1().AppendTab(HistoryStrings::IDS_DetailedData());

  // The pages count from 0 in the order the tabs were appended: the chart belongs to page 0 and
  // the table to page 1. Swapping the two AppendTab calls would put each under the other's title.
  TabPanel1().Place(ListBox1(), 1);
  ListBox1().SetColumnCount(HistoryTable::kColumns);
  ListBox1().SetColumnWidths(kColumnWidths);
  ListBox1().SetFontName(kTableFont);
  ListBox1().SetGridLinesHorizontal(true);
  ListBox1().SetGridLinesVertical(true);

  TabPanel1().Place(GraphCanvas1(), 0);
  GraphCanvas1().SetTransparent(true);
  GraphCanvas1().SetAllowFocus(false);
  GraphCanvas1().onPaint = [this](fw::Graphics& g, const std::vector<fw::Rect>& areas) {
    GraphCanvas1_Paint(g, areas);
  };
}

// --- events -------------------------------------------------------------------------------

void HistoryWindow::Event_Open() {
  // The classic look comes before the files are listed, and selecting a row comes last, since the
  // change handler needs both the filled popup and a visible control.
  ApplyClassicLook(*this);
  SetBackgroundColor(RunningApp().GetCustomBackColor());
  UpdateNow();
  // The second file, as the window has always opened; with fewer files the
  // only one, and with none nothing.
  if (ComboBox1().RowCount() > 1)
    ComboBox1().SetListIndex(1);
  else if (filesListed_ && ComboBox1().RowCount() == 1)
    ComboBox1().SetListIndex(0);
}

void HistoryWindow::Event_Close() {
  // The global is cleared only if it still points here, so closing this window does not cut off
  // another one that has taken its place.
  if (Globals::gHistory == this) Globals::gHistory = nullptr;
}

void HistoryWindow::Event_Paint(fw::Graphics& g, const std::vector<fw::Rect>&) { PaintClassicBackground(*this, g); }

void HistoryWindow::ComboBox1_Change() {
  // A selection made while the popup is hidden loads nothing.
  if (!ComboBox1().Visible()) return;
  const int index = ComboBox1().ListIndex();
  if (index < 0) return;
  HandleTargetsPopupHit(index, ComboBox1().RowText(index));
  // Needed because the chart is drawn from aNames and numRows, which the load has just changed.
  GraphCanvas1().Refresh();
}

void HistoryWindow::GraphCanvas1_Paint(fw::Graphics& g, const std::vector<fw::Rect>&) { DrawGrid(g); }

// --- the files ----------------------------------------------------------------------------

void HistoryWindow::UpdateNow() {
  const fw::FolderItem folder = DisplayHistory::HistoryFolder();
  // Without a folder the placeholder row stays and filesListed_ remains false, so Event_Open
  // selects nothing.
  if (!folder.IsFolder()) return;
  filesListed_ = true;
  ComboBox1().RemoveAllRows();
  for (const fw::FolderItem& item : folder.Children()) {
    const std::string name = item.Name();
    if (item.IsFolder() || !fw::EndsWithIgnoringCase(name, kExtension)) continue;
    // The entry is shown without its extension, whatever its case; HandleTargetsPopupHit puts
    // ".xml" back and HistoryFile finds the real spelling.
    ComboBox1().AddRow(name.substr(0, name.size() - kExtension.size()));
  }
}

// Loads the chosen file and replaces everything shown. The file is read and parsed completely
// before any record is added, so a file that fails halfway leaves no partial table. Damaged
// records are counted by the reader and reported at the end, after the sound ones are on screen.
void HistoryWindow::HandleTargetsPopupHit(int64_t, const std::string& name) {
  // Emptied before the early returns, so the chart has no points to draw when no file is opened.
  aNames.clear();
  const fw::FolderItem folder = DisplayHistory::HistoryFolder();
  if (!folder.IsFolder()) return;
  const std::string fileName = name + std::string(kExtension);
  // This path is for the messages. It carries the extension in lower case even where Document
  // refers to a file spelled ".XML".
  filename = folder.Path() + "/" + fileName;
  Document = HistoryFile(folder, fileName);
  if (!Document.IsValid()) {
    RunningApp().DoBeep();
    return;
  }
  ListBox1().RemoveAllRows();
  myRoot = std::make_shared<Tavrel>();
  myRoot->myReadings = std::make_shared<Readings>();

  HistoryReader::HistoryContent content;
  std::optional<std::string> failure;
  try {
    const std::optional<std::string> text = fw::ReadSharedFile(Document.Path());
    // Throwing here sends an unreadable file down the same path as the reader's own errors.
    // Exceptions of types not listed below go on to the caller.
    if (!text) throw fw::IOException("it cannot be read");
    content = HistoryReader::ReadHistoryText(*text);
  } catch (const fw::XMLException& e) {
    failure = e.what();
  } catch (const fw::UnsupportedFormatException& e) {
    failure = e.what();
  } catch (const fw::IOException& e) {
    failure = e.what();
  }
  if (failure) {
    // Nothing of the file, and nothing of the one shown before.
    ShowNoRecords();
    fw::MsgBox(FileNotShown(filename, *failure));
    return;
  }

  // Here SerialNumber receives the display's name from the root element, the same text the label
  // shows.
  myRoot->SerialNumber = content.displayName;
  StaticText5().SetText(HistoryStrings::IDS_DisplayName() + content.displayName);
  if (!content.records.empty()) {
    ListBox1().SetColumnCount(HistoryTable::kColumns);
    ListBox1().SetHasHeader(true);
    // The order must match the column constants by which HistoryTable::RowCells fills a row,
    // because the loop assigns the headings by index.
    const std::string headings[HistoryTable::kColumns] = {
        HistoryStrings::IDS_Date(),    HistoryStrings::IDS_WhiteLumY(), HistoryStrings::IDS_Whitexy(),
        HistoryStrings::IDS_WhiteKelvin(), HistoryStrings::IDS_Redxy(), HistoryStrings::IDS_Greenxy(),
        HistoryStrings::IDS_Bluexy()};
    for (int column = 0; column < HistoryTable::kColumns; ++column) {
      ListBox1().SetHeading(column, headings[column]);
      ListBox1().SetColumnAlignment(column, fw::TextAlignment::Right);
    }
  }
  for (const HistoryReader::RecordValues& record : content.records) {
    ListBox1().AddRow(HistoryTable::RowCells(record));
    // Despite its name, aNames collects the luminance cells, read back from the list as shown.
    // They feed both the chart and the white luminance average.
    aNames.push_back(ListBox1().Cell(ListBox1().RowCount() - 1, HistoryTable::kLuminanceColumn));
  }
  // Taken after all rows are in, so it equals the size of aNames, and DrawGrid can divide the
  // width by it.
  numRows = ListBox1().RowCount();

  // One record has nothing to be compared with; a file without records
  // shows the figures of an empty table.
  if (numRows == 1) {
    SetAverages(kNotAvailable, kNotAvailable, kNotAvailable, kNotAvailable, kNotAvailable);
  } else {
    // With no rows these calls yield the text for 0; with two or more they compare each row with
    // the first.
    std::string white, red, green, blue;
    CalcDeltaxy(ListBox1(), HistoryTable::kWhiteColumn, white);
    CalcDeltaxy(ListBox1(), HistoryTable::kRedColumn, red);
    CalcDeltaxy(ListBox1(), HistoryTable::kGreenColumn, green);
    CalcDeltaxy(ListBox1(), HistoryTable::kBlueColumn, blue);
    SetAverages(HistoryTable::WhiteDeltaYFigure(aNames), white, red, green, blue);
  }
  if (content.damaged > 0) fw::MsgBox(RecordsLeftOut(filename, content.damaged));
}

void HistoryWindow::ShowNoRecords() {
  ListBox1().RemoveAllRows();
  aNames.clear();
  // A count of 0 makes DrawGrid stop after the grid and the scale, before it divides by the number
  // of rows.
  numRows = 0;
  StaticText5().SetText(HistoryStrings::IDS_DisplayName());
  SetAverages(kNotAvailable, kNotAvailable, kNotAvailable, kNotAvailable, kNotAvailable);
}

void HistoryWindow::SetAverages(const std::string& whiteDeltaY, const std::string& white, const std::string& red,
                                const std::string& green, const std::string& blue) {
  WhiteDeltaYAverage().SetText(HistoryStrings::IDS_WhiteDeltaY() + whiteDeltaY);
  WhiteDeltaxyAverage().SetText(HistoryStrings::IDS_WhiteDeltaxy() + white);
  RedDeltaxyAverage().SetText(HistoryStrings::IDS_RedDeltaxy() + red);
  GreenDeltaxyAverage().SetText(HistoryStrings::IDS_GreenDeltaxy() + green);
  BlueDeltaxyAverage().SetText(HistoryStrings::IDS_BlueDeltaxy() + blue);
}

// --- averages, chart and conversions -----------------------------------------------------

void HistoryWindow::CalcDeltaxy(const fw::ListBox& list, int64_t column, std::string& result) const {
  std::vector<std::string> cells;
  // The cells are read back from the list, so the drift rests on the shortened chromaticities the
  // user sees, not on the record's full values.
  for (int row = 0; row < list.RowCount(); ++row) cells.push_back(list.Cell(row, static_cast<int>(column)));
  result = HistoryTable::MeanDriftText(cells);
}

void HistoryWindow::DrawGrid(fw::Graphics& g) {
  const double W = GraphCanvas1().Width(), H = GraphCanvas1().Height();
  g.SetDrawingColor(kChartBackground);
  g.FillRectangle(1, 1, W - 1, H - 1);

  g.SetDrawingColor(kGridColour);
  // The grid is measured from the bottom edge, where the scale has its 0. With H = 300 the first
  // loop draws 275 down to 0; the second climbs back from there and adds the line at 300, which
  // the first one skips.
  double y = H;
  while (y > 0) {
    y -= kGridStep;
    g.DrawLine(kGridLeft, y, W, y);
  }
  while (y < H) {
    y += kGridStep;
    g.DrawLine(kGridLeft, y, W, y);
  }
  for (double x = kGridLeft; x < W; x += kGridStep) g.DrawLine(x, 0, x, H - kGridStep);

  g.SetDrawingColor(kFrameColour);
  g.DrawRectangle(kGridLeft, 0, W - kGridLeft, H);
  // One character a line down the left side.
  g.DrawText(HistoryStrings::IDS_Luminance(), 5, 75, 5);
  g.DrawText(HistoryStrings::IDS_TimeofCalibration(), 300, 295, 220);
  for (const ScaleText& scale : kScale) g.DrawText(scale.text, kScaleLeft, scale.y);
  g.DrawText(kUnit, 0, 300);

  if (numRows == 0) return;
  g.SetDrawingColor(kPointColour);
  std::vector<double> xs, ys;
  double x = 0;
  for (size_t i = 0; i < aNames.size(); ++i) {
    // On an 800-pixel canvas four records are 800 / 4 - 5 = 195 apart, and the first is moved by
    // 10, so they stand at 205, 400, 595 and 790. A single record stands at 800 - 5 + 10 - 100 =
    // 705.
    x += W / static_cast<double>(numRows) - kPointInset;
    if (i == 0) x += kFirstPointShift;
    if (numRows == 1) x -= kSinglePointShift;
    // Read with "." alone: a decimal comma drops the fraction, less than a
    // pixel on this scale.
    const double point = H - fw::Val(aNames[i]);
    // The positions are kept for the connecting lines. A luminance of 120.5 on a height of 300
    // gives y = 179.5, since y grows downwards.
    xs.push_back(x);
    ys.push_back(point);
    g.DrawLine(x + kCrossArm, point - kCrossArm, x - kCrossArm, point + kCrossArm);
    g.DrawLine(x - kCrossArm, point - kCrossArm, x + kCrossArm, point + kCrossArm);
  }
  // Starts at the second point and joins each to the one before it, so a single record gets a
  // cross and no line.
  for (size_t i = 1; i < xs.size(); ++i) g.DrawLine(xs[i - 1], ys[i - 1], xs[i], ys[i]);
}

// This and the two methods after it hand over to HistoryReader, so the window and the file reader
// convert colours by the same rules.
void HistoryWindow::FixOldXYZStr(int64_t version, std::string& text) { HistoryReader::FixOldXYZStr(version, text); }

Types::xyYColor HistoryWindow::XYZ2xyY(const XYZColor& colour) { return HistoryReader::XYZ2xyY(colour); }

int64_t HistoryWindow::XYZ2Kelvin(const XYZColor& colour) { return HistoryReader::XYZ2Kelvin(colour); }
