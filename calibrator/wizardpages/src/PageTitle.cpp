/*
 * Puts a page's title in bold at fixed coordinates as a label.
 */
#include "PageTitle.h"

#include "fw/controls.h"

void AddPageTitle(WizardPage& page, const std::string& title) {
  auto& label = page.Add<fw::Label>("PageTitle", 20, 16, 600, 28);
  label.SetText(title);
  label.SetFontSize(18);
  label.SetBold(true);
}
