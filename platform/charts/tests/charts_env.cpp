/*
 * Sets up and tears down a simulated world with fixed font metrics around a chart test, and
 * supplies colour and picture helpers. The folder helpers go through World::Current(), so they
 * need the world that SetUp creates. An InstalledTreeInFolder belongs inside a test body, where it
 * puts the old folders back before TearDown.
 */
#include "charts_env.h"

#include <cstdio>
#include <cstdlib>

#include "fw/files.h"
#include "fw/fontmetrics.h"
#include "fw/graphics.h"

namespace charts_env {
namespace {

constexpr const char* kDescription = R"({
  "displays": [
    { "id": 1, "main": true, "connector": "SIM-1", "bounds": { "x": 0, "y": 0, "width": 1280, "height": 800 } }
  ]
})";

}  // namespace

void ChartsTest::SetUp() {
  world_ = std::make_unique<test_world::World>(test_world::Options{.description = kDescription});
  fw::SetFontMetrics(std::make_shared<fw::FixedFontMetrics>(0.5, 0.6, 0.8, 1.25));
}

void ChartsTest::TearDown() {
  fw::SetFontMetrics(nullptr);
  world_.reset();
}

void ChartsTest::UsePinnedFonts() { fw::SetFontMetrics(nullptr); }

// The initialisers save the current folders before the body replaces them, or the destructor would
// have nothing to restore.
InstalledTreeInFolder::InstalledTreeInFolder()
    : application_(fw::GetSpecialFolder(fw::SpecialFolder::Application).Path()),
      resources_(fw::GetSpecialFolder(fw::SpecialFolder::Resources).Path()) {
  fw::FolderItem(Root() + "/bin").CreateFolders();
  fw::FolderItem(Root() + "/share/tavrel").CreateFolders();
  fw::SetApplicationFolders(Root() + "/bin", Root() + "/share/tavrel");
}

InstalledTreeInFolder::~InstalledTreeInFolder() { fw::SetApplicationFolders(application_, resources_); }

std::string InstalledTreeInFolder::Root() const { return test_world::World::Current()->Folder() + "/installed"; }

// Alpha follows the slash in decimal and 0 means opaque, so opaque red reads "#FF0000/0".
std::string Hex(fw::Color c) {
  char buffer[16];
  std::snprintf(buffer, sizeof buffer, "#%02X%02X%02X/%d", c.red, c.green, c.blue, c.alpha);
  return buffer;
}

// Only the alpha of `a` is tested; that of `b` is ignored.
bool Near(fw::Color a, fw::Color b, int tolerance) {
  return a.alpha == 0 && std::abs(a.red - b.red) <= tolerance && std::abs(a.green - b.green) <= tolerance &&
         std::abs(a.blue - b.blue) <= tolerance;
}

std::string WritePicture(const std::string& name, int width, int height, fw::Color colour) {
  fw::Picture p(width, height, 32);
  p.GetGraphics().SetDrawingColor(colour);
  p.GetGraphics().FillRectangle(0, 0, width, height);
  const std::string path = test_world::World::Current()->Folder() + "/" + name;
  p.SaveAsPNG(fw::FolderItem(path));
  return path;
}

}  // namespace charts_env
