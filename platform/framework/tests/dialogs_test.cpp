// The standard dialogs through the scripted backend: queued answers, the
// description's answers, the transcript, and print jobs written as PDF.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCursor>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QListView>
#include <QAbstractProxyModel>
#include <QCompleter>
#include <QWindow>
#include <qpa/qwindowsysteminterface.h>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>

#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>

#include <fstream>
#include <iterator>
#include <optional>
#include <string>

#include "fw/cursor.h"
#include "fw/dialogs.h"
#include "fw/events.h"
#include "fw/files.h"
#include "fw/graphics.h"
#include "fw/services.h"
#include "fw/window.h"
#include "../src/services_internal.h"
#include "../src/ui_internal.h"
#include "sim/sim.h"
#include "temp_dir.h"
#include "ui_env.h"

namespace {

class DialogsTest : public ui_env::UiTest {
 protected:
  void SetUp() override {
    UiTest::SetUp();
    scripted = fw::ScriptedServices::Install();
  }
  // The soft-proof window's add: files and folders of the test's folder,
  // several at once, its action button "Continue".
  fw::FileDialogRequest AddRequest() const {
    fw::FileDialogRequest r;
    r.kind = fw::FileDialogRequest::Kind::Open;
    r.title = "Add";
    r.initialFolder = fw::FolderItem(dir.Path());
    r.multipleSelection = true;
    r.canChooseFiles = true;
    r.canChooseFolders = true;
    r.actionCaption = "Continue";
    return r;
  }
  std::shared_ptr<fw::ScriptedServices> scripted;
  TempDir dir;
};

const std::vector<fw::FileType> kTargets{{"Target Files", {"tgt"}}, {"Text", {"txt", "text"}}};

TEST_F(DialogsTest, FileDialogsTakeQueuedPathsAndAreCancelledWithoutOne) {
  scripted->QueueDialogAnswer(dir.File("a.tgt"));
  scripted->QueueDialogAnswer("Cancel");
  scripted->QueueDialogAnswer("sub/b.tgt");
  auto opened = fw::GetOpenFolderItem(kTargets, "Open Target");
  ASSERT_TRUE(opened);
  EXPECT_EQ(opened->Path(), dir.File("a.tgt"));
  EXPECT_FALSE(fw::GetSaveFolderItem(kTargets, "Studio.tgt"));
  fw::FileDialogRequest r;
  r.kind = fw::FileDialogRequest::Kind::Save;
  r.initialFolder = dir.Item();
  auto relative = fw::Dialogs().ChooseFile(r);
  ASSERT_TRUE(relative);
  EXPECT_EQ(relative->Path(), dir.File("sub/b.tgt"));
  EXPECT_FALSE(fw::SelectFolder("Choose the profile folder"));  // nothing queued
  const auto& t = scripted->Transcript();
  ASSERT_EQ(t.size(), 4u);
  EXPECT_EQ(t[0].kind, "open-file");
  EXPECT_EQ(t[0].text, "Open Target");
  EXPECT_EQ(t[0].details, (std::vector<std::string>{"types: Target Files (tgt)|Text (txt text)",
                                                    "answer: " + dir.File("a.tgt")}));
  EXPECT_EQ(t[1].kind, "save-file");
  EXPECT_EQ(t[1].details.back(), "answer: Cancel");
  EXPECT_EQ(t[3].kind, "select-folder");
  EXPECT_EQ(t[3].text, "Choose the profile folder");
}

// The default suffix goes after every name not ending in it or in another
// extension of the dialog's types, also after a name with a dot of its own.
TEST_F(DialogsTest, ASaveDialogGivesANameNotEndingInItsExtensionTheDefaultSuffix) {
  fw::FileDialogRequest r;
  r.kind = fw::FileDialogRequest::Kind::Save;
  r.initialFolder = dir.Item();
  r.defaultSuffix = "rtf";
  r.types = {fw::FileType{"Reports", {"rtf", "rtfd"}}};
  const struct {
    const char* answer;
    const char* chosen;
  } cases[] = {{"report", "report.rtf"},      {"a.txt", "a.txt.rtf"},     {"Report.RTF", "Report.RTF"},
               {"sub.d/x", "sub.d/x.rtf"},    {"Soft 2.2", "Soft 2.2.rtf"}, {"T0.03", "T0.03.rtf"},
               {"bundle.rtfd", "bundle.rtfd"}, {".rtf", ".rtf.rtf"}};
  for (const auto& c : cases) {
    scripted->QueueDialogAnswer(c.answer);
    const auto chosen = fw::Dialogs().ChooseFile(r);
    ASSERT_TRUE(chosen) << c.answer;
    EXPECT_EQ(chosen->Path(), dir.File(c.chosen));
  }
  EXPECT_EQ(scripted->Transcript().back().details[1], "suffix: rtf");
  r.kind = fw::FileDialogRequest::Kind::Open;  // only saving names a new file
  scripted->QueueDialogAnswer("plain");
  EXPECT_EQ(fw::Dialogs().ChooseFile(r)->Path(), dir.File("plain"));
}

TEST_F(DialogsTest, ASelectFolderDialogRecordsItsButtonCaptions) {
  scripted->QueueDialogAnswer(dir.Path());
  auto chosen = fw::SelectFolder("", dir.Item(), "Export", "Not now");
  ASSERT_TRUE(chosen);
  EXPECT_EQ(chosen->Path(), dir.Path());
  EXPECT_FALSE(fw::SelectFolder("Plain"));
  const auto& t = scripted->Transcript();
  ASSERT_EQ(t.size(), 2u);
  EXPECT_EQ(t[0].kind, "select-folder");
  EXPECT_EQ(t[0].details, (std::vector<std::string>{"folder: " + dir.Path(), "action: Export", "cancel: Not now",
                                                    "answer: " + dir.Path()}));
  EXPECT_EQ(t[1].details, std::vector<std::string>{"answer: Cancel"});
}

TEST_F(DialogsTest, OpenDialogsTakeSeveralPathsAndOfferOnlyWhatTheRequestAllows) {
  ASSERT_TRUE(fw::FolderItem(dir.File("pictures")).CreateFolder());
  for (const char* name : {"a.jpg", "b.txt", ".hidden.jpg", "c.JPG"}) std::ofstream(dir.File(name)) << "x";
  fw::FileDialogRequest r;
  r.title = "Add images";
  r.initialFolder = fw::FolderItem(dir.Path());
  r.multipleSelection = true;
  r.canChooseFolders = true;
  r.actionCaption = "Continue";
  r.cancelCaption = "Cancel";
  r.allowItem = [](const fw::FolderItem& item) { return item.IsFolder() || item.Name().ends_with(".jpg"); };
  scripted->QueueDialogAnswer("a.jpg\nb.txt\npictures\n.hidden.jpg\n" + dir.File("c.JPG"));
  std::vector<fw::FolderItem> chosen = fw::Dialogs().ChooseFiles(r);
  ASSERT_EQ(chosen.size(), 2u);
  EXPECT_EQ(chosen[0].Path(), dir.File("a.jpg"));
  EXPECT_EQ(chosen[1].Path(), dir.File("pictures"));
  const auto& t = scripted->Transcript();
  ASSERT_EQ(t.size(), 1u);
  EXPECT_EQ(t[0].kind, "open-files");
  EXPECT_EQ(t[0].text, "Add images");
  EXPECT_EQ(t[0].details, (std::vector<std::string>{
                              "folder: " + dir.Path(), "options: multiple, files, folders", "action: Continue",
                              "cancel: Cancel", "not offered: " + dir.File("b.txt"),
                              "not offered: " + dir.File(".hidden.jpg"), "not offered: " + dir.File("c.JPG"),
                              "answer: " + dir.File("a.jpg"), "answer: " + dir.File("pictures")}));

  // Hidden files when asked; files only; one item without multiple selection.
  r.showHidden = true;
  r.canChooseFolders = false;
  r.multipleSelection = false;
  scripted->QueueDialogAnswer("pictures\n.hidden.jpg\na.jpg");
  chosen = fw::Dialogs().ChooseFiles(r);
  ASSERT_EQ(chosen.size(), 1u);
  EXPECT_EQ(chosen[0].Name(), ".hidden.jpg");

  // Cancelled, or nothing offered, is no choice.
  scripted->QueueDialogAnswer("Cancel");
  EXPECT_TRUE(fw::Dialogs().ChooseFiles(r).empty());
  scripted->QueueDialogAnswer("b.txt");
  EXPECT_TRUE(fw::Dialogs().ChooseFiles(r).empty());
  EXPECT_EQ(scripted->Transcript().back().details.back(), "answer: Cancel");
}

// A dialog that belongs to a window: the scripted backend records the
// window, the real one shows the dialog as that window's sheet.
TEST_F(DialogsTest, AFileDialogWithAParentWindowIsThatWindowsSheet) {
  fw::Window owner;
  owner.SetTitle("Report");
  fw::FileDialogRequest r;
  r.kind = fw::FileDialogRequest::Kind::Save;
  r.title = "Save";
  r.parent = &owner;
  scripted->QueueDialogAnswer("Cancel");
  scripted->QueueDialogAnswer("Cancel");
  EXPECT_FALSE(fw::Dialogs().ChooseFile(r));
  EXPECT_TRUE(fw::Dialogs().ChooseFiles(r).empty());
  const auto& t = scripted->Transcript();
  ASSERT_EQ(t.size(), 2u);
  for (const auto& entry : t)
    EXPECT_NE(std::find(entry.details.begin(), entry.details.end(), "parent: Report"), entry.details.end())
        << entry.kind;

  const auto real = fw::detail::MakeRealDialogService();
  QWidget* const top = fw::detail::ContentWidget(owner)->window();
  for (const bool several : {false, true}) {
    QWidget* parent = nullptr;
    Qt::WindowModality modality = Qt::NonModal;
    fw::CallLater(0, [&] {
      auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
      ASSERT_NE(dialog, nullptr);
      parent = dialog->parentWidget();
      modality = dialog->windowModality();
      dialog->reject();
    });
    if (several) {
      EXPECT_TRUE(real->ChooseFiles(r).empty());
    } else {
      EXPECT_FALSE(real->ChooseFile(r));
    }
    EXPECT_EQ(parent, top) << several;
    EXPECT_EQ(modality, Qt::WindowModal) << several;
  }
}

TEST_F(DialogsTest, TheColourPickerAnswersAQueuedColourAndRefusesOtherText) {
  scripted->QueueDialogAnswer("#2F2F9A");
  scripted->QueueDialogAnswer("blue");
  fw::Color c = fw::RGB(1, 2, 3);
  EXPECT_TRUE(fw::SelectColor(c, "Choose a colour"));
  EXPECT_EQ(c, fw::RGB(0x2F, 0x2F, 0x9A));
  EXPECT_FALSE(fw::SelectColor(c, "Choose a colour"));
  EXPECT_EQ(c, fw::RGB(0x2F, 0x2F, 0x9A));  // unchanged
  EXPECT_EQ(scripted->Transcript()[0].details, (std::vector<std::string>{"initial: #010203", "answer: #2F2F9A"}));
}

TEST_F(DialogsTest, PageSetupAndPrintingWriteAPdfOfThePages) {
  fw::PrinterSetup setup;
  setup.SetMaxHorizontalResolution(-1);
  setup.SetMaxVerticalResolution(-1);
  EXPECT_TRUE(setup.PageSetupDialog());
  EXPECT_EQ(setup.HorizontalResolution(), setup.PrinterResolution());
  EXPECT_EQ(setup.Width(), static_cast<int>(std::lround(setup.PageWidth() / 72 * setup.PrinterResolution())));
  scripted->QueueDialogAnswer("Cancel");
  EXPECT_FALSE(setup.PageSetupDialog());

  scripted->printFile = dir.File("page-%n.pdf");
  {
    auto job = fw::OpenPrinterDialog(&setup);
    ASSERT_TRUE(job);
    fw::Graphics& g = job->Page();
    EXPECT_NEAR(g.Width(), setup.PageWidth(), 0.01);
    g.SetDrawingColor(fw::RGB(200, 0, 0));
    g.FillRectangle(20, 50, 100, 100);
    g.DrawText("Display information", 20, 40);
    job->NextPage();
    job->Page().FillOval(0, 0, 50, 50);
    EXPECT_EQ(job->PageCount(), 2);
  }  // the job ends: the file is written
  std::ifstream pdf(dir.File("page-1.pdf"), std::ios::binary);
  std::string bytes((std::istreambuf_iterator<char>(pdf)), std::istreambuf_iterator<char>());
  EXPECT_EQ(bytes.substr(0, 5), "%PDF-");
  EXPECT_NE(bytes.find("/Count 2"), std::string::npos);
  scripted->QueueDialogAnswer("Cancel");
  EXPECT_EQ(fw::OpenPrinterDialog(), nullptr);
  const auto& t = scripted->Transcript();
  EXPECT_EQ(t[2].kind, "print");
  EXPECT_EQ(t[2].text, dir.File("page-1.pdf"));
  EXPECT_EQ(t.back().details, std::vector<std::string>{"answer: Cancel"});
}

// A PDF printed to a file replaces the old file only once it is whole. The
// file-size limit stands for a full disk (SIGXFSZ ignored, so writes past it
// fail); it and the kill in mid-print are had in a child process, whose exit
// status names the check that failed. A failed print is told in one box
// naming the file and the reason; a sound disk is the control. A read-only
// folder does not hold against the superuser: that row is skipped as root.
TEST_F(DialogsTest, PrintingToAFileReplacesItOnlyWithAWholePdf) {
  enum class Fault { kNone, kFileSizeLimit, kKill, kReadOnlyFolder };
  struct Case {
    Fault fault;
    const char* reason;  // in the box; nullptr: none
  };
  const Case cases[] = {{Fault::kNone, nullptr},
                        {Fault::kFileSizeLimit, "File too large"},
                        {Fault::kKill, nullptr},
                        {Fault::kReadOnlyFolder, "Permission denied"}};
  const std::string old = "%PDF-1.4 the old report\n%%EOF\n";
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.fault));
    if (c.fault == Fault::kReadOnlyFolder && geteuid() == 0) continue;
    TempDir folder;
    const std::string path = folder.File("report.pdf");
    fw::WriteFileAtomically(path, old);
    scripted->printFile = path;
    int ready[2];
    ASSERT_EQ(pipe(ready), 0);
    if (c.fault == Fault::kReadOnlyFolder) {
      ASSERT_EQ(chmod(folder.Path().c_str(), 0500), 0);
    }
    // Prints two pages; 0 when the box came as the case wants.
    auto print = [&]() -> int {
      const size_t before = scripted->Transcript().size();
      if (auto job = fw::OpenPrinterDialog()) {
        for (int i = 0; i < 200; ++i) job->Page().DrawText("Display information, line " + std::to_string(i), 20, 10 + i);
        job->NextPage();
        job->Page().FillOval(0, 0, 50, 50);
        if (c.fault == Fault::kKill) {
          if (write(ready[1], "!", 1) != 1) return 20;
          pause();  // until killed
        }
      }
      std::vector<std::string> boxes;
      for (size_t i = before; i < scripted->Transcript().size(); ++i)
        if (scripted->Transcript()[i].kind == "message") boxes.push_back(scripted->Transcript()[i].text);
      const std::vector<std::string> expected =
          c.reason ? std::vector<std::string>{"Could not print to " + path + ": " + c.reason + "."}
                   : std::vector<std::string>{};
      return boxes == expected ? 0 : 21;
    };
    if (c.fault == Fault::kFileSizeLimit || c.fault == Fault::kKill) {
      const pid_t child = fork();
      ASSERT_GE(child, 0);
      if (child == 0) {
        close(ready[0]);
        if (c.fault == Fault::kFileSizeLimit) {
          signal(SIGXFSZ, SIG_IGN);
          rlimit small{};
          getrlimit(RLIMIT_FSIZE, &small);
          small.rlim_cur = 2048;
          if (setrlimit(RLIMIT_FSIZE, &small) != 0) _exit(10);
        }
        _exit(print());
      }
      close(ready[1]);
      int status = 0;
      if (c.fault == Fault::kKill) {
        char got = 0;
        EXPECT_EQ(read(ready[0], &got, 1), 1) << "the child printed its pages";
        kill(child, SIGKILL);
        ASSERT_EQ(waitpid(child, &status, 0), child);
        EXPECT_TRUE(WIFSIGNALED(status));
      } else {
        ASSERT_EQ(waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFEXITED(status));
        EXPECT_EQ(WEXITSTATUS(status), 0);
      }
      close(ready[0]);
    } else {
      close(ready[0]);
      close(ready[1]);
      EXPECT_EQ(print(), 0);
    }
    chmod(folder.Path().c_str(), 0700);
    const std::string now = fw::ReadFile(path).value_or("");
    std::vector<std::string> others;
    for (const fw::FolderItem& item : folder.Item().Children())
      if (item.Name() != "report.pdf") others.push_back(item.Name());
    if (c.fault == Fault::kNone) {
      EXPECT_EQ(now.substr(0, 5), "%PDF-");
      EXPECT_NE(now, old);
      EXPECT_EQ(now.substr(now.size() - 6), "%%EOF\n");
      EXPECT_NE(now.find("/Count 2"), std::string::npos);
    } else {
      EXPECT_TRUE(now == old) << "the old file is kept byte for byte, not " << now.size() << " bytes";
    }
    // A failed print leaves nothing; a killed one its hidden temporary,
    // which the next print of the file removes once it is old.
    if (c.fault == Fault::kKill) {
      ASSERT_EQ(others.size(), 1u);
      EXPECT_EQ(others[0].substr(0, 12), ".report.pdf.");
      EXPECT_EQ(others[0].substr(others[0].size() - 4), ".tmp");
    } else {
      EXPECT_EQ(others, std::vector<std::string>{});
    }
  }
}

