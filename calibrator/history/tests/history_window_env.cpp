/*
 * Adds a running application to the history world and gives the window tests their input and their
 * readings. Files come either from the real writer or as hand-made text put together from records
 * and a document around them. They must be in place before the window opens, since it lists the
 * folder when it is built; the remaining helpers read back its table, its averages and what the
 * services recorded.
 */
#include "history_window_env.h"

#include <filesystem>
#include <fstream>

#include "fw/format.h"
#include "fw/ui_testing.h"
#include "globals/Globals.h"
#include "history/DisplayHistory.h"
#include "prefs/Utils.h"

namespace history_test {
namespace {

// The elements of a record in the writer's order; 20 to 23 are the colours.
const char* const kElements[] = {
    "Version",         "DateCreated",       "TimeCreated",         "SerialNumber",  "Manufacturer",
    "ModelName",       "DisplayName",       "ComputerName",        "DisplayType",   "DisplayTechnology",
    "BacklightTechnology", "ApplicationID", "ApplicationVersion",  "Platform",      "Process",
    "VisualOrMeasured", "SensorType",       "SensorVersion",       "SensorSerialNumber", "Black",
    "White",           "Red",               "Green",               "Blue",          "RedCount",
    "GrnCount",        "BluCount",          "WhiCount",            "RedRamp",       "GrnRamp",
    "BluRamp",         "WhiRamp"};

// The colour is given for a luminance of 100 and scaled as a whole, which keeps its xy: white at
// 112 becomes about 106.45, 112, 121.95.
plugins::XYZColor Scaled(double X, double Y, double Z, double luminance) {
  return {X * luminance / 100, Y * luminance / 100, Z * luminance / 100};
}

}  // namespace

void HistoryWindowTest::SetUp() {
  HistoryTest::SetUp();
  app_ = std::make_unique<App>();
}

void HistoryWindowTest::TearDown() {
  // The windows go first, while the application they belong to still exists; the world that the
  // base class built goes last.
  fw::testing::CloseAllWindows();
  fw::SetUserLocale("");
  EXPECT_EQ(fw::testing::TakeUnhandledExceptions(), std::vector<std::string>{});
  app_.reset();
  // The global outlives the fixture, so a pointer left here would reach the next test.
  Globals::gHistory = nullptr;
  HistoryTest::TearDown();
}

void HistoryWindowTest::WriteCalibration(double luminance) {
  DisplayHistory::WriteFile(1, Scaled(0.2, 0.2, 0.2, 100), Scaled(95.047, 100, 108.883, luminance),
                            {41.24, 21.26, 1.93}, {35.76, 71.52, 11.92}, {18.05, 7.22, 95.05}, 0, ramp_, 0, ramp_, 0,
                            ramp_, 15, ramp_);
}

// Makes the folder when it is missing and replaces a file of the same name. The stream is a
// temporary, so the text is written and the file closed before the function returns.
void HistoryWindowTest::WriteHistoryFile(const std::string& name, const std::string& text) {
  std::filesystem::create_directories(HistoryFolderPath());
  std::ofstream(HistoryFolderPath() + "/" + name) << text;
}

// Cuts the four characters of ".xml", because the popup shows names without the extension.
std::string HistoryWindowTest::WriterEntry() const {
  const std::string name = DisplayHistory::HistoryFileName(Utils::GetComputerName(), kDisplayName);
  return name.substr(0, name.size() - 4);
}

// Values go in unescaped, and fields without a parameter get "1". A smaller element count cuts the
// record short: 10 ends it before the colours at 20 to 23. A count above 32 adds nothing.
std::string HistoryWindowTest::Record(const std::string& version, const std::string& white, const std::string& red,
                                      const std::string& green, const std::string& blue, size_t elements,
                                      const std::string& date) {
  std::string text = "<Record DateTime=\"" + date + "\">";
  for (size_t i = 0; i < elements && i < std::size(kElements); ++i) {
    const std::string name = kElements[i];
    const std::string value = i == 0 ? version : i == 20 ? white : i == 21 ? red : i == 22 ? green : i == 23 ? blue : "1";
    text += "<" + name + ">" + value + "</" + name + ">";
  }
  return text + "</Record>";
}

std::string HistoryWindowTest::Document(const std::string& displayName, const std::vector<std::string>& records) {
  std::string text = "<?xml version=\"1.0\" encoding=\"UTF-8\"?><DisplayHistory DisplayName=\"" + displayName + "\">";
  for (const std::string& record : records) text += record;
  return text + "</DisplayHistory>";
}

::HistoryWindow& HistoryWindowTest::OpenHistory() {
  app_->DoMenuItemHistory();
  auto* window = dynamic_cast<::HistoryWindow*>(Globals::gHistory);
  // Fails the test with a clear text instead of returning a reference made from a null pointer.
  if (!window) throw std::runtime_error("the History command made no history window");
  return *window;
}

std::vector<std::vector<std::string>> HistoryWindowTest::Rows(const ::HistoryWindow& window) {
  std::vector<std::vector<std::string>> rows;
  for (int r = 0; r < window.ListBox1().RowCount(); ++r) {
    rows.emplace_back();
    for (int c = 0; c < window.ListBox1().ColumnCount(); ++c) rows.back().push_back(window.ListBox1().Cell(r, c));
  }
  return rows;
}

std::vector<std::string> HistoryWindowTest::Averages(const ::HistoryWindow& window) {
  return {window.WhiteDeltaYAverage().Text(), window.WhiteDeltaxyAverage().Text(), window.RedDeltaxyAverage().Text(),
          window.GreenDeltaxyAverage().Text(), window.BlueDeltaxyAverage().Text()};
}

// Keeps the order of Averages, so the two lists can be compared directly.
std::vector<std::string> HistoryWindowTest::NotAvailable() {
  return {"White Delta Y Average: N/A", "White Delta xy Average: N/A", "Red Delta xy Average: N/A",
          "Green Delta xy Average: N/A", "Blue Delta xy Average: N/A"};
}

// Reads without clearing, so the counts grow through a test until the transcript is cleared.
std::vector<std::string> HistoryWindowTest::Heard(const std::string& kind) const {
  std::vector<std::string> texts;
  for (const fw::TranscriptEntry& e : services_->Transcript())
    if (e.kind == kind) texts.push_back(e.text);
  return texts;
}

}  // namespace history_test
