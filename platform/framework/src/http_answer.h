// Reads an HTTP/1.1 answer as its bytes arrive: the status line, the
// headers, and the body framed by Content-Length, by chunks or by the end of
// the connection. An answer whose framing cannot be read whole (a bad chunk
// size, a chunk longer than its size, a close before the end, a coding the
// client did not ask for) is refused with the reason, never taken for a
// whole answer.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace fw {

class HTTPAnswerReader {
 public:
  explicit HTTPAnswerReader(int64_t maxBody) : maxBody_(maxBody) {}

  // The next bytes of the connection.
  void Take(std::string_view bytes);
  // The connection has ended: an answer read until the close is whole now,
  // any other not yet whole is cut short.
  void Closed();

  bool Whole() const { return state_ == State::kWhole; }
  bool Refused() const { return state_ == State::kRefused; }
  bool TooBig() const { return tooBig_; }
  bool AnyReceived() const { return received_; }
  // Why the answer was refused, or empty.
  const std::string& Error() const { return error_; }

  int Status() const { return status_; }  // 0 until a final status line was read
  // The first value of the header `lowerName`, or empty.
  std::string Header(std::string_view lowerName) const;
  int64_t DeclaredLength() const { return declaredLength_; }  // Content-Length, or -1
  std::string& Body() { return body_; }

 private:
  enum class State { kStatusLine, kHeaders, kLength, kChunkSize, kChunkData, kChunkEnd, kTrailers, kUntilClose,
                     kWhole, kRefused };

  // Takes the next line (its CRLF or LF dropped) from pending_; false until
  // a whole one is there.
  bool NextLine(std::string& line);
  void ReadStatusLine(const std::string& line);
  void ReadHeader(const std::string& line);
  void BeginBody();
  void ReadChunkSize(const std::string& line);
  void TakeBody(size_t count);
  void Refuse(std::string why);

  int64_t maxBody_;
  State state_ = State::kStatusLine;
  std::string pending_;  // bytes taken, read up to pos_
  size_t pos_ = 0;
  size_t headBytes_ = 0;  // of the head (or the trailers) so far
  bool received_ = false;
  bool tooBig_ = false;
  std::string error_;
  int status_ = 0;
  std::vector<std::pair<std::string, std::string>> headers_;  // lower-case names
  int64_t declaredLength_ = -1;
  int64_t left_ = 0;  // of the declared length or of the current chunk
  std::string body_;
};

}  // namespace fw
