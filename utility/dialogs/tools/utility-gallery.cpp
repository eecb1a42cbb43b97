// utility-gallery OUTDIR: draws the tray utility's windows offscreen, on the
// driven clock, and writes one PNG per window into OUTDIR so that their look
// can be reviewed from one folder: alert.png (an alert with Cancel and the
// "Don't show this again" box), error.png (the error window for code 255),
// splash.png (the About window), the four pages of the preferences dialog
// that have tabs, on fresh preferences (preferences-general.png,
// preferences-roomlight.png, preferences-certification.png and
// preferences-recalibration.png), profile-manager.png (the profile manager
// listing two profiles, the display's current one bold and the other
// selected), profile-manager-legend.png (its special-keys legend) and
// profile-manager-colours.png (every row colour) and profile-manager-set.png
// (a selected room-light set highlighted, the title naming the display). A
// development tool, not part of the utility.
#include <cstdio>
#include <exception>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "fw/events.h"
#include "fw/files.h"
#include "fw/ui_testing.h"
#include "globals/ErrorDisplay.h"
#include "globals/Globals.h"
#include "prefs/T3U_Prefs.h"
#include "texts/STRs.h"
#include "test_world/world.h"
#include "utility/AlertDialog.h"
#include "colorsync/color_space.h"
#include "colorsync/icc.h"
#include "icc/ICCSupport.h"
#include "quadrel/quadrel.h"
#include "fw/screens.h"
#include "utility/DisplayErrorDial.h"
#include "utility/PreferencesDialog.h"
#include "utility/ProfileManagement.h"
#include "utility/SplashScreen.h"
#include "utility/UtilityApp.h"

namespace {

bool Grab(fw::Window& window, const fw::FolderItem& folder, const std::string& name) {
  fw::AllowEventsFor(2);
  const std::string path = folder.Child(name).Path();
  if (fw::testing::GrabToPNG(window, path)) return true;
  std::fprintf(stderr, "utility-gallery: cannot write %s\n", path.c_str());
  return false;
}

// A display profile named `name` in the user's profiles folder: the sRGB
// space under that description. Its path; empty when it cannot be written.
std::string WriteProfile(const std::string& name) {
  colorsync::Profile p;
  if (colorsync::Profile::Parse(colorsync::ColorSpace::SRGB().ICCData(), &p) != colorsync::Status::kOk) return "";
  colorsync::Header h = p.header();
  h.profileClass = colorsync::kDisplayClass;
  p.SetHeader(h);
  p.SetTag(colorsync::MakeSignature("desc"), ICCSupport::MakeDescriptionTag(name, h.profileVersion));
  const fw::FolderItem folder = fw::GetSpecialFolder(fw::SpecialFolder::UserProfiles);
  folder.CreateFolders();
  const std::string path = folder.Child(name + ".icc").Path();
  return p.WriteFile(path) == colorsync::Status::kOk ? path : "";
}

}  // namespace