TEST_F(DialogsTest, UnderADescriptionFileDialogsTakeItsAnswersByTheirPrompt) {
  const std::string json = R"({
    "displays": [{ "id": 1, "bounds": { "width": 800, "height": 600 } }],
    "dialogs": { "answers": [{ "contains": "Save the target", "answer": "saved.tgt" }],
                 "transcript": "transcript.jsonl" } })";
  sim::UseDescription(sim::ParseDescription(json, "dialogs.json", dir.Path()));
  fw::ScriptedServices::Uninstall();  // the automatic choice: the description's backend
  fw::FileDialogRequest r;
  r.kind = fw::FileDialogRequest::Kind::Save;
  r.prompt = "Save the target as";
  r.initialFolder = dir.Item();
  auto chosen = fw::Dialogs().ChooseFile(r);
  ASSERT_TRUE(chosen);
  EXPECT_EQ(chosen->Path(), dir.File("saved.tgt"));
  r.prompt = "Export";
  EXPECT_FALSE(fw::Dialogs().ChooseFile(r));
  std::ifstream lines(dir.File("transcript.jsonl"));
  std::string first;
  std::getline(lines, first);
  EXPECT_NE(first.find(R"("kind":"save-file","text":"Save the target as")"), std::string::npos);
}

TEST_F(DialogsTest, TheCursorServiceRecordsHidingOnceAndOneShowUndoesIt) {
  fw::HideCursor();
  fw::HideCursor();
  EXPECT_TRUE(fw::CursorHidden());
  fw::ShowCursor();
  EXPECT_FALSE(fw::CursorHidden());
  ASSERT_EQ(scripted->Transcript().size(), 2u);
  EXPECT_EQ(scripted->Transcript()[0].text, "hidden");
  EXPECT_EQ(scripted->Transcript()[1].text, "shown");
}

