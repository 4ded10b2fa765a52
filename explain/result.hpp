// What a part of tris-explain's run came to: success, or the exit status and
// the one error line (without the program's name) to stop with.
#pragma once

#include <string>
#include <utility>

namespace explain {

// Exit statuses.
constexpr int kStatusOutput = 1;  // the output could not be written, or memory ran out
constexpr int kStatusUsage = 2;   // bad usage or input

class [[nodiscard]] Result {
 public:
  Result() = default;
  static Result failure(int status, std::string message) {
    Result r;
    r.status_ = status;
    r.message_ = std::move(message);
    return r;
  }

  bool ok() const noexcept { return status_ == 0; }
  int status() const noexcept { return status_; }
  const std::string& message() const noexcept { return message_; }

 private:
  int status_ = 0;
  std::string message_;
};

}  // namespace explain
