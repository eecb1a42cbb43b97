// Small helpers the settings panel's source files share: pop-up entries,
// their tags, the recommended mark and the lock guard of a pop-up.
#pragma once

#include <memory>
#include <string>

#include "fw/variant.h"
#include "mainwindow/TavrelUI_Strings.h"
#include "toolkit/lock_update.h"
#include "ui/popup_menu.h"

namespace settings_panel {

using Lock = TavrelUI::ScopedLockUpdate<TavrelUI::OmbrixPopupMenu>;

// The display kinds of the display object.
constexpr int64_t kMonitorUnknown = -1, kMonitorLCD = 0, kMonitorCRT = 1, kMonitorProjector = 2,
                  kMonitorLaptop = 3;

inline std::shared_ptr<TavrelUI::OmbrixPopupMenuItem> Entry(const std::string& text, const fw::Variant& tag) {
  auto item = std::make_shared<TavrelUI::OmbrixPopupMenuItem>(text);
  item->SetTag(tag);
  return item;
}

inline bool IsNumber(const fw::Variant& v) {
  return v.GetType() == fw::Variant::Type::Integer || v.GetType() == fw::Variant::Type::Double;
}

// " (Recommended)", appended to a recommended entry's text.
inline std::string RecommendedMark() { return " " + TavrelUI::Strings::Common::RecommendedSubText(); }

// The text without the first recommended mark it carries.
inline std::string WithoutRecommendedMark(std::string text) {
  const std::string mark = RecommendedMark();
  if (const size_t at = text.find(mark); at != std::string::npos) text.erase(at, mark.size());
  return text;
}

}  // namespace settings_panel
