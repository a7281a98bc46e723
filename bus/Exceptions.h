#pragma once
// The failures the buses raise, named as callers of a C#-style library expect them.
#include <stdexcept>
#include <string>

#include "engine/core/Exception.h"

namespace Tavrin {

// An operation on an object that was disposed. ObjectName() is the class that refused it.
class ObjectDisposedException : public engine::Exception {
  public:
    explicit ObjectDisposedException(const std::string& objectName);
    const std::string& ObjectName() const noexcept { return objectName_; }

  private:
    std::string objectName_;
};

// A caller passed an argument the operation cannot accept: the engine's one argument error.
using ArgumentException = engine::ArgumentException;

// The operation is not supported for what it was given.
class NotSupportedException : public engine::Exception {
  public:
    explicit NotSupportedException(const std::string& message) : engine::Exception(message) {}
};

// An object is not of the type an operation needs.
class InvalidCastException : public engine::Exception {
  public:
    explicit InvalidCastException(const std::string& message) : engine::Exception(message) {}
};

}  // namespace Tavrin
