/*
 * Stores type-erased listeners in two tables, scene and permanent, and checks signatures before
 * the header's templates cast them back. Add, RemoveIf and Take each pick a table by the permanent
 * flag and search it by name. The signature check in each of them is what makes the static_cast to
 * a Callback type in the templates valid. The tables belong to the running engine and have no
 * lock.
 */
#include "framework/messaging/Messenger.h"

#include <atomic>

#include "engine/core/EngineState.h"
#include "engine/core/Log.h"

namespace Rook::EventSystem {

namespace detail {
// Ids start at 1 because 0 is the id_ of null, function and member callbacks, so a capturing
// lambda never compares equal to one of those. Relaxed order is enough, as only uniqueness
// matters.
std::uint64_t NextCallableId() {
    static std::atomic<std::uint64_t> next{1};
    return next.fetch_add(1, std::memory_order_relaxed);
}
}  // namespace detail

namespace {

struct Entry {
    std::string name;
    // The signature of the listeners; meaningful only while there are some.
    std::type_index signature = typeid(void);
    std::string signatureName;
    std::vector<detail::Listener> listeners;
};

using Table = std::vector<Entry>;

// The running engine's listeners: a new engine starts with none.
struct Tables {
    Table scene;
    Table permanent;
};

Table& SceneTable() {
    return engine::EngineLocal<Tables>().scene;
}

Table& PermanentTable() {
    return engine::EngineLocal<Tables>().permanent;
}

Table& TableOf(bool permanent) {
    return permanent ? PermanentTable() : SceneTable();
}

// The pointer goes into the vector, so it is good only until the table gains or loses an entry.
Entry* Find(Table& table, std::string_view name) {
    for (auto& e : table) {
        if (e.name == name)
            return &e;
    }
    return nullptr;
}

void Drop(Table& table, std::string_view name) {
    std::erase_if(table, [&](const Entry& e) { return e.name == name; });
}

}  // namespace

void Messenger::Add(std::string_view eventType, const detail::Signature& sig,
                    std::shared_ptr<const void> callback, bool permanent) {
    Table& table = TableOf(permanent);
    Entry* entry = Find(table, eventType);
    if (entry == nullptr) {
        table.push_back(Entry{std::string(eventType), typeid(void), {}, {}});
        entry = &table.back();
    }
    // Tested before the null check, so a null handler of the wrong signature throws too. An entry
    // without listeners accepts a new signature.
    if (!entry->listeners.empty() && entry->signature != sig.type) {
        throw ListenerException(fmt::format(
            "Attempting to add listener with inconsistent signature for event type {0}. Current "
            "listeners have type {1} and listener being added has type {2}",
            eventType, entry->signatureName, sig.name));
    }
    if (!callback)
        return;  // a null handler adds no listener
    entry->signature = sig.type;
    entry->signatureName = sig.name;
    entry->listeners.push_back(detail::Listener{std::move(callback)});
}

void Messenger::RemoveIf(std::string_view eventType, const detail::Signature& sig,
                         bool (*match)(const void*, const void*), const void* ctx, bool permanent) {
    Table& table = TableOf(permanent);
    Entry* entry = Find(table, eventType);
    if (entry == nullptr) {
        engine::Log::Info(fmt::format(
            "Attempting to remove listener for type \"{}\" but Messenger doesn't know about this "
            "event type.",
            eventType));
        return;
    }
    if (entry->listeners.empty()) {
        engine::Log::Info(fmt::format(
            "Attempting to remove listener with for event type \"{}\" but current listener is "
            "null.",
            eventType));
        Drop(table, eventType);
        return;
    }
    if (entry->signature != sig.type) {
        engine::Log::Info(fmt::format(
            "Attempting to remove listener with inconsistent signature for event type {}. Current "
            "listeners have type {} and listener being removed has type {}",
            eventType, entry->signatureName, sig.name));
        return;
    }
    auto& list = entry->listeners;
    // Walks from the back so that the latest registration goes first: with three listeners it
    // tests 2, 1, 0. The decrement inside the condition keeps the unsigned index from wrapping in
    // the body.
    for (std::size_t i = list.size(); i-- > 0;) {
        if (match(ctx, list[i].callback.get())) {
            list.erase(list.begin() + static_cast<std::ptrdiff_t>(i));
            break;
        }
    }
    // Without the drop, a later broadcast of this name would find an empty entry and throw instead
    // of doing nothing.
    if (list.empty())
        Drop(table, eventType);
}

std::vector<detail::Listener> Messenger::Take(std::string_view eventType,
                                              const detail::Signature& sig, bool permanent) {
    Entry* entry = Find(TableOf(permanent), eventType);
    if (entry == nullptr)
        return {};
    if (entry->listeners.empty() || entry->signature != sig.type) {
        throw BroadcastException(fmt::format(
            "Broadcasting message \"{}\" but listeners have a different signature than the "
            "broadcaster.",
            eventType));
    }
    // Returns a copy whose shared pointers keep the callbacks alive while listeners change the
    // table. A listener removed during the pass is therefore still called in it.
    return entry->listeners;
}

void Messenger::Cleanup(bool includePermanent) {
    SceneTable().clear();
    if (includePermanent)
        PermanentTable().clear();
}

void Messenger::PrintEventTable() {
    engine::Log::Info("\t\t\t=== MESSENGER PrintEventTable ===");
    for (const auto& e : SceneTable()) {
        std::string listeners;
        if (!e.listeners.empty())
            listeners = fmt::format("{} x{}", e.signatureName, e.listeners.size());
        engine::Log::Info(fmt::format("\t\t\t{}\t\t{}", e.name, listeners));
    }
    engine::Log::Info("\n");
}

}  // namespace Rook::EventSystem
