// The world of the custom-settings sheet tests: the test world
// (test_world/world.h) on one virtual display with the driven clock and the
// display list, gGamma the display, a window to open sheets over, and a test
// opener that does what an opener of a sheet does.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "fw/color.h"
#include "fw/json.h"
#include "fw/ui_testing.h"
#include "toolkit/containers.h"
#include "toolkit/modal.h"
#include "toolkit/text_input.h"
#include "toolkit/window.h"
#include "test_world/world.h"

namespace sheets_env {

class SheetTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;
  // The virtual hardware of the test (one display, no colorimeter unless a
  // test names one); the folder of the description is the world's.
  virtual std::string DescriptionText() const;
  const std::string& WorldFolder() const { return dir_; }

  // Opens the content over the window as an opener does: attaches to
  // OnAction before showing; on the first record keeps it, detaches and
  // closes the sheet. Returns once the sheet has slid in (Shown has run).
  template <class Content>
  Content* Open(std::unique_ptr<Content> content) {
    Content* shown = content.get();
    OpenContent(std::move(content));
    return shown;
  }

  // Lets `ms` of driven time pass with every timer, paint and event due.
  static void RunFor(int64_t ms);
  // The keyboard focus into the field (its text selected), then the text
  // typed key by key, or the selection deleted when the text is empty.
  void TypeInto(TavrelUI::OmbrixTextInputSingleLine& field, const std::string& text);
  // One key pressed and released to the window's focus ("\r", "\x1b").
  void Press(const std::string& key);
  // Command-V to the window's focus with `text` on the clipboard.
  void PasteByKey(const std::string& text);
  // The pointer onto the control, then a click in its middle.
  void ClickOn(fw::Control& control);
  // A click on the content's own surface, away from its controls.
  void ClickSurface();
  // The colour of the window at a point of the content, rendered now.
  fw::Color ContentPixel(int x, int y) const;
  // The content as it paints now against tests/golden/<name>.png (written
  // instead when TAVREL_UPDATE_GOLDEN is set): font rendering may move a few
  // edge pixels, the look may not change.
  void ExpectContentMatchesGolden(const std::string& name) const;
  // A field's text with the mask's empty places left out ("" for an empty
  // coordinate field, whose text is the decimal mark alone).
  static std::string Shown(const TavrelUI::OmbrixTextInputSingleLine& field);

  std::shared_ptr<TavrelUI::OmbrixWindow> window;
  TavrelUI::OmbrixModalContainer* content = nullptr;
  TavrelUI::OmbrixModal* sheet = nullptr;
  std::vector<fw::JSONItem> records;
  bool sheetHidden = false;

  std::unique_ptr<test_world::World> world_;

 private:
  void OpenContent(std::unique_ptr<TavrelUI::OmbrixModalContainer> made);
  std::string dir_;
};

// "#RRGGBB" of a colour, for readable failures.
std::string Hex(fw::Color c);

}  // namespace sheets_env
