// The history window's tests: the world of history_env with the main
// application's object running (the History command, the classic colours,
// the beep), records written by the writer for the virtual display, small
// hand-made history files, and what the scripted services heard.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "app/App.h"
#include "history/HistoryWindow.h"
#include "history_env.h"

namespace history_test {

class HistoryWindowTest : public HistoryTest {
 protected:
  void SetUp() override;
  void TearDown() override;

  // A calibration record of the virtual display through the writer: a D65
  // white of that luminance and the sRGB primaries.
  void WriteCalibration(double luminance);
  // A file of the history folder (made when missing) with that content.
  void WriteHistoryFile(const std::string& name, const std::string& text);
  // The writer's file name of the virtual display, without ".xml".
  std::string WriterEntry() const;

  // A record as the writer lays it out, 32 elements, with these colour
  // texts; `elements` below 32 keeps only the first ones.
  static std::string Record(const std::string& version, const std::string& white,
                            const std::string& red = "41.240000;21.260000;1.930000",
                            const std::string& green = "35.760000;71.520000;11.920000",
                            const std::string& blue = "18.050000;7.220000;95.050000", size_t elements = 32,
                            const std::string& date = "3/5/24 2:07 PM");
  // A history document of these records.
  static std::string Document(const std::string& displayName, const std::vector<std::string>& records);

  // The History command; the window it made or brought forward.
  ::HistoryWindow& OpenHistory();
  static std::vector<std::vector<std::string>> Rows(const ::HistoryWindow& window);
  // The five average labels: white Y, white, red, green and blue xy.
  static std::vector<std::string> Averages(const ::HistoryWindow& window);
  // The five labels all ending in "N/A".
  static std::vector<std::string> NotAvailable();
  // What the scripted services recorded of a kind ("message", "beep").
  std::vector<std::string> Heard(const std::string& kind) const;

  std::unique_ptr<App> app_;
};

}  // namespace history_test
