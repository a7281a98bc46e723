#pragma once
// By-name messages to the components of a game object.
//
// A component that wants to hear messages derives from MessageReceiver and names its handlers
// with DefineMessage (usually in its constructor). SendMessage calls, in component order, the
// handler of that name on every live component of the object that has one.
#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace engine {

class GameObject;

enum class SendMessageOptions { RequireReceiver, DontRequireReceiver };

class MessageReceiver {
  public:
    virtual ~MessageReceiver() = default;

    // Calls the handler named `message`; false when this receiver has none.
    bool ReceiveMessage(std::string_view message);
    bool HasMessage(std::string_view message) const;

  protected:
    // A second definition of a name replaces the first.
    void DefineMessage(std::string message, std::function<void()> handler);

  private:
    std::vector<std::pair<std::string, std::function<void()>>> handlers_;
};

// Sends `message` to every component of `target` that defines it. With RequireReceiver, a
// message that no component receives is logged as an error. A handler that throws is not caught:
// the failure reaches the sender and the components after it are not called.
void SendMessage(GameObject& target, std::string_view message,
                 SendMessageOptions options = SendMessageOptions::RequireReceiver);

}  // namespace engine
