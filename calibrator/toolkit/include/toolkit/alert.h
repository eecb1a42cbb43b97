// TavrelUI.OmbrixAlert, one note: a card in one of five colours with a bold
// title, a wrapped message in a light face and a 7 × 7 close box at its top
// right. Each paint measures the text; when the fitting height differs from
// the note's, the note takes it 10 ms later (never inside the paint) and
// raises HeightChanged. A click ending on the close box raises ClosePressed
// (a handler answering true closes the note itself; without one the note
// closes at once), a click ending elsewhere raises Pressed.
//
// The setters only store: whoever changes a shown note asks it to redraw.
// The note handles the canvas's mouse down, move and up and its paint; its
// other canvas events reach whoever holds it.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "fw/canvas.h"
#include "fw/color.h"
#include "fw/picture.h"
#include "toolkit/item_list.h"

namespace TavrelUI {

class OmbrixAlert : public fw::Canvas {
 public:
  enum Types : int64_t { Grey = 0, Green = 1, Yellow = 2, Pink = 3, Blue = 4 };

  static constexpr double kMargin = 8;
  static constexpr double kCloseSize = 7;
  static constexpr fw::Color kText = fw::ColorFromHex(0x010101);
  static constexpr double kBorderDarken = 10;

  // 250 × 250 points until the first paint fits the height.
  OmbrixAlert(const std::string& title = "", const std::string& message = "", Types type = Grey);
  ~OmbrixAlert() override;

  const std::string& Title() const { return mTitle; }
  void SetTitle(const std::string& title) { mTitle = title; }
  const std::string& Message() const { return mMessage; }
  void SetMessage(const std::string& message) { mMessage = message; }
  Types Type() const { return mType; }
  void SetType(Types type) { mType = type; }

  // The card colour of a type; a number outside the five is Grey.
  static fw::Color BackgroundOf(int64_t type);

  // The close box of the last paint (left W - 15, top 8, 7 × 7), none before.
  const std::optional<ItemBounds>& CloseBounds() const { return closeBounds; }

  // True: the handler takes care of closing the note.
  std::function<bool()> onClosePressed;
  std::function<void()> onHeightChanged, onPressed;

 protected:
  virtual bool Event_ClosePressed();
  virtual void Event_HeightChanged();
  virtual void Event_Pressed();

  bool Event_MouseDown(int x, int y) override;
  void Event_MouseMove(int x, int y) override;
  void Event_MouseUp(int x, int y) override;
  void Event_Paint(fw::Graphics& g, const std::vector<fw::Rect>& areas) override;

 private:
  fw::Picture drawClose() const;
  void delayedRefresh(int height);
  // The close box with all four edges inside.
  bool InCloseBox(int x, int y) const;

  std::string mTitle, mMessage;
  Types mType = Grey;
  std::optional<ItemBounds> closeBounds;
  bool isMouseDown = false;
  // Lets a height change still due find out that the note is gone.
  std::shared_ptr<int> alive_ = std::make_shared<int>(0);
};

}  // namespace TavrelUI
