// The real dialogs: Qt's file dialogs, colour dialog, page set-up and print
// dialogs (Qt PrintSupport), and contextual menus. None runs a loop of its
// own (exec() would run on the caller's stack, a Thread's inside one): each
// is shown and waited for through fw's modal wait. Without a widgets
// application every dialog counts as cancelled.
#include <QColorDialog>
#include <QCompleter>
#include <QFileDialog>
#include <QFileInfo>
#include <QAbstractItemView>
#include <QDialogButtonBox>
#include <QFileSystemModel>
#include <QItemSelectionModel>
#include <QLineEdit>
#include <QPushButton>
#include <QSortFilterProxyModel>
#include <QMenu>
#include <QPageSetupDialog>
#include <QPdfWriter>
#include <QPrintDialog>
#include <QPrinter>

#include <algorithm>

#include "fw/dialogs.h"
#include "fw/events.h"
#include "fw/termination.h"
#include "print_job.h"
#include "services_internal.h"
#include "ui_internal.h"

namespace fw::detail {
namespace {

QString Filter(const std::vector<FileType>& types) {
  QStringList parts;
  for (const FileType& t : types) {
    QStringList patterns;
    for (const std::string& e : t.extensions) patterns << "*." + Q(e);
    if (patterns.isEmpty()) patterns << "*";
    parts << Q(t.name) + " (" + patterns.join(' ') + ")";
  }
  return parts.join(";;");
}

// Print to File: the toolkit's printer would write the PDF in place and
// tell no failure, so a PDF writer with the printer's page, resolution,
// range, title and PDF version writes it into a replacement of the file.
std::unique_ptr<PrintJob> PrintToFile(const QPrinter& printer, const PrinterSetup& used, double dotsPerPoint) {
  std::unique_ptr<PrintFile> file = OpenPrintFile(S(printer.outputFileName()));
  if (!file) return nullptr;
  auto writer = std::make_unique<QPdfWriter>(file.get());
  writer->setPdfVersion(printer.pdfVersion());
  writer->setTitle(printer.docName());
  writer->setCreator(printer.creator());
  writer->setResolution(printer.resolution());
  writer->setPageLayout(printer.pageLayout());
  if (printer.printRange() == QPrinter::PageRange) writer->setPageRanges(printer.pageRanges());
  return std::make_unique<PagedPrintJob>(std::move(writer), used, dotsPerPoint, std::move(file));
}

void ReadBack(const QPrinter& printer, PrinterSetup& setup) {
  const QPageLayout layout = printer.pageLayout();
  const QRectF paper = layout.fullRect(QPageLayout::Point);
  const QRectF page = layout.paintRect(QPageLayout::Point);
  setup.SetPaper(paper.width(), paper.height(), page.left(), page.top(), page.width(), page.height());
  setup.SetPrinterResolution(printer.resolution());
}

void AddItems(QMenu* menu, const MenuItem& source) {
  for (int i = 0; i < source.Count(); ++i) {
    MenuItem item = source.Item(i);
    if (!item.Visible()) continue;
    if (item.IsSeparator()) {
      menu->addSeparator();
    } else if (item.Count() > 0) {
      AddItems(menu->addMenu(Q(item.Text())), item);
    } else {
      QAction* a = menu->addAction(Q(item.Text()));
      a->setObjectName(Q(item.Name()));
      a->setEnabled(item.Enabled());
      a->setCheckable(item.Checked());
      a->setChecked(item.Checked());
    }
  }
}

// Shows the dialog modally and waits until it is finished; true when accepted.
bool RunDialog(QDialog& dialog, Qt::WindowModality modality = Qt::ApplicationModal) {
  // The program's exit steps ask nobody: cancelled.
  if (ProgramEnding()) return false;
  bool finished = false;
  QObject::connect(&dialog, &QDialog::finished, [&finished] {
    finished = true;
    WakeLoop();
  });
  dialog.setWindowModality(modality);
  KeepAbovePatch(dialog);
  dialog.show();
  RunModalLoop([&finished] { return finished || ApplicationHasQuit(); });
  if (!finished) dialog.reject();
  return dialog.result() == QDialog::Accepted;
}

// Hides the items a request's filter refuses (folders stay, so that they
// can be opened).
class ItemFilterProxy : public QSortFilterProxyModel {
 public:
  ItemFilterProxy(std::function<bool(const FolderItem&)> allow, QObject* parent)
      : QSortFilterProxyModel(parent), allow_(std::move(allow)) {}