// The wait cursor is an override cursor over every window while the last
// of nested shows lasts; a hidden pointer stays hidden over it.
TEST(RealCursorTest, TheWaitCursorOverridesEveryCursorUntilTheLastEndAndHidingWins) {
  fw::ScriptedServices::Uninstall();
  sim::Reset();  // no description: the real backend
  fw::SetCursorService(nullptr);
  auto shape = [] { return QGuiApplication::overrideCursor() ? QGuiApplication::overrideCursor()->shape() : -1; };
  fw::ShowWaitCursor();
  fw::ShowWaitCursor();
  EXPECT_TRUE(fw::WaitCursorShown());
  EXPECT_EQ(shape(), Qt::WaitCursor);
  fw::HideCursor();
  EXPECT_EQ(shape(), Qt::BlankCursor);
  fw::ShowCursor();
  EXPECT_EQ(shape(), Qt::WaitCursor);
  fw::EndWaitCursor();
  EXPECT_EQ(shape(), Qt::WaitCursor) << "one show is still under way";
  fw::EndWaitCursor();
  EXPECT_FALSE(fw::WaitCursorShown());
  EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
  fw::EndWaitCursor();  // one end too many changes nothing
  EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
  fw::SetCursorService(nullptr);
  ui_env::UseTwoDisplays();
}

