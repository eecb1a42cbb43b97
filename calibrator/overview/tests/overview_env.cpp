/*
 * Starts a test world for each panel test, puts one panel into a shown window when the test asks
 * for it, and takes both down again, the window before the world.
 */
#include "overview_env.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <vector>

#include "fw/controls.h"
#include "fw/ui_testing.h"
#include "icc/ICCSupport.h"
#include "icc_env.h"

namespace overview_test {



void PanelTest::SetUp() {
  world = std::make_unique<test_world::World>(
      test_world::Options{.description = Description(Scale()), .plugins = true, .tracker = true});
  ASSERT_TRUE(world->ok());
}

void PanelTest::TearDown() {
  if (host) host->Close();
  fw::testing::ProcessEvents();
  host.reset();
  world.reset();
}

overviewCompare& PanelTest::MakePanel() {
  host = fw::NewWindow<TavrelUI::OmbrixWindow>();
  host->SetBounds(fw::Rect{100, 100, overviewCompare::kWidth, overviewCompare::kHeight});
  host->Show();
  fw::testing::ProcessEvents();
  auto made = std::make_unique<overviewCompare>();
  // EmbedWithin takes ownership below, so the plain pointer is taken while made still holds the
  // panel.
  panel = made.get();
  fw::EmbedWithin(std::move(made), *host, "profileCompare", 0, 0, overviewCompare::kWidth, overviewCompare::kHeight);
  fw::testing::ProcessEvents();
  return *panel;
}

}  // namespace overview_test
