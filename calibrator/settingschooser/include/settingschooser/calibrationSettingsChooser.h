// The calibration settings panel (white point, brightness, tone curve,
// target, room light, grey balance) that the calibration-settings stage
// hosts. The stage hands it the flow data and, each time it is shown, asks
// it to refresh itself from the display being worked on through Update
// (TavrelUI::OmbrixContainer::Update raises its Update event, onUpdate).
//
// Every choice goes into the current display object (Globals::gGamma) in
// memory; the panel writes nothing to the display's record. Its own
// properties hold none of the user's choices: those live in its controls.
//
// Two control sets of radio option boxes are reached by index:
// valueRoomLight(0 ... 3), group "roomLight", and valueGrayBalance(0 ... 2),
// group "grayBalance"; the grey-balance boxes lie below the panel's bottom
// edge and are never seen (the visible grey-balance choice is the pop-up).
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "fw/canvas.h"
#include "fw/files.h"
#include "fw/json.h"
#include "toolkit/button.h"
#include "toolkit/containers.h"
#include "toolkit/labels.h"
#include "toolkit/modal.h"
#include "toolkit/option_box.h"
#include "toolkit/separator.h"
#include "toolkit/switch.h"
#include "ui/popup_menu.h"

class calibrationSettingsChooser : public TavrelUI::OmbrixContainer {
 public:
  static constexpr int kWidth = 908, kHeight = 465;
  // The two columns.
  static constexpr int kLeftColumn = 8, kLeftWidth = 434;
  static constexpr int kRightColumn = 472, kRightWidth = 426;
  // The tuning notice's red.
  static constexpr fw::Color kNoticeColor = fw::ColorFromHex(0xD7172F);
  // "Off" of the room-light set takes the light meter's place at opening.
  static constexpr int kRoomLightOffTop = 398;
  // The brightness presets, in cd/m², in the pop-up's order.
  static constexpr int kBrightnessPresets[] = {60, 80, 90, 100, 120, 140, 160, 180, 250};

  // The members of the room-light and grey-balance sets: option boxes of a
  // class bearing the set's name, each made with its index in the set. The
  // panel's accessors of the same names hide the classes inside the panel:
  // there they are named `class valueRoomLight` and `class valueGrayBalance`.
  class valueRoomLight : public TavrelUI::OmbrixOptionBox {
   public:
    explicit valueRoomLight(int index) { SetIndex(index); }
  };
  class valueGrayBalance : public TavrelUI::OmbrixOptionBox {
   public:
    explicit valueGrayBalance(int index) { SetIndex(index); }
  };

  calibrationSettingsChooser();

  // The flow data; setting it only stores the object (no copy).
  fw::JSONItem data() const { return mdata; }
  void SetData(const fw::JSONItem& data) { mdata = data; }

