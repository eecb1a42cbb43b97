/*
 * Stages the soft-proof user interface in a test world and saves pictures of it into the given
 * folder. Each scene follows the same path: open a window, put it into the wanted state, let
 * pending events run, then render it to a PNG. The first two scenes use a dialog of their own,
 * while the list, full-screen and settings pictures share a third dialog that has to stay open
 * until the last of them is saved.
 */
#include "gallery_softproof.h"

#include <cstdint>
#include <memory>
#include <vector>

#include "fw/events.h"
#include "fw/files.h"
#include "fw/picture.h"
#include "image/large_picture.h"
#include "gallery_render.h"
#include "softproof/AdvancedSoftProofSettings.h"
#include "softproof/SoftProofDialog.h"
#include "test_world/world.h"

namespace gallery {

int WriteSoftProofPictures(const fw::FolderItem& folder) {
  // Declared first, so it is destroyed after the window variables below; its folder also holds the
  // sample images made further down.
  test_world::World page({.application = false, .services = false, .runningApp = true});
  auto window = fw::NewWindow<SoftProofDialog>();
  window->Show();
  fw::DoEvents();
  Render(*window).SaveAsPNG(folder.Child("softproof-window.png"));
  window->Close();
  fw::DoEvents();

  // An image on the canvas, zoomed in, with a zoom rectangle being dragged.
  auto proof = fw::NewWindow<SoftProofDialog>();
  proof->Show();
  fw::DoEvents();
  const int64_t w = 1600, h = 1200;
  auto picture = std::make_shared<image::LargePicture>(w, h);
  // One row of three bytes per pixel, refilled for each y, so the whole image is never held in
  // this buffer.
  std::vector<uint8_t> row(static_cast<size_t>(w) * 3);
  for (int64_t y = 0; y < h; ++y) {
    for (int64_t x = 0; x < w; ++x) {
      // Integer division cuts the squared distance from the centre into steps of 6000: 70 pixels
      // out gives 4900 / 6000 = 0, a bright ring, and 80 out gives 6400 / 6000 = 1, a dark one.
      // Rings get thinner outwards.
      const bool ring = ((x - 800) * (x - 800) + (y - 600) * (y - 600)) / 6000 % 2 == 0;
      row[x * 3] = static_cast<uint8_t>(255 * x / w);
      row[x * 3 + 1] = static_cast<uint8_t>(ring ? 200 : 90);
      row[x * 3 + 2] = static_cast<uint8_t>(255 * y / h);
    }
    picture->SetRowInFormat(y, 1, row.data());
  }
  // The image goes straight into the dialog's fields without a file, so the name and size texts
  // are set by hand and must match w and h.
  proof->fOriginalImageMBS = picture;
  proof->fImageName = "rings.png";
  proof->fImageDim = "1600 x 1200";
  proof->EmptyRect()->SetVisible(false);
  proof->DoSetupInitialScaling(w, h, false);
  proof->ShowImageControls(false);
  proof->ShowImageControls(true);
  proof->UpdateImageName();
  SoftProofCanvas& canvas = *proof->OurSoftProofCanvas();
  canvas.SetVisible(true);
  canvas.ScaleWindow(20);
  canvas.fStartDragX = canvas.Width() / 4;
  canvas.fStartDragY = canvas.Height() / 4;
  canvas.SetMagnifierDrag(true);
  canvas.fZoomDX = -canvas.Width() / 3;
  // The height follows from the width through the ratio: a width of -300 at a ratio of 1.5 gives
  // -200.
  canvas.fZoomDY = static_cast<int64_t>(canvas.fZoomDX / canvas.fRatio);
  canvas.Refresh(true);
  fw::DoEvents();
  Render(*proof).SaveAsPNG(folder.Child("softproof-canvas.png"));
  proof->Close();
  fw::DoEvents();

  // Three images dropped on the window: listed by name, the last one
  // selected, loaded and fitted to the canvas.
  auto listed = fw::NewWindow<SoftProofDialog>();
  listed->Show();
  fw::DoEvents();
  std::vector<fw::FolderItem> files;
  const char* names[] = {"Beach at dusk.png", "Garden.png", "Portrait studio.png"};
  for (int i = 0; i < 3; ++i) {
    std::vector<uint8_t> rgb;
    const int pw = 640, ph = 427;
    for (int y = 0; y < ph; ++y) {
      for (int x = 0; x < pw; ++x) {
        rgb.push_back(static_cast<uint8_t>(i == 0 ? 255 * x / pw : 60));
        // Green runs down the second image only; the first gets a flat 120 and the third 120 + 40
        // * 2 = 200.
        rgb.push_back(static_cast<uint8_t>(i == 1 ? 255 * y / ph : 120 + 40 * i));
        rgb.push_back(static_cast<uint8_t>(255 * (x + y) / (pw + ph)));
      }
    }
    fw::FolderItem file(page.Folder() + "/" + names[i]);
    fw::Picture::FromRGB8Pixels(pw, ph, rgb).SaveAsPNG(file);
    files.push_back(file);
  }
  listed->DoDragAndDrop(files);
  fw::DoEvents();
  listed->OurSoftProofCanvas()->Refresh(true);
  fw::DoEvents();
  Render(*listed).SaveAsPNG(folder.Child("softproof-list.png"));

  // That window's image full screen, in the soft-proof rendering.
  listed->PreviewBox()->SetValue(true);
  auto full = fw::NewWindow<ProofFullScreenWindowV2>(*listed, listed->OurSoftProofCanvas());
  full->Show();
  fw::DoEvents();
  Render(*full).SaveAsPNG(folder.Child("softproof-fullscreen.png"));
  full->Close();
  fw::DoEvents();

  // The advanced settings of that window, its default content a folder.
  auto settings = fw::NewWindow<AdvancedSoftProofSettings>();
  // Both values are set before FinishInit, which is handed this dialog.
  listed->fDefaultContentPath = page.Folder();
  listed->fGamutWarningColor = fw::RGB(255, 0, 128);
  settings->FinishInit(*listed);
  settings->Show();
  fw::DoEvents();
  Render(*settings).SaveAsPNG(folder.Child("softproof-settings.png"));
  settings->Close();
  listed->Close();
  fw::DoEvents();
  // Counts the pictures saved into `folder`, not the three sample images.
  return 5;
}

}  // namespace gallery
