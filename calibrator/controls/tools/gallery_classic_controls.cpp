/*
 * Poses classic controls and saves a PNG of each page. Each block builds a ClassicPage, whose
 * constructor runs a callback that adds the controls and hands their addresses back through
 * captured pointers. Save then shows the window, runs a second callback that gives the controls
 * their content, and draws the window into a picture. The blocks share nothing but the running
 * count.
 */
#include "gallery_classic_controls.h"

#include <functional>
#include <memory>
#include <vector>

#include "classiccontrols/StatusBar.h"
#include "classiccontrols/StyledStaticText.h"
#include "classiccontrols/ZivoToolButton.h"
#include "controls/CBarDisplay.h"
#include "controls/StatusIndicatorControl.h"
#include "dialogs/ShellPictures.h"
#include "fw/events.h"
#include "fw/graphics.h"
#include "fw/picture.h"
#include "fw/window.h"
#include "globals/ClassicColours.h"

namespace gallery {
namespace {

// A window in the classic background that `build` fills.
class ClassicPage : public fw::Window {
 public:
  // `build` runs last, inside the constructor, so the control pointers it fills are already set
  // when NewWindow returns and Save's pose uses them.
  ClassicPage(int width, int height, const std::function<void(ClassicPage&)>& build) {
    SetTitle("Classic controls");
    SetBounds(fw::Rect{60, 60, width, height});
    SetBackgroundColor(ClassicColours::kBack);
    SetHasBackgroundColor(true);
    build(*this);
  }
};

// The pose runs only after the window is shown and has had a turn of events, so opening handlers
// cannot undo it; an empty pose is skipped. The result is whether the file exists afterwards.
bool Save(fw::Window& window, const std::function<void()>& pose, const fw::FolderItem& file) {
  window.Show();
  fw::AllowEventsFor(1);
  if (pose) pose();
  // Lets events raised by the pose be handled before the window is drawn.
  fw::DoEvents();
  fw::Picture whole = window.BitmapForCaching(window.Width(), window.Height());
  window.DrawInto(whole.GetGraphics(), 0, 0);
  whole.SaveAsPNG(file);
  window.Close();
  fw::DoEvents();
  return file.Exists();
}

std::shared_ptr<StatusBar> Step(const char* caption, int64_t state) {
  auto s = std::make_shared<StatusBar>();
  s->Caption = caption;
  s->ProgressBarState = state;
  s->visible = true;
  s->FontSize = 12;
  // Rows in state 1 or 4 are bold: below, "Measure" and "Finish".
  s->FontBold = state == 1 || state == 4;
  s->ForeColor = fw::RGB(70, 70, 70);
  s->ForeColorCurrent = fw::RGB(0, 0, 0);
  return s;
}

}  // namespace

int WriteClassicControlPictures(const fw::FolderItem& folder) {
  int written = 0;
  {
    CBarDisplay* bar = nullptr;
    // The window is the control plus a margin of 20 on each side: 300 + 40 = 340 wide, 21 + 40 =
    // 61 high.
    auto w = fw::NewWindow<ClassicPage>(340, 61, [&](ClassicPage& p) { bar = &p.Add<CBarDisplay>("bar", 20, 20, 300, 21); });
    // Save's bool adds 1 or 0. The pose captures by reference, which holds because Save calls it
    // before returning.
    written += Save(*w, [&] {
      bar->SetMin(0);
      bar->SetMax(200);
      // On the range 0 to 200 the target lies halfway and the value a quarter of the way.
      bar->SetTgt(100);
      bar->SetValue(50);
      bar->Refresh();
    }, folder.Child("classic-level-bar.png"));
  }
  {
    StatusIndicatorControl* steps = nullptr;
    auto w = fw::NewWindow<ClassicPage>(200, 220, [&](ClassicPage& p) {
      steps = &p.Add<StatusIndicatorControl>("StatusBar1", 20, 0, StatusIndicatorControl::kWidth, 200);
    });
    written += Save(*w, [&] {
      // Six rows cover states 0 to 4, with 2 appearing twice.
      steps->AddStatusBars({Step("Display type", 2), Step("Settings", 2), Step("Measure", 1), Step("Save profile", 0),
                            Step("Advanced", 3), Step("Finish", 4)});
    }, folder.Child("classic-step-bar.png"));
  }
  {
    StyledStaticText* text = nullptr;
    auto w = fw::NewWindow<ClassicPage>(420, 120, [&](ClassicPage& p) {
      text = &p.Add<StyledStaticText>("mInfo", 20, 20, 380, 80);
      text->BackgroundColor = ClassicColours::kBack;
      text->URLHoverColor = fw::RGB(0x66, 0xCC, 0xFF);
    });
    written += Save(*w, [&] {
      text->SetText("A new version is ready. Read what changed at https://www.example.com/release-notes "
                    "or write to mailto:support@example.com with questions.");
      // The pointer on the first link, as the framework reports it.
      if (text->onLinkHovered) text->onLinkHovered("https://www.example.com/release-notes");
    }, folder.Child("classic-styled-text.png"));
  }
  {
    ZivoToolButton* magnifier = nullptr;
    ZivoToolButton* hand = nullptr;
    auto w = fw::NewWindow<ClassicPage>(112, 72, [&](ClassicPage& p) {
      magnifier = &p.Add<ZivoToolButton>("MagnifierButton", 20, 20, 32, 32);
      hand = &p.Add<ZivoToolButton>("HandButton", 60, 20, 32, 32);
      for (ZivoToolButton* b : {magnifier, hand}) {
        b->SetBackColor(fw::RGB(230, 230, 230));
        b->SetHasBackColor(true);
      }
    });
    written += Save(*w, [&] {
      magnifier->SetPictures(MagnifierButtonIcon(), MagnifierButtonIcon());
      hand->SetPictures(HandButtonIcon(), HandButtonIcon());
      // One button is selected and the other unselected, so a single picture holds both states.
      magnifier->DoSelect(true);
      hand->DoUnselect(true);
    }, folder.Child("classic-tool-buttons.png"));
  }
  return written;
}

}  // namespace gallery
