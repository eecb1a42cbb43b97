// The page setup an application object keeps for its printing jobs: the
// printer setup (made on first use, at the printer's full resolution) and
// the page numbers its last accepted setup gave. The main application and
// the display-analysis application carry it alike.
#pragma once

#include <cstdint>
#include <memory>

#include "fw/dialogs.h"

class PrintSettings {
 public:
  virtual ~PrintSettings() = default;

  // The stored page setup, asked for (askUser) or only when there is none
  // yet; True when one exists and was accepted. The page numbers follow
  // the answer (zeroed on False; the stored setup stays, except that one
  // made here and refused at once is dropped).
  bool DoPageSetup(bool askUser);
  // Zeroes the page numbers; the stored setup stays.
  void ClearPrintParms();

  std::unique_ptr<fw::PrinterSetup> fPrintSetup;
  int64_t fPrinterWidth = 0, fPrinterHeight = 0, fPrinterHorizontalDPI = 0, fPrinterVerticalDPI = 0;
  double fPageWidthInches = 0, fPageHeightInches = 0;
};
