#include "softproof/HeaderCache.h"

#include <sys/stat.h>

#include <atomic>
#include <climits>
#include <iterator>
#include <list>
#include <map>
#include <mutex>
#include <optional>
#include <tuple>
#include <utility>

namespace softproof {
namespace {

// Answers kept at most, and the profile bytes they may hold together.
constexpr size_t kMaxAnswers = 4096;
constexpr size_t kMaxProfileBytes = size_t{64} << 20;

// The probe's answers are kept beside the decoders' looks, under a kind of
// their own.
constexpr int kProbe = -1;

using Identity = std::tuple<uint64_t, uint64_t, int64_t, int64_t, int64_t, int64_t, int64_t>;

std::optional<Identity> IdentityOf(const fw::FolderItem& file) {
  struct stat st {};
  if (!file.IsValid() || ::stat(file.Path().c_str(), &st) != 0) return std::nullopt;
  return Identity{static_cast<uint64_t>(st.st_dev), static_cast<uint64_t>(st.st_ino),
                  static_cast<int64_t>(st.st_size), st.st_mtim.tv_sec, st.st_mtim.tv_nsec, st.st_ctim.tv_sec,
                  st.st_ctim.tv_nsec};
}

struct Answer {
  LookAnswer look;
  image::TiffInfo tiff;
};

class Answers {
 public:
  std::optional<Answer> Find(const std::string& path, int kind, const Identity& id) {
    const std::lock_guard lock(mutex_);
    const auto at = index_.find({path, kind});
    if (at == index_.end()) return std::nullopt;
    if (at->second->id != id) {
      Drop(at);
      return std::nullopt;
    }
    kept_.splice(kept_.begin(), kept_, at->second);  // the newest used
    return at->second->answer;
  }

  void Keep(const std::string& path, int kind, const Identity& id, Answer answer) {
    const size_t bytes = answer.tiff.profile.size();
    if (bytes > kMaxProfileBytes) return;
    const std::lock_guard lock(mutex_);
    if (const auto at = index_.find({path, kind}); at != index_.end()) Drop(at);
    while (!kept_.empty() && (kept_.size() >= kMaxAnswers || profileBytes_ + bytes > kMaxProfileBytes))
      Drop(index_.find(kept_.back().key));
    kept_.push_front(Entry{{path, kind}, id, std::move(answer)});
    index_[kept_.front().key] = kept_.begin();
    profileBytes_ += bytes;
  }

  // Drops every answer of the path when the one of `kind` (and for a TIFF
  // the probe's) tells another size; true then.
  bool DropIfOtherSize(const std::string& path, int kind, int64_t width, int64_t height) {
    const std::lock_guard lock(mutex_);
    bool other = false;
    if (const auto at = index_.find({path, kind}); at != index_.end()) {
      const LookAnswer& look = at->second->answer.look;
      other |= look.read && (look.width != width || look.height != height);
    }
    if (kind == static_cast<int>(image::PictureKind::kTiff)) {
      if (const auto at = index_.find({path, kProbe}); at != index_.end()) {
        const image::TiffInfo& tiff = at->second->answer.tiff;
        other |= tiff.ok && (tiff.width != width || tiff.height != height);
      }
    }
    if (!other) return false;
    for (auto at = index_.lower_bound({path, INT_MIN}); at != index_.end() && at->first.first == path;) {
      const auto next = std::next(at);
      Drop(at);
      at = next;
    }
    return true;
  }

  void Clear() {
    const std::lock_guard lock(mutex_);
    index_.clear();
    kept_.clear();
    profileBytes_ = 0;
  }

 private:
  using Key = std::pair<std::string, int>;
  struct Entry {
    Key key;
    Identity id;
    Answer answer;
  };
  void Drop(std::map<Key, std::list<Entry>::iterator>::iterator at) {
    profileBytes_ -= at->second->answer.tiff.profile.size();
    kept_.erase(at->second);
    index_.erase(at);
  }

  std::mutex mutex_;
  std::list<Entry> kept_;  // the newest used first
  std::map<Key, std::list<Entry>::iterator> index_;
  size_t profileBytes_ = 0;
};

Answers& Kept() {
  static Answers answers;
  return answers;
}

std::atomic<int64_t> reads{0};

// The answer kept for the file, else `read`'s, kept when the file stayed
// the same file while it was read.
template <class Read>
Answer Through(const fw::FolderItem& file, int kind, Read read) {
  const std::optional<Identity> before = IdentityOf(file);
  if (before) {
    if (std::optional<Answer> kept = Kept().Find(file.Path(), kind, *before)) return std::move(*kept);
  }
  ++reads;
  Answer answer;
  if (!read(answer)) return Answer{};
  if (before && IdentityOf(file) == before) Kept().Keep(file.Path(), kind, *before, answer);
  return answer;
}

}  // namespace

LookAnswer CachedLook(const fw::FolderItem& file, image::PictureKind kind,
                      const std::function<bool(LookAnswer&)>& look) {
  return Through(file, static_cast<int>(kind), [&](Answer& answer) { return look(answer.look); }).look;
}

image::TiffInfo CachedTiffProbe(const fw::FolderItem& file) {
  return Through(file, kProbe, [&](Answer& answer) {
           answer.tiff = image::ProbeTiffFile(file.Path());
           return true;
         })
      .tiff;
}

bool DropAnswersOfOtherSize(const fw::FolderItem& file, image::PictureKind kind, int64_t width, int64_t height) {
  return file.IsValid() && Kept().DropIfOtherSize(file.Path(), static_cast<int>(kind), width, height);
}

int64_t HeaderReadsForTesting() { return reads.load(); }

void ForgetHeadersForTesting() { Kept().Clear(); }

}  // namespace softproof
