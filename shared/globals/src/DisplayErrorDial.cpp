#include "globals/DisplayErrorDial.h"

#include <algorithm>
#include <cctype>

#include "fw/exceptions.h"
#include "fw/picture.h"
#include "fw/services.h"
#include "globals/AppInterface.h"
#include "globals/ClassicLook.h"
#include "globals/Geometry.h"
#include "globals/Globals.h"
#include "prefs/Utils.h"
#include "prefs/XmlPreferences.h"
#include "report/RuntimeExceptionExtension.h"
#include "report/ShareInfoStorage.h"
#include "texts/DialogStrings.h"
#include "texts/Vask3_10_Strings.h"

namespace {

// The window's designed colours, replaced by the classic look at opening.
constexpr fw::Color kBackground{0x2F, 0x2F, 0x2F, 0};
constexpr fw::Color kTextColor{0x9A, 0x9A, 0x9A, 0};

// The designed layout (600 × 300) that the window keeps around its texts
// when it is sized to them: the message right of the icon, at most as wide
// as designed; where and what under both, at most as wide as designed; the
// buttons under all of them.
constexpr int kMessageLeft = 96;
constexpr int kMessageTop = 14;
constexpr int kMessageWidth = 484;
constexpr int kIconBottom = 17 + 64;
constexpr int kLineLeft = 20;
constexpr int kLineWidth = 560;
constexpr int kMargin = 20;       // right of the texts and of OK
constexpr int kGap = 12;          // between the texts, and between the buttons
constexpr int kButtonsGap = 19;   // the last text to the buttons
constexpr int kBottom = 25;       // under the buttons

fw::Label& AddLabel(fw::Window& w, const char* name, int left, int top, int width, int height, bool multiline) {
  auto& label = w.Add<fw::Label>(name, left, top, width, height);
  label.SetText(name);
  label.SetMultiline(multiline);
  label.SetTransparent(true);
  label.SetSelectable(false);
  label.SetTextColor(kTextColor);
  return label;
}

// Only an absolute web address is opened: a reply of another kind could
// name a local file or program.
bool IsWebAddress(const std::string& text) {
  std::string lower;
  for (char c : text.substr(0, 8)) lower += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  size_t hostStart = lower.rfind("https://", 0) == 0 ? 8 : lower.rfind("http://", 0) == 0 ? 7 : 0;
  return hostStart > 0 && text.size() > hostStart && text[hostStart] != '/' &&
         text.find_first_of(" \t\r\n") == std::string::npos;
}

DisplayErrorDial::ReportSender& Sender() {
  static DisplayErrorDial::ReportSender sender;
  return sender;
}

int& ReportsOnOKHolds() {
  static int holds = 0;
  return holds;
}

}  // namespace

DisplayErrorDial::DisplayErrorDial()
    : settingsApplied_(ApplySettings()),
      msg(AddLabel(*this, "msg", 96, 14, 484, 212, true)),
      where(AddLabel(*this, "where", 20, 162, 560, 20, true)),
      what(AddLabel(*this, "what", 20, 194, 560, 40, true)),
      Canvas1(Add<fw::Canvas>("Canvas1", 20, 17, 64, 64)),
      PB_OK1(Add<fw::PushButton>("PB_OK1", 492, 253, 88, 22)),
      PB_HELP(Add<fw::PushButton>("PB_HELP", 20, 253, 175, 22)) {
  Canvas1.SetAllowFocus(false);
  PB_OK1.SetCaption(DialogStrings::IDS_OK());
  PB_HELP.SetCaption(Vask3_10_Strings::IDS_GetHelp());
  PB_HELP.SetTooltip("Sends a diagnostic report and opens the online help");
  PB_OK1.onAction = [this] { PB_OK1_Action(); };
  PB_HELP.onAction = [this] { PB_HELP_Action(); };
  mReportSent = false;
}

bool DisplayErrorDial::ApplySettings() {
  SetKind(fw::WindowKind::MovableModal);
  SetTitleBarButtons(false, false, false, false);
  SetResizable(false);
  SetBounds(fw::Rect{0, 0, 600, 300});
  SetHasBackgroundColor(true);
  SetBackgroundColor(fw::ColorGroup(kBackground));
  SetMenuBarVisible(true);
  return true;
}

std::string DisplayErrorDial::TitleFor(const std::string& applicationName, const std::string& version) {
  std::string title = applicationName + " " + version;
  const std::string from = "TavrelX", to = "Tavrel X2 ";
  for (size_t at = title.find(from); at != std::string::npos; at = title.find(from, at + to.size())) {
    title.replace(at, from.size(), to);
  }
  return title;
}

