#include "report_test/upload_reading.h"

namespace report_test {

std::vector<Part> Parts(const online_test::RecordedRequest& request) {
  std::vector<Part> parts;
  const std::string type = request.headers.count("content-type") ? request.headers.at("content-type") : "";
  size_t at = type.find("boundary=");
  if (at == std::string::npos) return parts;
  std::string boundary = type.substr(at + 9);
  if (!boundary.empty() && boundary.front() == '"') boundary = boundary.substr(1, boundary.size() - 2);
  const std::string delimiter = "--" + boundary;
  const std::string& body = request.body;
  size_t pos = body.find(delimiter);
  while (pos != std::string::npos) {
    pos += delimiter.size();
    if (body.compare(pos, 2, "--") == 0) break;
    pos += 2;  // CRLF
    size_t next = body.find("\r\n" + delimiter, pos);
    if (next == std::string::npos) break;
    std::string chunk = body.substr(pos, next - pos);
    size_t split = chunk.find("\r\n\r\n");
    parts.push_back({chunk.substr(0, split), split == std::string::npos ? "" : chunk.substr(split + 4)});
    pos = next + 2;
  }
  return parts;
}


std::vector<ZipEntry> ReadZip(const std::string& bytes) {
  std::vector<ZipEntry> entries;
  zip_error_t error;
  zip_error_init(&error);
  zip_source_t* source = zip_source_buffer_create(bytes.data(), bytes.size(), 0, &error);
  zip_t* archive = source ? zip_open_from_source(source, ZIP_RDONLY, &error) : nullptr;
  if (!archive) {
    if (source) zip_source_free(source);
    return entries;
  }
  for (zip_int64_t i = 0; i < zip_get_num_entries(archive, 0); ++i) {
    ZipEntry e;
    zip_stat_t st;
    zip_stat_index(archive, i, 0, &st);
    e.name = st.name;
    e.method = st.comp_method;
    zip_uint32_t length = 0;
    const char* comment = zip_file_get_comment(archive, i, &length, 0);
    e.comment = comment ? std::string(comment, length) : "";
    e.extraFields = zip_file_extra_fields_count(archive, i, ZIP_FL_CENTRAL | ZIP_FL_LOCAL);
    zip_uint8_t opsys = 0;
    zip_file_get_external_attributes(archive, i, 0, &opsys, &e.attributes);
    zip_file_t* file = zip_fopen_index(archive, i, 0);
    std::string content(st.size, '\0');
    if (file) {
      zip_fread(file, content.data(), st.size);
      zip_fclose(file);
    }
    e.content = content;
    entries.push_back(e);
  }
  zip_close(archive);
  return entries;
}

}  // namespace report_test
