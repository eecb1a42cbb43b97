// Filling the profile manager's list: 300 display profiles in the user's
// profiles folder, each opened, tested and listed, then the list sorted.
// The window opens with this fill, so it should stay well under half a
// second.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "colorsync/color_space.h"
#include "colorsync/icc.h"
#include "fw/files.h"
#include "fw/ui_testing.h"
#include "globals/AppInterface.h"
#include "icc/ICCSupport.h"
#include "test_world/world.h"
#include "utility/ProfileManagement.h"
#include "utility/UtilityApp.h"

namespace {

constexpr int kProfiles = 300;

// Members are built in the order declared, world_, app_, window_, and destroyed in reverse, so
// app_ already exists when the constructor body hands out its address.
class Fixture {
 public:
  Fixture() {
    SetRunningApp(&app_);
    app_.fProfileListWidths = "72%,28%";
    app_.fSortDirection = 1;
    colorsync::Profile p;
    colorsync::Profile::Parse(colorsync::ColorSpace::SRGB().ICCData(), &p);
    colorsync::Header h = p.header();
    h.profileClass = colorsync::kDisplayClass;
    p.SetHeader(h);
    const fw::FolderItem folder = fw::GetSpecialFolder(fw::SpecialFolder::UserProfiles);
    folder.CreateFolders();
    for (int i = 0; i < kProfiles; ++i) {
      // Every third name gets the suffix: "Display 0_low", "Display 1", "Display 2", "Display
      // 3_low", so 100 of the 300. The index keeps the file names distinct, so no file overwrites
      // another.
      const std::string name = "Display " + std::to_string(i) + (i % 3 == 0 ? "_low" : "");
      p.SetTag(colorsync::MakeSignature("desc"), ICCSupport::MakeDescriptionTag(name, h.profileVersion));
      p.WriteFile(folder.Child(name + ".icc").Path());
    }
    app_.fDoingProfileManagement = true;
    window_ = fw::NewWindow<utility::ProfileManagement>();
  }
  ~Fixture() {
    window_->Close();
    SetRunningApp(nullptr);
  }
  utility::ProfileManagement& Window() { return *window_; }

 private:
  test_world::World world_{{.description = "one-display.json", .drivenClock = true}};
  utility::UtilityApp app_;
  std::shared_ptr<utility::ProfileManagement> window_;
};

// The platform variable has to be set before the static fixture opens its window. The last
// argument 0 keeps a value already present in the environment. The fixture is built once, on the
// first call, which falls outside the timed loop.
Fixture& Shared() {
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  static Fixture fixture;
  return fixture;
}

void BM_FillProfileList(benchmark::State& state) {
  utility::ProfileManagement& window = Shared().Window();
  for (auto _ : state) {
    window.DoFillProfilesList();
    benchmark::DoNotOptimize(window.ProfilesListBox.RowCount());
  }
  // A fill that dropped or doubled rows would give a meaningless time, so any count but 300 turns
  // the result into an error.
  if (window.ProfilesListBox.RowCount() != kProfiles) state.SkipWithError("not every profile was listed");
}
BENCHMARK(BM_FillProfileList)->Unit(benchmark::kMillisecond);

}  // namespace
