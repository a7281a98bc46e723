#include "bus/events/AsyncEnumerableMessageBus.h"

namespace Tavrin::Events::AsyncBus::AsyncEnumerable {

namespace {
constexpr const char* kObjectName = "AsyncEnumerableMessageBus";
}

AsyncEnumerableMessageBus& AsyncEnumerableMessageBus::Default() {
    static AsyncEnumerableMessageBus bus;
    return bus;
}

void AsyncEnumerableMessageBus::PublishCore(const MessageRef& msg) {
    // Checked and written under the lock that Dispose takes: a publish is delivered before the
    // streams end, or refused.
    std::lock_guard lock(mutex_);
    if (disposed_)
        throw ObjectDisposedException(kObjectName);
    auto it = pipes_.find(msg.Type().Id());
    if (it == pipes_.end())
        return;  // nobody has received this type yet
    it->second->Offer(msg);
}

std::shared_ptr<Internal::StreamPipeBase> AsyncEnumerableMessageBus::ReceiveCore(
    const Tavrin::Internal::TypeInfo& type, Internal::StreamPipeFactory make) {
    std::lock_guard lock(mutex_);
    if (disposed_)
        throw ObjectDisposedException(kObjectName);
    auto it = pipes_.find(type.Id());
    if (it == pipes_.end())
        it = pipes_.emplace(type.Id(), make()).first;
    return it->second;
}

void AsyncEnumerableMessageBus::Dispose() {
    std::lock_guard lock(mutex_);
    if (disposed_)
        return;
    for (auto& [type, pipe] : pipes_)
        pipe->Dispose();
    disposed_ = true;
}

}  // namespace Tavrin::Events::AsyncBus::AsyncEnumerable
