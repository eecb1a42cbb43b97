// TavrelUI.OmbrixBreadcrumb: the row of numbered steps across the top of
// the main window ("1. Text", "2. Text", ...), separated by light grey
// chevrons. Steps before the selected one are red, the selected one dark
// grey and bold, later ones grey and regular; the step under the pointer is
// underlined, and a click on an enabled step selects it. Every assignment
// of the selection raises SelectionChanged unless LockUpdate is set.
//
// Clicks are found through a hit map rebuilt in every paint: one pixel per
// point, each step's area (from its left chevron to its right chevron)
// filled with a code of its index, drawn without antialiasing so that every
// pixel decodes to exactly one step. The code spans two colour channels, so
// any number of steps is told apart.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "fw/color.h"
#include "fw/picture.h"
#include "toolkit/inert_control.h"
#include "toolkit/item_list.h"

namespace TavrelUI {

class OmbrixBreadcrumb;

class OmbrixBreadcrumbItem : public OmbrixListItem<OmbrixBreadcrumb> {
 public:
  explicit OmbrixBreadcrumbItem(const std::string& text = "");

  // Setting stores and, for a step in a breadcrumb, requests its redraw.
  const std::string& Text() const { return mText; }
  void SetText(const std::string& text);
  bool Enabled() const { return mEnabled; }
  void SetEnabled(bool enabled);

 private:
  std::string mText;
  bool mEnabled = true;
};

class OmbrixBreadcrumb : public InertControl, public OmbrixItemList<OmbrixBreadcrumb, OmbrixBreadcrumbItem> {
 public:
  using Item = std::shared_ptr<OmbrixBreadcrumbItem>;

  static constexpr fw::Color kFill = fw::ColorFromHex(0xFEFEFE);
  static constexpr fw::Color kRule = fw::ColorFromHex(0xE3E3E3);       // chevrons and frame
  static constexpr fw::Color kBefore = fw::ColorFromHex(0xD7172F);     // steps before the selection
  static constexpr fw::Color kSelected = fw::ColorFromHex(0x53565A);   // the selected step
  static constexpr fw::Color kAfter = fw::ColorFromHex(0x97999B);      // steps after it
  static constexpr fw::Color kDisabled = fw::ColorFromHex(0x53565A);   // disabled steps or breadcrumb
  static constexpr fw::Color kUnderline = fw::ColorFromHex(0xFCDFE4);  // the hovered step
  static constexpr double kChevronDepth = 15;

  OmbrixBreadcrumb();

  bool DisabledUnderModalSheet() const override { return true; }

  // Stores the step (or none), redraws and raises SelectionChanged unless
  // LockUpdate; also for the step already selected. The step need not be in
  // the list.
  Item SelectedItem() const { return mSelectedItem; }
  void SetSelectedItem(const Item& item);

  // Removes the step at `index` (nothing outside 0 ... LastItemIndex());
  // the selection and the hovered step stay as they are.
  virtual void RemoveItem(int index) { RemoveAt(index); }
  using OmbrixItemList::RemoveItem;

  bool LockUpdate = false;

  std::function<void()> onSelectionChanged;

 protected:
  virtual void Event_SelectionChanged();

  bool Event_MouseDown(int x, int y) override;
  void Event_MouseUp(int x, int y) override;
  void Event_MouseMove(int x, int y) override;
  void Event_MouseEnter() override;
  void Event_MouseExit() override;
  void Event_Paint(fw::Graphics& g, const std::vector<fw::Rect>& areas) override;
  void ItemsChanged() override { Refresh(); }

 private:
  // The step's picture, drawn at (i × w, 0); adds the step to the hit map.
  fw::Picture drawStep(int i, double w);
  // Fills the diamond (x + w/2 - p + 1, y), (x, y + h/2 - p),
  // (x + w/2 - p + 1, y + h - p), (x + w - p, y + h/2 - p) with g's colour,
  // p being g's pen size; w or h of -1 stands for g's width or height.
  static void fillDiamond(fw::Graphics& g, int x, int y, int w, int h);
  // The index of the step whose area holds the point (in points of the
  // control) as of the last paint; -1 before the first paint and outside
  // every step.
  int indexFromXY(double x, double y) const;

  Item mSelectedItem;
  Item mouseOverItem;
  bool isMouseOver = false;
  fw::Picture hitAreas;
};

}  // namespace TavrelUI
