// TavrelUI.OmbrixPanelSelector: a row of large picture tiles (picture,
// title, lighter description, as one centred block) of which the user picks
// one with the mouse. A red frame marks the selected tile and slides from
// the previous one over 550 ms, cubic ease-out, on the selector's own
// animator; a selection during a slide starts the new slide from where the
// frame stands. The tiles are rendered once into a cached strip at the
// window's scale factor; each frame of a slide draws only the strip and the
// frame. Tiles are laid out (get their bounds) only when the strip is built
// in a paint: hit tests and the frame's place depend on that.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "fw/color.h"
#include "fw/picture.h"
#include "graffiti/animator.h"
#include "toolkit/custom_control.h"
#include "toolkit/item_list.h"

namespace TavrelUI {

class OmbrixPanelSelector;

class OmbrixPanelSelectorItem : public OmbrixListItem<OmbrixPanelSelector> {
 public:
  // An empty, enabled tile; one with a picture and a title; one with a
  // picture, a title, a description and its disabled flag.
  OmbrixPanelSelectorItem();
  OmbrixPanelSelectorItem(const fw::Picture& image, const std::string& title);
  OmbrixPanelSelectorItem(const fw::Picture& image, const std::string& title, const std::string& description,
                          bool disabled);

  // Stored only: changing them does not redraw the selector.
  const fw::Picture& Image() const { return mImage; }
  void SetImage(const fw::Picture& image) { mImage = image; }
  const std::string& Title() const { return mTitle; }
  void SetTitle(const std::string& title) { mTitle = title; }
  const std::string& Description() const { return mDescription; }
  void SetDescription(const std::string& description) { mDescription = description; }
  virtual bool IsDisabled() const { return mDisabled; }

  // The tile's rectangle in the selector as of the last build of the strip;
  // none before.
  const std::optional<ItemBounds>& Bounds() const { return bounds_; }

  // The tile's picture for a tile `width` points wide and as high as its
  // selector; nil for a tile in no selector or a selector on no window.
  virtual fw::Picture draw(double width);

 private:
  friend class OmbrixPanelSelector;
  fw::Picture mImage;
  std::string mTitle, mDescription;
  bool mDisabled = false;
  std::optional<ItemBounds> bounds_;
};

class OmbrixPanelSelector : public OmbrixCustomControl,
                            public OmbrixItemList<OmbrixPanelSelector, OmbrixPanelSelectorItem> {
 public:
  bool DisabledUnderModalSheet() const override { return true; }
  using Item = std::shared_ptr<OmbrixPanelSelectorItem>;

  static constexpr double kGap = 20;
  static constexpr int64_t kSlideMilliseconds = 550;
  static constexpr fw::Color kFrameColor = fw::ColorFromHex(0xD7172F);
  static constexpr fw::Color kTileFill = fw::ColorFromHex(0xFEFEFE);
  static constexpr fw::Color kTitleColor = fw::ColorFromHex(0x010101);
  static constexpr fw::Color kDescriptionColor = fw::ColorFromHex(0x53565A);
  // The linear brightening of a disabled tile's picture.
  static constexpr double kDisabledBrightening = 200;

  OmbrixPanelSelector();
  ~OmbrixPanelSelector() override;

  // Assigning selects the tile (or none) at once and raises SelectionChanged
  // unless LockUpdate is set; the frame then slides from the tile selected
  // before, jumps there when none was, or waits for the tile's layout.
  // No tile hides the frame.
  Item SelectedItem() const { return mSelectedItem; }
  void SetSelectedItem(const Item& item);

  bool LockUpdate() const { return lockUpdate_; }
  void SetLockUpdate(bool on) { lockUpdate_ = on; }

  // The selection changed: by a click, a double press (raised also under
  // LockUpdate) or an assignment.
  std::function<void()> onSelectionChanged;
  // The pointer moved onto a tile; the hovered tile changed (with the newly
  // hovered tile, none when the pointer is on no tile or left).
  std::function<void(const Item& item)> onMouseItemEnter, onMouseItemExit;

 protected:
  virtual void Event_SelectionChanged();
  virtual void Event_MouseItemEnter(const Item& item);
  virtual void Event_MouseItemExit(const Item& item);

  bool Event_MouseDown(int x, int y) override;
  void Event_MouseUp(int x, int y) override;
  void Event_DoublePressed(int x, int y) override;
  void Event_MouseMove(int x, int y) override;
  void Event_MouseExit() override;
  void Event_Paint(fw::Graphics& g, const std::vector<fw::Rect>& areas) override;
  // Activation is taken and dropped; a change of the window's scale factor
  // redraws.
  void Event_Activated() override {}
  void Event_Deactivated() override {}
  void Event_ScaleFactorChanged() override { Refresh(); }
  void ItemsChanged() override;

 private:
  void Event_MouseDrag(int, int) final {}
  void Event_MouseEnter() final {}
  void Event_FocusReceived() final {}
  void Event_FocusLost() final {}
  bool Event_KeyDown(const std::string&) final { return false; }
  void Event_KeyUp(const std::string&) final {}
  bool Event_MouseWheel(int, int, int, int) final { return false; }
  bool Event_ConstructContextualMenu(fw::MenuItem&, int, int) final { return false; }
  bool Event_ContextualMenuItemSelected(const fw::MenuItem&) final { return false; }
  bool Event_DragEnter(const std::vector<fw::FolderItem>&) final { return false; }
  void Event_DragExit() final {}
  void Event_DropObject(const std::vector<fw::FolderItem>&) final {}

  Item itemFromX(double x) const;
  void RebuildContents(int width, int height, double scale);
  void slideProgress(const graffiti::AnimatorOperation& operation, double value);
  void slideComplete();

  Item mSelectedItem;
  Item mouseOverItem;
  bool lockUpdate_ = false;
  double selectionPosition = -1;  // the frame's left edge; -1: not placed
  double itemWidth = 0;
  fw::Picture contents;
  bool contentsChanged = false;
  int contentsWidth = 0, contentsHeight = 0;
  double contentsScale = 0;
  std::unique_ptr<graffiti::GraffitiAnimator> animator;
  graffiti::AnimatorOperation animOperation;
  uint64_t slideCount = 0;
};

}  // namespace TavrelUI
