/*
 * Builds the process-wide state that the record tests run on and gives them short access to it.
 * SetUp makes the test world and empties the record store. A test then calls StartUp, or
 * NewTracker alone, before it asks Display for an object, because the display list lives in
 * Globals::gGammaTracker. ShutDown followed by StartUp plays a restart, with the record files left
 * in place between the two. TakeMessages reads the services' transcript on from where its last
 * call stopped.
 */
#include "records_env.h"

#include <filesystem>
#include <fstream>

#include "displayinfo/DisplayInfo.h"
#include "fw/exceptions.h"
#include "fw/files.h"
#include "globals/Globals.h"

namespace records_test {

namespace fs = std::filesystem;

bool FakeApp::GetExceptionData(const std::exception& error, int64_t& number, std::string& name) const {
  // The pointer form of dynamic_cast gives null on a mismatch instead of throwing, so a
  // fw::RuntimeException yields 1 and "Kind1", any other exception 2 and "Kind2".
  number = dynamic_cast<const fw::RuntimeException*>(&error) ? 1 : 2;
  name = "Kind" + std::to_string(number);
  return false;
}

std::string TwoDisplaysDescription() { return sim_testing::DescriptionFile("two-displays.json"); }

std::string RecordFile(const std::string& fields) {
  return "<?xml version=\"1.0\" encoding=\"UTF-8\"?><DisplayInformation DisplayName=\"x\"><Record "
         "DateTime=\"d t\">" +
         fields + "</Record></DisplayInformation>";
}

void RecordsTest::SetUp() {
  world_ = std::make_unique<test_world::World>(test_world::Options{
      .description = TwoDisplaysDescription(), .machine = true, .app = &app_, .plugins = true});
  dir_ = world_->Folder();
  services_ = world_->ServicesPointer();
  DisplayInfo::ClearStore();
}

void RecordsTest::TearDown() {
  world_.reset();
  // The store is static and outlives the fixture, so it is emptied at both ends of a test.
  DisplayInfo::ClearStore();
}

void RecordsTest::UseDisplays(const std::string& description) {
  world_->UseDescription(description);
  NewTracker();
}

void RecordsTest::NewTracker() {
  Globals::gGamma = plugins::Lumtra();
  Globals::gGammaTracker = plugins::LumtraTracker::New();
  Globals::gGammaTracker.Initialize(0);
}

void RecordsTest::StartUp() {
  Globals::LoadPreferences();
  ASSERT_TRUE(Globals::Constructor());
}

void RecordsTest::ShutDown() {
  Globals::gRBA.reset();
  Globals::Destructor();
  Globals::gGamma = plugins::Lumtra();
  Globals::gNewPrefs.reset();
}

plugins::Lumtra RecordsTest::Display(int position) const {
  plugins::Lumtra gamma = Globals::gGammaTracker.GetFirstGammaObject();
  // Display(1) takes one step from the first object; a position past the end gives a nil object.
  for (int i = 0; i < position && !gamma.IsNil(); ++i) gamma = Globals::gGammaTracker.GetNextGammaObject(gamma);
  return gamma;
}

std::string RecordsTest::RecordFolderPath() const {
  return dir_ + "/config/Morvaleen/Tavrel X2/DisplayInformation";
}

std::vector<std::string> RecordsTest::FileNames() const {
  std::vector<std::string> names;
  for (const fw::FolderItem& f : fw::FolderItem(RecordFolderPath()).Children()) names.push_back(f.Name());
  return names;
}

std::string RecordsTest::FileText(const std::string& name) const {
  return fw::ReadFile(RecordFolderPath() + "/" + name).value_or("<no file>");
}

void RecordsTest::PutFile(const std::string& name, const std::string& text) const {
  // A test may put a file before the first start, when the folder need not exist yet.
  fs::create_directories(RecordFolderPath());
  std::ofstream(RecordFolderPath() + "/" + name, std::ios::binary) << text;
}

void RecordsTest::PutSystemFile(const std::string& path, const std::string& text) const {
  world_->PutSystemFile(path, text);
}

std::vector<RecordsTest::Shown> RecordsTest::TakeMessages() {
  std::vector<Shown> out;
  const auto& transcript = services_->Transcript();
  for (size_t i = seen_; i < transcript.size(); ++i) {
    if (transcript[i].kind != "message") continue;
    Shown s{transcript[i].text, ""};
    // "title: " is 7 characters long, so the rest of the detail is the title; with none, it stays
    // empty.
    for (const std::string& d : transcript[i].details)
      if (d.rfind("title: ", 0) == 0) s.title = d.substr(7);
    out.push_back(s);
  }
  // Entries of other kinds count as seen too.
  seen_ = transcript.size();
  return out;
}

}  // namespace records_test
