// The utility's switch file, its log file and its status log, and the short
// date and time they are stamped with.
#include <ctime>
#include <memory>
#include <string>

#include "fw/exceptions.h"
#include "fw/files.h"
#include "fw/format.h"
#include "fw/services.h"
#include "fw/text.h"
#include "prefs/PreferencesUtils.h"
#include "prefs/RequestFiles.h"
#include "prefs/Utils.h"
#include "utf8/utf8.h"
#include "utility/UtilityApp.h"

namespace utility {

namespace Globals {
// All three switches start off. FlagsInit only ever turns them on, so until it has run nothing is
// written to the log file and BugSpeak stays silent.
bool DEBUG_ = false;
bool gLogFile = false;
bool gPlaySounds = false;

void BugSpeak(const std::string& text) {
  if (DEBUG_) fw::Sounds().Speak(text, false);
}

std::string quoteChar() { return "\""; }
}  // namespace Globals

namespace {

// Gives the date's fields in the process's time zone. localtime_r fills a structure of our own, so
// no static buffer is shared between callers.
std::tm LocalFields(const fw::Date& date) {
  const std::time_t seconds = static_cast<std::time_t>(date.secondsSince1970);
  std::tm fields{};
  localtime_r(&seconds, &fields);
  return fields;
}

std::string DateAndTime(const fw::Date& date) { return LogDate(date) + ", " + LogTime(date); }

// The running program's file: its dates stand for the bundle's.
fw::FolderItem ProgramFile() {
  char path[4096];
  const ssize_t length = readlink("/proc/self/exe", path, sizeof path - 1);
  // readlink writes no terminating zero, so the string is built from the returned length. A failed
  // read gives an empty FolderItem.
  if (length <= 0) return fw::FolderItem();
  return fw::FolderItem(std::string(path, static_cast<size_t>(length)));
}

}  // namespace

std::string LogDate(const fw::Date& date) {
  const std::tm t = LocalFields(date);
  char text[32];
  // tm_mon counts from 0 and tm_year from 1900: November 14, 2023 has month 10 and year 123, which
  // prints as 11/14/23.
  std::snprintf(text, sizeof text, "%d/%d/%02d", t.tm_mon + 1, t.tm_mday, t.tm_year % 100);
  return text;
}

std::string LogTime(const fw::Date& date) {
  const std::tm t = LocalFields(date);
  // Midnight and noon both leave remainder 0 and must read 12. Hour 22 gives 10, and the PM comes
  // from the undivided hour.
  const int hour = t.tm_hour % 12 == 0 ? 12 : t.tm_hour % 12;
  char text[32];
  std::snprintf(text, sizeof text, "%d:%02d %s", hour, t.tm_min, t.tm_hour < 12 ? "AM" : "PM");
  return text;
}

fw::FolderItem UtilityApp::PreferencesFolder() {
  return PreferencesUtils::GetFolderItemForPreferencesFolder(kCompanyName(), kUtilityFolderName);
}

// Must run before LogInit, because LogWrite drops everything while gLogFile is false. Words
// compare exactly here and unknown ones are ignored; without the folder every switch keeps its
// value.
void UtilityApp::FlagsInit() {
  const fw::FolderItem folder = PreferencesFolder();
  if (folder.Exists()) {
    for (const std::string& word : RequestFiles::ReadSwitchWords(folder.Child(kSwitchFileName))) {
      if (word == "log") Globals::gLogFile = true;
      if (word == "debug") Globals::DEBUG_ = true;
      if (word == "sound") Globals::gPlaySounds = true;
    }
  }
  std::string list;
  if (Globals::gLogFile) list += "LogFile ";
  if (Globals::DEBUG_) list += "DEBUG_  ";
  if (Globals::gPlaySounds) list += "PlaySounds ";
  if (!list.empty()) {
    fw::MessageBoxRequest box;
    box.title = Utils::GetApplicationName(false) + " " + Utils::GetApplicationVersion();
    box.message = list;
    fw::ShowMessageBox(box);
  }
}

void UtilityApp::LogWrite(const std::string& text, bool timeStamp, int64_t linesBefore, int64_t linesAfter) {
  if (!Globals::gLogFile) return;
  try {
    const fw::FolderItem folder = PreferencesFolder();
    if (!folder.Exists()) return;
    const fw::FolderItem file = folder.Child(kLogFileName);
    // Tells the user once per application object, whichever cause comes first, and the run goes
    // on. The number tells a path that cannot be a file (1) from a failed open or write (2).
    auto notice = [this](const char* which) {
      if (logNoticeShown_) return;
      logNoticeShown_ = true;
      fw::MsgBox(std::string(kUtilityFolderName) + " - can't write to log file! (" + which + ")");
    };
    if (!file.IsValid() || file.IsFolder()) return notice("1");
    std::unique_ptr<fw::TextOutputStream> out;
    // Caught here on purpose: an IOException reaching the outer handler would go to
    // HandleExceptionByCode, which ends the program.
    try {
      out = fw::TextOutputStream::Append(file);
    } catch (const fw::IOException&) {
      return notice("2");
    }
    if (!out) return notice("2");
    auto blankLines = [&](int64_t count) {
      // A count outside 1 to 7 writes no blank line at all rather than being cut to the limit: 7
      // gives seven lines, 8 gives none.
      if (count >= 1 && count <= 7)
        for (int64_t i = 0; i < count; ++i) out->WriteLine("");
    };
    blankLines(linesBefore);
    // Entries carry display, profile and menu names: control characters are
    // written out so that each entry stays one line.
    const std::string entry = utf8::EscapedControls(text);
    out->WriteLine(timeStamp ? "[" + LogTime(fw::Now()) + "] " + entry : entry);
    blankLines(linesAfter);
    try {
      out->Close();
    } catch (const fw::IOException&) {
      // The stream writes when it closes: a file that cannot be appended to.
      return notice("2");
    }
  } catch (const std::exception& e) {
    // Anything other than the handled I/O failures is fatal: the box shows place 28, as [001:028]
    // for module 1, and the run ends with status 1.
    HandleExceptionByCode(&e, fMyModuleNumber, 28, true);
  }
}

void UtilityApp::LogInit() {
  try {
    const fw::Date now = fw::Now();
    const fw::FolderItem program = ProgramFile();
    // Linux keeps no creation date: the program's modification date stands
    // for both.
    const fw::Date built = program.Exists() ? program.ModificationDate() : now;
    // The blank line before the banner sets this session apart from earlier ones, since the file
    // is appended to.
    LogWrite("------- Starting session, " + DateAndTime(now) + " -------", true, 1, 0);
    LogWrite(GetVersionString("------- OSX version, build") + ", created " + DateAndTime(built) + ", modified " +
                 DateAndTime(built) + " -------",
             true, 0, 1);
    LogWrite(">>>> Starting application Open", true, 0, 0);
  } catch (const std::exception& e) {
    HandleExceptionByCode(&e, fMyModuleNumber, 280, true);
  }
}

void UtilityApp::StatusLogAdd(const std::string& text) {
  const fw::Date now = fw::Now();
  const std::string line = LogDate(now) + " " + LogTime(now) + " - " + text;
  // The line already carries date and time, so LogWrite adds no stamp. The copy in fStatusLog
  // grows even with the file log off, and keeps control characters that the file shows escaped.
  LogWrite(line, false, 0, 0);
  fStatusLog += line + "\n";
}

void UtilityApp::WriteClosingBanner() {
  // The destructor calls this on every way out, so a fatal end must be filtered here:
  // HandleExceptionByCode sets fFatal, and the log then lacks the "normally" line.
  if (bannerWritten_ || fFatal) return;
  bannerWritten_ = true;
  const fw::Date now = fw::Now();
  LogWrite("------- Ending session normally, " + LogDate(now) + ", " + LogTime(now) + " -------", true, 1, 1);
}

}  // namespace utility
