#include "gallery_startup_windows.h"

#include <functional>
#include <memory>

#include "fw/events.h"
#include "fw/graphics.h"
#include "fw/picture.h"
#include "fw/services.h"
#include "infowindows/Utility.h"
#include "periphery/About.h"
#include "periphery/SplashScreen.h"
#include "prefs/PreferencesUtils.h"
#include "prefs/Utils.h"
#include "test_world/world.h"

namespace gallery {
namespace {

// Shows the window, lets `pose` act on it, and writes its content.
bool Save(fw::Window& window, const std::function<void()>& pose, const fw::FolderItem& file) {
  window.Show();
  fw::AllowEventsFor(1);
  if (pose) pose();
  fw::DoEvents();
  fw::Picture whole = window.BitmapForCaching(window.Width(), window.Height());
  window.DrawInto(whole.GetGraphics(), 0, 0);
  whole.SaveAsPNG(file);
  window.Close();
  fw::DoEvents();
  return file.Exists();
}

}  // namespace

int WriteStartupWindowPictures(const fw::FolderItem& folder) {
  // Scripted services of its own: the Control key is held for the about
  // window; the preference folder is the page's.
  test_world::World page({.application = false});
  int written = 0;
  {
    auto splash = fw::NewWindow<SplashScreen>();
    written += Save(*splash, nullptr, folder.Child("splash.png"));
  }
  {
    page.Services().modifiers.meta = true;
    auto about = fw::NewWindow<About>();
    page.Services().modifiers.meta = false;
    written += Save(*about, nullptr, folder.Child("about.png"));
  }
  {
    const fw::FolderItem prefs =
        PreferencesUtils::GetFolderItemForPreferencesFolder("Morvaleen", Utils::GetApplicationNameForPrefsFolder());
    fw::WriteFileAtomically(prefs.Child("Preferences.xml").Path(), "<Preferences/>");
    auto maintenance = fw::NewWindow<Utility>();
    written += Save(*maintenance, [&] { maintenance->m_DeletePrefs.Press(); }, folder.Child("maintenance-window.png"));
  }
  return written;
}

}  // namespace gallery
