// ShareInfo: storing diagnostic-report records, packing them into zip
// archives and sending them to the report service, and the consent gate of
// every automatic sender.
//
// The records live in the report folder: "ShareInfo" inside the preference
// folder "Morvaleen"/<application> (the main application's name, which the
// analysis application shares). Record files are "Report.xml", "PXR.xml"
// and "ReportPXR.xml"; each is replaced whole by the next record of its
// name (written beside it and renamed over it), so an upload never reads a
// half-written record. Archives are named by the local time
// ("5.3.2024-14.7.9.zip") and deleted after their upload.
//
// Nothing here fails towards its caller: failures go to Utils::DebugMsgBox
// with a text beginning "DebugBuild:" and the operation gives up.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "fw/files.h"
#include "report/UploadCURL.h"

class Preferences;

namespace ShareInfo {

// The zip library the reports are packed with and its version ("libzip
// 1.9.2"), as an about window lists it.
std::string ZipLibraryVersion();
// The versions of the libraries the programs stand on, for their About and
// splash windows: "Qt 6.4.2, lcms2 2.14, libusb 1.0.26, libzip 1.7.3".
std::string LibraryVersions();

// Paths of the report service below its base address (the deployment
// setting settings::kReportService).
inline constexpr const char* kErrorReportPath = "errorreport/";
inline constexpr const char* kShareInfoPath = "shareinfo/";
inline constexpr const char* kArchiveComment = "comressed xml report";

// The storage and upload state (main thread only).
struct StorageState {
  std::string mXmlFilename;  // base name of the record last written, "" before the first
  // The application folder of the report folder; "" means
  // Utils::GetApplicationNameForPXRPrefsFolder().
  std::string mReportApplication;
  std::vector<std::shared_ptr<UploadCURLThread>> mRunningUploads;
};
StorageState& Storage();

// The report folder ("ShareInfo" in the preference folder), created when
// missing; invalid when it cannot be had.
fw::FolderItem ReportFolder();

// Writes `xmlText` as baseName + ".xml" in the report folder, replacing the
// old file only once the new one is complete, then sets mXmlFilename.
// False (reported to the debug sink) when it could not be written; the old
// record and mXmlFilename stay as they were.
bool StoreRecord(const std::string& baseName, const std::string& xmlText);

// The record file last written, when it still exists.
std::optional<fw::FolderItem> FindXML();

// "5.3.2024-14.7.9." + extension, from the local time of the fw clock.
std::string CreateUniqueName(const std::string& extension);

// Packs the record file into a zip archive beside it: one entry named by
// CreateUniqueName("xml"), deflated at level 9, dated now, with the comment
// kArchiveComment. None when the record cannot be read or the archive
// cannot be written.
std::optional<fw::FolderItem> CompressXML(const fw::FolderItem& xmlFile);

// The upload address: the report service's base address and the path of
// an error record or of shared information; "" when no address is set.
std::string ReportAddress(bool isError);

// Packs and uploads the record. An error record is sent on the calling
// thread and the service's answer comes back trimmed of white space; any
// other record is sent by an UploadCURLThread (kept in mRunningUploads) and
// "" comes back at once. The archive is deleted after the upload. Without
// a file, an archive or an address nothing is sent and "" comes back.
std::string SendXML(const std::optional<fw::FolderItem>& xmlFile, bool isError);

// Cancels every background upload, lets the event loop run until each has
// ended (at most kCleanUpWaitMs of the fw clock) and drops the ended ones
// from mRunningUploads.
inline constexpr int64_t kCleanUpWaitMs = 6000;
void CleanUpThreads();

// The consent gate of every automatic report: the user allows sharing
// ("shareInformation" True) and has answered the first-run questions
// ("firstRun" False). False without a preference file.
bool SharingAllowed(Preferences* prefs);

}  // namespace ShareInfo