TEST(RealCursorTest, HidingSetsAnEmptyOverrideCursorAndShowingTakesItAway) {
  fw::ScriptedServices::Uninstall();
  sim::Reset();  // no description: the real backend
  fw::SetCursorService(nullptr);
  fw::HideCursor();
  ASSERT_NE(QGuiApplication::overrideCursor(), nullptr);
  EXPECT_EQ(QGuiApplication::overrideCursor()->shape(), Qt::BlankCursor);
  fw::ShowCursor();
  EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
  fw::SetCursorService(nullptr);
  ui_env::UseTwoDisplays();
}

// The platform's own (native) file dialog takes no button texts: a dialog
// with captions is the toolkit's, which shows them.
TEST(RealDialogTest, ASelectFolderDialogShowsItsButtonCaptions) {
  fw::ScriptedServices::Uninstall();
  sim::Reset();  // no description: the real backend
  fw::SetDialogService(nullptr);
  QString accept, reject;
  bool native = true;
  QTimer::singleShot(0, [&] {
    for (QWidget* w : QApplication::topLevelWidgets()) {
      auto* dialog = qobject_cast<QFileDialog*>(w);
      if (!dialog || !dialog->isVisible()) continue;
      native = !dialog->testOption(QFileDialog::DontUseNativeDialog);
      if (auto* box = dialog->findChild<QDialogButtonBox*>()) {
        for (QAbstractButton* b : box->buttons()) {
          if (box->buttonRole(b) == QDialogButtonBox::AcceptRole) accept = b->text();
          if (box->buttonRole(b) == QDialogButtonBox::RejectRole) reject = b->text();
        }
      }
      dialog->reject();
    }
  });
  const std::optional<fw::FolderItem> chosen = fw::SelectFolder("Pick a folder", fw::FolderItem(), "Choose...", "Stop");
  EXPECT_FALSE(chosen);
  EXPECT_FALSE(native);
  EXPECT_EQ(accept.toStdString(), "Choose...");
  EXPECT_EQ(reject.toStdString(), "Stop");
  fw::SetDialogService(nullptr);
  ui_env::UseTwoDisplays();
}

