#pragma once
#include <optional>
#include <string>
#include <type_traits>
#include <utility>

namespace engine {

// The outcome of an operation that can fail: its value (none for Result<>)
// or the reason it failed, a text for the log. Callers test it before they
// use the value:
//
//   engine::Result<Table> table = readTable(name);
//   if (!table) return logLine("cannot read " + name + ": " + table.error());
//   use(*table);
//
// A result with a value must not be dropped unread ([[nodiscard]]); Result<>
// leaves that to each function, since some failures (removing a temporary
// file) are worth no more than a log line. Outcomes that callers branch on
// (a stamp check, an HTTP error kind) stay enums of their own.
template <class T = void>
class [[nodiscard]] Result {
 public:
  // A success holding `value`; implicit, so that a function may `return value;`.
  Result(T value) : value_(std::move(value)) {}
  static Result success(T value) { return Result(std::move(value)); }
  // A failure; `why` says what went wrong and should not be empty.
  static Result failure(std::string why) {
    Result r;
    r.error_ = std::move(why);
    return r;
  }

  bool ok() const { return value_.has_value(); }
  explicit operator bool() const { return ok(); }
  // The value. Only after ok() has said true.
  T& value() & { return *value_; }
  const T& value() const& { return *value_; }
  T&& value() && { return std::move(*value_); }
  T& operator*() & { return *value_; }
  const T& operator*() const& { return *value_; }
  T* operator->() { return &*value_; }
  const T* operator->() const { return &*value_; }
  // The value, or `fallback` after a failure.
  T valueOr(T fallback) const& { return value_ ? *value_ : std::move(fallback); }
  // Why it failed; empty after a success.
  const std::string& error() const { return error_; }

 private:
  Result() = default;
  std::optional<T> value_;
  std::string error_;
};

// Success or the reason of a failure, without a value.
template <>
class Result<void> {
 public:
  Result() = default;  // success
  static Result success() { return {}; }
  static Result failure(std::string why) {
    Result r;
    r.ok_ = false;
    r.error_ = std::move(why);
    return r;
  }

  bool ok() const { return ok_; }
  explicit operator bool() const { return ok_; }
  const std::string& error() const { return error_; }

 private:
  bool ok_ = true;
  std::string error_;
};

}  // namespace engine
