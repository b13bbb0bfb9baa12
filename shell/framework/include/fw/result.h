// Results as values: framework calls report failure as an error text instead
// of throwing across module lines.
#pragma once

#include <optional>
#include <string>
#include <utility>
#include <variant>

namespace fw {

struct Error {
  std::string message;
};

template <class T>
class [[nodiscard]] Result {
 public:
  // Both constructors are implicit so that a function returning Result<T> can write `return
  // value;` or `return Error{...};` directly.
  Result(T value) : v_(std::move(value)) {}  // NOLINT(google-explicit-constructor)
  Result(Error error) : v_(std::move(error)) {}  // NOLINT(google-explicit-constructor)

  bool ok() const { return v_.index() == 0; }
  explicit operator bool() const { return ok(); }
  // Check ok() first: std::get throws std::bad_variant_access when the result holds the Error, and
  // error() does the same on a success.
  T& value() & { return std::get<0>(v_); }
  const T& value() const& { return std::get<0>(v_); }
  T&& value() && { return std::get<0>(std::move(v_)); }
  const std::string& error() const { return std::get<1>(v_).message; }
  T value_or(T fallback) const { return ok() ? std::get<0>(v_) : std::move(fallback); }

 private:
  std::variant<T, Error> v_;
};

template <>
class [[nodiscard]] Result<void> {
 public:
  // A default-constructed result is a success, which is what `return {};` means in a Result<void>
  // function.
  Result() = default;
  Result(Error error) : error_(std::move(error.message)) {}  // NOLINT(google-explicit-constructor)

  bool ok() const { return !error_.has_value(); }
  explicit operator bool() const { return ok(); }
  // Valid only after a failure: dereferencing the empty optional is undefined behaviour, not an
  // exception as in the general template.
  const std::string& error() const { return *error_; }

 private:
  std::optional<std::string> error_;
};

inline Error err(std::string message) { return Error{std::move(message)}; }

}  // namespace fw
