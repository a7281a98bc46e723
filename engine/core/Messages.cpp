/*
 * Keeps named handlers in each receiver and calls them by name on the components of a game object.
 * Handlers are free to change what is being walked, so both the handler and the component list are
 * copied before anything is called.
 */
#include "engine/core/Messages.h"

#include <memory>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

namespace engine {

bool MessageReceiver::ReceiveMessage(std::string_view message) {
    for (const auto& [name, handler] : handlers_) {
        if (name == message) {
            auto call = handler;  // the handler may redefine itself
            // Returning straight after the call matters: DefineMessage inside the handler may have
            // reallocated handlers_.
            call();
            return true;
        }
    }
    return false;
}

bool MessageReceiver::HasMessage(std::string_view message) const {
    for (const auto& entry : handlers_) {
        if (entry.first == message)
            return true;
    }
    return false;
}

void MessageReceiver::DefineMessage(std::string message, std::function<void()> handler) {
    for (auto& entry : handlers_) {
        if (entry.first == message) {
            entry.second = std::move(handler);
            return;
        }
    }
    handlers_.emplace_back(std::move(message), std::move(handler));
}

void SendMessage(GameObject& target, std::string_view message, SendMessageOptions options) {
    // Handlers may add or remove components: work on a snapshot that keeps them alive.
    std::vector<std::shared_ptr<Component>> components = target.components();
    bool received = false;
    for (const auto& c : components) {
        // An earlier handler may have destroyed this one; the snapshot keeps its memory, not its
        // life.
        if (c->destroyed())
            continue;
        // The call stands left of ||, so a component that already answered doesn't stop later ones
        // from being called.
        if (auto* receiver = dynamic_cast<MessageReceiver*>(c.get()))
            received = receiver->ReceiveMessage(message) || received;
    }
    if (!received && options == SendMessageOptions::RequireReceiver)
        Log::ErrorFormat("SendMessage {} has no receiver!", message);
}

}  // namespace engine