void DisplayErrorDial::Event_Opening() {
  ApplyClassicLook(*this);
  // The program icon; a process without an application object (a tool that
  // reports an error early) shows none.
  if (HasRunningApp()) Canvas1.SetBackdrop(RunningApp().GetTavrelIcon());
  SetTitle(TitleFor(Utils::GetApplicationName(false), Utils::GetApplicationVersion()));
  Refresh();
}

void DisplayErrorDial::FitToText() {
  const Utils::TextExtent message = Utils::MeasureText(msg, msg.Text(), kMessageWidth);
  int width = kMessageLeft + message.width + kMargin;
  // Top to bottom: the message beside the icon, then where and what, each
  // only as tall as its text (nothing when it is empty), then the buttons.
  int bottom = std::max(kMessageTop + message.height, kIconBottom);
  const int messageHeight = bottom - kMessageTop;
  struct Line {
    fw::Label& label;
    int top, height;
  };
  std::vector<Line> lines;
  for (fw::Label* label : {&where, &what}) {
    const Utils::TextExtent text = Utils::MeasureText(*label, label->Text(), kLineWidth);
    width = std::max(width, kLineLeft + text.width + kMargin);
    const int top = text.height > 0 ? bottom + kGap : bottom;
    lines.push_back({*label, top, text.height});
    bottom = top + text.height;
  }
  int row = kLineLeft + PB_OK1.Width() + kMargin;
  if (PB_HELP.Visible()) row += PB_HELP.Width() + kGap;
  width = std::max(width, row);
  const int buttonsTop = bottom + kButtonsGap;
  const int height = buttonsTop + PB_OK1.Height() + kBottom;

  // The window keeps its centre, so that its default place stays centred.
  const fw::Rect was = Bounds();
  SetBounds(fw::Rect{was.left + (was.width - width) / 2, was.top + (was.height - height) / 2, width, height});
  msg.SetBounds(fw::Rect{kMessageLeft, kMessageTop, width - kMessageLeft - kMargin, messageHeight});
  for (const Line& line : lines)
    line.label.SetBounds(fw::Rect{kLineLeft, line.top, width - kLineLeft - kMargin, line.height});
  PB_HELP.SetBounds(fw::Rect{kLineLeft, buttonsTop, PB_HELP.Width(), PB_HELP.Height()});
  PB_OK1.SetBounds(fw::Rect{width - kMargin - PB_OK1.Width(), buttonsTop, PB_OK1.Width(), PB_OK1.Height()});
}

void DisplayErrorDial::Event_Paint(fw::Graphics& g, const std::vector<fw::Rect>&) { PaintClassicBackground(*this, g); }

void DisplayErrorDial::Event_MouseEnter() {
  Utils::CursorShow(false);
  fw::ShowCursor();
  SetCursor(fw::MouseCursor::Arrow);
}

bool DisplayErrorDial::Event_KeyDown(const std::string& key) { return Globals::ProcessKeyDown(*this, key); }

void DisplayErrorDial::PB_OK1_Action() {
  const bool held = ReportsOnOKHolds() > 0;
  if (!mReportSent && !held && mErrorCode != 0 && ShareInfo::SharingAllowed(Globals::gNewPrefs.get())) {
    SendErrorReport(false);
  }
  Close();
}

void DisplayErrorDial::PB_HELP_Action() {
  mReportSent = true;
  const std::string reply = SendErrorReport(true);
  if (IsWebAddress(reply)) {
    fw::Workspace().OpenURL(reply);
  } else {
    fw::MsgBox(Vask3_10_Strings::IDS_NoHelpAvailable());
  }
}

std::string DisplayErrorDial::SendErrorReport(bool isError) {
  std::vector<std::string> stack, rawStack;
  GetStack(stack, rawStack);
  const ReportSender& send = Sender();
  return send ? send(mErrorCode, msg.Text(), where.Text(), stack, rawStack, isError) : "";
}

void DisplayErrorDial::GetStack(std::vector<std::string>& stack, std::vector<std::string>& rawStack) {
  // An exception records the call stack where it is built.
  try {
    const fw::RuntimeException here("GetStack");
    std::vector<std::string> clean = RuntimeExceptionExtension::CleanStack(&here);
    std::vector<std::string> raw = here.Stack();
    stack = std::move(clean);
    rawStack = std::move(raw);
  } catch (const std::exception&) {
  }
}

void DisplayErrorDial::SetReportSender(ReportSender sender) { Sender() = std::move(sender); }

DisplayErrorDial::ReportsOnOKHeld::ReportsOnOKHeld() { ++ReportsOnOKHolds(); }

DisplayErrorDial::ReportsOnOKHeld::~ReportsOnOKHeld() { --ReportsOnOKHolds(); }
