// A print job over a Qt paged device (a printer or a PDF writer): the page
// graphics draws in points from the printable area's top left.
#pragma once

#include <QPagedPaintDevice>
#include <QPainter>

#include <memory>

#include "fw/dialogs.h"
#include "fw/graphics.h"

namespace fw::detail {

// Sets the device's page from the setup (paper, printable area, resolution).
void ApplySetup(QPagedPaintDevice& device, const PrinterSetup& setup);

class PagedPrintJob : public PrintJob {
 public:
  // `dotsPerPoint` is the device's resolution / 72.
  PagedPrintJob(std::unique_ptr<QPagedPaintDevice> device, const PrinterSetup& setup, double dotsPerPoint);
  ~PagedPrintJob() override;
  Graphics& Page() override { return *graphics_; }
  void NextPage() override;
  int PageCount() const override { return pages_; }
  bool PrintsPage(int page) const override;

 private:
  std::unique_ptr<QPagedPaintDevice> device_;
  QPainter painter_;
  std::unique_ptr<Graphics> graphics_;
  int pages_ = 1;
};

}  // namespace fw::detail
