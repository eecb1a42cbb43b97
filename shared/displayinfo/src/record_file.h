// The record file's text, without the store, the folders or the reports:
// reading a file's bytes within a size limit, parsing a record's text,
// building a record's document and its one-line text, and the cleaning of
// values and file-name parts. The fuzz target drives these directly.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "displayinfo/DisplayInfo.h"
#include "fw/xml.h"

namespace DisplayInfo::record_file {

// A record file is a few kilobytes; anything beyond this is no record.
constexpr size_t kMaxRecordFileBytes = 1 << 20;

// The bytes of a regular file of at most kMaxRecordFileBytes;
// fw::IOException (with the system's error number) otherwise.
std::string ReadRecordFile(const std::string& path);

// Parses a record file's text into `record`: step 1 makes the document,
// step 2 parses, step 3 takes the fields. Throws what the step raised;
// `where` is then the step.
void ParseRecordText(const std::string& text, Record& record, int64_t& where);

// Builds the document of a record: step 1 the root with its "DisplayName"
// attribute, step 2 the "Record" element with its "DateTime" attribute, step
// i + 3 the element of the record's i-th key. A key that is no element name
// throws fw::XMLException. Values are written as fw::XmlCharacters. Throws
// what the step raised; `where` is then the step.
void BuildDocument(const Record& record, fw::XmlDocument& document, const std::string& displayName,
                   const std::string& dateTime, int64_t& where);

// The document as one line of UTF-8; a carriage return in a value is written
// as a character reference, since readers turn raw ones into line feeds.
std::string DocumentText(const fw::XmlDocument& document);

// A part of a file name: without what Utils::ValidateFileName removes, and
// without control characters, NUL and bytes that are not UTF-8.
std::string FileNamePart(const std::string& text);

// The longest start of `text` of at most `maxBytes` bytes that ends at a
// character boundary.
std::string CutUtf8(const std::string& text, size_t maxBytes);

}  // namespace DisplayInfo::record_file
