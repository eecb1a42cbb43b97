// Reading what a report upload sent: the parts of a multipart form and the
// entries of a zip archive.
#pragma once

#include <zip.h>

#include <string>
#include <vector>

#include "online_test/LocalHTTPServer.h"

namespace report_test {

struct Part {
  std::string headers, body;
};
// The parts of a multipart/form-data request body.
std::vector<Part> Parts(const online_test::RecordedRequest& request);

struct ZipEntry {
  std::string name, content, comment;
  int method = -1;
  int extraFields = -1;
  zip_uint32_t attributes = 1;
};
// The entries of an archive, empty when it does not open.
std::vector<ZipEntry> ReadZip(const std::string& bytes);

}  // namespace report_test
