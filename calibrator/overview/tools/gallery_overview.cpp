#include "gallery_overview.h"

#include <memory>

#include "fw/controls.h"
#include "fw/events.h"
#include "gallery_render.h"
#include "overview/overviewCompare.h"
#include "overview_env.h"
#include "test_world/world.h"
#include "toolkit/window.h"

namespace gallery {

int WriteOverviewComparePictures(const fw::FolderItem& folder) {
  // The profiles go to the page's own profile folder; its display list
  // gives the panel its display.
  test_world::World page({.application = false, .services = false, .firstDisplay = true});
  overview_test::WriteProfile("Office.icc", overview_test::UncorrectedSRGB());
  overview_test::WriteProfile("Studio Wide.icc", overview_test::Uncorrected({0.68, 0.31}, {0.25, 0.68}, {0.15, 0.06}));

  auto window = fw::NewWindow<TavrelUI::OmbrixWindow>();
  window->SetTitle("Gamut comparison");
  window->SetBounds(fw::Rect{40, 40, overviewCompare::kWidth, overviewCompare::kHeight});
  window->Show();
  fw::AllowEventsFor(1);
  auto& panel = dynamic_cast<overviewCompare&>(fw::EmbedWithin(
      std::make_unique<overviewCompare>(), *window, "profileCompare", 0, 0, overviewCompare::kWidth,
      overviewCompare::kHeight));
  panel.SetHasBackgroundColor(true);
  panel.SetBackgroundColor(fw::ColorFromHex(0xFFFFFF));
  fw::DoEvents();
  panel.Update();
  panel.valueProfileTwo().SetSelectedItem(panel.valueProfileTwo().ItemAt(1));
  panel.valueCompareP3().SetValue(true);
  fw::DoEvents();
  Render(*window).SaveAsPNG(folder.Child("overview-compare.png"));
  window->Close();
  fw::DoEvents();
  return 1;
}

}  // namespace gallery