 protected:
  bool filterAcceptsRow(int row, const QModelIndex& parent) const override {
    if (!allow_) return true;
    auto* model = qobject_cast<QFileSystemModel*>(sourceModel());
    if (!model) return true;
    const QModelIndex index = model->index(row, 0, parent);
    if (model->isDir(index)) return true;
    return allow_(FolderItem(S(model->filePath(index))));
  }

 private:
  std::function<bool(const FolderItem&)> allow_;
};

// An open dialog that, where the request allows folders beside files, takes
// a folder chosen with the action button as chosen: Qt's own dialog would
// open it and wait. Return on a folder typed into the name field opens it,
// as in every file dialog; so does a double-click. The action button keeps
// its caption while a folder is picked, since it adds the folder.
class FilesAndFoldersDialog : public QFileDialog {
 public:
  FilesAndFoldersDialog(const QString& caption, const QString& dir, const QString& filter, bool folders)
      : QFileDialog(nullptr, caption, dir, filter), folders_(folders) {}

  // The name field completes a typed name in place: the toolkit's list of
  // completions under it takes the next press anywhere for itself (to
  // close), so that the action button pressed with a folder's name typed
  // did nothing the first time.
  void CompleteNamesInPlace() {
    if (auto* edit = findChild<QLineEdit*>("fileNameEdit"))
      if (QCompleter* completer = edit->completer()) completer->setCompletionMode(QCompleter::InlineCompletion);
  }

  // Called once the dialog is set up (captions, model): Qt renames the
  // action button "Open" whenever the choice holds a folder.
  void KeepActionCaption(const QString& caption) {
    if (!folders_ || caption.isEmpty()) return;
    auto keep = [this, caption] {
      if (auto* box = findChild<QDialogButtonBox*>())
        if (QPushButton* action = box->button(QDialogButtonBox::Open)) action->setText(caption);
    };
    if (auto* edit = findChild<QLineEdit*>("fileNameEdit")) QObject::connect(edit, &QLineEdit::textChanged, this, keep);
    for (const char* name : {"listView", "treeView"})
      if (auto* view = findChild<QAbstractItemView*>(name); view && view->selectionModel())
        QObject::connect(view->selectionModel(), &QItemSelectionModel::selectionChanged, this, keep);
    QObject::connect(this, &QFileDialog::directoryEntered, this, keep);
    QObject::connect(this, &QFileDialog::currentChanged, this, keep);
  }

  void accept() override {
    // Return in the name field reaches here from the field's signal: what
    // was typed is opened, a folder as in every file dialog.
    const bool typed = qobject_cast<QLineEdit*>(sender()) != nullptr;
    if (folders_ && !typed) {
      const QStringList chosen = selectedFiles();
      const bool allExist = !chosen.isEmpty() && std::all_of(chosen.begin(), chosen.end(), [](const QString& p) {
        return QFileInfo::exists(p);
      });
      const bool anyFolder = std::any_of(chosen.begin(), chosen.end(), [](const QString& p) {
        return QFileInfo(p).isDir();
      });
      if (allExist && anyFolder) return QDialog::accept();
    }
    QFileDialog::accept();
  }

