// The gallery's pictures of the main window's opening in a first run: the
// start-up checklist over the welcome stage ("mainwindow-startup.png") and,
// once it is confirmed and gone, the user-guide note at the top right
// ("mainwindow-userguide-note.png").
#include <memory>
#include <string>

#include "fw/events.h"

#include "gallery_page_shell.h"
#include "fw/json.h"
#include "fw/picture.h"
#include "fw/thread.h"
#include "gallery_mainwindow.h"
#include "mainwindow/MainWindowShell.h"
#include "mainwindow/ombrixMainWindow.h"

namespace gallery {
namespace {

// A first run: the start-up has not finished when the window opens.

void Settle(int64_t ms) {
  fw::Thread::Sleep(ms);
  fw::DoEvents();
}

void Save(fw::Window& window, const fw::FolderItem& folder, const std::string& name) {
  fw::Picture whole = window.BitmapForCaching(window.Width(), window.Height());
  window.DrawInto(whole.GetGraphics(), 0, 0);
  whole.SaveAsPNG(folder.Child(name));
}

}  // namespace

int WriteMainWindowNotePictures(const fw::FolderItem& folder) {
  PageShell shell(false);
  SetRunningShell(&shell);
  auto window = fw::NewWindow<ombrixMainWindow>();
  window->Show();
  Settle(1500);
  int written = 0;
  if (window->modalStartup) {
    Save(*window, folder, "mainwindow-startup.png");
    ++written;
    fw::JSONItem confirmed;
    confirmed.SetValue("action", true);
    window->modalStartup->container()->Action(confirmed);
    Settle(2500);
  }
  Save(*window, folder, "mainwindow-userguide-note.png");
  ++written;
  window->Close();
  fw::DoEvents();
  SetRunningShell(nullptr);
  return written;
}

}  // namespace gallery
