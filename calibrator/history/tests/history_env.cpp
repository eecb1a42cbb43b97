/*
 * Runs the history tests in a simulated world described by a piece of JSON with one display and
 * one colorimeter on it. SetUp builds that world first and then takes the folder and the services
 * from it, so the path helpers and the writer helper need SetUp to have run.
 */
#include "history_env.h"

#include "globals/DisplayErrorDial.h"
#include "history/DisplayHistory.h"
#include "prefs/Utils.h"


namespace history_test {
namespace {

std::string Description() {
  return std::string(R"({
    "displays": [ { "id": 1, "main": true, "bounds": { "x": 0, "y": 0, "width": 1920, "height": 1080 },
                    "edid": { "vendor": "TVR", "product": 4097, "serial": 1001, "name": "Tavrel Sim 24" } } ],
    "colorimeters": [ { "kind": "H", "serial": ")") +
         kSensorSerial + R"(", "display": 1 } ] })";
}

}  // namespace

void HistoryTest::SetUp() {
  world_ = std::make_unique<test_world::World>(
      test_world::Options{.description = Description(), .tracker = true, .sensor = "CTavrelH"});
  folder_ = world_->Folder();
  services_ = world_->ServicesPointer();
  for (int i = 0; i < 33; ++i) ramp_.push_back(Colour(i));
}

void HistoryTest::TearDown() { world_.reset(); }

std::string HistoryTest::HistoryFolderPath() const {
  return folder_ + "/config/Morvaleen/Tavrel X2/" + DisplayHistory::HistoryFolderName();
}

std::string HistoryTest::HistoryFilePath() const {
  return HistoryFolderPath() + "/" + DisplayHistory::HistoryFileName(Utils::GetComputerName(), kDisplayName);
}

std::vector<std::string> HistoryTest::Names(const std::string& folder) { return test_world::FileNames(folder); }

void HistoryTest::ExpectErrorWindow() {
  // The step holds its own share of the list, so it can still store the message when the window
  // appears later.
  test_world::AnswerErrorWindow([errors = errors_](DisplayErrorDial& dialog) { errors->push_back(dialog.msg.Text()); });
}

std::vector<std::string> HistoryTest::TakeErrors() {
  std::vector<std::string> out = std::move(*errors_);
  errors_->clear();
  return out;
}

// The three components grow at different rates, so swapped entries or components show: entry 2 is
// 2.5, 5, 6.1.
plugins::XYZColor HistoryTest::Colour(int i) { return {0.5 + i, 1.0 + 2 * i, 0.1 + 3 * i}; }

// The colours 100 to 104 lie outside the ramp's 0 to 32, so none equals a ramp entry.
void HistoryTest::WriteGreyRecord(int64_t process) {
  DisplayHistory::WriteFile(process, Colour(100), Colour(101), Colour(102), Colour(103), Colour(104), 0, ramp_, 0,
                            ramp_, 0, ramp_, 15, ramp_);
}

}  // namespace history_test
