/*
 * Renders the tune tab, the proof/tune panel, a proof window and the proof gallery to PNG files
 * and counts them. Three page functions do the work, each on a virtual display setup of its own
 * that ends when the function returns; one that finds no usable display returns 0 and the others
 * still run. Within a page the window is shown, its events are processed, and it is usually drawn
 * once without saving, because some colours are known only after a first drawing. Windows are
 * closed and their events processed before the displays go away.
 */
#include "gallery_tune.h"

#include <memory>

#include "fw/events.h"
#include "fw/picture.h"
#include "fw/thread.h"
#include "gallery_render.h"
#include "globals/Globals.h"
#include "icc/CMSSupport.h"
#include "proofcore_testing/TestProfiles.h"
#include "test_world/world.h"
#include "toolkit/tab_bar.h"
#include "toolkit/window.h"
#include "texts/Vask3_10_Strings.h"
#include "viewprofile/ombrixProofDialog.h"
#include "viewprofile/ombrixProofFullScreenWindow.h"
#include "viewprofile/viewProfileGallery.h"
#include "viewprofile/viewProfileProofTuneParent.h"
#include "viewprofile/viewProfileTavrelTune.h"

namespace gallery {
namespace {

std::shared_ptr<TavrelUI::OmbrixWindow> Window(int width, int height) {
  auto window = fw::NewWindow<TavrelUI::OmbrixWindow>();
  window->SetTitle("Tune");
  window->SetBounds(fw::Rect{40, 40, width, height});
  window->Show();
  fw::AllowEventsFor(1);
  return window;
}

// A proof window on the second of two virtual displays, at rest.
int WriteProofWindowPicture(const fw::FolderItem& folder) {
  test_world::World world({.description = "two-displays.json",
                           .application = false,
                           .services = false,
                           .plugins = true,
                           .tracker = true,
                           .firstDisplay = true});
  if (!world.ok() || Globals::gGamma.IsNil()) return 0;
  // The tracker's first display is passed over, and the one after it is used. With a single
  // display the result is nil and the page writes nothing.
  const plugins::Lumtra second = Globals::gGammaTracker.GetNextGammaObject(Globals::gGammaTracker.GetFirstGammaObject());
  if (second.IsNil()) return 0;
  auto proof = fw::NewWindow<ombrixProofDialog>(second);
  proof->Show();
  fw::DoEvents();
  // The wait lets timed work come due, and the second DoEvents carries it out, so the window is at
  // rest when drawn.
  fw::Thread::Sleep(300);
  fw::DoEvents();
  Render(*proof);
  Render(*proof).SaveAsPNG(folder.Child("proof-window.png"));
  // Closed, with its events processed, while `world` still exists; the window works on one of that
  // world's displays.
  proof->Close();
  fw::DoEvents();
  return 1;
}

int WriteTuneTabPictures(const fw::FolderItem& folder) {
  // A display list of the page's own, so that no display a page before left
  // behind is tuned; its profile and tables end with the page.
  test_world::World world({.description = "one-display.json",
                           .application = false,
                           .services = false,
                           .plugins = true,
                           .tracker = true,
                           .firstDisplay = true});
  if (!world.ok() || Globals::gGamma.IsNil()) return 0;
  int written = 0;
  {
    auto window = Window(viewProfileTavrelTune::kWidth, viewProfileTavrelTune::kHeight);
    auto& tab = dynamic_cast<viewProfileTavrelTune&>(fw::EmbedWithin(
        std::make_unique<viewProfileTavrelTune>(), *window, "tab", 0, 0, viewProfileTavrelTune::kWidth,
        viewProfileTavrelTune::kHeight));
    tab.SetGammaObject(Globals::gGamma);
    fw::DoEvents();
    Render(*window);  // the sliders' gradients, for the fields' colours
    tab.Update();
    Render(*window).SaveAsPNG(folder.Child("viewprofile-tune.png"));
    ++written;
    tab.slider(viewProfileTuneModel::kTemperature).SetValue(85);
    tab.slider(viewProfileTuneModel::kTint).SetValue(30);
    tab.slider(viewProfileTuneModel::kGamma).SetValue(20);
    tab.slider(viewProfileTuneModel::kBrightness).SetValue(75);
    Render(*window);
    // The sliders have just been drawn at their new values. Moving the tint by one more point is a
    // fresh change, which lets the tab take over the colours of that drawing before the picture is
    // saved.
    tab.slider(viewProfileTuneModel::kTint).SetValue(31);
    Render(*window).SaveAsPNG(folder.Child("viewprofile-tune-moved.png"));
    ++written;
    window->Close();
    fw::DoEvents();
  }
  {
    auto window = Window(viewProfileProofTuneParent::kWidth, viewProfileProofTuneParent::kHeight);
    auto& panel = dynamic_cast<viewProfileProofTuneParent&>(
        fw::EmbedWithin(std::make_unique<viewProfileProofTuneParent>(), *window, "panel", 0, 0,
                        viewProfileProofTuneParent::kWidth, viewProfileProofTuneParent::kHeight));
    panel.SetGammaObject(Globals::gGamma);
    panel.tabBar().SetSelectedItem(panel.tabBar().ItemAt(1));
    // The tune tab slides in over half a second.
    fw::Thread::Sleep(700);
    fw::DoEvents();
    Render(*window);
    // The same order as for the single tab: draw the sliders, update the fields from them, then
    // draw again for the file.
    panel.UpdateTune();
    Render(*window).SaveAsPNG(folder.Child("viewprofile-proof-tune.png"));
    ++written;
    // Back to the proof tab, caught half way.
    panel.tabBar().SetSelectedItem(panel.tabBar().ItemAt(0));
    fw::DoEvents();
    // Half of the half-second slide, so both tabs are partly in view.
    fw::Thread::Sleep(250);
    Render(*window).SaveAsPNG(folder.Child("proof-tune-tabs-50.png"));
    ++written;
    // Together with the 250 ms above this outlasts the slide, so the window isn't closed in the
    // middle of it.
    fw::Thread::Sleep(500);
    fw::DoEvents();
    window->Close();
    fw::DoEvents();
  }
  return written;
}

// The gallery on a virtual display with a profile of its own: the sample
// overview rendered through that profile.
int WriteProofPanelPicture(const fw::FolderItem& folder) {
  test_world::World world({.description = "one-display.json",
                           .application = false,
                           .services = false,
                           .plugins = true,
                           .tracker = true,
                           .firstDisplay = true});
  if (!world.ok() || Globals::gGamma.IsNil()) return 0;
  // Saved through the calibration library, then given colours Little CMS
  // links (the virtual colorimeter never measured the display).
  if (plugins::SaveProfileToDisk(Globals::gGamma, "Gallery proof", "", 1, true) != 0) return 0;
  std::string path;
  // The path is asked from the display, so the bytes written next replace the very profile the
  // display uses.
  CMSSupport::GetProfilePath(Globals::gGamma, path);
  if (!proofcore_testing::WriteBytes(path, proofcore_testing::WideGamutDisplayProfile())) return 0;
  auto window = Window(viewProfileGallery::kWidth, viewProfileGallery::kHeight);
  auto& gallery = dynamic_cast<viewProfileGallery&>(fw::EmbedWithin(
      std::make_unique<viewProfileGallery>(), *window, "containerGallery", 0, 0, viewProfileGallery::kWidth,
      viewProfileGallery::kHeight));
  gallery.Update();
  fw::DoEvents();
  // Null means the overview could not be rendered. Then neither picture is written, but the window
  // is still drawn and closed in the normal way.
  const bool rendered = gallery.fMatchedPictureMBS != nullptr;
  Render(*window);
  if (rendered) Render(*window).SaveAsPNG(folder.Child("proofpanel-overview.png"));
  int written = rendered ? 1 : 0;
  if (rendered) {
    // The full-screen proof on the display, the uncalibrated view named as
    // the space bar names it, at the first (opaque) step of its fade.
    gallery.SetIsCalibrated(false);
    auto full = fw::NewWindow<ombrixProofFullScreenWindow>(gallery, Globals::gGamma, &gallery.BeforeAfterCanvas(),
                                                           nullptr);
    // A plain pointer, while `full` owns the window. It is set before the window is shown and
    // cleared after it closes, before `full` goes out of scope, so the gallery never keeps a
    // pointer to a destroyed window.
    gallery.fFullScreenWindow = full.get();
    full->Show();
    fw::DoEvents();
    gallery.fFullScreenOverlayTransp = 0;
    gallery.fFullScreenOverlayText = Vask3_10_Strings::IDS_Looking_At_Calibrated_View();
    gallery.LayOutFullscreenOverlay(false);
    // The text is set before each of the two layouts, since a later change alone would not be laid
    // out; this second one is the label seen in the picture.
    gallery.fFullScreenOverlayText = Vask3_10_Strings::IDS_Uncalibrated();
    gallery.LayOutFullscreenOverlay(true);
    full->fIsUpdatingOverlay = true;
    full->FullScreenCanvas().Refresh(true);
    fw::DoEvents();
    Render(*full);
    Render(*full).SaveAsPNG(folder.Child("fullscreen-proof.png"));
    ++written;
    full->Close();
    gallery.fFullScreenWindow = nullptr;
    fw::DoEvents();
  }
  window->Close();
  fw::DoEvents();
  return written;
}

}  // namespace

int WriteTunePictures(const fw::FolderItem& folder) {
  // C++ leaves the order of these three calls open, so no page may rely on what another has set
  // up. When all succeed the sum is 4 + 1 + 2 = 7.
  return WriteTuneTabPictures(folder) + WriteProofWindowPicture(folder) + WriteProofPanelPicture(folder);
}

}  // namespace gallery
