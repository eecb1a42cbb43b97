// The fixed grey scheme of the classic interface, whatever the system's
// appearance: the values behind the application objects' colour operations
// (App.GetCustomBackColor and its siblings), which the desktop applications
// answer alike.
#pragma once

#include "fw/color.h"

namespace ClassicColours {

constexpr fw::Color kBack = fw::ColorFromHex(0xE7E7E7);            // windows, dialogs and pages
constexpr fw::Color kLighterRect = fw::ColorFromHex(0xD6D6D6);     // unselected option rectangles, text fields
constexpr fw::Color kLighterUIBack = fw::ColorFromHex(0xD0D0D0);   // lighter interface areas
constexpr fw::Color kLink = fw::ColorFromHex(0x23A0BF);            // a link label under the pointer
constexpr fw::Color kRect = fw::ColorFromHex(0xC6C6C6);            // panels and option rectangles
constexpr fw::Color kText = fw::ColorFromHex(0x000000);            // every label

}  // namespace ClassicColours
