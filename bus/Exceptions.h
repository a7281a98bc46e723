#pragma once
// The failures the buses raise, named as callers of a C#-style library expect them.
#include <stdexcept>
#include <string>

namespace Tavrin {

// An operation on an object that was disposed. ObjectName() is the class that refused it.
class ObjectDisposedException : public std::runtime_error {
  public:
    explicit ObjectDisposedException(const std::string& objectName);
    const std::string& ObjectName() const noexcept { return objectName_; }

  private:
    std::string objectName_;
};

// A caller passed an argument the operation cannot accept.
class ArgumentException : public std::runtime_error {
  public:
    explicit ArgumentException(const std::string& message) : std::runtime_error(message) {}
};

// The operation is not supported for what it was given.
class NotSupportedException : public std::runtime_error {
  public:
    explicit NotSupportedException(const std::string& message) : std::runtime_error(message) {}
};

// An object is not of the type an operation needs.
class InvalidCastException : public std::runtime_error {
  public:
    explicit InvalidCastException(const std::string& message) : std::runtime_error(message) {}
};

}  // namespace Tavrin