  // --- the controls, in the order the panel creates them ----------------------------------
  TavrelUI::OmbrixSeparator* separatorVerticalMid = nullptr;
  TavrelUI::OmbrixHeaderSmall* headerBasic = nullptr;
  TavrelUI::OmbrixHeaderControl* labelWhitePoint = nullptr;
  TavrelUI::OmbrixPopupMenu* menuWhitePoint = nullptr;
  TavrelUI::OmbrixHeaderControl* labelBrightness = nullptr;
  TavrelUI::OmbrixPopupMenu* menuBrightness = nullptr;
  TavrelUI::OmbrixHeaderSmall* labelRoomLight = nullptr;
  TavrelUI::OmbrixHeaderControl* labelGammaCurve = nullptr;
  TavrelUI::OmbrixPopupMenu* menuGammaCurve = nullptr;
  TavrelUI::OmbrixHeaderControl* labelTarget = nullptr;
  TavrelUI::OmbrixPopupMenu* menuTarget = nullptr;
  TavrelUI::OmbrixHeaderSmall* headerAdvanced = nullptr;
  TavrelUI::OmbrixHeaderControl* labelGrayBalance = nullptr;
  TavrelUI::OmbrixButton* buttonSave = nullptr;
  TavrelUI::OmbrixLabelContentSmall* labelBacklight = nullptr;
  TavrelUI::OmbrixLabelContent* labelRoomLightLevel = nullptr;
  TavrelUI::OmbrixLabelContent* valueRoomLightLevel = nullptr;
  TavrelUI::OmbrixSeparator* separatorVerticalMid1 = nullptr;
  TavrelUI::OmbrixHeaderControl* labelTarget1 = nullptr;
  TavrelUI::OmbrixButton* buttonAmbient = nullptr;
  TavrelUI::OmbrixHeaderControl* labelTavrelTune = nullptr;
  TavrelUI::OmbrixPopupMenu* menuGrayBalance = nullptr;
  TavrelUI::OmbrixSwitch* switch3DLut = nullptr;
  TavrelUI::OmbrixHeaderControl* label3DLutExport = nullptr;
  TavrelUI::OmbrixPopupMenu* menu3DLut = nullptr;
  TavrelUI::OmbrixPopupMenu* menu3DColorSpace = nullptr;
  TavrelUI::OmbrixHeaderControl* label3DColorSpace = nullptr;
  TavrelUI::OmbrixLabelContent* calibrationTimeDescription = nullptr;
  fw::Canvas* iconClockBelowGB = nullptr;

  // A member of a set; nullptr for an index outside the set.
  class valueRoomLight* valueRoomLight(int index) const;
  class valueGrayBalance* valueGrayBalance(int index) const;

  // --- panel state -----------------------------------------------------------------------
  // True while the pop-up holds the separator of a block of custom values.
  bool brightnessHasCustom = false;
  bool gammaHasCustom = false;
  bool whitePointHasCustom = false;
  // The custom-value sheets while they are open (owned by their window).
  TavrelUI::OmbrixModal* modalBrightness = nullptr;
  TavrelUI::OmbrixModal* modalGamma = nullptr;
  TavrelUI::OmbrixModal* modalWhitePoint = nullptr;
  TavrelUI::OmbrixModal* modalAmbient = nullptr;
  // The brightness entry last matched with the display object: the one last
  // selected from it or last written into it (Cancel of the custom sheet
  // returns to it); nullptr before the first fill.
  TavrelUI::OmbrixPopupMenu::Item brightnessTag() const { return brightnessEntry_; }

  // --- brightness ------------------------------------------------------------------------
  // Rebuilds the brightness pop-up (presets, Other, Do Not Adjust, the
  // recommended mark) and shows the display object's target.
  void brightnessPopupInit();
  // Selects the entry of the display object's target white luminance (cut
  // toward zero), adding a custom entry when no entry has that value.
  void brightnessPopupSetSelectionFromGamma();
  // Writes the chosen entry into the display object, or opens the custom
  // brightness sheet for Other. std::runtime_error "Invalid Brightness
  // Value" for an entry whose tag is neither a number nor a text.
  void brightnessPopupSetSelectionIntoGamma();
  // Whether an entry text (with or without the recommended mark) is the
  // recommended brightness for the display object's kind.
  bool IsLuminanceRecommended(std::string text) const;
  // The custom brightness sheet's answer: {"action": Boolean, "value": cd/m²}.
  void onBrightnessAction(TavrelUI::OmbrixModalContainer& content, const fw::JSONItem& result);

