// The page classes of the classic wizard, put into the sheet's table of
// page makers (WizardSheet::SetPageMaker), one for each page index.
#pragma once

namespace wizardpages {

void RegisterPages();

}  // namespace wizardpages