// The real open dialog: where files and folders may both be chosen, a folder
// chosen with the dialog's action button is the answer (Qt's own dialog
// would open it and wait); a dialog for files only still opens it.
TEST_F(DialogsTest, TheRealOpenDialogTakesAChosenFolderWhereFoldersAreAllowed) {
  fw::FolderItem(dir.File("sub")).CreateFolder();
  const auto real = fw::detail::MakeRealDialogService();
  for (const bool folders : {true, false}) {
    fw::FileDialogRequest r = AddRequest();
    r.canChooseFolders = folders;
    r.actionCaption.clear();
    bool stillOpen = false;
    fw::CallLater(0, [&] {
      auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
      ASSERT_NE(dialog, nullptr);
      // As a person picks the folder in the list: once the dialog's model
      // has read the folder, its row selected.
      auto* model = dialog->findChild<QFileSystemModel*>();
      auto* view = dialog->findChild<QListView*>("listView");
      ASSERT_TRUE(model && view);
      const QString sub = QString::fromStdString(dir.File("sub"));
      QModelIndex row;
      for (int i = 0; i < 200 && !row.isValid(); ++i) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        const QModelIndex source = model->index(sub);
        if (source.isValid() && model->data(source, QFileSystemModel::FilePathRole).toString() == sub)
          row = dialog->proxyModel() ? dialog->proxyModel()->mapFromSource(source) : source;
      }
      ASSERT_TRUE(row.isValid());
      view->selectionModel()->select(row, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
      QPushButton* action = dialog->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Open);
      ASSERT_NE(action, nullptr);
      action->click();
      stillOpen = dialog->isVisible();
      if (stillOpen) dialog->reject();  // the test ends either way
    });
    const std::vector<fw::FolderItem> chosen = real->ChooseFiles(r);
    if (folders) {
      EXPECT_FALSE(stillOpen);
      ASSERT_EQ(chosen.size(), 1u);
      EXPECT_EQ(chosen[0].Name(), "sub");
    } else {
      EXPECT_TRUE(stillOpen);
      EXPECT_TRUE(chosen.empty());
    }
  }
}

