// A print job over a Qt paged device (a printer or a PDF writer): the page
// graphics draws in points from the printable area's top left. A PDF printed
// to a file replaces the file only when it was written whole.
#pragma once

#include <QIODevice>
#include <QPagedPaintDevice>
#include <QPainter>

#include <memory>
#include <string>

#include "fw/dialogs.h"
#include "fw/graphics.h"
#include "internal.h"

namespace fw::detail {

// The file a PDF writer prints to: it writes into a replacement of the file
// (see ReplacementFile), which is put in place by Commit. The first write
// that fails is kept, so that a PDF missing any of its bytes never replaces
// the old file.
class PrintFile : public QIODevice {
 public:
  // IOException when no replacement can be made beside `path`.
  explicit PrintFile(const std::string& path);
  ~PrintFile() override;
  const std::string& Path() const { return path_; }
  bool isSequential() const override { return true; }
  // Once the writer has ended: the file put in place; IOException, the old
  // file kept, when a write, the flush or the rename failed.
  void Commit();

 protected:
  qint64 readData(char* data, qint64 maxSize) override;
  qint64 writeData(const char* data, qint64 size) override;

 private:
  bool Flush();

  std::string path_;
  ReplacementFile replacement_;
  std::string buffer_;
  int error_ = 0;  // errno of the first write that failed
};

// Opens the file a print job prints to; nullptr, told in a box naming the
// file and the reason, when it cannot be had.
std::unique_ptr<PrintFile> OpenPrintFile(const std::string& path);

// Sets the device's page from the setup (paper, printable area, resolution).
void ApplySetup(QPagedPaintDevice& device, const PrinterSetup& setup);

class PagedPrintJob : public PrintJob {
 public:
  // `dotsPerPoint` is the device's resolution / 72. `file`, when given, is
  // the file the device writes: it is put in place when the job ends, and a
  // failure is told in a box naming the file and the reason.
  PagedPrintJob(std::unique_ptr<QPagedPaintDevice> device, const PrinterSetup& setup, double dotsPerPoint,
                std::unique_ptr<PrintFile> file = nullptr);
  ~PagedPrintJob() override;
  Graphics& Page() override { return *graphics_; }
  void NextPage() override;
  int PageCount() const override { return pages_; }
  bool PrintsPage(int page) const override;

 private:
  std::unique_ptr<PrintFile> file_;  // outlives the device that writes it
  std::unique_ptr<QPagedPaintDevice> device_;
  QPainter painter_;
  std::unique_ptr<Graphics> graphics_;
  int pages_ = 1;
  int exceptionsAtStart_;
};

}  // namespace fw::detail