 private:
  bool folders_;
};

// A file dialog with a parent window becomes that window's sheet: a child
// dialog of its top-level widget, so the window manager keeps it over that
// window on its screen, modal to that window alone.
Qt::WindowModality AttachToParent(QFileDialog& dialog, const FileDialogRequest& r) {
  QWidget* content = r.parent ? ContentWidget(*r.parent) : nullptr;
  if (!content) return Qt::ApplicationModal;
  dialog.setParent(content->window(), dialog.windowFlags());
  return Qt::WindowModal;
}

// The file dialog. Saving, its default suffix goes after every name that
// does not end in it, also one with another dot in it ("Soft 2.2"): the
// toolkit adds it only to a name without any. The name is mended before
// the toolkit's accept, so that its question about replacing a file asks
// about the name written.
class ChooseFileDialog : public QFileDialog {
 public:
  ChooseFileDialog(const QString& caption, const QString& dir, const QString& filter, const FileDialogRequest& request)
      : QFileDialog(nullptr, caption, dir, filter), request_(request) {}

  void accept() override {
    const QStringList chosen = selectedFiles();
    if (!chosen.isEmpty() && !QFileInfo(chosen.first()).isDir()) {
      const std::string path = S(chosen.first());
      const std::string mended =
          request_.kind == FileDialogRequest::Kind::Save ? WithDefaultSuffix(path, request_) : path;
      if (mended != path) selectFile(Q(mended));
    }
    QFileDialog::accept();
  }

 private:
  const FileDialogRequest& request_;
};

class RealDialogs : public DialogService {
 public:
  std::optional<FolderItem> ChooseFile(const FileDialogRequest& r) override {
    if (!WidgetsApp()) return std::nullopt;
    const QString dir = r.initialFolder.IsValid() ? Q(r.initialFolder.Path()) : QString();
    ChooseFileDialog dialog(Q(r.title.empty() ? r.prompt : r.title), dir, Filter(r.types), r);
    switch (r.kind) {
      case FileDialogRequest::Kind::Open:
        dialog.setFileMode(QFileDialog::ExistingFile);
        break;
      case FileDialogRequest::Kind::Save:
        dialog.setAcceptMode(QFileDialog::AcceptSave);
        dialog.selectFile(Q(r.suggestedName));
        if (!r.defaultSuffix.empty()) {
          dialog.setDefaultSuffix(Q(r.defaultSuffix));
          // The platform's own dialog would add the suffix by the toolkit's rule.
          dialog.setOption(QFileDialog::DontUseNativeDialog);
        }
        break;
      case FileDialogRequest::Kind::SelectFolder:
        dialog.setFileMode(QFileDialog::Directory);
        dialog.setOption(QFileDialog::ShowDirsOnly);
        break;
    }
    // The platform's own dialog takes no button texts: with captions the
    // dialog is the toolkit's, which shows them.
    if (!r.actionCaption.empty() || !r.cancelCaption.empty()) dialog.setOption(QFileDialog::DontUseNativeDialog);
    if (!r.actionCaption.empty()) dialog.setLabelText(QFileDialog::Accept, Q(r.actionCaption));
    if (!r.cancelCaption.empty()) dialog.setLabelText(QFileDialog::Reject, Q(r.cancelCaption));
    const Qt::WindowModality modality = AttachToParent(dialog, r);
    if (!RunDialog(dialog, modality) || dialog.selectedFiles().isEmpty()) return std::nullopt;
    const QString path = dialog.selectedFiles().first();
    return FolderItem(S(path));
  }

