// The proof window on another display: the view-profile stage of its own,
// bound to that display, beside the product's and the maker's logo, with the
// application's menu bar. The main window opens one per display other than
// the one being calibrated and closes it when it leaves the stage. With
// unsaved tuning the window asks through its own save-tuning sheet and
// closes itself once that sheet has slid out; a save that fails keeps the
// window open with its tuning. Closing is raised however the window closes.
#pragma once

#include <functional>

#include "fw/menu.h"
#include "globals/PluginClasses.h"
#include "toolkit/icon.h"
#include "toolkit/modal.h"
#include "toolkit/window.h"

class stageViewProfile;
class modalSaveTavrelTune;

class ombrixProofDialog : public TavrelUI::OmbrixWindow {
 public:
  static constexpr int kWidth = 1280, kHeight = 644;

  explicit ombrixProofDialog(const plugins::Lumtra& display);
  ~ombrixProofDialog() override;

  const plugins::Lumtra& GammaObject() const { return mGammaObject; }
  // Tuning in the embedded stage that is not saved; False without a stage.
  bool isDirty() const;
  // The save-tuning sheet is up or still sliding out.
  bool isModalVisible() const { return modalTuneSave != nullptr; }
  // Puts the save-tuning question over the window (once).
  void showDirtyModal();
  void UpdateTitle();
  void SetImageProductLogo();
  // The display went away: the window closes at once, without a question
  // and without touching the display.
  void DisplayRemoved();

  stageViewProfile* containerProofTune() const { return containerProofTune_; }
  TavrelUI::OmbrixIcon& imageProductLogo() const { return *imageProductLogo_; }
  TavrelUI::OmbrixIcon& imageCompanyLogo() const { return *imageCompanyLogo_; }
  TavrelUI::OmbrixModal* modal() const { return modalTuneSave; }
  const fw::MenuItem& fMenuBarItem() const { return fMenuBar; }
  const fw::MenuItem& launchUtilityItem() const { return mLaunchUtilityMenuItem; }

  std::function<void(ombrixProofDialog& window)> onClosing;

 protected:
  void Event_Opening() override;
  void Event_Closing() override;
  void Event_MenuBarSelected() override;

 private:
  void imageProductLogo_Opening();
  void buildMenuBar();
  void saveTuneAction(const fw::JSONItem& result);
  void saveTuneHidden();

  plugins::Lumtra mGammaObject;
  fw::MenuItem fMenuBar;
  fw::MenuItem mLaunchUtilityMenuItem;
  TavrelUI::OmbrixModal* modalTuneSave = nullptr;
  // The answer was a save that failed: the window stays.
  bool keepOpen_ = false;
  bool displayGone_ = false;
  TavrelUI::OmbrixIcon* imageProductLogo_ = nullptr;
  TavrelUI::OmbrixIcon* imageCompanyLogo_ = nullptr;
  stageViewProfile* containerProofTune_ = nullptr;
};
