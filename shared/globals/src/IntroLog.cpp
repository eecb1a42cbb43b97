/*
 * Takes snapshots of the running program (call stack, memory, object count and an item's
 * properties) and stores them as formatted text. SaveType picks the path: 0 enciphers each entry
 * and appends it to the file at once, 1 collects entries until CreateLog writes them together, and
 * 2 collects them without a stream. Failures while writing are swallowed so that logging does not
 * disturb the program, but ThreadEndException is passed on so that a thread can still end.
 */
#include "globals/IntroLog.h"

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <fstream>

#include <openssl/evp.h>
#include <openssl/provider.h>
#include <openssl/rand.h>
#include <unistd.h>

#include "fw/exceptions.h"
#include "fw/format.h"
#include "fw/thread.h"
#include "plugin/plugin.h"
#include "report/RuntimeExceptionExtension.h"
#include "settings/Settings.h"

namespace {

constexpr const char* kLineEnd = "\n";
constexpr size_t kBlowfishBlock = 8;
constexpr size_t kLogKeyLength = 16;

void Pause() { fw::Thread::Sleep(10); }

// The second field of statm counts resident pages, so 2500 pages of 4096 bytes give 10240000. An
// unreadable file gives 0.
int64_t ResidentBytes() {
  std::ifstream statm("/proc/self/statm");
  int64_t size = 0, resident = 0;
  if (!(statm >> size >> resident)) return 0;
  return resident * static_cast<int64_t>(sysconf(_SC_PAGESIZE));
}

// A file can be written when it exists and is writable, or when it does not
// exist and its folder is.
bool IsWriteable(const std::optional<fw::FolderItem>& file) {
  if (!file || !file->IsValid()) return false;
  if (file->Exists()) return !file->IsFolder() && access(file->Path().c_str(), W_OK) == 0;
  // Making a file in a folder takes both write and search permission on the folder.
  return access(file->Parent().Path().c_str(), W_OK | X_OK) == 0;
}

// Replaces the first occurrence only; a placeholder that stands twice in the format keeps its
// second one.
void ReplaceFirst(std::string& text, const std::string& placeholder, const std::string& value) {
  size_t at = text.find(placeholder);
  if (at != std::string::npos) text.replace(at, placeholder.size(), value);
}

// The log key: exactly 16 decimal digits, else none.
std::optional<std::string> LogKey() {
  std::optional<std::string> key = settings::Value(settings::kIntroLogKey);
  if (!key || key->size() != kLogKeyLength ||
      !std::all_of(key->begin(), key->end(), [](char c) { return c >= '0' && c <= '9'; })) {
    return std::nullopt;
  }
  return key;
}

// Blowfish lives in OpenSSL's legacy provider, loaded into a library context
// of the log's own so that the process's default context stays as it is.
class BlowfishProvider {
 public:
  // Any step that fails leaves cipher_ null, which Encipher reports as nullopt. The default
  // provider is loaded by name because OpenSSL no longer loads it by itself once another provider
  // was loaded into the context.
  BlowfishProvider() {
    context_ = OSSL_LIB_CTX_new();
    if (!context_) return;
    legacy_ = OSSL_PROVIDER_load(context_, "legacy");
    base_ = OSSL_PROVIDER_load(context_, "default");
    if (legacy_ && base_) cipher_ = EVP_CIPHER_fetch(context_, "BF-CBC", nullptr);
  }
  // The cipher and the providers belong to the context, so the context goes last. The two OpenSSL
  // free calls accept null, which covers a constructor that stopped early.
  ~BlowfishProvider() {
    EVP_CIPHER_free(cipher_);
    if (base_) OSSL_PROVIDER_unload(base_);
    if (legacy_) OSSL_PROVIDER_unload(legacy_);
    OSSL_LIB_CTX_free(context_);
  }
  const EVP_CIPHER* cipher() const { return cipher_; }

