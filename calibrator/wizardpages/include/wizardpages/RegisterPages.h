// The page classes of the classic wizard, put into the sheet's table of
// page makers (WizardSheet::SetPageMaker), one for each page index.
#pragma once

namespace wizardpages {

void RegisterPages();

// The before-and-after panes' services (ApplicationProoferHost) from the
// running main application; none for tools and tests without it. Also run
// by RegisterPages.
void FillProoferHost();

}  // namespace wizardpages