int main(int argc, char** argv) {
  // An option ("--help", "-h") is no folder name: it gets the usage line
  // instead of a folder of pictures named after it.
  if (argc != 2 || argv[1][0] == '-') {
    std::fprintf(stderr, "usage: utility-gallery OUTDIR\n");
    return 2;
  }
  try {
    test_world::World world({.description = "one-display.json",
                             .applicationName = "utility-gallery",
                             .drivenClock = true});
    if (!world.ok()) return 1;
    fw::SetApplicationFolders(TAVREL_RESOURCES, TAVREL_RESOURCES);
    const fw::FolderItem folder(argv[1]);
    if (!folder.CreateFolders() && !folder.IsFolder()) {
      std::fprintf(stderr, "utility-gallery: cannot make the folder %s\n", folder.Path().c_str());
      return 1;
    }
    utility::UtilityApp app;
    SetRunningApp(&app);
    utility::InstallErrorWindow();
    bool ok = true;

    auto alert = fw::NewWindow<utility::AlertDialog>(
        "Your display \"Studio Left\" is due for recalibration. Calibrating it now keeps its colours true.", false,
        true);
    alert->Show();
    ok = Grab(*alert, folder, "alert.png") && ok;
    alert->Dispose();

    fw::testing::QueueModalStep([&](fw::Window& window) {
      ok = Grab(window, folder, "error.png") && ok;
      fw::testing::PressKey(window, "\r");
    });
    Utils::DisplayError("The colorimeter did not answer in time.", 255, "/build/calibration/gamma/Gamma.cpp",
                        "LoadCalibration", false, 0);

    auto splash = fw::NewWindow<utility::SplashScreen>(false, false, 15);
    ok = Grab(*splash, folder, "splash.png") && ok;
    splash->Dispose();


    const std::string current = WriteProfile("Studio Daylight");
    WriteProfile("Studio Evening");
    if (!current.empty() && !fw::Screens().empty()) quadrel::SetProfile(fw::Screens().front().displayID, current);
    app.fProfileListWidths = "72%,28%";
    app.fDoingProfileManagement = true;
    auto manager = fw::NewWindow<utility::ProfileManagement>();
    app.fProfileManagement = manager;
    if (manager->ProfilesListBox.RowCount() == 2) manager->ProfilesListBox.SetListIndex(1);
    ok = manager->ProfilesListBox.RowCount() == 2 && Grab(*manager, folder, "profile-manager.png") && ok;

    // The special-keys legend in the information area.
    fw::testing::PressKey(*manager, "?");
    ok = Grab(*manager, folder, "profile-manager-legend.png") && ok;
    fw::testing::PressKey(*manager, "?");

    // Every row colour: the set member, the four categories with their keys
    // on, and the plain stripes (also below the last row).
    using PM = utility::ProfileManagement;
    fw::ListBox& list = manager->ProfilesListBox;
    list.SetListIndex(-1);
    manager->fLastIndex = -1;
    manager->RefreshUIFromSelection();
    const struct {
      const char* name;
      int64_t flags;
    } rows[] = {{"Office_med (room-light set member)", PM::kFlagSetMember | PM::kFlagLUT},
                {"sRGB Custom (protected)", PM::kFlagProtected | PM::kFlagLUT},
                {"Windows (cross-platform)", PM::kFlagCrossPlatform | PM::kFlagLUT},
                {"Cube (3D lookup table)", PM::kFlag3DLut | PM::kFlagLUT},
                {"Foreign (no calibration curves)", 0},
                {"Studio Daylight", PM::kFlagLUT | PM::kFlagCurrent},
                {"Studio Evening", PM::kFlagLUT}};
    for (const auto& row : rows) {
      list.AddRow(std::vector<std::string>{row.name, "", ""});
      list.SetCellTag(list.RowCount() - 1, 0, row.flags);
      manager->fProfileFolderItems.push_back(fw::FolderItem(current));
    }
    for (int i = 0; i < 2; ++i) list.RemoveRow(0);  // the listed two, replaced by the rows above
    list.SetCellBold(5, 0, true);
    manager->fShowProtectedProfiles = manager->fShowCrossPlatformProfiles = manager->fShow3DLutProfiles = true;
    manager->fShowNoCalibrationLUTProfiles = true;
    manager->InvalidateCurrentProfileList();
    manager->ShowNumProfiles();
    ok = Grab(*manager, folder, "profile-manager-colours.png") && ok;
    manager->Close();
    app.fProfileManagement.reset();

    // A room-light set: one member selected, the whole set highlighted; the
    // title names the window's display.
    for (const char* name : {"Office_low", "Office_med", "Office_high"}) WriteProfile(name);
    app.fDoingProfileManagement = true;
    auto sets = fw::NewWindow<utility::ProfileManagement>();
    app.fProfileManagement = sets;
    int member = -1;
    for (int row = 0; row < sets->ProfilesListBox.RowCount(); ++row)
      if (sets->ProfilesListBox.Cell(row, 0) == "Office_med") member = row;
    if (member >= 0) sets->ProfilesListBox.SetListIndex(member);
    ok = member >= 0 && Grab(*sets, folder, "profile-manager-set.png") && ok;
    // Offscreen pictures hold no title bar: the title is written beside them.
    std::printf("profile-manager-set.png: %s\n", sets->Title().c_str());
    sets->Close();
    app.fProfileManagement.reset();

    // The preferences dialog's pages, one tab pressed after the other.
    ::Globals::gT3U_Prefs = std::make_shared<T3U_Prefs>(utility::UtilityApp::kCompanyName(),
                                                        utility::UtilityApp::kUtilityFolderName,
                                                        STRs::IDS_PrefsFileName());
    auto prefs = fw::NewWindow<utility::PreferencesDialog>();
    prefs->Show();
    const std::pair<fw::PushButton*, const char*> pages[] = {
        {&prefs->TabButton1, "preferences-general.png"},
        {&prefs->TabButton2, "preferences-roomlight.png"},
        {&prefs->TabButton4, "preferences-certification.png"},
        {&prefs->TabButton5, "preferences-recalibration.png"},
    };
    for (const auto& [tab, name] : pages) {
      fw::testing::Click(*tab);
      ok = Grab(*prefs, folder, name) && ok;
    }
    fw::testing::Click(prefs->CancelButton);
    ::Globals::gT3U_Prefs.reset();

    Utils::SetErrorWindowMaker(nullptr);
    SetRunningApp(nullptr);
    fw::testing::CloseAllWindows();
    return ok ? 0 : 1;
  } catch (const std::exception& error) {
    std::fprintf(stderr, "utility-gallery: %s\n", error.what());
    return 1;
  }
}
