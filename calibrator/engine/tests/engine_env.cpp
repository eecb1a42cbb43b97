/*
 * Builds the simulated setup the engine tests run in, with shorthand for running code lists,
 * answering windows and saving profiles. StartWorld turns a JSON description into a test world,
 * then brings the application up on it in order: preferences, the Globals objects, the colorimeter
 * and last the grey solver. Globals is shared by the whole process, so the helpers act on whatever
 * world was started last. Answers to modal windows are queued before the run that opens them; the
 * queued steps write to shared lists, which TakeErrors and TakeQuestions hand over and empty.
 */
#include "engine_env.h"

#include "fw/clock.h"
#include "fw/ui_testing.h"
#include "dialogs/OKCancelDialog.h"
#include "displayinfo/DisplayInfo.h"
#include "globals/DisplayErrorDial.h"
#include "globals/Globals.h"
#include "history/DisplayHistory.h"
#include "icc/ICCSupport.h"
#include "prefs/XmlPreferences.h"

namespace engine_test {
namespace {

constexpr int64_t kGreySolver = 1;  // LumtraTracker.kGTCalG

}  // namespace

std::string World::Description() const {
  return R"({ "displays": [ { "id": 1, "connector": "SIM-1",
      "bounds": { "x": 0, "y": 0, "width": 1920, "height": 1080 }, "capacity": )" + std::to_string(capacity) + R"(,
      "edid": { "vendor": "TVR", "product": 4097, "serial": 1001, "name": "Tavrel Sim 24", "widthCm": 53, "heightCm": 30 },
      )" + model + ", " + controls + R"( } ],
    "colorimeters": [ )" + colorimeter + R"( ], "room": { "lux": 120 } )" + extra + " }";
}

void EngineTest::SetUp() { StartWorld(World()); }

void EngineTest::StartWorld(const World& world) { StartWorld(world.Description()); }

void EngineTest::StartWorld(const std::string& description) {
  // SetUp has already started the default world, so a test that asks for its own gets here with
  // one running, which has to go first.
  if (world_) TearDown();
  world_ = std::make_unique<test_world::World>(test_world::Options{.description = description, .translations = translations_});
  folder_ = world_->Folder();
  services_ = world_->ServicesPointer();
  fw::SetClockSource(nullptr);  // the sim clock of this world
  app_ = std::make_unique<App>();
  Globals::LoadPreferences();
  // A failed ASSERT returns from this function only: the later start-up steps are skipped, and the
  // caller goes on with the failure recorded.
  ASSERT_TRUE(Globals::Constructor());
  Globals::OpenSensor(3);
  Globals::gSensor.Initialize(0, 0);
  ASSERT_TRUE(Globals::gSensor.DeviceIsPresent());
  MakeGreySolver();
}

void EngineTest::MakeGreySolver() {
  Globals::gGammaTracker.ReplaceCurrent(kGreySolver);
  Globals::RefreshGammaObject();
}

void EngineTest::TearDown() {
  world_.reset();
  app_.reset();
  folder_.clear();
}

int64_t EngineTest::RunList(HeadlessHost& host, CodeListTask& task) {
  host.Bind(task, 0);
  // Run and Continue return true once the run has ended, so a list that keeps waiting without
  // reaching an end would loop here forever.
  for (bool ended = host.Run(); !ended;) ended = host.Continue();
  return host.Result();
}

int64_t EngineTest::RunList(const std::string& codes, HeadlessHost::Form form) {
  CodeListTask task(CodeListTask::ParseCodes(codes));
  HeadlessHost host(form);
  return RunList(host, task);
}

void EngineTest::ExpectErrorWindow(int count) {
  for (int i = 0; i < count; ++i) {
    // The step holds its own reference to the list, so it stays valid even if the step outlives
    // the fixture.
    test_world::AnswerErrorWindow([errors = errors_](DisplayErrorDial& dialog) {
      errors->push_back(dialog.msg.Text() + (dialog.what.Text().empty() ? "" : " | " + dialog.what.Text()));
    });
  }
}

std::vector<std::string> EngineTest::TakeErrors() {
  std::vector<std::string> out = std::move(*errors_);
  errors_->clear();
  return out;
}

void EngineTest::ExpectQuestion(const std::string& answer) {
  fw::testing::QueueModalStep([questions = questions_, answer](fw::Window& w) {
    auto& box = dynamic_cast<OKCancelDialog&>(w);
    questions->push_back(box.m_Message().Text());
    // Any other caption falls back to Cancel, so a misspelt answer fails the expectation below but
    // still closes the box.
    fw::PushButton& button = box.m_OK().Caption() == answer ? box.m_OK() : box.m_Cancel();
    EXPECT_EQ(button.Caption(), answer);
    fw::testing::Click(button);
  });
}

std::vector<std::string> EngineTest::TakeQuestions() {
  std::vector<std::string> out = std::move(*questions_);
  questions_->clear();
  return out;
}

std::vector<std::string> EngineTest::Messages() const { return world_->Messages(); }

int64_t EngineTest::Save(const std::string& name) {
  const plugins::Lumtra& gamma = Globals::gGamma;
  const std::vector<uint8_t> tag = ICCSupport::MV02_Write1(gamma);
  // The first 8 bytes of the tag are left out of the payload; a tag of 8 bytes or fewer gives an
  // empty one.
  const std::string payload = tag.size() > 8 ? std::string(tag.begin() + 8, tag.end()) : std::string();
  const double targetGamma = gamma.GetTargetGamma();
  return plugins::SaveProfileToDisk(gamma, name, payload, targetGamma == -1 || targetGamma == 0 ? 0 : 1, true);
}

std::string EngineTest::AssignedProfile() const {
  std::string path;
  Globals::gGamma.GetProfilePath(path);
  return path;
}

std::vector<std::string> EngineTest::ProfileFiles() const { return Names(folder_ + "/data/icc"); }

std::string EngineTest::HistoryFolder() const {
  return folder_ + "/config/Morvaleen/Tavrel X2/" + DisplayHistory::HistoryFolderName();
}

std::string EngineTest::RecordFolder() const { return DisplayInfo::RecordFolder("Morvaleen", "Tavrel X2").Path(); }

std::vector<std::string> Names(const std::string& folder) { return test_world::FileNames(folder); }

std::string Read(const std::string& path) { return test_world::ReadText(path); }

}  // namespace engine_test
