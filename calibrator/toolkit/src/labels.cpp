/*
 * Fixed text styles and the label classes that carry them. Most hand their style to StyledLabel;
 * the small content label applies its own as it opens.
 */
#include "toolkit/labels.h"

namespace TavrelUI {
namespace {

constexpr LabelStyle kHeaderLarge{"Helvetica", 26, true, fw::TextAlignment::Center};
constexpr LabelStyle kHeaderSmall{"Helvetica", 16, true, std::nullopt};
constexpr LabelStyle kHeaderControl{"Helvetica", 13, true, std::nullopt};
constexpr LabelStyle kLabelName{"Helvetica", 16, false, std::nullopt};
constexpr LabelStyle kLabelValue{"Helvetica", 16, true, std::nullopt};
// An empty field leaves the label's own setting alone, which differs from false: kLabelName turns
// bold off, this one does not touch it.
constexpr LabelStyle kLabelContent{"Helvetica-Light", 14, std::nullopt, std::nullopt};
constexpr LabelStyle kLabelContentSmall{"Helvetica-Light", 12, std::nullopt, std::nullopt};

}  // namespace

void ApplyLabelStyle(fw::Label& label, const LabelStyle& style) {
  label.SetFontName(style.fontName);
  label.SetFontSize(style.fontSize);
  label.SetTextColor(kLabelTextColor);
  if (style.bold) label.SetBold(*style.bold);
  if (style.alignment) label.SetAlignment(*style.alignment);
}

OmbrixHeaderLarge::OmbrixHeaderLarge() : StyledLabel(kHeaderLarge) {}
OmbrixHeaderSmall::OmbrixHeaderSmall() : StyledLabel(kHeaderSmall) {}
OmbrixHeaderControl::OmbrixHeaderControl() : StyledLabel(kHeaderControl) {}
OmbrixLabelName::OmbrixLabelName() : StyledLabel(kLabelName) {}
OmbrixLabelValue::OmbrixLabelValue() : StyledLabel(kLabelValue) {}
OmbrixLabelContent::OmbrixLabelContent() : StyledLabel(kLabelContent) {}

OmbrixLabelContentSmall::OmbrixLabelContentSmall() = default;

void OmbrixLabelContentSmall::Opening() {
  if (onOpening) onOpening();
}

void OmbrixLabelContentSmall::Event_Opening() {
  // Applied before Opening so that onOpening can change the style. Font, size or text colour set
  // on the label before it opens are overwritten here.
  ApplyLabelStyle(*this, kLabelContentSmall);
  Opening();
}

}  // namespace TavrelUI
