// The target and curve files the pop-ups of both interfaces list: where
// they are looked for, which entries of a folder count, and how one is read
// into the current display's calibration object. The files come from
// folders the user fills, so they are untrusted: only regular files are
// listed or read (a link to a folder, a device or a pipe is skipped), a
// path the calibration library cannot hold whole is refused, and the
// library reports a file it cannot read by its code.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "fw/files.h"
#include "globals/PluginClasses.h"

namespace TargetFiles {

// The calibration library's code for a target object without a file it can
// open, and for a path longer than it keeps.
constexpr int64_t kNoFile = -43;
constexpr int64_t kPathTooLong = -37;
// The longest path, in bytes, the library's target object keeps whole.
constexpr size_t kMaxPathBytes = 1023;

// The folder of that name ("Targets", "Curves") in the installed data, then
// the one in the main preference folder; neither is created.
std::vector<fw::FolderItem> Folders(const std::string& name);

// A regular file, also through a link; never a folder, a device or a pipe.
bool IsRegularFile(const std::string& path);

// The regular files of a folder in the order the folder lists them; none
// for a folder that does not exist.
std::vector<fw::FolderItem> RegularFiles(const fw::FolderItem& folder);

// Whether a file carries the type the target and curve files are declared
// with: the files of the calibration library have the profile header
// ("acsp" at byte 36), which stands in here for the file type a file
// without a known extension is listed by.
bool HasDeclaredType(const fw::FolderItem& file);

// A target object for the file at `path` (a POSIX path), or the code that
// refuses it: kNoFile for anything but a regular file, kPathTooLong for a
// path the library would not keep whole. 0 when `target` is set.
int64_t TargetFor(const std::string& path, plugins::VaridexTarget& target);

// Reads the file into the current display's calibration object through
// `read` (OpenTargetFile or OpenCurveFile): 0, or the refusal's or the
// library's code.
int64_t ReadInto(const std::string& path, const std::function<int64_t(const plugins::VaridexTarget&)>& read);

}  // namespace TargetFiles
