#pragma once
// The engine's error vocabulary. Every exception the engine and the game define derives from
// engine::Exception, so one `catch (const engine::Exception&)` names "anything our code refused"
// while `catch (const std::exception&)` and `catch (const std::runtime_error&)` keep working.
//
//   std::runtime_error
//   +- engine::Exception              the base; what() is the message
//      +- engine::ArgumentException   a caller passed an argument the operation cannot accept
//      +- every named failure of the engine, the framework, the services and the game
//
// Plain precondition faults that the standard library names already (std::invalid_argument for
// a null collaborator, std::out_of_range, std::logic_error) stay the standard types.
#include <stdexcept>
#include <string>

namespace engine {

class Exception : public std::runtime_error {
  public:
    explicit Exception(const std::string& message) : std::runtime_error(message) {}
    explicit Exception(const char* message) : std::runtime_error(message) {}
};

// The one argument error: the storage refuses an identifier that is not a plain name with it, the
// buses a handler or key they cannot take.
class ArgumentException : public Exception {
  public:
    using Exception::Exception;
};

}  // namespace engine
