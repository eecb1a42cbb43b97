/*
 * Builds a simulated one-display world and renders the proofer in it to PNG files, first full
 * screen and then in its dialog. The first part assembles a page by hand inside a host window and
 * gives it its folders, working spaces and sample before the full-screen window borrows it. The
 * second part passes the same folders to the application-wide host, from which the dialog's pane
 * is set up, and clears that shared state at the end.
 */
#include "gallery_proofer.h"

#include <memory>
#include <string>

#include "fw/controls.h"
#include "fw/events.h"
#include "fw/files.h"
#include "fw/window.h"
#include "gallery_render.h"
#include "globals/Globals.h"
#include "proofer/ProofDialog.h"
#include "proofer/ProofFullScreenWindow.h"
#include "test_world/world.h"

namespace gallery {

namespace {

constexpr const char* kScreen = R"({ "displays": [
  { "id": 1, "connector": "SIM-1", "main": true, "bounds": { "x": 0, "y": 0, "width": 1920, "height": 1080 },
    "edid": { "vendor": "TVR", "product": 1, "serial": 1, "name": "Sim 1" } } ] })";

// Hands the proofer the display stored in its field, in place of one chosen by a wizard.
class Page : public WizardProofer {
 public:
  plugins::Lumtra gamma;
  plugins::Lumtra PageGamma() const override { return gamma; }
};

}  // namespace

int WriteProoferPictures(const fw::FolderItem& folder) {
  test_world::World world({.description = kScreen, .application = false, .plugins = true, .tracker = true});
  // Both early returns come before a picture is saved, hence the count of 0.
  if (!world.ok() || Globals::gGamma.IsNil()) return 0;
  auto host = fw::NewWindow<fw::Window>();
  host->SetBounds({100, 100, 700, 560});
  auto made = std::make_unique<Page>();
  // The reference is taken before ownership moves into the host window, which leaves the unique
  // pointer empty.
  Page& page = *made;
  fw::EmbedWithin(std::move(made), *host, "Page", 0, 0, 700, 560);
  auto& canvas = page.Add<ProofCanvas>("BeforeAfterCanvas", 20, 60, 640, 480);
  canvas.HookInto(page);
  page.fCanvas = &canvas;
  page.gamma = Globals::gGamma;
  // The generated samples of the data folder beside the program, as the
  // application finds them.
  const fw::FolderItem data = fw::GetSpecialFolder(fw::SpecialFolder::Resources);
  page.fHost.proofFolder = data.Child("Data").Child("Proof");
  page.fHost.workingSpacesFolder = data.Child("Support").Child("Resources").Child("Defs");
  page.DoInitWorkingSpaces();
  page.DoBuildMatrixArray();
  page.DoSetProofImage(plugins::Lumtra());
  if (!page.fPrintPreviewPictureMBS) {
    host->Close();
    return 0;
  }
  // The display has no profile here: its picture stands for both views.
  page.fMatchedPictureMBS = page.fPrintPreviewPictureMBS;

  auto window = fw::NewWindow<ProofFullScreenWindow>(page, page.gamma, &canvas);
  page.fFullScreenWindow = window.get();
  window->Show();
  // Text, transparency and updating flag are set by hand, the same values an overlay sequence
  // would give its owner, so the still picture doesn't depend on a timer frame.
  page.fFullScreenOverlayText = "You are looking at the Calibrated view";
  page.fFullScreenOverlayTransp = 0;
  page.LayOutFullscreenOverlay(false);
  window->fIsUpdatingOverlay = true;
  fw::DoEvents();
  Render(*window).SaveAsPNG(folder.Child("proofer-fullscreen.png"));
  window->Close();
  // The page holds a plain pointer to the window, so it is cleared once the window is closed.
  page.fFullScreenWindow = nullptr;
  host->Close();
  fw::DoEvents();

  // The before-and-after page in its proof window, on each tab.
  ProoferHost& services = WizardProofer::ApplicationHost();
  // The folders must be in place before the dialog's Init.
  services.proofFolder = page.fHost.proofFolder;
  services.workingSpacesFolder = page.fHost.workingSpacesFolder;
  auto proof = fw::NewWindow<ProofDialog>();
  proof->Init(Globals::gGamma);
  CAL_BeforeAfter& pane = proof->ProofPane();
  if (!pane.fMatchedPictureMBS) pane.fMatchedPictureMBS = pane.fPrintPreviewPictureMBS;
  proof->Show();
  fw::DoEvents();
  Render(*proof).SaveAsPNG(folder.Child("proofer-page.png"));
  pane.TavrelTuneButton().Press();
  // Moves one slider, so that the tune picture shows a changed setting.
  pane.m_Slider(0).SetValue(85);
  fw::DoEvents();
  Render(*proof).SaveAsPNG(folder.Child("proofer-page-tune.png"));
  // The gallery's tuning is not kept: the display's table back.
  pane.SlidersReset(true);
  proof->Close();
  // The host is shared by the whole process; resetting it keeps these folders from reaching pages
  // made later.
  services = ProoferHost{};
  fw::DoEvents();
  return 3;
}

}  // namespace gallery
