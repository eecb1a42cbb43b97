/*
 * Builds a splash window, shows it, and disposes of it on a mouse press or when it closes.
 * ApplySettings sets up the window itself, the constructor adds and fills the labels and records
 * the delay, and the opening handler then centres the window, recolours it and starts a timer for
 * that delay. The constructor's body and the opening and mouse handlers run inside Guarded, which
 * hands an exception to the current UtilityApp with the module number and a place code.
 */
#include "utility/SplashScreen.h"

#include <exception>


#include "fw/application.h"
#include "fw/services.h"
#include "Look.h"
#include "globals/ClassicLook.h"
#include "prefs/Utils.h"
#include "report/ShareInfoStorage.h"
#include "utility/UtilityApp.h"
#include "utility/UtilityResources.h"
#include "utility/UtilityStrings.h"

namespace utility {

namespace {

constexpr fw::Color kDesignBackground{47, 47, 47, 0};
constexpr fw::Color kDesignText{154, 154, 154, 0};

fw::Label& AddLabel(fw::Window& w, const char* name, int left, int top, int width, int height,
                    fw::TextAlignment alignment) {
  auto& label = w.Add<fw::Label>(name, left, top, width, height);
  label.SetTransparent(true);
  label.SetSelectable(false);
  label.SetFontSize(12);
  label.SetAlignment(alignment);
  return label;
}

// The place codes of the window's errors.
enum Place : int64_t { kConstructor = 1, kMouseDown = 2, kOpening = 3 };

// The bare throw passes on the exception being handled, so this may be called only from inside a
// catch block, as Guarded does. With no current app the exception goes on to Guarded's caller.
void Report(const std::exception* error, int64_t module, int64_t place) {
  if (UtilityApp* app = UtilityApp::Current()) return app->HandleExceptionByCode(error, module, place, true);
  throw;
}

// An exception ends the step where it stands, and the caller carries on once the app has handled
// it. Something thrown that is not a std::exception is reported with a null pointer.
template <class F>
void Guarded(int64_t module, int64_t place, F&& step) {
  try {
    step();
  } catch (const std::exception& error) {
    Report(&error, module, place);
  } catch (...) {
    Report(nullptr, module, place);
  }
}

}  // namespace

SplashScreen::SplashScreen(bool onStartUp, bool showUserName, int64_t delaySeconds)
    : settingsApplied_(ApplySettings(delaySeconds)),
      AppNameText(AddLabel(*this, "AppNameText", 99, 48, 260, 20, fw::TextAlignment::Center)),
      AllVersionText(AddLabel(*this, "AllVersionText", 27, 141, 265, 20, fw::TextAlignment::Left)),
      MBS_Version(AddLabel(*this, "MBS_Version", 437, 145, 223, 20, fw::TextAlignment::Right)),
      CopyrightText(AddLabel(*this, "CopyrightText", 12, 175, 581, 20, fw::TextAlignment::Left)) {
  // The delay is recorded before the openings, which start the timer.
  fMyModuleNumber = 14;
  fDelayTimeSecs = delaySeconds;
  Guarded(fMyModuleNumber, kConstructor, [&] {
    fOnStartUp = onStartUp;
    fShowUserName = showUserName;
    AppNameText.SetVisible(false);
    // The version label keeps its designed text; the opening hides it.
    AllVersionText.SetText(UtilityStrings::kAboutVersionText());
    MBS_Version.SetEnabled(false);
    MBS_Version.SetVisible(false);
    CopyrightText.SetText(UtilityStrings::kIDS_Splash_Copyright());
    CopyrightText.SetTextColor(kDesignText);
    SetVisible(true);
  });
}

// Ignores its argument and returns true, which lets the constructor run it as the initialiser of
// settingsApplied_.
bool SplashScreen::ApplySettings(int64_t) {
  SetBackdrop(TX2UtilitySplash());
  SetKind(fw::WindowKind::GlobalFloatingTitled);
  SetTitleBarButtons(true, false, false, false);
  SetResizable(false);
  SetBounds(fw::Rect{0, 0, 694, 232});
  SetTitle(UtilityStrings::kEmptyString());
  SetHasBackgroundColor(true);
  SetBackgroundColor(fw::ColorGroup(kDesignBackground));
  return true;
}

std::string SplashScreen::KitVersion() {
  return ShareInfo::LibraryVersions();
}

void SplashScreen::Event_Opening() {
  Guarded(fMyModuleNumber, kOpening, [&] {
    SetHasBackgroundColor(false);
    SetTitle(Utils::GetApplicationName(false) + " " + Utils::GetApplicationVersion());
    UtilityApp::DoCenterOnMainScreen(*this, false);
    AllVersionText.SetVisible(false);
    // The system's Control key is the framework's meta modifier.
    if (fw::InputState().CurrentModifiers().meta) {
      MBS_Version.SetVisible(true);
      MBS_Version.SetText(KitVersion());
    }
    ApplyClassicLook(*this);  // every label in the utility's text colour
    SetBackgroundColor(fw::ColorGroup(look::BackColor()));
    // The delay is kept in seconds and handed on times 1000, so 3 becomes 3000. shared_from_this
    // needs a shared_ptr that already owns the window.
    fDelayTimer = std::make_unique<ButtonPushTimer>(
        std::static_pointer_cast<fw::Window>(shared_from_this()), fDelayTimeSecs * 1000);
    fDelayTimer->Start();
  });
}

bool SplashScreen::Event_MouseDown(int, int) {
  Guarded(fMyModuleNumber, kMouseDown, [&] { Dispose(); });
  return false;
}

void SplashScreen::Event_Closing() {
  Dispose();
  // The timer is null when the opening stopped before creating it.
  if (fDelayTimer) fDelayTimer->Stop();
}

}  // namespace utility
