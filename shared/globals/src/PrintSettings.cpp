/*
 * Fills the page size and resolution fields from a page setup that is kept between calls.
 * DoPageSetup shows the dialog when asked to, or when no setup is held yet. A refused dialog
 * zeroes the fields through ClearPrintParms.
 */
#include "globals/PrintSettings.h"

namespace {

constexpr double kPointsPerInch = 72;

// A new page setup at the printer's full resolution.
std::unique_ptr<fw::PrinterSetup> FullResolutionSetup() {
  auto setup = std::make_unique<fw::PrinterSetup>();
  setup->SetMaxHorizontalResolution(-1);
  setup->SetMaxVerticalResolution(-1);
  return setup;
}

}  // namespace

bool PrintSettings::DoPageSetup(bool askUser) {
  bool accepted = false;
  if (askUser) {
    if (!fPrintSetup) {
      fPrintSetup = FullResolutionSetup();
    }
    accepted = fPrintSetup->PageSetupDialog();
  } else if (fPrintSetup) {
    accepted = true;
  } else {
    // A setup made here is kept only if the user accepts it, so after a refusal the next call
    // shows the dialog again.
    fPrintSetup = FullResolutionSetup();
    accepted = fPrintSetup->PageSetupDialog();
    if (!accepted) fPrintSetup.reset();
  }

  if (!accepted) {
    ClearPrintParms();
    return false;
  }
  fPrinterWidth = fPrintSetup->Width();
  fPrinterHeight = fPrintSetup->Height();
  fPrinterHorizontalDPI = fPrintSetup->HorizontalResolution();
  fPrinterVerticalDPI = fPrintSetup->VerticalResolution();
  // Width and height are divided as points: a width of 612 gives 612 / 72 = 8.5 inches.
  fPageWidthInches = static_cast<double>(fPrinterWidth) / kPointsPerInch;
  fPageHeightInches = static_cast<double>(fPrinterHeight) / kPointsPerInch;
  return true;
}

void PrintSettings::ClearPrintParms() {
  fPrinterWidth = 0;
  fPrinterHeight = 0;
  fPageWidthInches = 0;
  fPageHeightInches = 0;
  fPrinterHorizontalDPI = 0;
  fPrinterVerticalDPI = 0;
}