// The real open dialog for files and folders: Return on a folder typed into
// the name field opens it, as file dialogs do, and adds nothing; the action
// button, which adds a picked folder, keeps its caption meanwhile.
TEST_F(DialogsTest, TheRealOpenDialogOpensATypedFolderOnReturnAndItsButtonAddsAPickedOne) {
  fw::FolderItem(dir.File("sub")).CreateFolder();
  fw::FolderItem(dir.File("sub/inner")).CreateFolder();
  const auto real = fw::detail::MakeRealDialogService();
  const fw::FileDialogRequest r = AddRequest();
  const QString sub = QString::fromStdString(dir.File("sub")), inner = QString::fromStdString(dir.File("sub/inner"));
  bool openAfterReturn = false;
  QString folderAfterReturn, captionWithAFolder;
  fw::CallLater(0, [&] {
    auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
    ASSERT_NE(dialog, nullptr);
    auto* edit = dialog->findChild<QLineEdit*>("fileNameEdit");
    ASSERT_NE(edit, nullptr);
    edit->setFocus();
    edit->setText(sub);
    QKeyEvent press(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    QApplication::sendEvent(edit, &press);
    openAfterReturn = dialog->isVisible();
    folderAfterReturn = dialog->directory().absolutePath();
    // Then a person picks the inner folder in the list and presses the button.
    auto* model = dialog->findChild<QFileSystemModel*>();
    auto* view = dialog->findChild<QListView*>("listView");
    ASSERT_TRUE(model && view);
    QModelIndex row;
    for (int i = 0; i < 200 && !row.isValid(); ++i) {
      QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
      const QModelIndex source = model->index(inner);
      if (source.isValid() && model->data(source, QFileSystemModel::FilePathRole).toString() == inner)
        row = dialog->proxyModel() ? dialog->proxyModel()->mapFromSource(source) : source;
    }
    ASSERT_TRUE(row.isValid());
    view->selectionModel()->select(row, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    QPushButton* action = dialog->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Open);
    ASSERT_NE(action, nullptr);
    captionWithAFolder = action->text();
    action->click();
    if (dialog->isVisible()) dialog->reject();  // the test ends either way
  });
  const std::vector<fw::FolderItem> chosen = real->ChooseFiles(r);
  EXPECT_TRUE(openAfterReturn);
  EXPECT_EQ(folderAfterReturn.toStdString(), sub.toStdString());
  EXPECT_EQ(captionWithAFolder.toStdString(), "Continue");
  ASSERT_EQ(chosen.size(), 1u);
  EXPECT_EQ(chosen[0].Name(), "inner");
}

// The real open dialog for files and folders: Continue pressed with a
// folder's name typed adds that folder at the first press: the name field
// completes what is typed in place, with no list of completions that would
// take the press for itself.
TEST_F(DialogsTest, TheRealOpenDialogAddsATypedFolderAtTheFirstPressOfItsButton) {
  fw::FolderItem(dir.File("sub")).CreateFolder();
  const auto real = fw::detail::MakeRealDialogService();
  const fw::FileDialogRequest r = AddRequest();
  int completions = 0;
  bool openAfterPress = true;
  fw::CallLater(0, [&] {
    auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
    ASSERT_NE(dialog, nullptr);
    auto* edit = dialog->findChild<QLineEdit*>("fileNameEdit");
    auto* model = dialog->findChild<QFileSystemModel*>();
    ASSERT_TRUE(edit && model);
    // Once the dialog's model has read the folder, as a person sees it.
    const QString sub = QString::fromStdString(dir.File("sub"));
    for (int i = 0; i < 200 && !model->index(sub).isValid(); ++i)
      QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    dialog->activateWindow();
    edit->setFocus();
    QWindow* window = dialog->windowHandle();
    ASSERT_NE(window, nullptr);
    for (const char c : std::string("sub")) {
      const QString text(QChar::fromLatin1(c));
      const int key = Qt::Key_A + (c - 'a');
      QWindowSystemInterface::handleKeyEvent<QWindowSystemInterface::SynchronousDelivery>(window, QEvent::KeyPress,
                                                                                          key, Qt::NoModifier, text);
      QWindowSystemInterface::handleKeyEvent<QWindowSystemInterface::SynchronousDelivery>(
          window, QEvent::KeyRelease, key, Qt::NoModifier, text);
      QCoreApplication::processEvents();
    }
    QCompleter* completer = edit->completer();
    ASSERT_NE(completer, nullptr);
    for (int i = 0; i < 200 && completer->completionCount() == 0; ++i)
      QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    completions = completer->completionCount();
    // One press of Continue, as a person presses it: through the window
    // system, where a list that is up takes the mouse first.
    QPushButton* action = dialog->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Open);
    ASSERT_NE(action, nullptr);
    const QPoint local = action->rect().center(), inWindow = action->mapTo(dialog, local),
                 global = action->mapToGlobal(local);
    for (const QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
      QWindowSystemInterface::handleMouseEvent<QWindowSystemInterface::SynchronousDelivery>(
          window, QPointF(inWindow), QPointF(global), type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton,
          Qt::LeftButton, type);
      QCoreApplication::processEvents();
    }
    openAfterPress = dialog->isVisible();
    if (openAfterPress) dialog->reject();  // the test ends either way
  });
  const std::vector<fw::FolderItem> chosen = real->ChooseFiles(r);
  EXPECT_GT(completions, 0) << "the name field completes the typed name";
  EXPECT_FALSE(openAfterPress) << "the first press added";
  ASSERT_EQ(chosen.size(), 1u);
  EXPECT_EQ(chosen[0].Name(), "sub");
}

}  // namespace
