// toast-gallery OUTDIR: shows a toast offscreen on a virtual 1920 × 1080
// display 527 mm wide and writes it to OUTDIR as toast.png (a title, a
// bullet list, bold and struck text) and toast-hover.png (the same toast
// with the pointer on its OK button). A development tool, not part of the
// helper.
#include <cstdio>
#include <exception>
#include <memory>
#include <string>

#include "fw/files.h"
#include "fw/ui_testing.h"
#include "notifier/Toast.h"
#include "notifier/ToastManager.h"
#include "test_world/world.h"

namespace {

constexpr char kDisplay[] = R"({"displays": [{"id": 1, "main": true, "widthMm": 527,
  "bounds": {"width": 1920, "height": 1080}, "workArea": {"top": 30}}]})";

constexpr char kMessage[] =
    "Your display drifts over time. Calibrate it again to keep colours true:\n"
    "- **Measure** the white point and the grey ramp\n"
    "- Compare with the ~~old~~ *current* profile\n"
    "1. Open Tavrel X\n"
    "2. Choose **Calibrate**";

}  // namespace

int main(int argc, char** argv) {
  // An option ("--help", "-h") is no folder name: it gets the usage line
  // instead of a folder of pictures named after it.
  if (argc != 2 || argv[1][0] == '-') {
    std::fprintf(stderr, "usage: toast-gallery OUTDIR\n");
    return 2;
  }
  try {
    test_world::World world({.description = kDisplay, .applicationName = "toast-gallery", .drivenClock = true});
    if (!world.ok()) return 1;
    const fw::FolderItem folder(argv[1]);
    if (!folder.CreateFolders() && !folder.IsFolder()) {
      std::fprintf(stderr, "toast-gallery: cannot make the folder %s\n", folder.Path().c_str());
      return 1;
    }
    auto manager = notifier::ToastManager::create("Tavrel X");
    notifier::ToastInfo info;
    info.title = "Time to recalibrate";
    info.messageMarkdown = kMessage;
    info.urlString = "https://example.com/calibrate";
    info.toastCooldownMinutes = 5;
    auto toast = manager->showToast(info);
    if (!toast) {
      std::fprintf(stderr, "toast-gallery: the toast was not shown\n");
      return 1;
    }
    notifier::ToastWindow& window = *toast->window;
    fw::testing::ProcessEvents();
    bool ok = fw::testing::GrabToPNG(window, folder.Child("toast.png").Path());
    fw::testing::MoveMouse(window, 10, 10);
    notifier::ToastButton& okButton = window.okButton();
    fw::testing::MoveMouse(window, okButton.Left() + okButton.Width() / 2, okButton.Top() + okButton.Height() / 2);
    fw::testing::ProcessEvents();
    ok = fw::testing::GrabToPNG(window, folder.Child("toast-hover.png").Path()) && ok;
    if (!ok) {
      std::fprintf(stderr, "toast-gallery: a picture could not be written to %s\n", folder.Path().c_str());
      return 1;
    }
    toast->close();
    return world.TakeFaults().empty() ? 0 : 1;
  } catch (const std::exception& e) {
    std::fprintf(stderr, "toast-gallery: %s\n", e.what());
    return 1;
  }
}
