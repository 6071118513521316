#pragma once

#include <QString>

#include <optional>
#include <utility>

namespace tollimar {

// How the engine reports whether an operation worked: success, or failure
// with the message a user can read. The engine never throws into a caller;
// every fallible operation returns one of these.
class [[nodiscard]] Result {
 public:
  static Result Ok() { return Result(); }
  static Result Fail(QString message) { return Result(std::move(message)); }

  bool IsOk() const { return !failed_; }
  explicit operator bool() const { return IsOk(); }
  // The failure's message; empty on success.
  const QString& Error() const { return error_; }

 private:
  Result() = default;
  explicit Result(QString message) : failed_(true), error_(std::move(message)) {}

  bool failed_ = false;
  QString error_;
};

// A value, or the message of why there is none.
template <typename T>
class [[nodiscard]] Outcome {
 public:
  Outcome(T value) : value_(std::move(value)) {}  // NOLINT: implicit on purpose
  Outcome(Result failure) : error_(failure.Error()) {}  // NOLINT: a failed Result

  bool IsOk() const { return value_.has_value(); }
  explicit operator bool() const { return IsOk(); }
  const T& Value() const& { return *value_; }
  T&& Value() && { return std::move(*value_); }
  const T* operator->() const { return &*value_; }
  const QString& Error() const { return error_; }
  Result Status() const { return IsOk() ? Result::Ok() : Result::Fail(error_); }

 private:
  std::optional<T> value_;
  QString error_;
};

}  // namespace tollimar
