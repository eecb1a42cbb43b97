/*
 * Builds the form shared by the test-run dialogs: an alert icon, a message text and fixed window
 * settings. The constructor prepares the window and adds the controls; look, title, position and
 * owner wait for Event_Opening, when the display under test is known. A derived class that
 * overrides Event_Opening has to call this one first.
 */
#include "analysis_windows/TestRunDialog.h"

#include "analysis/globals.h"
#include "analysis_windows/wndPatch.h"
#include "globals/AppInterface.h"
#include "globals/ClassicColours.h"
#include "globals/ClassicLook.h"
#include "globals/Placement.h"
#include "prefs/Utils.h"

// Members are initialised in the order of their declaration, so the header must keep
// settingsApplied_, then messageControls_, then the two references that are bound to its pointers.
TestRunDialog::TestRunDialog(const std::string& message, fw::Rect labelFrame, int width, int height,
                             const std::string& labelName, ControlOrder order)
    : settingsApplied_(ApplySettings(width, height)),
      messageControls_(AddMessageControls(labelName, labelFrame, order)),
      AlertCanvas(*messageControls_.icon),
      StaticText1(*messageControls_.label) {
  AlertCanvas.SetTransparent(true);
  AlertCanvas.SetAllowFocus(false);
  StaticText1.SetMultiline(true);
  StaticText1.SetSelectable(false);
  StaticText1.SetAlignment(fw::TextAlignment::Left);
  StaticText1.SetTransparent(true);
  StaticText1.SetFontName("System");
  StaticText1.SetFontSize(13);
  StaticText1.SetText(message);
}

// The label is added before or after the icon, but once for either order, so both pointers are set
// when the references are bound to them.
TestRunDialog::MessageControls TestRunDialog::AddMessageControls(const std::string& labelName, fw::Rect labelFrame,
                                                                  ControlOrder order) {
  const auto addLabel = [&] {
    return &Add<fw::Label>(labelName, labelFrame.left, labelFrame.top, labelFrame.width, labelFrame.height);
  };
  MessageControls made{};
  if (order == ControlOrder::kMessageFirst) made.label = addLabel();
  made.icon = &Add<fw::Canvas>("AlertCanvas", 30, 26, 64, 64);
  if (order == ControlOrder::kIconFirst) made.label = addLabel();
  return made;
}

// Returns a value only so that it can run from the initialiser list, ahead of the controls. A
// derived constructor runs later and may replace the kind or the title bar buttons.
bool TestRunDialog::ApplySettings(int width, int height) {
  // Hidden before the window is built, so the menu bar never shows with it.
  SetMenuBarVisible(false);
  SetKind(fw::WindowKind::MovableModal);
  SetTitleBarButtons(false, false, false, false);
  SetResizable(false);
  SetBounds({0, 0, width, height});
  return true;
}

void TestRunDialog::Event_Opening() {
  // Background colour off and the labels' colour (the classic look), then
  // the icon, the title and the placement.
  ApplyClassicLook(*this);
  AlertCanvas.SetBackdrop(HasRunningApp() ? RunningApp().GetTavrelIcon() : fw::Picture());
  SetTitle(globals::GetApplicationName() + " " + Utils::GetApplicationVersion());
  if (classicBackgroundColor_)
    SetBackgroundColor(HasRunningApp() ? RunningApp().GetCustomBackColor() : ClassicColours::kBack);
  // Placement 2 leaves one eighth of the free space at the left and top: a 464 × 180 dialog on a
  // 1920 × 1080 screen goes to 182, 112. Without a display object the handle passed is 0.
  Utils::PositionWindowOnThisDevice(this, globals::gGamma.IsNil() ? 0 : globals::gGamma.GetMonitorHandle(), 2);
  // Above the full-screen patch window, also in a desktop's full-screen layer.
  if (auto patch = wndPatch::IfOpen()) SetOwner(patch.get());
}

void TestRunDialog::Event_Paint(fw::Graphics& g, const std::vector<fw::Rect>&) { PaintClassicBackground(*this, g); }

bool TestRunDialog::Event_KeyDown(const std::string& key) { return globals::ProcessKeyDown(*this, key); }
