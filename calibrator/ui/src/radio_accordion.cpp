#include "ui/radio_accordion.h"

namespace TavrelUI {

OmbrixRadioAccordion::OmbrixRadioAccordion() = default;

}  // namespace TavrelUI
