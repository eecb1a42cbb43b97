#include "dialogs/ProjectorCalibrationInstructions.h"

#include "dialogs/DefaultPlace.h"
#include "dialogs/ShellPictures.h"
#include "globals/AppInterface.h"
#include "globals/Globals.h"
#include "texts/DialogStrings.h"
#include "texts/Vask3_10_Strings.h"

namespace {

// The designed look, replaced when the window opens: a dark background with
// grey and white labels.
constexpr fw::Color kDesignBackground = fw::ColorFromHex(0x2D2D2D);
constexpr fw::Color kDesignGrey = fw::ColorFromHex(0x9A9A9A);
constexpr fw::Color kDesignWhite = fw::ColorFromHex(0xFFFFFF);

fw::Label& AddLabel(fw::Window& w, const char* name, int left, int top, int width, int height, double size,
                    fw::TextAlignment alignment, fw::Color color) {
  auto& label = w.Add<fw::Label>(name, left, top, width, height);
  label.SetMultiline(true);
  label.SetTransparent(true);
  label.SetSelectable(false);
  label.SetFontSize(size);
  label.SetAlignment(alignment);
  label.SetTextColor(color);
  return label;
}

}  // namespace

ProjectorCalibrationInstructions::ProjectorCalibrationInstructions(const std::string& title)
    : settingsApplied_(ApplySettings(title)),
      Canvas1(Add<fw::Canvas>("Canvas1", 21, 23, 64, 64)),
      Canvas2(Add<fw::Canvas>("Canvas2", 97, 23, 500, 450)),
      // Over the illustration, which lies beneath it in the window.
      Message(AddLabel(*this, "Message", 153, 214, 388, 50, 16, fw::TextAlignment::Center, kDesignWhite)),
      m_Message1(AddLabel(*this, "m_Message1", 567, 53, 219, 391, 14, fw::TextAlignment::Left, kDesignGrey)),
      m_Message(AddLabel(*this, "m_Message", 149, 518, 247, 16, 12, fw::TextAlignment::Default, kDesignGrey)),
      m_OK(Add<fw::PushButton>("m_OK", 721, 456, 88, 22)) {
  Canvas1.SetBackdrop(Tavrel5Icon());
  Canvas2.SetBackdrop(ProjectorPlaceSensor());
  Message.SetText(Vask3_10_Strings::IDS_Place_Sensor_Here());
  m_Message1.SetText(Vask3_10_Strings::IDS_CalPlaceProjector());
  m_Message.SetText(title);
  m_Message.SetVisible(false);
  m_OK.SetCaption(DialogStrings::IDS_OK());
  m_OK.SetLocks(false, false, true, true);
  m_OK.onAction = [this] { m_OK_Action(); };
  dialogs_internal::CentreOnParentScreen(*this);
}

bool ProjectorCalibrationInstructions::ApplySettings(const std::string& title) {
  SetKind(fw::WindowKind::MovableModal);
  SetTitleBarButtons(false, false, false, false);
  SetResizable(false);
  SetBounds(fw::Rect{0, 0, 842, 498});
  SetTitle(title);
  SetHasBackgroundColor(true);
  SetBackgroundColor(fw::ColorGroup(kDesignBackground));
  SetMenuBarVisible(true);
  return true;
}

void ProjectorCalibrationInstructions::Open() {
  // HackWindow has switched the background off and coloured the labels.
  if (HasBackgroundColor()) SetHasBackgroundColor(false);
  Canvas1.SetBackdrop(RunningApp().GetTavrelIcon());
  for (fw::Label* label : {&Message, &m_Message1, &m_Message}) label->SetTextColor(RunningApp().GetCustomTextColor());
}

bool ProjectorCalibrationInstructions::Event_KeyDown(const std::string& key) {
  // OK is neither the default nor the cancel button: Return, Enter and
  // Escape push nothing here.
  return Globals::ProcessKeyDown(*this, key);
}
