#pragma once
// Errors are values: a command or store operation returns either its value or
// the exact error text the caller (ultimately the page) will see.
#include <string>
#include <utility>
#include <variant>

namespace kavio {

struct Error {
  std::string text;
  // The errno behind a failed system call, 0 for every other failure. Lets a
  // caller tell a full disk from other write failures without parsing text.
  int system_error = 0;
};

inline Error fail(std::string text) { return Error{std::move(text)}; }

template <class T>
class [[nodiscard]] Result {
 public:
  Result(T value) : state_(std::in_place_index<0>, std::move(value)) {}
  Result(Error error) : state_(std::in_place_index<1>, std::move(error)) {}

  bool ok() const { return state_.index() == 0; }
  explicit operator bool() const { return ok(); }

  T& value() & { return std::get<0>(state_); }
  const T& value() const& { return std::get<0>(state_); }
  T&& value() && { return std::get<0>(std::move(state_)); }
  T* operator->() { return &value(); }
  const T* operator->() const { return &value(); }
  T& operator*() & { return value(); }
  const T& operator*() const& { return value(); }

  const std::string& error() const { return std::get<1>(state_).text; }
  int systemError() const { return std::get<1>(state_).system_error; }
  Error takeError() && { return std::get<1>(std::move(state_)); }

 private:
  std::variant<T, Error> state_;
};

// Result<void> equivalent: success carries nothing.
struct Done {};
using Status = Result<Done>;
inline Status done() { return Done{}; }

}  // namespace kavio
