// The seven label styles of the toolkit: framework labels that write one
// fixed style into their own properties when they open (font name, size,
// text colour, then bold and alignment where the style gives them), so that
// screens set only text, position and size. What a style leaves out stays as
// the label was laid out. The text colour #010101 is the same in light and
// dark appearance.
//
// Only OmbrixLabelContentSmall raises its opening again (Opening, after its
// style is applied); the other six keep the opening to themselves.
#pragma once

#include <optional>
#include <string>

#include "fw/color.h"
#include "fw/controls.h"

namespace TavrelUI {

struct LabelStyle {
  const char* fontName;
  double fontSize;
  std::optional<bool> bold;
  std::optional<fw::TextAlignment> alignment;
};

inline constexpr fw::Color kLabelTextColor = fw::ColorFromHex(0x010101);

// Applies a style to a label in the order given above.
void ApplyLabelStyle(fw::Label& label, const LabelStyle& style);

// A label with a fixed style whose opening nobody else handles.
class StyledLabel : public fw::Label {
 protected:
  explicit StyledLabel(const LabelStyle& style) : style_(style) {}

 private:
  void Event_Opening() final { ApplyLabelStyle(*this, style_); }
  LabelStyle style_;
};

// "Helvetica" 26, bold, centred.
class OmbrixHeaderLarge : public StyledLabel {
 public:
  OmbrixHeaderLarge();
};
// "Helvetica" 16, bold.
class OmbrixHeaderSmall : public StyledLabel {
 public:
  OmbrixHeaderSmall();
};
// "Helvetica" 13, bold.
class OmbrixHeaderControl : public StyledLabel {
 public:
  OmbrixHeaderControl();
};
// "Helvetica" 16, never bold.
class OmbrixLabelName : public StyledLabel {
 public:
  OmbrixLabelName();
};
// "Helvetica" 16, bold.
class OmbrixLabelValue : public StyledLabel {
 public:
  OmbrixLabelValue();
};
// "Helvetica-Light" 14.
class OmbrixLabelContent : public StyledLabel {
 public:
  OmbrixLabelContent();
};

// "Helvetica-Light" 12; raises Opening once the style is applied.
class OmbrixLabelContentSmall : public fw::Label {
 public:
  OmbrixLabelContentSmall();

 protected:
  // The default calls onOpening.
  virtual void Opening();

 private:
  void Event_Opening() final;
};

}  // namespace TavrelUI