 private:
  OSSL_LIB_CTX* context_ = nullptr;
  OSSL_PROVIDER* legacy_ = nullptr;
  OSSL_PROVIDER* base_ = nullptr;
  EVP_CIPHER* cipher_ = nullptr;
};

// The provider is built once, on the first call. If that fails, later calls get null as well, for
// there is no second try.
const EVP_CIPHER* BlowfishCBC() {
  static BlowfishProvider provider;
  return provider.cipher();
}

// IV followed by the cipher text of text (PKCS#7 padding); nullopt on failure.
std::optional<std::string> Encipher(const std::string& text, const std::string& key) {
  const EVP_CIPHER* cipher = BlowfishCBC();
  if (!cipher) return std::nullopt;
  unsigned char iv[kBlowfishBlock];
  if (RAND_bytes(iv, sizeof iv) != 1) return std::nullopt;
  std::unique_ptr<EVP_CIPHER_CTX, decltype(&EVP_CIPHER_CTX_free)> ctx(EVP_CIPHER_CTX_new(), EVP_CIPHER_CTX_free);
  // The first call only chooses the cipher. The key length must be set before the second call
  // hands over the key, because Blowfish takes keys of varying length.
  if (!ctx || EVP_EncryptInit_ex(ctx.get(), cipher, nullptr, nullptr, nullptr) != 1 ||
      EVP_CIPHER_CTX_set_key_length(ctx.get(), static_cast<int>(key.size())) != 1 ||
      EVP_EncryptInit_ex(ctx.get(), nullptr, nullptr, reinterpret_cast<const unsigned char*>(key.data()), iv) != 1) {
    return std::nullopt;
  }
  std::string out(reinterpret_cast<const char*>(iv), sizeof iv);
  // Padding adds 1 to 8 bytes, so one spare block is enough. A text of 10 bytes gets a buffer of
  // 26, of which 24 are used: 8 for the IV and 16 of cipher text.
  out.resize(sizeof iv + text.size() + kBlowfishBlock);
  auto* dest = reinterpret_cast<unsigned char*>(out.data()) + sizeof iv;
  int written = 0, last = 0;
  if (EVP_EncryptUpdate(ctx.get(), dest, &written, reinterpret_cast<const unsigned char*>(text.data()),
                        static_cast<int>(text.size())) != 1 ||
      EVP_EncryptFinal_ex(ctx.get(), dest + written, &last) != 1) {
    return std::nullopt;
  }
  out.resize(sizeof iv + static_cast<size_t>(written) + static_cast<size_t>(last));
  return out;
}

}  // namespace

// --- IntroItem -----------------------------------------------------------------------------

std::string IntroItem::PropertyName(size_t) const { throw fw::OutOfBoundsException("no such property"); }

fw::Variant IntroItem::PropertyValue(size_t) const { throw fw::OutOfBoundsException("no such property"); }

// --- IntroLogEntry ----------------------------------------------------------------------------

IntroLogEntry::IntroLogEntry(std::shared_ptr<const IntroItem> item, std::string info) {
  Pause();
  When = fw::Now();
  Item = std::move(item);
  Information = std::move(info);
  Pause();
  // The exception is thrown and caught on the spot, just to give CleanStack something to read the
  // call stack from.
  try {
    throw fw::RuntimeException("IntroLogEntry snapshot");
  } catch (const fw::RuntimeException& e) {
    Pause();
    Stack = RuntimeExceptionExtension::CleanStack(&e);
  }
  if (Stack.size() >= 2) {
    Pause();
    Method = Stack[1];
  }
  AppMemory = ResidentBytes();
  AppObjectCount = plugin::LiveObjectCount();
  // Without an item, or for a thread, the properties are not read, and PropsToString then answers
  // "Nil Properties".
  if (!Item || Item->IsThread()) return;
  Pause();
  GetObjectProperties();
}

// Item must not be null here; the constructor tests it first. Each property has its own try, so
// one that throws does not cost the others.
void IntroLogEntry::GetObjectProperties() {
  fw::Dictionary properties;
  for (size_t i = 0; i < Item->PropertyCount(); ++i) {
    try {
      std::string name = Item->PropertyName(i);
      properties.SetValue(name, Item->PropertyValue(i));
    } catch (const fw::ThreadEndException&) {
      throw;
    } catch (...) {
      // A property that cannot be read is left out.
    }
  }
  Properties = properties;
}

std::string IntroLogEntry::PropsToString() const {
  if (!Properties) return "Nil Properties";
  std::string out;
  const size_t count = Properties->Count();
  for (size_t i = 0; i < count; ++i) {
    try {
      fw::Variant key = Properties->Key(i);
      fw::Variant value = Properties->Value(key);
      if (value.GetType() != fw::Variant::Type::Text) continue;
      out += key.StringValue() + " = " + value.StringValue();
      if (i + 1 < count) out += kLineEnd;
    } catch (const fw::ThreadEndException&) {
      throw;
    } catch (...) {
    }
  }
  return out;
}

std::string IntroLogEntry::StackToString() const {
  std::string out;
  for (size_t i = 0; i < Stack.size(); ++i) {
    if (i > 0) out += kLineEnd;
    out += Stack[i];
  }
  return out;
}