  std::vector<FolderItem> ChooseFiles(const FileDialogRequest& r) override {
    if (!WidgetsApp()) return {};
    const QString dir = r.initialFolder.IsValid() ? Q(r.initialFolder.Path()) : QString();
    FilesAndFoldersDialog dialog(Q(r.title.empty() ? r.prompt : r.title), dir, Filter(r.types),
                                 r.canChooseFiles && r.canChooseFolders);
    // The framework's own dialog: the platform's native one takes no item
    // filter and no choice of files and folders together.
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    if (!r.canChooseFiles && r.canChooseFolders) {
      dialog.setFileMode(QFileDialog::Directory);
      dialog.setOption(QFileDialog::ShowDirsOnly);
    } else {
      dialog.setFileMode(r.multipleSelection ? QFileDialog::ExistingFiles : QFileDialog::ExistingFile);
    }
    if (r.showHidden) dialog.setFilter(dialog.filter() | QDir::Hidden);
    if (!r.actionCaption.empty()) dialog.setLabelText(QFileDialog::Accept, Q(r.actionCaption));
    if (!r.cancelCaption.empty()) dialog.setLabelText(QFileDialog::Reject, Q(r.cancelCaption));
    auto* proxy = new ItemFilterProxy(r.allowItem, &dialog);
    dialog.setProxyModel(proxy);
    dialog.KeepActionCaption(Q(r.actionCaption));
    dialog.CompleteNamesInPlace();
    const Qt::WindowModality modality = AttachToParent(dialog, r);
    if (!RunDialog(dialog, modality)) return {};
    std::vector<FolderItem> chosen;
    for (const QString& path : dialog.selectedFiles()) {
      FolderItem item(S(path));
      // A folder typed or double-clicked in file mode is chosen only where
      // the request allows folders.
      if (item.IsFolder() && !r.canChooseFolders) continue;
      if (r.allowItem && !r.allowItem(item)) continue;
      chosen.push_back(item);
      if (!r.multipleSelection) break;
    }
    return chosen;
  }

  std::optional<Color> ChooseColor(const std::string& prompt, Color initial) override {
    if (!WidgetsApp()) return std::nullopt;
    QColorDialog dialog(ToQColor(initial));
    dialog.setWindowTitle(Q(prompt));
    if (!RunDialog(dialog)) return std::nullopt;
    QColor c = dialog.selectedColor();
    if (!c.isValid()) return std::nullopt;
    return Color{static_cast<uint8_t>(c.red()), static_cast<uint8_t>(c.green()), static_cast<uint8_t>(c.blue()), 0};
  }

  bool PageSetup(PrinterSetup& setup) override {
    if (!WidgetsApp()) return false;
    QPrinter printer(QPrinter::HighResolution);
    ApplySetup(printer, setup);
    QPageSetupDialog dialog(&printer);
    if (!RunDialog(dialog)) return false;
    ReadBack(printer, setup);
    return true;
  }

  std::unique_ptr<PrintJob> OpenPrinter(const PrinterSetup* setup) override {
    if (!WidgetsApp()) return nullptr;
    auto printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
    PrinterSetup used = setup ? *setup : PrinterSetup();
    ApplySetup(*printer, used);
    QPrintDialog dialog(printer.get());
    if (!RunDialog(dialog)) return nullptr;
    ReadBack(*printer, used);
    const double dotsPerPoint = printer->resolution() / 72.0;
    if (printer->outputFormat() == QPrinter::PdfFormat && !printer->outputFileName().isEmpty())
      return PrintToFile(*printer, used, dotsPerPoint);
    return std::make_unique<PagedPrintJob>(std::move(printer), used, dotsPerPoint);
  }

  std::string PopUpMenu(const MenuItem& menu, int x, int y) override {
    if (!WidgetsApp() || menu.IsNil()) return "";
    QMenu popup;
    AddItems(&popup, menu);
    std::string chosen;
    bool closed = false;
    QObject::connect(&popup, &QMenu::triggered, [&chosen](QAction* a) { chosen = S(a->objectName()); });
    QObject::connect(&popup, &QMenu::aboutToHide, [&closed] {
      closed = true;
      WakeLoop();
    });
    popup.popup(QPoint(x, y) + NativeOffsetOpeningFrom(Rect{x, y, 1, 1}));
    // A click hides the menu and triggers the item within one event.
    RunModalLoop([&closed] { return closed || ApplicationHasQuit(); });
    return chosen;
  }
};

}  // namespace

std::shared_ptr<DialogService> MakeRealDialogService() { return std::make_shared<RealDialogs>(); }

}  // namespace fw::detail
