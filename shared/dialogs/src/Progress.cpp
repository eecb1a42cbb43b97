#include "dialogs/Progress.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "dialogs/DefaultPlace.h"
#include "dialogs/HackWindow.h"
#include "prefs/Utils.h"
#include "texts/DialogStrings.h"
#include "texts/Vask3_10_Strings.h"

Progress::Progress()
    : settingsApplied_(ApplySettings()),
      m_Progress(Add<fw::ProgressBar>("m_Progress", 85, 35, 430, 20)),
      m_Status(Add<fw::Label>("m_Status", 85, 67, 430, 20)),
      m_Cancel(Add<fw::PushButton>("m_Cancel", 500, 100, 80, 20)) {
  m_Progress.SetMaximum(100);
  m_Progress.SetValue(0);
  m_Status.SetText(Vask3_10_Strings::IDS_Update());
  m_Status.SetMultiline(false);
  m_Status.SetTransparent(true);
  m_Cancel.SetCaption(DialogStrings::IDS_Cancel());
  m_Cancel.SetCancel(true);
  m_Cancel.SetLocks(false, false, true, true);
  m_Cancel.SetTabIndex(1);
  m_Cancel.onAction = [this] { m_Cancel_Action(); };
  dialogs_internal::CentreOnMainScreen(*this);
}

bool Progress::ApplySettings() {
  SetKind(fw::WindowKind::Document);
  SetTitleBarButtons(false, false, false, false);
  SetResizable(false);
  SetMinimumSize(64, 64);
  SetBounds(fw::Rect{0, 0, 600, 140});
  SetMenuBarVisible(true);
  return true;
}

void Progress::Event_Opening() {
  // The classic look: no own background, labels in the classic text colour.
  SetTitle(Utils::GetApplicationName(false) + " " + Utils::GetApplicationVersion());
  ApplyClassicLook(*this);
}

void Progress::Event_Paint(fw::Graphics& g, const std::vector<fw::Rect>&) { PaintClassicBackground(*this, g); }

int64_t Progress::Percent(int64_t current, int64_t total) {
  if (total <= 0 || current <= 0) return 0;
  if (current >= total) return 100;
  return static_cast<int64_t>(std::floor(static_cast<double>(current) / static_cast<double>(total) * 100.0));
}

void Progress::SetValue(int64_t current, int64_t total) {
  m_Status.SetText(Vask3_10_Strings::IDS_Update() + " " + std::to_string(Percent(current, total)) + " / 100");
  // The bar counts in int: byte counts beyond its range are scaled down
  // together. Its maximum is set first, since the bar holds a value within
  // the maximum it has when the value is set.
  constexpr int64_t kLimit = std::numeric_limits<int>::max();
  const double scale = total > kLimit ? static_cast<double>(kLimit) / static_cast<double>(total) : 1.0;
  auto fit = [&](int64_t v) {
    return static_cast<int>(std::clamp<int64_t>(static_cast<int64_t>(static_cast<double>(v) * scale), 0, kLimit));
  };
  m_Progress.SetMaximum(fit(total));  // 0 for an unknown total: a busy bar
  m_Progress.SetValue(total > 0 ? fit(current) : 0);
}

void Progress::m_Cancel_Action() {
  if (mSock) mSock->Abort();
  Close();
}
