// Whether the update server holds another list than the local file: the
// server's version document names the MD5 digest and the length of its
// list, and the local file's digest is compared with it. Whatever goes wrong
// on the server's side counts as current, so a start-up never waits for more
// than the version request's time-out and never fetches on a bad answer.
#include <openssl/evp.h>

#include <cctype>
#include <memory>

#include "fw/exceptions.h"
#include "fw/text.h"
#include "monitorlist/MonitorList.h"
#include "prefs/Utils.h"
#include "settings/Settings.h"

namespace MonitorList {
namespace {

std::function<void()>& DownloadStarter() {
  static std::function<void()> starter;
  return starter;
}

// A synchronous GET: the body, and in `status` the HTTP status of a complete
// answer, 0 when none arrived (no connection, time-out, a refused address,
// a body over the framework's limit, whatever status line came before).
std::string GetText(fw::HTTPClient& client, const std::string& address, int64_t timeoutSeconds, int64_t& status) {
  const fw::HTTPResponse r = client.Get(address, timeoutSeconds * 1000);
  status = r.AnswerStatus();
  return r.body;
}

bool IsHexDigits(const std::string& text) {
  for (char c : text)
    if (!std::isxdigit(static_cast<unsigned char>(c))) return false;
  return true;
}

}  // namespace

std::string UpdateAddress(const std::string& path) {
  std::optional<std::string> base = settings::Value(settings::kUpdateServer);
  if (!base) return "";
  while (!base->empty() && base->back() == '/') base->pop_back();
  return base->empty() ? "" : *base + path;
}

bool VersionDocument::Usable() const {
  return hasDash && digest.size() == 32 && IsHexDigits(digest) && length && *length >= 0 &&
         *length <= kMaxListBytes;
}

VersionDocument ReadVersionDocument(const std::string& text) {
  VersionDocument doc;
  const size_t dash = text.find('-');
  if (dash == std::string::npos) return doc;
  doc.hasDash = true;
  doc.digest = text.substr(0, dash);
  const size_t next = text.find('-', dash + 1);
  const std::string field =
      fw::Trim(text.substr(dash + 1, next == std::string::npos ? std::string::npos : next - dash - 1));
  if (field.empty() || field.size() > 18) return doc;  // 18 digits stay within int64_t
  int64_t value = 0;
  for (char c : field) {
    if (!std::isdigit(static_cast<unsigned char>(c))) return doc;
    value = value * 10 + (c - '0');
  }
  doc.length = value;
  return doc;
}

std::string FileDigest(const fw::FolderItem& file, std::optional<int64_t>* readError) {
  std::unique_ptr<fw::BinaryStream> stream = fw::BinaryStream::Open(file, false);
  std::unique_ptr<EVP_MD_CTX, decltype(&EVP_MD_CTX_free)> ctx(EVP_MD_CTX_new(), EVP_MD_CTX_free);
  if (!ctx || EVP_DigestInit_ex(ctx.get(), EVP_md5(), nullptr) != 1) throw fw::IOException("MD5 is not available");
  constexpr size_t kPiece = 1 << 16;
  for (;;) {
    fw::Bytes piece;
    try {
      piece = stream->Read(kPiece);
    } catch (const fw::IOException& e) {
      if (readError) *readError = e.ErrorNumber();
      break;
    }
    if (piece.empty()) break;
    EVP_DigestUpdate(ctx.get(), piece.data(), piece.size());
  }
  stream->Close();
  unsigned char digest[EVP_MAX_MD_SIZE];
  unsigned int size = 0;
  EVP_DigestFinal_ex(ctx.get(), digest, &size);
  static const char kDigits[] = "0123456789ABCDEF";
  std::string hex;
  for (unsigned int i = 0; i < size; ++i) {
    hex += kDigits[digest[i] >> 4];
    hex += kDigits[digest[i] & 15];
  }
  return hex;
}

bool LocalIsCurrent() {
  const fw::FolderItem folder = ListFolder();
  if (!folder.IsValid()) return true;
  const fw::FolderItem file = folder.Child(kListFileName);
  if (!file.IsValid()) return true;
  if (!file.Exists()) return false;

  std::string localDigest;
  std::optional<int64_t> readError;
  try {
    localDigest = FileDigest(file, &readError);
  } catch (const fw::IOException&) {
    // A list that cannot be opened is of no use to any look-up: a download
    // replaces it.
    return false;
  }
  if (readError) Utils::DebugMsgBox("MonitorList.LocalIsCurrent-BinaryStream.ReadError  " + std::to_string(*readError));

  fw::HTTPClient client;
  int64_t status = 0;
  const std::string reply = GetText(client, UpdateAddress(kVersionPath), kVersionTimeoutSeconds, status);
  if (status != 200) {
    Utils::DebugMsgBox("MonitorList.LocalIsCurrent-HTTPSock.Get Failed " + std::to_string(status));
    return true;
  }
  if (reply.empty()) {
    Utils::DebugMsgBox("MonitorList.LocalIsCurrent-HTTPSock.Get worked, but returned an empty string!");
    return true;
  }
  const VersionDocument doc = ReadVersionDocument(reply);
  if (!doc.hasDash) {
    Utils::DebugMsgBox("MonitorList.LocalIsCurrent-HTTPSock.Get worked, but returned a string without a '-' in it!");
    return true;
  }
  return fw::EqualsIgnoringCase(localDigest, doc.digest);
}

bool NewVersionAvailable() { return !LocalIsCurrent(); }

void DownloadNewVersion() {
  if (!DownloadStarter()) throw fw::NilObjectException("MonitorList.DownloadNewVersion: this application fetches no list");
  DownloadStarter()();
}

void SetDownloadStarter(std::function<void()> starter) { DownloadStarter() = std::move(starter); }

}  // namespace MonitorList