  // --- white point ------------------------------------------------------------------------
  // Rebuilds the white-point pop-up (six temperatures, Do Not Adjust, Other,
  // the recommended mark) and shows the display object's white.
  void whitePointPopupInit();
  // Whether an entry text (with or without the recommended mark) names the
  // recommended white for the display object's kind.
  bool IsWhitePointRecommended(std::string text) const;
  // Selects the entry of the display object's white (a temperature, the
  // native white, a daylight white or x, y), adding a custom entry when no
  // fixed entry stands for it; writes nothing into the display object.
  void whitePointPopupSetSelectionFromGamma();
  // Writes the chosen entry into the display object, or opens the custom
  // white-point sheet for Other.
  void whitePointPopupSetSelectionIntoGamma();
  // The custom white-point sheet's answer: {"action": Boolean, ...}; on OK
  // the sheet has written the white already.
  void onWhitepointAction(TavrelUI::OmbrixModalContainer& content, const fw::JSONItem& result);
  // The white-point entry last matched with the display object (Cancel of
  // the custom sheet returns to it); nullptr before the first fill.
  TavrelUI::OmbrixPopupMenu::Item whitePointTag() const { return whitePointEntry_; }
  // True while "Measure Ambient" measures: a second press does nothing.
  bool measuring = false;
  // How many points the "Measure Ambient" button grows to the left in the
  // language `code` (any case): 30 % in French, 35 % in German, 40 % in
  // Russian, cut toward zero; 0 in any other language.
  static int AmbientButtonWidening(const std::string& code, int width);
  // The room-light level 0 ... 4 of a reading in lux.
  static int RoomLightLevel(double lux);

  // --- grey balance, room light, tuning, tone curve ----------------------------------------
  void grayBalancePopupInit();
  void grayBalanceInit();
  void roomLightInit();
  // Nothing: the room-light choice does not depend on the grey balance.
  void syncRoomLightForGrayBalance() {}
  // Whether a change of a calibration setting may be applied. hadTuning
  // comes back True when the display's profile held tuning adjustments
  // (removed when the answer is True, after the user agreed).
  bool TavrelTuneCheck(bool& hadTuning);
  // Makes gamma the target tone curve (0: the native curve) and forgets the
  // target file's name.
  void gGammaObjectSet(double gamma);
  // The word of a measured room-light level 0 ... 4; "Str5555" otherwise.
  static std::string GetStr5555(int64_t level);
  // Puts the target pop-up on its first entry ("Custom") without raising
  // its SelectionChanged.
  void updateTargetSelection();

  // --- handlers ---------------------------------------------------------------------------
  void menuWhitePoint_SelectionChanged();
  void menuBrightness_SelectionChanged();
  void valueRoomLight_ValueChanged(class valueRoomLight& member);
  void valueGrayBalance_ValueChanged(class valueGrayBalance& member);
  void buttonAmbient_Pressed();
  void buttonAmbient_Opening();
  void menuGrayBalance_SelectionChanged();
  void menuGrayBalance_Opening() {}
  void switch3DLut_ValueChanged() {}
  void switch3DLut_Opening();
  void menu3DLut_SelectionChanged() {}
  void menu3DLut_Opening();
  void menu3DColorSpace_SelectionChanged() {}
  void menu3DColorSpace_Opening();

  // What the tool windows are refreshed through (the information window,
  // the curves viewer, the curve editor), each called only while its window
  // is open: the running shell's RefreshInformation, and the curve windows'
  // redraw of the current display.
  static std::function<void()> refreshInformation, refreshCurves, refreshCurvesEdit;

  // --- tone curve and target files (ToneCurveTargets.cpp) ---------------------------------
  // The tone-curve pop-up offers nine gammas, Other (the custom gamma
  // sheet), the curve files and Select Curve (the new-curve window); the
  // target pop-up offers Custom and the target files. File entries carry the
  // tag {"path": the file's absolute POSIX path, "other": False} ("path"
  // alone in the target pop-up). Files come from the folders below, each
  // read without its sub-folders; a symbolic link counts only when it leads
  // to a regular file.
  static std::vector<fw::FolderItem> CurveFolders();   // "Curves" beside the program, then in the preferences
  static std::vector<fw::FolderItem> TargetFolders();  // "Targets", the same two places

