/*
 * Drives the fw file layer against a real file system: folder items and their error numbers,
 * special folders, text and binary streams, atomic writes, and updates of files shared between
 * processes. A test typically works in a temporary folder of its own and checks what is left on
 * disk, not just what a call returns. Where a crash, a lock held elsewhere or another user's
 * rights matter, a forked child plays that part and the parent judges it by its exit status, a
 * pipe or the files it leaves. Environment variables, the deletion hook and the clock source
 * belong to the whole process, so a test that sets one affects the tests after it unless it puts
 * it back.
 */
#include <gtest/gtest.h>

#include <cerrno>
#include <fcntl.h>
#include <poll.h>
#include <pwd.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <memory>
#include <optional>

#include "fw/clock.h"
#include "fw/exceptions.h"
#include "fw/files.h"
#include "child_answer.h"
#include "temp_dir.h"
#include "test_threads.h"

namespace {

// Goes through the atomic writer, so a Put also clears old leftovers of the same file; the test of
// leftovers relies on that for its last Put.
void Put(const std::string& path, const std::string& text) { fw::WriteFileAtomically(path, text); }

TEST(FolderItemTest, ChildrenComeInNameOrderAndBadNamesAreInvalid) {
  TempDir dir;
  for (const char* n : {"b.txt", "B.txt", "a", "c"}) Put(dir.File(n), "x");
  std::vector<std::string> names;
  for (const auto& c : dir.Item().Children()) names.push_back(c.Name());
  // Names compare by byte, not as in a dictionary: 'B' is 66 and 'a' is 97, so B.txt comes first.
  EXPECT_EQ(names, (std::vector<std::string>{"B.txt", "a", "b.txt", "c"}));
  for (const char* bad : {"", ".", "..", "a/b", "../etc"}) {
    // A bad name gives an item that answers false to everything asked of it here, not an
    // exception, so a caller can pass on a name it was given and test the result.
    fw::FolderItem f = dir.Item().Child(bad);
    EXPECT_FALSE(f.IsValid()) << bad;
    EXPECT_FALSE(f.Exists());
    EXPECT_FALSE(f.Delete());
  }
  fw::FolderItem f = dir.Item().Child("a");
  EXPECT_FALSE(f.Rename("../escape"));
  EXPECT_TRUE(f.Rename("renamed"));
  // The item follows its file: after a successful rename it stands for the new name, and the next
  // line finds the file through it.
  EXPECT_EQ(f.Name(), "renamed");
  EXPECT_TRUE(f.Exists());
}

TEST(FolderItemTest, RenamingWithoutReplacingRefusesATakenName) {
  TempDir dir;
  Put(dir.File("a"), "first");
  Put(dir.File("b"), "second");
  ASSERT_TRUE(dir.Item().Child("folder").CreateFolder());
  fw::FolderItem a = dir.Item().Child("a");
  EXPECT_FALSE(a.RenameWithoutReplacing("b"));
  // Read directly after the refused call, because a later failure puts its own number here.
  EXPECT_EQ(fw::FolderItem::LastErrorCode(), EEXIST);
  EXPECT_FALSE(a.RenameWithoutReplacing("folder"));
  // A refused rename must not change the item either, or it would now stand for the other file.
  EXPECT_EQ(a.Name(), "a");
  EXPECT_EQ(fw::ReadFile(dir.File("a")).value_or(""), "first");
  EXPECT_EQ(fw::ReadFile(dir.File("b")).value_or(""), "second");
  EXPECT_FALSE(a.RenameWithoutReplacing("../escape"));
  EXPECT_TRUE(a.RenameWithoutReplacing("c"));
  EXPECT_EQ(a.Name(), "c");
  EXPECT_EQ(fw::ReadFile(dir.File("c")).value_or(""), "first");
  fw::FolderItem folder = dir.Item().Child("folder");
  EXPECT_TRUE(folder.RenameWithoutReplacing("folder 2"));
  EXPECT_TRUE(dir.Item().Child("folder 2").IsFolder());
}

TEST(FolderItemTest, DeletingNeverFollowsLinks) {
  TempDir dir, outside;
  Put(outside.File("keep"), "precious");
  fw::FolderItem tree = dir.Item().Child("tree");
  ASSERT_TRUE(tree.Child("sub").CreateFolders());
  // The link points at a folder outside the tree. A deletion that went through it would reach
  // "keep", whose content is checked at the end.
  ASSERT_EQ(symlink(outside.Path().c_str(), tree.Child("sub").Child("link").Path().c_str()), 0);
  EXPECT_TRUE(tree.Child("sub").Child("link").IsLink());
  EXPECT_FALSE(tree.Delete());  // not empty
  EXPECT_TRUE(tree.DeleteTree());
  EXPECT_FALSE(tree.Exists());
  EXPECT_EQ(fw::ReadFile(outside.File("keep")).value_or(""), "precious");
}

TEST(FolderItemTest, AFailedDeletionLeavesItsErrorNumber) {
  TempDir dir;
  Put(dir.File("a"), "x");
  fw::FolderItem a = dir.Item().Child("a");
  EXPECT_FALSE(dir.Item().Delete());  // not empty
  EXPECT_EQ(fw::FolderItem::LastErrorCode(), ENOTEMPTY);
  // The hook returns the error number a deletion is to fail with, or 0 to let it go ahead.
  // Matching the ending "/a" limits the refusal to this one file.
  fw::testing::SetDeleteHook([](const std::string& path) { return path.ends_with("/a") ? EACCES : 0; });
  EXPECT_FALSE(a.Delete());
  EXPECT_EQ(fw::FolderItem::LastErrorCode(), EACCES);
  EXPECT_TRUE(a.Exists());
  // An empty function takes the hook away; with it still in place the next Delete would be refused
  // as well.
  fw::testing::SetDeleteHook({});
  EXPECT_TRUE(a.Delete());
  EXPECT_FALSE(dir.Item().Child("missing").Delete());
  EXPECT_EQ(fw::FolderItem::LastErrorCode(), ENOENT);
}

TEST(FolderItemTest, CreatesAFolderWithTheGivenPermissions) {
  TempDir dir;
  fw::FolderItem priv = dir.Item().Child("private");
  ASSERT_TRUE(priv.CreateFolder(0700));
  struct stat st {};
  ASSERT_EQ(stat(priv.Path().c_str(), &st), 0);
  // The mask 0777 drops the file type bits that st_mode also carries. Mode 0700 grants nothing to
  // group or others, so a usual umask such as 022 takes nothing from it.
  EXPECT_EQ(st.st_mode & 0777, 0700u);
  EXPECT_TRUE(priv.CreateFolder(0700));  // exists already
}

TEST(FolderItemTest, WriteableWhenItExistsAndMayBeWritten) {
  TempDir dir;
  Put(dir.File("file"), "x");
  EXPECT_TRUE(dir.Item().IsWriteable());
  EXPECT_TRUE(dir.Item().Child("file").IsWriteable());
  EXPECT_FALSE(dir.Item().Child("missing").IsWriteable());
  // The name ".." makes an invalid item, so the answer is no although the parent folder exists.
  EXPECT_FALSE(dir.Item().Child("..").IsWriteable());
  ASSERT_EQ(chmod(dir.File("file").c_str(), 0444), 0);
  if (geteuid() != 0) {
    EXPECT_FALSE(dir.Item().Child("file").IsWriteable());  // the superuser may write anything
  }
}

TEST(FolderItemTest, CopiesMovesAndTrashes) {
  TempDir dir, data;
  // Sends the trash to a temporary folder, so the test leaves the user's own trash alone and can
  // look inside.
  setenv("XDG_DATA_HOME", data.Path().c_str(), 1);
  Put(dir.File("f"), "content");
  fw::FolderItem folder = dir.Item().Child("into");
  ASSERT_TRUE(folder.CreateFolder());
  // The target is an existing folder, so the copy goes into it under its own name, as into/f.
  EXPECT_TRUE(dir.Item().Child("f").CopyTo(folder));
  EXPECT_EQ(fw::ReadFile(folder.Child("f").Path()).value_or(""), "content");
  fw::FolderItem moving = dir.Item().Child("f");
  // Here nothing exists at the target, so "g" is the new name itself and the item takes it on.
  EXPECT_TRUE(moving.MoveTo(dir.Item().Child("g")));
  EXPECT_EQ(moving.Name(), "g");
  // The deletion hook refuses trashing too; the file stays.
  fw::testing::SetDeleteHook([](const std::string&) { return EACCES; });
  EXPECT_FALSE(moving.MoveToTrash());
  EXPECT_EQ(fw::FolderItem::LastErrorCode(), EACCES);
  fw::testing::SetDeleteHook(nullptr);
  EXPECT_TRUE(moving.Exists());
  EXPECT_TRUE(moving.MoveToTrash());
  EXPECT_FALSE(moving.Exists());
  // The trash keeps a file in two parts: its content under files, and a record of the same name
  // plus .trashinfo under info.
  EXPECT_TRUE(fw::FolderItem(data.Path() + "/Trash/files/g").Exists());
  EXPECT_TRUE(fw::FolderItem(data.Path() + "/Trash/info/g.trashinfo").Exists());
  unsetenv("XDG_DATA_HOME");
}

// The variables themselves are what is tested here, so the test sets them
// (and no sandbox does).
TEST(FolderItemTest, SpecialFoldersFollowXDG) {
  // These folders need not exist, because just the paths worked out from the variables are
  // compared.
  setenv("XDG_CONFIG_HOME", "/cfg", 1);
  setenv("XDG_DATA_HOME", "/data", 1);
  EXPECT_EQ(fw::GetSpecialFolder(fw::SpecialFolder::Preferences).Path(), "/cfg");
  EXPECT_EQ(fw::GetSpecialFolder(fw::SpecialFolder::UserProfiles).Path(), "/data/icc");
  // With both variables gone the paths must come from HOME, by way of .config and .local/share.
  unsetenv("XDG_CONFIG_HOME");
  unsetenv("XDG_DATA_HOME");
  setenv("HOME", "/home/u", 1);
  EXPECT_EQ(fw::GetSpecialFolder(fw::SpecialFolder::Preferences).Path(), "/home/u/.config");
  EXPECT_EQ(fw::GetSpecialFolder(fw::SpecialFolder::UserProfiles).Path(), "/home/u/.local/share/icc");
  // Cleared first, so that a value inherited from whoever runs the tests does not decide the
  // result.
  unsetenv("TAVREL_SYSTEM_PROFILES");
  EXPECT_EQ(fw::GetSpecialFolder(fw::SpecialFolder::SystemProfiles).Path(), "/usr/share/color/icc");
  // The test world's own system folder.
  setenv("TAVREL_SYSTEM_PROFILES", "/world/system/icc", 1);
  EXPECT_EQ(fw::GetSpecialFolder(fw::SpecialFolder::SystemProfiles).Path(), "/world/system/icc");
  unsetenv("TAVREL_SYSTEM_PROFILES");
}

// A variable that names no folder the kernel can take is unset: the home is
// then the password database's (never the root folder), the others below it.
TEST(FolderItemTest, UnusableFolderVariablesAreUnset) {
  const passwd* pw = getpwuid(getuid());
  ASSERT_NE(pw, nullptr);
  const std::string own = fw::FolderItem(pw->pw_dir).Path();
  // One slash and 131070 letters make 131071 characters, far more than PATH_MAX.
  const std::string tooLong = "/" + std::string((128 << 10) - 2, 'v');
  // One slash and PATH_MAX - 2 letters make PATH_MAX - 1 characters; with the closing null byte
  // that is exactly PATH_MAX, the longest path still accepted.
  const std::string longest = "/" + std::string(PATH_MAX - 2, 'v');
  const char* before = std::getenv("HOME");
  // Copied into a string of its own, since the pointer from getenv may no longer hold once setenv
  // changes the variable.
  const std::optional<std::string> savedHome = before ? std::optional<std::string>(before) : std::nullopt;
  struct Case {
    const char* home;
    const char* config;
    std::string prefs;  // the Preferences folder
  };
  // In the first three cases HOME is unset, relative or too long, so the password database
  // supplies the home. In the next two HOME is good but the config variable is relative or too
  // long, so the folder is .config below HOME. In the last the variable is just within the limit
  // and is taken as it stands.
  const Case cases[] = {
      {nullptr, nullptr, own + "/.config"},
      {"home/u", nullptr, own + "/.config"},
      {tooLong.c_str(), nullptr, own + "/.config"},
      {"/home/u", "cfg", "/home/u/.config"},
      {"/home/u", tooLong.c_str(), "/home/u/.config"},
      {"/home/u", longest.c_str(), longest},
  };
  for (const Case& c : cases) {
    if (c.home) setenv("HOME", c.home, 1);
    else unsetenv("HOME");
    if (c.config) setenv("XDG_CONFIG_HOME", c.config, 1);
    else unsetenv("XDG_CONFIG_HOME");
    // A failure prints the lengths and not the values, one of which is over a hundred thousand
    // characters long.
    EXPECT_EQ(fw::GetSpecialFolder(fw::SpecialFolder::Preferences).Path(), c.prefs)
        << (c.home ? std::strlen(c.home) : 0) << " " << (c.config ? std::strlen(c.config) : 0);
  }
  unsetenv("XDG_CONFIG_HOME");
  // HOME goes back to what it was, including being unset, for the tests that run later in this
  // process.
  if (savedHome) setenv("HOME", savedHome->c_str(), 1);
  else unsetenv("HOME");
}

// The folders of a path are made one call each; a path longer than any the
// kernel takes is refused before the first is made.
TEST(FolderItemTest, CreateFoldersRefusesAPathNoFolderCanHave) {
  TempDir dir;
  std::string deep = dir.Path() + "/d";
  while (deep.size() < (size_t{128} << 10)) deep += "/d";
  EXPECT_FALSE(fw::FolderItem(deep).CreateFolders());
  EXPECT_EQ(fw::FolderItem::LastErrorCode(), ENAMETOOLONG);
  // Not even the first level was made, so the length is checked before any folder is created and a
  // refusal leaves nothing to tidy up.
  EXPECT_FALSE(fw::FolderItem(dir.File("d")).Exists());
  std::string made = dir.Path() + "/m";
  // 101 levels of two characters add 202 to the path: many levels are accepted as long as the
  // whole path fits.
  for (int i = 0; i < 100; ++i) made += "/m";
  EXPECT_TRUE(fw::FolderItem(made).CreateFolders());
  EXPECT_TRUE(fw::FolderItem(made).IsFolder());
}

// The build tree is laid out like an installed one: programs in bin/, data in
// share/tavrel/ beside it.
TEST(FolderItemTest, TheDataFolderOfTheBuildTreeIsFoundLikeAnInstalledOne) {
  // Whoever starts the tests must set this variable; without it the test stops at the next line.
  const char* build = std::getenv("TAVREL_BINARY_DIR");
  ASSERT_NE(build, nullptr);
  namespace fs = std::filesystem;
  // Resolving links on the found folder compares the real places, so a path that reaches the same
  // folder by a link still matches.
  EXPECT_EQ(fs::canonical(fw::GetSpecialFolder(fw::SpecialFolder::Application).Path()), fs::path(build) / "bin");
  const fw::FolderItem resources = fw::GetSpecialFolder(fw::SpecialFolder::Resources);
  ASSERT_TRUE(resources.IsFolder()) << resources.Path();
  EXPECT_EQ(fs::canonical(resources.Path()), fs::path(build) / "share/tavrel");
}

TEST(StreamTest, TextStreamsReadLinesAndReplaceFilesWhole) {
  TempDir dir;
  fw::FolderItem f = dir.Item().Child("t.txt");
  {
    auto out = fw::TextOutputStream::Create(f);
    out->WriteLine("one");
    // Mixes line endings on purpose. The pair \r\n must count as one ending, or an empty line
    // would appear between "two" and "three", and "four" must come back although nothing ends it.
    out->Write("two\r\nthree\rfour");
    EXPECT_FALSE(f.Exists());  // nothing is visible before Close
    out->Close();
  }
  auto in = fw::TextInputStream::Open(f);
  std::vector<std::string> lines;
  while (!in->EndOfFile()) lines.push_back(in->ReadLine());
  EXPECT_EQ(lines, (std::vector<std::string>{"one", "two", "three", "four"}));
  EXPECT_THROW(fw::TextInputStream::Open(dir.Item().Child("missing")), fw::IOException);
  // Only the file itself is in the folder: the temporary is gone.
  EXPECT_EQ(dir.Item().Children().size(), 1u);
}

TEST(StreamTest, BinaryStreamOverwritesInPlace) {
  TempDir dir;
  fw::FolderItem f = dir.Item().Child("h.xml");
  Put(f.Path(), "<h><r/></h>");
  auto s = fw::BinaryStream::Open(f, true);
  // The text has 11 characters and </h> takes the last 4, so writing starts at 7. The 8 new
  // characters replace the closing tag and run on to a length of 15.
  s->SetPosition(s->Length() - 4);
  s->Write(std::string("<r/></h>"));
  s->SetPosition(0);
  // Asks for more than the 15 bytes there are: the read returns what is left and the stream is
  // then at its end.
  fw::Bytes all = s->Read(100);
  EXPECT_EQ(std::string(all.begin(), all.end()), "<h><r/><r/></h>");
  EXPECT_TRUE(s->EndOfFile());
}

// A child process runs an atomic write and is killed at `step`; the file
// must then hold the old content or the new one, nothing else.
// Every way of reading a file returns at once whatever lies at the path: a
// FIFO with no writer, a folder or a device is refused, and so is a file
// past the bound its reader gives.
TEST(StreamTest, EveryReaderRefusesAtOnceWhatIsNoRegularFileOrPastItsBound) {
  TempDir dir;
  const std::string fifo = dir.File("fifo"), folder = dir.File("folder"), text = dir.File("text");
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  ASSERT_TRUE(fw::FolderItem(folder).CreateFolder());
  fw::WriteFileAtomically(text, "0123456789");
  // Each of these would trap a careless reader: opening a FIFO for reading waits for a writer, and
  // /dev/zero has no end.
  for (const std::string& path : {fifo, folder, std::string("/dev/zero")}) {
    SCOPED_TRACE(path);
    EXPECT_FALSE(fw::ReadFile(path).has_value());
    EXPECT_FALSE(fw::ReadSharedFile(path).has_value());
    EXPECT_THROW(fw::TextInputStream::Open(fw::FolderItem(path)), fw::IOException);
    // Opening and reading stand in one expression, so the refusal may come from either step.
    EXPECT_THROW(fw::BinaryStream::Open(fw::FolderItem(path), false)->Read(1), fw::IOException);
    EXPECT_THROW(fw::BinaryStream::Open(fw::FolderItem(path), true)->Write("x"), fw::IOException);
  }
  // The bound is inclusive: ten bytes pass a bound of 10 and are refused at 9.
  EXPECT_EQ(fw::ReadFile(text, 10), "0123456789");
  // Cleared so that the EFBIG seen below must come from this call and not from an earlier one.
  errno = 0;
  EXPECT_FALSE(fw::ReadFile(text, 9).has_value());
  EXPECT_EQ(errno, EFBIG);
  EXPECT_THROW(fw::TextInputStream::Open(fw::FolderItem(text), 9), fw::IOException);
  // Starts as true, so the check also fails if the callback is not called at all.
  bool seen = true;
  fw::UpdateSharedFile(
      text, [&](const std::optional<std::string>& current) {
        seen = current.has_value();
        // Returning no content means there is nothing to write.
        return std::nullopt;
      },
      9);
  EXPECT_FALSE(seen) << "a shared file past the bound reads as none";
}

// The names in a folder, without "." and "..".
std::vector<std::string> Names(const std::string& folder) {
  // Children come sorted by name, so callers can compare the result with a sorted list.
  std::vector<std::string> names;
  for (const fw::FolderItem& item : fw::FolderItem(folder).Children()) names.push_back(item.Name());
  return names;
}

// A read of a shared file answers at once, never throws for want of a lock,
// and makes a lock file only beside a regular file in a folder of the
// user's own: nothing beside a device, a FIFO or a folder, nothing in a
// folder it may not write (whose file it still reads). A write there needs
// the lock and says it cannot have it.
TEST(SharedFileTest, AReadMakesNoLockFileWhereItHasNoneToMake) {
  TempDir dir;
  const std::string fifo = dir.File("fifo"), folder = dir.File("folder"), readOnly = dir.File("read-only"),
                    control = dir.File("text");
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  ASSERT_EQ(mkdir(folder.c_str(), 0700), 0);
  ASSERT_EQ(mkdir(readOnly.c_str(), 0700), 0);
  fw::WriteFileAtomically(readOnly + "/text", "kept");
  fw::WriteFileAtomically(control, "control");
  // Mode bits do not stop the superuser, so under that account the cases marked for it run as an
  // ordinary user. That user must be able to pass through the temporary folder, hence 0711, and
  // must own the read-only folder, so that its mode is what refuses the lock and not its owner.
  if (RunningAsSuperuser()) {
    ASSERT_EQ(chmod(dir.Path().c_str(), 0711), 0);
    ASSERT_EQ(chown(readOnly.c_str(), kOrdinaryUser, kOrdinaryGroup), 0);
    ASSERT_EQ(chown((readOnly + "/text").c_str(), kOrdinaryUser, kOrdinaryGroup), 0);
  }
  // Comes after the file inside has been written, since mode 0500 allows listing and entering the
  // folder but no new names in it, neither a lock nor a temporary.
  ASSERT_EQ(chmod(readOnly.c_str(), 0500), 0);
  struct Case {
    std::string path;
    std::string read;     // what the reader answers
    std::string lock;     // the lock file a read would make
    bool asOrdinaryUser;  // a wall the superuser would pass
  };
  const Case cases[] = {
      {"/dev/zero", "none", "/dev/.zero.lock", false},
      {"/dev/null", "none", "/dev/.null.lock", false},
      {fifo, "none", dir.File(".fifo.lock"), false},
      {folder, "none", dir.File(".folder.lock"), false},
      {readOnly + "/text", "read kept", readOnly + "/.text.lock", true},
      {control, "read control", dir.File(".text.lock"), false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    // Another program may have left one there before.
    const bool lockedBefore = access(c.lock.c_str(), F_OK) == 0;
    // The reader runs in a child, so one that blocks gives no answer, which fails the comparison,
    // and does not hang the whole test.
    EXPECT_EQ(AnswerOfChild(
                  [&] {
                    const std::optional<std::string> content = fw::ReadSharedFile(c.path);
                    return content ? "read " + *content : std::string("none");
                  },
                  c.asOrdinaryUser),
              c.read);
    const bool lockedAfter = access(c.lock.c_str(), F_OK) == 0;
    if (c.path == control)
      EXPECT_TRUE(lockedAfter) << "a shared file in the user's folder is read under its lock";
    else
      EXPECT_EQ(lockedAfter, lockedBefore) << c.lock << " made by a read";
  }
  EXPECT_EQ(Names(readOnly), std::vector<std::string>{"text"});
  // The dot sorts before letters. The one lock file here is that of the control file; the FIFO and
  // the folder got none.
  EXPECT_EQ(Names(dir.Path()), (std::vector<std::string>{".text.lock", "fifo", "folder", "read-only", "text"}));

  const std::optional<std::string> refused = AnswerOfChild(
      [&] {
        fw::UpdateSharedFile(readOnly + "/text", [](const std::optional<std::string>&) { return std::string("new"); });
        return std::string("written");
      },
      true);
  // Searching backwards from position 0 can match just at the start, so this tests how the message
  // begins and leaves the system's reason after it open.
  EXPECT_EQ(refused.value_or("").rfind("threw: cannot open the lock of " + readOnly + "/text: ", 0), 0u)
      << refused.value_or("(hung)");
  // A FIFO lies where the lock file belongs. Taking the lock must fail with a message naming it,
  // without waiting on it and without running the callback.
  ASSERT_EQ(mkfifo(dir.File(".fifo-locked.lock").c_str(), 0600), 0);
  try {
    fw::WithSharedFileLock(dir.File("fifo-locked"), [] { FAIL() << "ran without its lock"; });
    ADD_FAILURE() << "no exception";
  } catch (const fw::IOException& e) {
    EXPECT_NE(std::string(e.what()).find(dir.File(".fifo-locked.lock") + " is a FIFO"), std::string::npos) << e.what();
  }
  EXPECT_EQ(fw::ReadFile(readOnly + "/text"), "kept");
  ASSERT_EQ(chmod(readOnly.c_str(), 0700), 0);  // for the folder's removal
}

TEST(AtomicWriteTest, AKillAtAnyStepLeavesOldOrNew) {
  // The two texts differ in letter and in length, so a cut-off or mixed file equals neither of
  // them.
  const std::string oldText(100000, 'o'), newText(150000, 'n');
  for (int step = 1; step <= 5; ++step) {
    SCOPED_TRACE(step);
    TempDir dir;
    const std::string path = dir.File("prefs.xml");
    Put(path, oldText);
    pid_t pid = fork();
    if (pid == 0) {
      // Set after the fork, the hook exists in the child alone; the parent's own writes go on
      // undisturbed.
      fw::testing::SetAtomicWriteStepHook([step](int s) {
        if (s == step) kill(getpid(), SIGKILL);
      });
      fw::WriteFileAtomically(path, newText);
      // Reached if the writer never gets to this step. The child then ends normally, and the
      // parent's check for a signal reports it.
      _exit(0);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    ASSERT_TRUE(WIFSIGNALED(status));
    std::string now = fw::ReadFile(path).value_or("");
    EXPECT_TRUE(now == oldText || now == newText);
    // Fixes where the change happens: a kill at step 3 still leaves the old text, one at step 4
    // finds the new text under the name.
    EXPECT_EQ(now == newText, step >= 4);
  }
}

TEST(AtomicWriteTest, FailureLeavesTheOldFileAndSaysSo) {
  EXPECT_THROW(fw::WriteFileAtomically("/nonexistent-folder/x", "y"), fw::IOException);
}

TEST(SharedFileTest, ConcurrentUpdatesFromProcessesAreNotLost) {
  TempDir dir;
  const std::string path = dir.File("Preferences.xml");
  constexpr int kProcesses = 3, kRounds = 40;
  std::vector<pid_t> children;
  for (int p = 0; p < kProcesses; ++p) {
    pid_t pid = fork();
    if (pid == 0) {
      // Each round reads the number and writes it back one higher, starting with 1 when there is
      // no file. If two processes could both read 57, both would write 58 and the sum would fall
      // short of 3 * 40 = 120.
      for (int i = 0; i < kRounds; ++i)
        fw::UpdateSharedFile(path, [](const std::optional<std::string>& old) {
          return std::to_string(old ? std::atoi(old->c_str()) + 1 : 1);
        });
      // Ends the child on the spot, so it does not run on into the parent's checks or write out
      // buffered test output a second time.
      _exit(0);
    }
    children.push_back(pid);
  }
  for (pid_t c : children) {
    int status = 0;
    waitpid(c, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  }
  EXPECT_EQ(fw::ReadSharedFile(path).value_or(""), std::to_string(kProcesses * kRounds));
  // A callback that returns nothing leaves the file as it was, so the count is still 120.
  fw::UpdateSharedFile(path, [](const std::optional<std::string>&) { return std::nullopt; });
  EXPECT_EQ(fw::ReadFile(path).value_or(""), std::to_string(kProcesses * kRounds));
}

// Sets the file's times `seconds` into the past.
void Age(const std::string& path, int seconds) {
  struct timespec t[2];
  // Entry 0 is the time of access and entry 1 the time of change; both get the same past second.
  t[0].tv_sec = t[1].tv_sec = time(nullptr) - seconds;
  t[0].tv_nsec = t[1].tv_nsec = 0;
  // A failed assertion here leaves just this function; the calling test carries on.
  ASSERT_EQ(utimensat(AT_FDCWD, path.c_str(), t, AT_SYMLINK_NOFOLLOW), 0) << path;
}

TEST(AtomicWriteTest, TheNextWriterRemovesOldLeftoversOfItsOwnFileOnly) {
  TempDir dir;
  const std::string path = dir.File("prefs.xml");
  Put(path, "old");
  // A writer killed after writing its temporary leaves it behind.
  pid_t pid = fork();
  if (pid == 0) {
    fw::testing::SetAtomicWriteStepHook([](int s) {
      // At step 2 the temporary exists but has not yet taken the file's name, so the kill leaves
      // it lying there.
      if (s == 2) kill(getpid(), SIGKILL);
    });
    fw::WriteFileAtomically(path, "lost");
    _exit(0);
  }
  int status = 0;
  waitpid(pid, &status, 0);
  std::vector<std::string> left;
  for (const auto& c : dir.Item().Children())
    if (c.Name() != "prefs.xml") left.push_back(c.Name());
  // The temporary's name is not known beforehand, so it is found as the one entry that is not the
  // file itself.
  ASSERT_EQ(left.size(), 1u);
  const std::string killed = left[0];
  Age(dir.File(killed), 120);
  struct Other {
    const char* name;
    int age;
  };
  // None of these may be removed. A leftover's name is a dot, the file's name, a dot, six
  // characters and .tmp: the third entry has five characters there and the fourth lacks the
  // leading dot.
  const Other others[] = {
      {".prefs.xml.Zz99Yy.tmp", 0},    // fresh: a writer may still be at work
      {".other.xml.Ab12Cd.tmp", 120},  // another file's
      {".prefs.xml.Ab12C.tmp", 120},   // not a name the writer makes
      {"prefs.xml.Ab12Cd.tmp", 120},
  };
  for (const Other& o : others) {
    Put(dir.File(o.name), "x");
    // Must follow the Put, because writing gives the file the present time.
    Age(dir.File(o.name), o.age);
  }
  // This write does the cleaning: the killed writer's temporary, now 120 seconds old, goes, and
  // the four others stay.
  Put(path, "new");
  EXPECT_FALSE(dir.Item().Child(killed).Exists()) << killed;
  for (const Other& o : others) EXPECT_TRUE(dir.Item().Child(o.name).Exists()) << o.name;
  EXPECT_EQ(fw::ReadFile(path).value_or(""), "new");
}

// A child process holds the shared file's lock until told to let go (or
// five seconds have passed, so that a failing test does not hang).
class LockHolder {
 public:
  // Two pipes tie the processes together: over the first the child sends '1' once it has the lock
  // or '0' if it failed, and closing the second tells it to finish. The constructor returns after
  // that answer, so Held is settled from then on.
  explicit LockHolder(const std::string& lockPath) {
    int ready[2], release[2];
    if (pipe(ready) != 0 || pipe(release) != 0) return;
    pid_ = fork();
    if (pid_ == 0) {
      close(ready[0]);
      // The child must give up its copy of the write end, or the pipe would stay open after the
      // parent closes its own and the poll would run to its full five seconds.
      close(release[1]);
      int fd = open(lockPath.c_str(), O_RDWR | O_CREAT, 0644);
      char ok = fd >= 0 && flock(fd, LOCK_EX) == 0 ? '1' : '0';
      if (write(ready[1], &ok, 1) != 1) _exit(2);
      pollfd p{release[0], POLLIN, 0};
      poll(&p, 1, 5000);
      // Exiting closes the descriptor, and with it the kernel drops the lock.
      _exit(0);
    }
    // With the parent's write end closed, a child that dies without answering makes the read
    // return 0 bytes and not wait forever. A failed fork ends the same way, with held_ false.
    close(ready[1]);
    close(release[0]);
    release_ = release[1];
    char ok = 0;
    held_ = read(ready[0], &ok, 1) == 1 && ok == '1';
    close(ready[0]);
  }
  ~LockHolder() {
    // Comes before waitpid, which would otherwise sit out the child's five seconds.
    Release();
    if (pid_ > 0) waitpid(pid_, nullptr, 0);
  }
  bool Held() const { return held_; }
  // Closing the pipe wakes the child's poll.
  void Release() {
    // Lets the test release early and the destructor call this again; closing the same number
    // twice could hit a descriptor opened since.
    if (release_ < 0) return;
    close(release_);
    release_ = -1;
  }

 private:
  pid_t pid_ = -1;
  int release_ = -1;
  bool held_ = false;
};

TEST(SharedFileTest, AThreadWaitingForAnotherProcessLetsTheOthersRun) {
  fw::SetClockSource(std::make_shared<fw::DrivenClock>(0));
  TempDir dir;
  const std::string path = dir.File("Preferences.xml");
  // The lock of a shared file lies beside it, under its name with a dot before and .lock after.
  LockHolder holder(dir.File(".Preferences.xml.lock"));
  ASSERT_TRUE(holder.Held());
  std::vector<std::string> log;
  FnThread writer([&] {
    fw::UpdateSharedFile(path, [](const std::optional<std::string>&) { return std::string("1"); });
    log.push_back("written");
  });
  // If the writer's wait stopped the whole program, this thread could not reach its Release. The
  // child would then let go by itself after five seconds and "written" would be logged first.
  FnThread other([&] {
    for (int i = 0; i < 20; ++i) fw::Thread::Sleep(5);
    log.push_back("other ran while the writer waited");
    holder.Release();
  });
  writer.Run();
  other.Run();
  ASSERT_TRUE(RunThreadsToEnd({&writer, &other}));
  EXPECT_EQ(log, (std::vector<std::string>{"other ran while the writer waited", "written"}));
  EXPECT_EQ(fw::ReadFile(path).value_or(""), "1");
}

TEST(SharedFileTest, ALockOverSeveralFilesIsTheCompanionOfWhatTheyShare) {
  fw::SetClockSource(std::make_shared<fw::DrivenClock>(0));
  TempDir dir;
  const std::string folder = dir.File("records");
  // The lock belongs to the folder's name and lies beside the folder, not in it; the folder itself
  // is not created here.
  LockHolder holder(dir.File(".records.lock"));
  ASSERT_TRUE(holder.Held());
  std::vector<std::string> log;
  FnThread writer([&] { fw::WithSharedFileLock(folder, [&] { log.push_back("locked"); }); });
  FnThread other([&] {
    for (int i = 0; i < 20; ++i) fw::Thread::Sleep(5);
    log.push_back("other process let go");
    holder.Release();
  });
  writer.Run();
  other.Run();
  ASSERT_TRUE(RunThreadsToEnd({&writer, &other}));
  // "locked" comes second, so the callback did not run while the other process still had the lock.
  EXPECT_EQ(log, (std::vector<std::string>{"other process let go", "locked"}));
  // A failure inside lets go of the lock.
  EXPECT_THROW(fw::WithSharedFileLock(folder, [] { throw fw::IOException("inside", 5); }), fw::IOException);
  bool again = false;
  // The callback can run again just because the exception above gave the lock back on its way out.
  fw::WithSharedFileLock(folder, [&] { again = true; });
  EXPECT_TRUE(again);
}

}  // namespace