std::string IntroLogEntry::ToFormattedString(const std::string& format) const {
  // Fractions of a second are cut off and the parts are in local time. They are not padded with
  // zeros: five past nine gives 9 and 5.
  const auto seconds = static_cast<time_t>(When.secondsSince1970);
  struct tm local {};
  if (!localtime_r(&seconds, &local)) throw fw::RuntimeException("the entry's time cannot be read");
  std::string text = format;
  ReplaceFirst(text, "#MO#", std::to_string(local.tm_mon + 1));
  ReplaceFirst(text, "#DAY#", std::to_string(local.tm_mday));
  ReplaceFirst(text, "#YR#", std::to_string(local.tm_year + 1900));
  ReplaceFirst(text, "#HR#", std::to_string(local.tm_hour));
  ReplaceFirst(text, "#MIN#", std::to_string(local.tm_min));
  ReplaceFirst(text, "#SEC#", std::to_string(local.tm_sec));
  ReplaceFirst(text, "#ID#", std::to_string(ItemID));
  ReplaceFirst(text, "#METH#", Method);
  ReplaceFirst(text, "#INFO#", Information);
  ReplaceFirst(text, "#STACK#", StackToString());
  ReplaceFirst(text, "#PROP#", PropsToString());
  ReplaceFirst(text, "#MEM#", std::to_string(AppMemory));
  ReplaceFirst(text, "#COUNT#", std::to_string(AppObjectCount));
  return text;
}

// --- IntroLog -----------------------------------------------------------------------------------

IntroLog::IntroLog(int64_t saveType, std::string logFormat, std::optional<fw::FolderItem> file)
    : FilePath(std::move(file)), LogFormat(std::move(logFormat)), SaveType(saveType) {
  // Without a usable stream the log object still exists, and the writing methods simply return.
  if (!FilePath || (SaveType != 0 && SaveType != 1) || !IsWriteable(FilePath)) return;
  try {
    if (SaveType == 0 && FilePath->Exists()) {
      myStream = fw::BinaryStream::Open(*FilePath, true);
    } else {
      myStream = fw::BinaryStream::Create(*FilePath);
    }
  } catch (...) {
    myStream.reset();
  }
}

IntroLog::~IntroLog() {
  if (!myStream) return;
  try {
    myStream->Close();
  } catch (...) {
  }
}

// The entry is built before SaveType is looked at, so the caller pays for the snapshot and its
// pauses even if nothing is stored.
void IntroLog::AddEntry(std::shared_ptr<const IntroItem> item, const std::string& info) {
  auto entry = std::make_shared<IntroLogEntry>(std::move(item), info);
  if (SaveType == 1 || SaveType == 2) {
    Entries.push_back(std::move(entry));
    return;
  }
  if (SaveType != 0 || !myStream || !IsWriteable(FilePath)) return;
  try {
    // Moving to the end before each write keeps the records already in the file.
    myStream->SetPosition(myStream->Length());
    std::optional<std::string> record = EncryptString(entry->ToFormattedString(LogFormat));
    if (record) myStream->Write(*record);
  } catch (const fw::ThreadEndException&) {
    throw;
  } catch (...) {
    // The record is lost; the log goes on.
  }
}

// Entries are not cleared, so a second call writes them all once more, at the stream's current
// position.
void IntroLog::CreateLog() {
  if (!myStream || !IsWriteable(FilePath)) return;
  try {
    myStream->Write(ToString());
  } catch (const fw::ThreadEndException&) {
    throw;
  } catch (...) {
  }
}

std::optional<std::string> IntroLog::EncryptString(const std::string& text) const {
  std::optional<std::string> key;
  try {
    key = LogKey();
  } catch (const fw::IOException&) {
    return std::nullopt;
  }
  if (!key) return std::nullopt;
  std::optional<std::string> body = Encipher(text, *key);
  if (!body) return std::nullopt;
  char prefix[24];
  // The prefix is the length of the body, IV included, with at least four digits: a text of 10
  // bytes has a body of 24 and the prefix "0024". Bodies over 9999 bytes get a longer prefix.
  std::snprintf(prefix, sizeof prefix, "%04zu", body->size());
  return prefix + *body;
}

std::string IntroLog::ToString() const {
  std::string out;
  for (size_t i = 0; i < Entries.size(); ++i) {
    if (i > 0) out += std::string(kLineEnd) + kLineEnd;
    out += Entries[i]->ToFormattedString(LogFormat);
  }
  return out;
}
