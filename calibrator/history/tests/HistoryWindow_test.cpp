// The history window on the files the writer makes and on hand-made and
// damaged ones: what it lists, what it loads into its table, chart and
// labels, that a damaged file costs one message and never the application,
// and the History command's one window.
#include "history/HistoryWindow.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "fw/fontmetrics.h"
#include "fw/picture.h"
#include "fw/ui_testing.h"
#include "globals/Globals.h"
#include "history_window_env.h"

namespace history_test {
namespace {

// gtest names the suite after the fixture; the window class is ::HistoryWindow.
using HistoryWindow = HistoryWindowTest;

constexpr fw::Color kGrid{255, 192, 192, 0};
constexpr fw::Color kBlack{0, 0, 0, 0};
constexpr fw::Color kWhite{255, 255, 255, 0};

const std::vector<std::string> kHeadings = {"Date",   "White Luminance Y", "White xy", "White Kelvin",
                                            "Red xy", "Green xy",          "Blue xy"};

// Reads the popup's rows from top to bottom, so a comparison with a literal list checks the order
// of the entries as well as their names.
std::vector<std::string> Entries(const ::HistoryWindow& window) {
  std::vector<std::string> rows;
  for (int i = 0; i < window.ComboBox1().RowCount(); ++i) rows.push_back(window.ComboBox1().RowText(i));
  return rows;
}

// The chart as the canvas draws it.
fw::Picture Chart(::HistoryWindow& window) {
  // The picture takes the canvas's own size and the canvas is drawn at 0, 0, so a pixel position
  // in the picture is the same position on the canvas and the tests can use chart coordinates
  // directly.
  fw::Picture picture(window.GraphCanvas1().Width(), window.GraphCanvas1().Height());
  window.GraphCanvas1().DrawInto(picture.GetGraphics(), 0, 0);
  return picture;
}

// Accepts a range of greens instead of one exact value, so a blended pixel at the edge of a line
// still counts. Red and blue must both lie more than 60 below green: white fails because 255 is
// not below 195, and black fails the limit of 120.
bool Green(fw::Color c) { return c.green > 120 && c.red < c.green - 60 && c.blue < c.green - 60; }

// The columns of the chart that hold a green pixel.
std::vector<int> GreenColumns(const fw::Picture& chart) {
  // Scans from left to right and leaves a column at its first green pixel, so the result is
  // ascending and holds no x twice. A chart without a cross gives an empty list.
  std::vector<int> columns;
  for (int x = 0; x < chart.Width(); ++x)
    for (int y = 0; y < chart.Height(); ++y)
      if (Green(chart.Pixel(x, y))) {
        columns.push_back(x);
        break;
      }
  return columns;
}

// Pins the layout that a user sees before touching anything: sizes, captions, colours, and which
// controls are shown. The test writes no history file, so nothing here depends on loaded records.
TEST_F(HistoryWindow, IsBuiltAsDesignedAndOpensOnTheChart) {
  ::HistoryWindow& window = OpenHistory();
  EXPECT_EQ(window.Title(), "Tavrel History");
  EXPECT_EQ(window.Width(), 940);
  EXPECT_EQ(window.Height(), 638);
  EXPECT_FALSE(window.Resizable());
  EXPECT_EQ(window.Kind(), fw::WindowKind::Floating);
  EXPECT_TRUE(window.HasCloseButton());
  EXPECT_FALSE(window.HasBackgroundColor());
  EXPECT_EQ(window.BackgroundColor(), fw::ColorGroup(RunningApp().GetCustomBackColor()));
  EXPECT_EQ(window.ScreenTitle().Text(), "Select the Display you want the History Information for...");
  EXPECT_EQ(window.ComboBox1().Width(), 456);
  EXPECT_EQ(window.StaticText5().Text(), "Display Name: ");
  EXPECT_EQ(window.TabPanel1().Width(), 816);
  EXPECT_EQ(window.TabPanel1().Height(), 345);
  EXPECT_EQ(window.TabPanel1().TabCount(), 2);
  EXPECT_EQ(window.TabPanel1().Caption(0), "Luminance Graph");
  EXPECT_EQ(window.TabPanel1().Caption(1), "Detailed Data...");
  // The tab value and the visibility of the two pages are checked apart, because a page could stay
  // visible while the panel reports the other tab.
  EXPECT_EQ(window.TabPanel1().Value(), 0);
  EXPECT_TRUE(window.GraphCanvas1().IsShown());
  EXPECT_FALSE(window.ListBox1().IsShown());
  EXPECT_EQ(window.ListBox1().Width(), 814);
  EXPECT_EQ(window.ListBox1().Height(), 307);
  EXPECT_EQ(window.ListBox1().FontName(), "Courier");
  EXPECT_TRUE(window.ListBox1().GridLinesHorizontal());
  EXPECT_TRUE(window.ListBox1().GridLinesVertical());
  EXPECT_EQ(window.GraphCanvas1().Width(), 800);
  EXPECT_EQ(window.GraphCanvas1().Height(), 300);
  // Every label takes the classic text colour; the unused ones stay hidden.
  for (int i = 0; i < window.ControlCount(); ++i)
    if (auto* label = dynamic_cast<fw::Label*>(window.ControlAt(i))) {
      // The loop finds the labels by their type, so a label added to the window later is covered
      // without a change here; the name in the failure text tells which one broke.
      EXPECT_EQ(label->TextColor(), RunningApp().GetCustomTextColor()) << label->Name();
    }
  for (const fw::Label* hidden : {&window.Date(), &window.Whitexy(), &window.WhiteKelvin(), &window.Redxy(),
                                  &window.WhiteLuminanceY(), &window.Greenxy(), &window.Bluexy()})
    EXPECT_FALSE(hidden->IsShown()) << hidden->Name();
  // These two controls are kept out of sight by their position, not by being hidden: one starts
  // left of the window's edge, the other beyond its right edge.
  EXPECT_LT(window.EditField1().Left(), 0);
  EXPECT_GT(window.StaticText11().Left(), window.Width());
  // Changing the tab from code must swap the two pages just as the opening state set them: the
  // list appears and the chart goes.
  window.TabPanel1().SetValue(1);
  EXPECT_TRUE(window.ListBox1().IsShown());
  EXPECT_FALSE(window.GraphCanvas1().IsShown());
}

// Goes from the real writer's file to the window, then to another file and back. The way back
// matters: rows, names or labels left over from the previous file would show up as extra or wrong
// entries.
TEST_F(HistoryWindow, ShowsTheWritersRecordsAndReloadsWholeOnAnotherFile) {
  for (double luminance : {100.0, 112.0, 114.0}) WriteCalibration(luminance);
  // Sorts before any host name, so the writer's file is the second entry.
  WriteHistoryFile("0 Archive_History.xml", Document("Archive", {Record("3", "95.047;100;108.883")}));
  ::HistoryWindow& window = OpenHistory();
  ASSERT_EQ(Entries(window), (std::vector<std::string>{"0 Archive_History", WriterEntry()}));
  // With two files the window opens on entry 1, the last in the sorted list, and the rows checked
  // next come from that file.
  EXPECT_EQ(window.ComboBox1().ListIndex(), 1);

  const std::vector<std::vector<std::string>> rows = Rows(window);
  ASSERT_EQ(rows.size(), 3u);
  const char* luminances[] = {"100", "112", "114"};
  for (size_t r = 0; r < rows.size(); ++r) {
    SCOPED_TRACE(r);
    EXPECT_FALSE(rows[r][0].empty());
    EXPECT_EQ(rows[r][1], luminances[r]);
    // The coordinates are cut after three digits, not rounded. White has x = 95.047 / (95.047 +
    // 100 + 108.883) = 0.3127, shown as 0.312; the red y below is 21.26 / 64.43 = 0.32997, shown
    // as 0.329.
    EXPECT_EQ(rows[r][2], "0.312, 0.329");
    EXPECT_EQ(rows[r][3], "6500K");
    EXPECT_EQ(rows[r][4], "0.640, 0.329");
  }
  EXPECT_EQ(window.aNames, (std::vector<std::string>{"100", "112", "114"}));
  EXPECT_EQ(window.numRows, 3);
  EXPECT_EQ(window.StaticText5().Text(), std::string("Display Name: ") + kDisplayName);
  // The 13 is the mean distance from the first record: 112 and 114 lie 12 and 14 above 100, and
  // (12 + 14) / 2 = 13. Differences between neighbours, 12 and 2, would give 7. The xy averages
  // are 0 because the writer helper scales X, Y and Z of white together and keeps the primaries
  // fixed.
  EXPECT_EQ(Averages(window),
            (std::vector<std::string>{"White Delta Y Average: 13", "White Delta xy Average: 0",
                                      "Red Delta xy Average: 0", "Green Delta xy Average: 0",
                                      "Blue Delta xy Average: 0"}));
  ASSERT_TRUE(window.ListBox1().HasHeader());
  for (int c = 0; c < 7; ++c) EXPECT_EQ(window.ListBox1().ColumnAlignment(c), fw::TextAlignment::Right) << c;
  EXPECT_EQ(window.filename, HistoryFolderPath() + "/" + WriterEntry() + ".xml");

  // Setting the index from code loads the file at once, with no event processing in between. The
  // single row proves that the three earlier ones were cleared and not added to.
  window.ComboBox1().SetListIndex(0);
  EXPECT_EQ(Rows(window).size(), 1u);
  EXPECT_EQ(window.aNames, std::vector<std::string>{"100"});
  EXPECT_EQ(window.numRows, 1);
  EXPECT_EQ(window.StaticText5().Text(), "Display Name: Archive");
  // One record has nothing to be compared with, so the averages read "N/A" and not 0, which would
  // claim a measured lack of drift.
  EXPECT_EQ(Averages(window), NotAvailable());

  window.ComboBox1().SetListIndex(1);
  // Compares against the rows saved on opening, so the second load of the same file has to match
  // the first one cell by cell, dates included.
  EXPECT_EQ(Rows(window), rows);
  EXPECT_EQ(window.StaticText5().Text(), std::string("Display Name: ") + kDisplayName);
  EXPECT_EQ(Heard("message"), std::vector<std::string>{});
}

// Guards the width of the first column against the date text as it is really measured in the
// list's font, so a longer date format or a larger font makes the test fail instead of cutting the
// text off on screen.
TEST_F(HistoryWindow, TheDateColumnShowsTheWholeDate) {
  WriteCalibration(100.0);
  ::HistoryWindow& window = OpenHistory();
  const std::vector<std::vector<std::string>> rows = Rows(window);
  ASSERT_EQ(rows.size(), 1u);
  const std::string widths = window.ListBox1().ColumnWidths();
  // The widths come as one comma-separated string; the part before the first comma is the date
  // column.
  const double dateColumn = std::stod(widths.substr(0, widths.find(',')));
  // The cell's text with the margins the list draws around it.
  const double text = fw::CurrentFontMetrics().TextWidth(rows[0][0], window.ListBox1().TextFont());
  EXPECT_LE(text + 12, dateColumn) << rows[0][0] << " in " << widths;
}

// The folder mixes two files that belong in the list with three things that do not. The extension
// is matched without regard to case and is dropped from the entry, so "Old_History.XML" appears as
// "Old_History".
TEST_F(HistoryWindow, ListsTheXmlFilesOfTheFolderInAnyCaseAndNothingElse) {
  const std::string one = Document("Desk Studio Display", {Record("3", "95.047;100;108.883")});
  WriteHistoryFile("Desk_Studio Display_History.xml", one);
  WriteHistoryFile("Old_History.XML", one);
  WriteHistoryFile("notes.txt", "notes");
  // The name contains ".xml" but does not end with it, so a search for the text anywhere in the
  // name would list this file by mistake.
  WriteHistoryFile("host_Desk_History.xml.bad-20240305-140709", "<DisplayHistory>");
  // A directory whose name ends in ".xml" has to be left out too, so the name alone does not
  // decide.
  std::filesystem::create_directories(HistoryFolderPath() + "/Folder.xml");
  ::HistoryWindow& window = OpenHistory();
  EXPECT_EQ(Entries(window), (std::vector<std::string>{"Desk_Studio Display_History", "Old_History"}));
  EXPECT_EQ(window.ComboBox1().ListIndex(), 1);
  EXPECT_EQ(Rows(window).size(), 1u);
}

TEST_F(HistoryWindow, OpensOnTheOnlyFileOrOnNothing) {
  // A missing folder and an empty one differ: the first gives the row "<None>", selected at index
  // 0, the second gives no row at all and index -1. Neither loads a record.
  const struct {
    const char* what;
    std::vector<std::string> files;  // nothing: no history folder at all
    bool folder;
    std::vector<std::string> entries;
    int selected;
    size_t rows;
  } cases[] = {{"no folder", {}, false, {"<None>"}, 0, 0},
               {"an empty folder", {}, true, {}, -1, 0},
               {"one file", {"Only_History.xml"}, true, {"Only_History"}, 0, 1}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // Each case starts from a folder that is gone, so the files of the case before cannot add
    // entries. The folder is then made again where the case asks for it.
    std::filesystem::remove_all(HistoryFolderPath());
    if (c.folder) std::filesystem::create_directories(HistoryFolderPath());
    for (const std::string& file : c.files) WriteHistoryFile(file, Document("Only", {Record("3", "95.047;100;108.883")}));
    ::HistoryWindow& window = OpenHistory();
    EXPECT_EQ(Entries(window), c.entries);
    EXPECT_EQ(window.ComboBox1().ListIndex(), c.selected);
    EXPECT_EQ(Rows(window).size(), c.rows);
    EXPECT_EQ(window.numRows, static_cast<int64_t>(c.rows));
    // The History command returns the open window if there is one, so the window must be closed
    // and its events processed before the next case, or that case would look at the old list.
    window.Close();
    fw::testing::ProcessEvents();
  }
  EXPECT_EQ(Heard("message"), std::vector<std::string>{});
  EXPECT_EQ(Heard("beep"), std::vector<std::string>{});
}

// Puts a damaged file behind a sound one for each kind of damage and checks three things: the
// readable records still load, the user hears one message however many records are bad, and the
// window can go on to another file.
TEST_F(HistoryWindow, ADamagedFileCostsOneMessageAndLeavesOnlyWhatCanBeRead) {
  const std::string good = Record("3", "95.047000;100.000000;108.883000");
  const std::string pretty =
      "<?xml version=\"1.0\"?>\n<DisplayHistory DisplayName=\"Desk\">\n  <!-- kept by hand -->\n  " + good +
      "\n  <Record DateTime=\"3/5/24 2:07 PM\">\n" + [] {
        std::string body;
        // The elements are called E0 to E31, unlike the writer's names, so the record can load
        // only if fields are found by position: 0 is the version, 20 to 23 are white, red, green
        // and blue. The line breaks around the white value have to be trimmed before it is read as
        // 112.
        for (size_t i = 0; i < 32; ++i) {
          const std::string value = i == 0 ? "3" : i == 20 ? "\n      95.047000;112.000000;108.883000\n    "
                                                           : i == 21 ? "41.24;21.26;1.93" : i >= 22 && i <= 23 ? "1;1;1" : "x";
          body += "    <E" + std::to_string(i) + ">" + value + "</E" + std::to_string(i) + ">\n";
        }
        return body;
      }() + "  </Record>\n</DisplayHistory>\n";
  // Damage to the document as a whole leaves no rows, while damage to a record drops that record
  // alone. In the comma case "95,05,100,00" splits into 95, 05, 100 and 00, four fields where a
  // colour has three. The case with two empty whites still expects a single message that counts
  // both.
  const struct {
    const char* what;
    std::string text;
    std::vector<std::string> luminances;
    const char* message;  // a part of the one message; nullptr: none
    // A file read whole without records keeps the figures of an empty
    // table; a broken one shows "N/A" as one record does.
    std::vector<std::string> averagesOfNone = {};
  } cases[] = {
      {"not XML", "<DisplayHistory DisplayName=\"Desk\">" + good, {}, "cannot be shown: not well-formed XML"},
      {"another document", "<DisplayInformation><Record/></DisplayInformation>", {}, "is not \"DisplayHistory\""},
      {"a record of 10 fields", Document("Desk", {Record("3", "1;2;3", "1;2;3", "1;2;3", "1;2;3", 10), good}),
       {"100"}, "holds 1 damaged record, which is not shown"},
      {"an element without text", Document("Desk", {good, Record("3", ""), Record("3", "  ")}), {"100"},
       "holds 2 damaged records"},
      {"a colour of four comma fields", Document("Desk", {Record("2", "95,05,100,00"), good}), {"100"},
       "holds 1 damaged record"},
      {"a colour that is no number", Document("Desk", {Record("3", "95.047;abc;108.883"), good}), {"100"},
       "holds 1 damaged record"},
      {"pretty-printed", pretty, {"100", "112"}, nullptr},
      {"no records", Document("Desk", {}), {}, nullptr,
       {"White Delta Y Average: 0", "White Delta xy Average: 0", "Red Delta xy Average: 0",
        "Green Delta xy Average: 0", "Blue Delta xy Average: 0"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    std::filesystem::remove_all(HistoryFolderPath());
    WriteHistoryFile("A_History.xml", Document("Before", {good, good}));
    WriteHistoryFile("B_History.xml", c.text);
    ::HistoryWindow& window = OpenHistory();
    // The file under test is B, which sorts last and is therefore the one the window opens on. If
    // that changed, the checks below would read the sound file A, so the test stops here.
    ASSERT_EQ(window.ComboBox1().ListIndex(), 1);
    std::vector<std::string> luminances;
    for (const auto& row : Rows(window)) luminances.push_back(row[1]);
    EXPECT_EQ(luminances, c.luminances);
    EXPECT_EQ(window.aNames, c.luminances);
    // The row count kept by the window must follow the records that were loaded, not the records
    // found in the file.
    EXPECT_EQ(window.numRows, window.ListBox1().RowCount());
    if (!c.averagesOfNone.empty()) {
      EXPECT_EQ(Averages(window), c.averagesOfNone);
    } else if (c.luminances.size() < 2) {
      EXPECT_EQ(Averages(window), NotAvailable());
    }
    const std::vector<std::string> messages = Heard("message");
    if (c.message) {
      ASSERT_EQ(messages.size(), 1u);
      // The message has to carry the full path, so that the user can find the damaged file.
      EXPECT_NE(messages[0].find(HistoryFolderPath() + "/B_History.xml"), std::string::npos) << messages[0];
      EXPECT_NE(messages[0].find(c.message), std::string::npos) << messages[0];
    } else {
      EXPECT_EQ(messages, std::vector<std::string>{});
    }
    // The earlier file loads again whole.
    window.ComboBox1().SetListIndex(0);
    EXPECT_EQ(Rows(window).size(), 2u);
    EXPECT_EQ(window.StaticText5().Text(), "Display Name: Before");
    window.Close();
    fw::testing::ProcessEvents();
    // The transcript belongs to the services, which outlive the window. Without clearing it the
    // next case would count this case's message as its own.
    services_->ClearTranscript();
  }
  EXPECT_EQ(fw::testing::TakeUnhandledExceptions(), std::vector<std::string>{});
}

// The file disappears after the window has listed it. Choosing its entry must clear what B had
// loaded, so that the old figures do not stand under the new name.
TEST_F(HistoryWindow, AFileThatCannotBeReadEmptiesTheWindow) {
  WriteHistoryFile("A_History.xml", Document("Desk", {Record("3", "95.047;100;108.883")}));
  WriteHistoryFile("B_History.xml", Document("Other", {Record("3", "95.047;100;108.883")}));
  ::HistoryWindow& window = OpenHistory();
  ASSERT_EQ(Rows(window).size(), 1u);
  std::filesystem::remove(HistoryFolderPath() + "/A_History.xml");
  window.ComboBox1().SetListIndex(0);
  EXPECT_EQ(Rows(window).size(), 0u);
  EXPECT_EQ(window.numRows, 0);
  EXPECT_EQ(window.aNames, std::vector<std::string>{});
  EXPECT_EQ(window.StaticText5().Text(), "Display Name: ");
  EXPECT_EQ(Averages(window), NotAvailable());
  ASSERT_EQ(Heard("message").size(), 1u);
  EXPECT_NE(Heard("message")[0].find("A_History.xml\" cannot be shown"), std::string::npos);
  // A name that makes no file of the folder only beeps.
  window.HandleTargetsPopupHit(0, "a/b");
  // The slash would lead out of the folder's own files, so the name is refused with a beep. The
  // message count stays at 1, the one from the missing file above.
  EXPECT_EQ(Heard("beep").size(), 1u);
  EXPECT_EQ(Heard("message").size(), 1u);
}

// Checks single pixels of the drawn chart. The height of a cross is 300 minus the luminance, so
// 100 lies at y = 200 and 150 at y = 150; the x positions depend on how many records share the
// width.
TEST_F(HistoryWindow, TheChartHasItsGridFrameAndOneCrossPerRecord) {
  const struct {
    std::vector<const char*> luminances;
    std::vector<int> crosses;  // x of each cross
  } cases[] = {{{}, {}}, {{"100"}, {705}}, {{"100", "150"}, {405, 800}}, {{"100", "150", "120"}, {272, 533, 795}}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.luminances.size());
    std::vector<std::string> records;
    for (const char* y : c.luminances) records.push_back(Record("3", std::string("95.047;") + y + ";108.883"));
    std::filesystem::remove_all(HistoryFolderPath());
    WriteHistoryFile("Only_History.xml", Document("Desk", records));
    ::HistoryWindow& window = OpenHistory();
    const fw::Picture chart = Chart(window);
    // These samples lie at y = 10 and y = 50, far above the crosses, whose highest point is near y
    // = 147, so the same values hold for every case.
    EXPECT_EQ(chart.Pixel(75, 10), kGrid);
    EXPECT_EQ(chart.Pixel(60, 10), kWhite);
    EXPECT_EQ(chart.Pixel(60, 50), kGrid);  // a horizontal line
    EXPECT_EQ(chart.Pixel(50, 10), kBlack);
    EXPECT_EQ(chart.Pixel(799, 10), kBlack);
    for (size_t i = 0; i < c.crosses.size(); ++i) {
      const int x = c.crosses[i];
      const int y = 300 - std::stoi(c.luminances[i]);
      // The arms of the cross (the last one is cut by the right edge).
      EXPECT_TRUE(Green(chart.Pixel(x - 3, y - 3))) << x;
      EXPECT_TRUE(Green(chart.Pixel(x - 3, y + 3))) << x;
      if (x + 3 < 800) {
        EXPECT_TRUE(Green(chart.Pixel(x + 3, y + 3))) << x;
      }
    }
    if (c.crosses.empty()) {
      EXPECT_EQ(GreenColumns(chart), std::vector<int>{});
    }
    if (c.crosses.size() == 2) {
      // The line between the two crosses.
      EXPECT_TRUE(Green(chart.Pixel(602, 175)) || Green(chart.Pixel(602, 176)) || Green(chart.Pixel(602, 174)));
    }
    window.Close();
    fw::testing::ProcessEvents();
  }
}

// Covers the life of the window: the command is given twice while it is open, then again after it
// was closed.
TEST_F(HistoryWindow, TheHistoryCommandKeepsOneWindowAndTheRowNoneLoadsNothing) {
  ::HistoryWindow& first = OpenHistory();
  EXPECT_TRUE(first.Visible());
  EXPECT_EQ(Entries(first), std::vector<std::string>{"<None>"});
  EXPECT_EQ(&OpenHistory(), &first);
  // Row 0 is selected from the start, so the step through -1 turns choosing "<None>" into a real
  // change. The row must then load nothing and, unlike a refused name, must not beep.
  first.ComboBox1().SetListIndex(-1);
  first.ComboBox1().SetListIndex(0);
  EXPECT_EQ(Rows(first).size(), 0u);
  EXPECT_EQ(first.numRows, 0);
  EXPECT_EQ(first.StaticText5().Text(), "Display Name: ");
  EXPECT_EQ(Heard("beep"), std::vector<std::string>{});
  EXPECT_EQ(Heard("message"), std::vector<std::string>{});

  // Closed, the next command builds a new window, which lists the files again.
  WriteCalibration(100);
  first.Close();
  fw::testing::ProcessEvents();
  // The global pointer has to be empty once the close is processed, because the next History
  // command relies on it to tell whether a window is still open.
  EXPECT_EQ(Globals::gHistory, nullptr);
  ::HistoryWindow& second = OpenHistory();
  EXPECT_EQ(Entries(second), std::vector<std::string>{WriterEntry()});
  EXPECT_EQ(Rows(second).size(), 1u);
  EXPECT_EQ(app_->ToolWindow("History"), &second);
}

}  // namespace
}  // namespace history_test
