/*
 * Turns the bytes of one connection into an answer with a state machine. Take appends what arrived
 * to pending_ and steps through it from pos_: NextLine cuts lines for ReadStatusLine, ReadHeader
 * and ReadChunkSize, BeginBody picks the body's framing at the empty line after the headers, and
 * TakeBody moves bytes to body_. A step that lacks bytes leaves them in pending_ for the next
 * call, so the pieces may be cut anywhere. Refuse ends the reading for good, and Closed settles
 * what the end of the connection means.
 */
#include "http_answer.h"

#include <algorithm>

namespace fw {
namespace {

// The head (status line and headers) and the trailers of an answer are
// each held to this many bytes, a chunk's size line (with its extensions)
// to the second.
constexpr size_t kMaxHead = 64 * 1024;
constexpr size_t kMaxSizeLine = 1024;

bool IsSpace(char c) { return c == ' ' || c == '\t'; }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// The -1 for any other character is what stops the digit loop in ReadChunkSize.
int HexValue(char c) {
  if (IsDigit(c)) return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

std::string Lower(std::string s) {
  std::transform(s.begin(), s.end(), s.begin(), [](char c) { return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c; });
  return s;
}

std::string Trimmed(std::string_view s) {
  size_t begin = 0, end = s.size();
  while (begin < end && IsSpace(s[begin])) ++begin;
  while (end > begin && IsSpace(s[end - 1])) --end;
  return std::string(s.substr(begin, end - begin));
}

}  // namespace

// Compares exactly, so `lowerName` must be in lower case like the stored names. A missing header
// and one with an empty value look the same.
std::string HTTPAnswerReader::Header(std::string_view lowerName) const {
  for (const auto& [name, value] : headers_)
    if (name == lowerName) return value;
  return "";
}

// Callers return right after it, since a later change of state_ would undo the refusal.
void HTTPAnswerReader::Refuse(std::string why) {
  state_ = State::kRefused;
  error_ = std::move(why);
}

bool HTTPAnswerReader::NextLine(std::string& line) {
  const bool inHead = state_ == State::kStatusLine || state_ == State::kHeaders || state_ == State::kTrailers;
  // The lines of a head share one allowance: after 65,000 bytes of it the next line may take 536,
  // its line break included. The min keeps the subtraction from wrapping.
  const size_t limit = inHead ? kMaxHead - std::min(headBytes_, kMaxHead) : kMaxSizeLine;
  const size_t end = pending_.find('\n', pos_);
  if (end == std::string::npos) {
    // Without this test a line that never ends would let pending_ grow without bound.
    if (pending_.size() - pos_ > limit)
      Refuse(inHead ? "the answer could not be read: its head is too long"
                    : "the answer could not be read: a bad chunk size");
    return false;
  }
  if (end + 1 - pos_ > limit) {
    Refuse(inHead ? "the answer could not be read: its head is too long"
                  : "the answer could not be read: a bad chunk size");
    return false;
  }
  if (inHead) headBytes_ += end + 1 - pos_;
  line.assign(pending_, pos_, end - pos_);
  pos_ = end + 1;
  // Just one CR is dropped: a line ended by CR CR LF still holds one and is refused below.
  if (!line.empty() && line.back() == '\r') line.pop_back();
  // A CR that ends no line could end one for another reader.
  if (line.find('\r') != std::string::npos) {
    Refuse("the answer could not be read: a line break that is a bare CR");
    return false;
  }
  return true;
}

void HTTPAnswerReader::ReadStatusLine(const std::string& line) {
  // HTTP/1.x, a space, three digits, then the end or a space and the reason.
  const bool shaped = line.size() >= 12 && line.compare(0, 7, "HTTP/1.") == 0 && IsDigit(line[7]) &&
                      line[8] == ' ' && IsDigit(line[9]) && IsDigit(line[10]) && IsDigit(line[11]) &&
                      (line.size() == 12 || line[12] == ' ');
  // "HTTP/1.1 200 OK" gives 2 * 100 + 0 * 10 + 0 = 200. A misshapen line gives 0, so the range
  // test below refuses it together with numbers such as 099 or 600.
  const int status = shaped ? (line[9] - '0') * 100 + (line[10] - '0') * 10 + (line[11] - '0') : 0;
  if (status < 100 || status > 599) return Refuse("the answer could not be read: no HTTP status line");
  status_ = status;
  state_ = State::kHeaders;
}

void HTTPAnswerReader::ReadHeader(const std::string& line) {
  // A folded line, or a name with spaces, could be read as another header
  // by another reader.
  const size_t colon = line.find(':');
  // Take sends empty lines to BeginBody, so line[0] exists.
  if (IsSpace(line[0])) return Refuse("the answer could not be read: a folded header line");
  if (colon == std::string::npos) return;  // no header: passed over
  const std::string name = line.substr(0, colon);
  if (name.empty() || std::any_of(name.begin(), name.end(), IsSpace))
    return Refuse("the answer could not be read: a malformed header name");
  // A repeated header keeps an entry for each time it came; BeginBody goes through them all to
  // join or compare their values.
  headers_.emplace_back(Lower(name), Trimmed(std::string_view(line).substr(colon + 1)));
}

// The order of the cases matters: an interim answer is dropped before its headers count, a status
// without a body ends before any framing is read, and chunks are chosen before Content-Length is
// looked at, so declaredLength_ stays -1 for them.
void HTTPAnswerReader::BeginBody() {
  if (status_ < 200) {
    if (status_ == 101) return Refuse("the answer could not be read: a change of protocol nobody asked for");
    // An interim answer (100 Continue and its kind): the final one follows.
    status_ = 0;
    headers_.clear();
    headBytes_ = 0;
    state_ = State::kStatusLine;
    return;
  }
  // The client asks for no coding, so it reads none.
  if (const std::string coding = Lower(Header("content-encoding")); !coding.empty() && coding != "identity")
    return Refuse("the answer could not be read: it is coded as " + coding);
  if (status_ == 204 || status_ == 304) {
    state_ = State::kWhole;
    return;
  }
  // Several fields are joined into one list, so "gzip" and "chunked" in two headers become
  // "gzip,chunked" and are refused.
  std::string transfer;
  for (const auto& [name, value] : headers_)
    if (name == "transfer-encoding") transfer += (transfer.empty() ? "" : ",") + Lower(value);
  if (!transfer.empty()) {
    // Chunks, which frame the body whatever Content-Length says.
    if (Trimmed(transfer) != "chunked")
      return Refuse("the answer could not be read: an unsupported transfer coding (" + transfer + ")");
    state_ = State::kChunkSize;
    return;
  }
  for (const auto& [name, value] : headers_) {
    if (name != "content-length") continue;
    // Eighteen digits stay below 2^63, so stoll cannot overflow. A sign, a list such as "5, 5" or
    // an empty value fails here.
    const bool digits = !value.empty() && value.size() <= 18 && std::all_of(value.begin(), value.end(), IsDigit);
    const int64_t length = digits ? std::stoll(value) : -1;
    // Repeated lengths must agree: 5 and 5 pass, 5 and 6 do not.
    if (length < 0 || (declaredLength_ >= 0 && length != declaredLength_))
      return Refuse("the answer could not be read: a bad Content-Length");
    declaredLength_ = length;
  }
  if (declaredLength_ > maxBody_) {
    tooBig_ = true;
    return Refuse("the answer is larger than allowed");
  }
  left_ = declaredLength_;
  state_ = declaredLength_ < 0 ? State::kUntilClose : declaredLength_ == 0 ? State::kWhole : State::kLength;
}

void HTTPAnswerReader::ReadChunkSize(const std::string& line) {
  // Hex digits (leading zeros allowed), optional spaces, then the end or
  // extensions after a semicolon, which are passed over.
  size_t i = 0, significant = 0;
  int64_t size = 0;
  for (; i < line.size() && HexValue(line[i]) >= 0; ++i) {
    // Leading zeros do not count: "001A" has two significant digits and gives 1 * 16 + 10 = 26.
    if (significant > 0 || line[i] != '0') ++significant;
    // Fifteen hex digits fill 60 bits. Further ones are counted but not added, so size cannot
    // overflow before the test below refuses it.
    if (significant <= 15) size = size * 16 + HexValue(line[i]);
  }
  const bool digits = i > 0;
  while (i < line.size() && IsSpace(line[i])) ++i;
  if (!digits || (i < line.size() && line[i] != ';'))
    return Refuse("the answer could not be read: a bad chunk size");
  // The limit holds for the chunks together: with 100 bytes allowed and 90 taken, a chunk of 11 is
  // refused before its data is read.
  if (significant > 15 || size > maxBody_ - static_cast<int64_t>(body_.size())) {
    tooBig_ = true;
    return Refuse("the answer is larger than allowed");
  }
  left_ = size;
  // The trailers get an allowance of their own, apart from what the head used.
  if (size == 0) headBytes_ = 0;
  state_ = size == 0 ? State::kTrailers : State::kChunkData;
}

// Declared lengths and chunk sizes were checked beforehand, so the limit test here is the one that
// bounds a body read until the close.
void HTTPAnswerReader::TakeBody(size_t count) {
  body_.append(pending_, pos_, count);
  pos_ += count;
  left_ -= static_cast<int64_t>(count);
  if (static_cast<int64_t>(body_.size()) > maxBody_) {
    tooBig_ = true;
    Refuse("the answer is larger than allowed");
  }
}

void HTTPAnswerReader::Take(std::string_view bytes) {
  if (!bytes.empty()) received_ = true;
  pending_.append(bytes);
  std::string line;
  // Each turn runs one step of the current state; `more` turns false when the step needs bytes
  // that have not come, or when nothing is left to read.
  for (bool more = true; more;) {
    const size_t there = pending_.size() - pos_;
    switch (state_) {
      case State::kStatusLine:
        if ((more = NextLine(line))) ReadStatusLine(line);
        break;
      case State::kHeaders:
        if ((more = NextLine(line))) line.empty() ? BeginBody() : ReadHeader(line);
        break;
      case State::kLength:
      case State::kChunkData:
        more = there > 0;
        TakeBody(static_cast<size_t>(std::min<int64_t>(left_, static_cast<int64_t>(there))));
        // TakeBody may have refused the answer, and that state must not be overwritten.
        if (left_ == 0 && state_ != State::kRefused) state_ = state_ == State::kLength ? State::kWhole : State::kChunkEnd;
        break;
      case State::kUntilClose:
        more = false;
        TakeBody(there);
        break;
      case State::kChunkEnd:
        // The chunk's data ends with its line break, or the chunk was longer
        // than its size said.
        more = false;
        // A lone CR at the end of the bytes matches neither case and is no error yet: its LF may
        // come with the next call.
        if (pending_.compare(pos_, 2, "\r\n") == 0 || pending_.compare(pos_, 1, "\n") == 0) {
          pos_ += pending_[pos_] == '\r' ? 2 : 1;
          state_ = State::kChunkSize;
          more = true;
        } else if (there > 1 || (there == 1 && pending_[pos_] != '\r')) {
          Refuse("the answer could not be read: a chunk longer than its size");
        }
        break;
      case State::kChunkSize:
        if ((more = NextLine(line))) ReadChunkSize(line);
        break;
      case State::kTrailers:
        // Trailer fields are read and passed over; an empty line ends them.
        if ((more = NextLine(line)) && line.empty()) state_ = State::kWhole;
        break;
      case State::kWhole:
      case State::kRefused:
        more = false;
        pos_ = pending_.size();
        break;
    }
  }
  // The bytes read go once per call, since erasing after each line would shift the rest every
  // time. pos_ counts from the start of pending_, so it returns to 0 with them.
  pending_.erase(0, pos_);
  pos_ = 0;
}

void HTTPAnswerReader::Closed() {
  if (state_ == State::kUntilClose) state_ = State::kWhole;
  if (state_ == State::kWhole || state_ == State::kRefused) return;
  Refuse(received_ ? "the answer was cut short" : "the connection closed without an answer");
}

}  // namespace fw
