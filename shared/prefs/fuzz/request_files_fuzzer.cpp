// Any bytes as the small files the programs read from their folders: a
// switch file, a one-click request and the analysis hand-off line. No
// reader fails; the words and lines read hold no line end, and a request
// no more than the reader's bound.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include <unistd.h>

#include "prefs/AnalysisStartup.h"
#include "prefs/RequestFiles.h"

namespace {

const std::filesystem::path& Folder() {
  static const std::filesystem::path* folder = [] {
    auto* dir = new std::filesystem::path(std::filesystem::temp_directory_path() /
                                          ("request-files-fuzz-" + std::to_string(getpid())));
    std::filesystem::create_directories(*dir);
    std::atexit([] {
      std::error_code ec;
      std::filesystem::remove_all(Folder(), ec);
    });
    return dir;
  }();
  return *folder;
}

bool HasLineEnd(const std::string& s) { return s.find_first_of("\r\n") != std::string::npos; }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::filesystem::path path = Folder() / "request.txt";
  // A new file each time: truncating the old one would make the file system
  // write it out at once.
  std::filesystem::remove(path);
  std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  const fw::FolderItem file(path.string());

  for (const std::string& word : RequestFiles::ReadSwitchWords(file))
    if (HasLineEnd(word)) std::abort();

  const RequestFiles::HandOffLines lines = RequestFiles::ReadHandOffFile(file);
  if (HasLineEnd(lines.number) || HasLineEnd(lines.displayName) || HasLineEnd(lines.promptForName)) std::abort();
  if (lines.number.size() + lines.displayName.size() + lines.promptForName.size() > RequestFiles::kHandOffMaxBytes)
    std::abort();
  if (file.Exists()) std::abort();

  const std::string text(reinterpret_cast<const char*>(data), size);
  if (std::optional<AnalysisStartup::Request> request = AnalysisStartup::Parse(text))
    if (HasLineEnd(request->displayName)) std::abort();
  return 0;
}
