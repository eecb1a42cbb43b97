#include "utility/DisplayErrorDial.h"

#include "fw/window.h"
#include "Look.h"
#include "globals/ClassicLook.h"
#include "globals/ErrorDisplay.h"
#include "prefs/Utils.h"
#include "texts/Vask3_10_Strings.h"
#include "utility/UtilityApp.h"
#include "utility/UtilityResources.h"

namespace utility {

DisplayErrorDial::DisplayErrorDial() {
  SetTitleBarButtons(false, false, false, false);
  SetResizable(false);
  // The utility's layout of the shared controls.
  msg.SetBounds(fw::Rect{96, 14, 484, 136});
  // Where the error arose: file and method on one line.
  where.SetMultiline(false);
  PB_OK1.SetBounds(fw::Rect{492, 256, 88, 20});
  // The utility's caption is its own button text, translated with the
  // utility's other buttons.
  PB_OK1.SetCaption(Vask3_10_Strings::IDS_OK());
  PB_HELP.SetBounds(fw::Rect{20, 256, 175, 20});
  PB_HELP.SetCaption("");
  PB_HELP.SetTooltip("");
  Canvas1.SetTransparent(true);
  Canvas1.SetBackdrop(Tavrel5UtilityIcon());
  PB_OK1.SetDefault(true);
  PB_OK1.onAction = [this] { PB_OK1_Action(); };
  PB_HELP.onAction = [this] { PB_HELP_Action(); };
  SetVisible(true);
}

void DisplayErrorDial::PB_OK1_Action() { Close(); }

// The help button stays hidden; a press would do nothing.
void DisplayErrorDial::PB_HELP_Action() {}

std::string DisplayErrorDial::SendErrorReport(bool) { return ""; }

void DisplayErrorDial::GetStack(std::vector<std::string>&, std::vector<std::string>&) {}

void DisplayErrorDial::Event_Opening() {
  ApplyClassicLook(*this);  // own background off, the labels in the text colour
  Canvas1.SetBackdrop(look::ProgramIcon());
  SetTitle(Utils::GetApplicationName(false) + " " + Utils::GetApplicationVersion());
  SetBackgroundColor(fw::ColorGroup(look::BackColor()));
  UtilityApp::DoCenterOnMainScreen(*this, false);
  Refresh();
  PB_HELP.SetVisible(false);
}

bool DisplayErrorDial::Event_KeyDown(const std::string&) { return false; }

void InstallErrorWindow() {
  Utils::SetErrorWindowMaker([] { return fw::NewWindow<DisplayErrorDial>(); });
  ::DisplayErrorDial::SetReportSender([](int64_t, const std::string&, const std::string&, const std::vector<std::string>&,
                                             const std::vector<std::string>&, bool) {
    return std::string();
  });
}

}  // namespace utility
