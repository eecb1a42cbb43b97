// TavrelUI.OmbrixRadioAccordion: a drawn single-choice list stacked from the
// top. Every item shows a radio mark with a bold title (and an italic detail
// after it) on a 22-point row, an optional subtitle row under it, and, for
// the selected item, its wrapped description. A click on the title row of
// an enabled item other than the selected one slides the old selection shut
// and the new one open ("slideChange", 500 ms, cubic ease-out) and then
// selects the new one, raising SelectionChanged; a click during the slide
// re-targets it and ends when the first would have. Nothing else reacts: no
// keys, focus ring, hover or scrolling, and the control never resizes.
//
// Every paint draws every item afresh, each row a picture at the window's
// scale factor; an item's hit area is its title row as last painted.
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

class OmbrixRadioAccordion;

class OmbrixRadioAccordionItem : public OmbrixListItem<OmbrixRadioAccordion> {
 public:
  OmbrixRadioAccordionItem(const std::string& title, const std::string& subtitle, const std::string& description);

  // Setting any of these redraws the accordion that holds the item.
  const std::string& Title() const { return mTitle; }
  void SetTitle(const std::string& title);
  const std::string& Subtitle() const { return mSubtitle; }
  void SetSubtitle(const std::string& subtitle);
  const std::string& Description() const { return mDescription; }
  void SetDescription(const std::string& description);
  const std::string& Detail() const { return mDetail; }
  void SetDetail(const std::string& detail);
  // A disabled item is drawn grey and cannot be chosen by a click.
  bool Enabled() const { return mEnabled; }
  void SetEnabled(bool enabled);

  // As recorded by the last picture (item coordinates): the title row, and
  // from the top through the subtitle row (kept from an earlier picture
  // when this one had no subtitle row).
  const std::optional<ItemBounds>& TitleBounds() const { return titleBounds; }
  const std::optional<ItemBounds>& SubtitleBounds() const { return subtitleBounds; }
  // The title row where the last paint of the accordion put it.
  const std::optional<ItemBounds>& Bounds() const { return bounds; }

  // The item's picture: title row, subtitle row and, while it is selected or
  // pending, its description; nil for an item in no accordion or one on no
  // window.
  virtual fw::Picture draw();

 private:
  friend class OmbrixRadioAccordion;
  bool IsActive() const;
  fw::Picture drawTitleRow();
  fw::Picture drawSubtitleRow();
  fw::Picture drawDescription();

  std::string mTitle, mSubtitle, mDescription, mDetail;
  bool mEnabled = true;
  std::optional<ItemBounds> titleBounds, subtitleBounds, bounds;
  // Whether the last picture had a subtitle row.
  bool hadSubtitleRow = false;
};

class OmbrixRadioAccordion : public OmbrixCustomControl,
                             public OmbrixItemList<OmbrixRadioAccordion, OmbrixRadioAccordionItem> {
 public:
  using Item = std::shared_ptr<OmbrixRadioAccordionItem>;

  static constexpr double kRowHeight = 22;
  static constexpr double kTextLeft = 26;  // the mark and 4 points
  static constexpr double kRowGap = 2;
  static constexpr int64_t kSpacing = 5;
  static constexpr int64_t kSlideMilliseconds = 500;
  static constexpr double kDescriptionSpacing = 4;
  static constexpr fw::Color kMarkFill = fw::ColorFromHex(0xFEFEFE);
  static constexpr fw::Color kDot = fw::ColorFromHex(0xFEFEFE);
  static constexpr fw::Color kActive = fw::ColorFromHex(0xD7172F);
  static constexpr fw::Color kDisabled = fw::ColorFromHex(0xC8C9C7);
  static constexpr double kOutlineDarkening = 35;
  static constexpr fw::Color kTitleColor = fw::ColorFromHex(0x010101);
  static constexpr fw::Color kGreyText = fw::ColorFromHex(0x53565A);

  OmbrixRadioAccordion();
  ~OmbrixRadioAccordion() override;

  // A modal sheet disables the accordion while it covers the window.
  bool DisabledUnderModalSheet() const override { return true; }

  // Setting stores the item (any item: in the list or not, enabled or not),
  // raises SelectionChanged and redraws, without a slide; also when it did
  // not change.
  Item SelectedItem() const { return mSelectedItem; }
  void SetSelectedItem(const Item& item);
  // The item sliding open after a click; none while no slide runs.
  Item PendingItem() const { return newSelectedItem; }

  // Points taken off the 5-point spacing between items, from the next paint.
  void SetTighterSpacing(int64_t points) { mTightenSpacing = points; }
  int64_t TighterSpacing() const { return mTightenSpacing; }

  // As the shared list does, but a missing item at an index inside the
  // list is refused with NilObjectException, the list unchanged; past the
  // last index a missing item is ignored, as by AddItem.
  void AddItemAt(int index, const Item& item) override;

  std::function<void()> onSelectionChanged;

 protected:
  virtual void Event_SelectionChanged();

  void Event_Opening() override;
  bool Event_MouseDown(int x, int y) override;
  void Event_MouseUp(int x, int y) override;
  void Event_Paint(fw::Graphics& g, const std::vector<fw::Rect>& areas) override;
  void ItemsChanged() override;

 private:
  void Event_MouseDrag(int, int) final {}
  void Event_MouseMove(int, int) final {}
  void Event_MouseEnter() final {}
  void Event_MouseExit() final {}
  void Event_FocusReceived() final {}
  void Event_FocusLost() final {}
  void Event_DoublePressed(int, int) final {}
  bool Event_KeyDown(const std::string&) final { return false; }
  void Event_KeyUp(const std::string&) final {}
  bool Event_MouseWheel(int, int, int, int) final { return false; }
  bool Event_ConstructContextualMenu(fw::MenuItem&, int, int) final { return false; }
  bool Event_ContextualMenuItemSelected(const fw::MenuItem&) final { return false; }
  bool Event_DragEnter(const std::vector<fw::FolderItem>&) final { return false; }
  void Event_DragExit() final {}
  void Event_DropObject(const std::vector<fw::FolderItem>&) final {}

  friend class OmbrixRadioAccordionItem;
  void EnsureAnimator();
  Item itemFromPoint(double x, double y) const;
  void slideProgress(double value);
  void slideComplete();

  Item mSelectedItem;
  Item newSelectedItem;
  int64_t mTightenSpacing = 0;
  std::unique_ptr<graffiti::GraffitiAnimator> animator;
  double slideDelta = 0;
};

}  // namespace TavrelUI