  // Rebuilds the tone-curve pop-up and shows the display object's tone
  // curve; clears the custom-entry flags of this and the white-point pop-up.
  void gammaPopupInit();
  void gammaPopupAddBasic();
  // The curve files of both folders, sorted together by name ignoring case
  // (byte order between names equal but for case).
  void gammaPopupAddCurveFiles();
  // Appends the ".crv" files of one folder (any letter case): names with
  // their extension, POSIX paths.
  static void loadCurveFiles(const fw::FolderItem& folder, std::vector<std::string>& names,
                             std::vector<std::string>& paths);
  // Text and tag of a custom entry for a gamma; -1 stands for the display
  // object's curve file (its name without extension, its path).
  void gammaPopupSetCustomItemParams(double value, TavrelUI::OmbrixPopupMenuItem& item) const;
  // Selects the entry of the display object's tone curve: a gamma (to 0.1)
  // only among the number entries, a curve file only among the file entries
  // (its path first, then its name without ".crv"), adding a custom entry
  // when none matches; nothing for a curve without name or path. The label
  // reads "Curve" while a file entry is selected, "Gamma" otherwise.
  void gammaPopupSetSelectionFromGamma();
  // Applies the chosen entry: a gamma, a curve file (read through the
  // calibration library, its failure shown), the custom gamma sheet or the
  // new-curve window. std::runtime_error "Invalid Gamma or Curve Value" for
  // an entry of another kind.
  void gammaPopupSetSelectionIntoGamma();
  // The custom gamma sheet's answer: {"action": Boolean, "value": gamma}.
  void onGammaAction(TavrelUI::OmbrixModalContainer& content, const fw::JSONItem& result);
  // The tone-curve entry last applied to or matched with the display object.
  TavrelUI::OmbrixPopupMenu::Item gammaTag() const { return gammaEntry_; }

  // Appends the ".tgt", ".icc" and ".icm" files of one folder (any letter
  // case): names without their last extension, POSIX paths.
  static void loadTargetFiles(const fw::FolderItem& folder, std::vector<std::string>& names,
                              std::vector<std::string>& paths);
  // Rebuilds the target pop-up: Custom, then the files of both folders
  // sorted as the curve files; selects the last entry named as the display
  // object's target (ignoring case), else Custom.
  void targetInit();
  // Applies the chosen target entry (run with the target pop-up locked): a
  // file sets tone curve, white point and luminances at once and the three
  // pop-ups follow; Custom goes back to the entry of the file last loaded
  // while the list holds it. A file that cannot be read is reported and
  // changes nothing.
  void targetSelectionSet();
  // The path of the target file last loaded; empty before the first load.
  const std::string& targetTagPath() const { return targetPath_; }

  void menuGammaCurve_SelectionChanged();
  void menuTarget_SelectionChanged();
  // Saves the current target as a file (the application's save dialog) and
  // rebuilds the target pop-up, also after Cancel.
  void buttonSave_Pressed();

 private:
  void PlaceCustomGamma(const TavrelUI::OmbrixPopupMenu::Item& item);
  void ShowCurveLabel(bool curve);
  // Selects a target entry with the pop-up locked and keeps it as the one
  // shown, to which a refused change returns.
  void SelectTarget(const TavrelUI::OmbrixPopupMenu::Item& item);
  // That entry while the list holds it, else Custom.
  TavrelUI::OmbrixPopupMenu::Item ShownTarget() const;

  TavrelUI::OmbrixPopupMenu::Item gammaEntry_;
  std::string targetPath_;
  TavrelUI::OmbrixPopupMenu::Item targetShown_;

 public:
 protected:
  void Event_Opening() override;
  void Event_Update() override;

 private:
  template <class Member>
  Member& AddMember(const std::string& setName, int index, const std::string& group, int left, int top,
                       int width, const std::string& text, const std::string& subtext, bool chosen);
  void SelectBrightness(const TavrelUI::OmbrixPopupMenu::Item& item);
  // The white-point pop-up's selection made in code, remembered as the
  // last matched entry.
  void SelectWhitePoint(const TavrelUI::OmbrixPopupMenu::Item& item);
  // The clock and "About 90 seconds" while grey balance is on.
  void showCalibrationTime();

  fw::JSONItem mdata;
  TavrelUI::OmbrixPopupMenu::Item brightnessEntry_;
  TavrelUI::OmbrixPopupMenu::Item whitePointEntry_;
  class valueRoomLight* roomLight_[4] = {};
  class valueGrayBalance* grayBalance_[3] = {};
};
