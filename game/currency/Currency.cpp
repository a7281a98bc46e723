/*
 * Keeps the currency records by type and changes their amounts. Lookups go through GetCurrency, so
 * an operation on a type without a record ends in CurrencyException. The tracked overloads change
 * the amount first and then log and broadcast it. LocalCurrencyConsumer adds the player's notices
 * on top and uses the untracked changes, so it sends no source or sink message itself.
 */
#include "game/currency/Currency.h"

#include <fmt/format.h>

#include "engine/core/Log.h"
#include "framework/localization/LocalizeExtensions.h"
#include "framework/messaging/Messenger.h"
#include "game/core/EventKey.h"

namespace Game {

using Rook::EventSystem::Messenger;

namespace {
std::string TypeName(CurrencyType type) {
    // The null pointer only selects the ReflectEnum overload by its type. A value without a
    // declared name is printed as its number.
    const auto* name = ReflectEnum(static_cast<CurrencyType*>(nullptr)).NameOf(static_cast<std::int64_t>(type));
    return name != nullptr ? *name : std::to_string(static_cast<std::int32_t>(type));
}
}  // namespace

std::string AmountText(float amount) {
    // Without a precision, fmt prints the shortest digits that give the same float back, so 0.1f
    // becomes "0.1" and not a longer expansion.
    return fmt::format("{}", amount);
}

void CurrencyRepository::AddCurrency(std::shared_ptr<Currency> currency) {
    if (!currency)
        throw CurrencyException("AddCurrency: no currency given");
    // The type is read before the pointer is moved into the map, because currency is empty
    // afterwards.
    const auto type = currency->Type();
    if (currencies_.count(type) > 0) {
        throw CurrencyException(fmt::format(
            "AddCurrency: an item with the same key has already been added: {}",
            TypeName(type)));
    }
    currencies_.emplace(type, std::move(currency));
}

Currency& CurrencyRepository::GetCurrency(CurrencyType type) const {
    auto it = currencies_.find(type);
    if (it == currencies_.end()) {
        throw CurrencyException(fmt::format("GetCurrency: the given key '{}' was not present",
                                            static_cast<std::int32_t>(type)));
    }
    return *it->second;
}

// The map is ordered by key, so types come out in ascending enum value; Currencies uses the same
// order.
std::vector<CurrencyType> CurrencyRepository::CurrencyTypes() const {
    std::vector<CurrencyType> out;
    for (const auto& [type, _] : currencies_)
        out.push_back(type);
    return out;
}

// The list is a copy but the records are shared: a change made through one of them shows in the
// repository.
std::vector<std::shared_ptr<Currency>> CurrencyRepository::Currencies() const {
    std::vector<std::shared_ptr<Currency>> out;
    for (const auto& [_, currency] : currencies_)
        out.push_back(currency);
    return out;
}

void CurrencyRepository::SetAmount(CurrencyType type, float amount) {
    GetCurrency(type).SetAmount(amount, true);
}

void CurrencyRepository::AddAmount(CurrencyType type, float amount, bool invokeEvent) {
    GetCurrency(type).Add(amount, invokeEvent);
}

void CurrencyRepository::SubstractAmount(CurrencyType type, float amount) {
    GetCurrency(type).Substract(amount, true);
}

void CurrencyRepository::AddAmount(CurrencyType type, float amount, const std::string& location,
                                   const std::string& productId) {
    auto& currency = GetCurrency(type);
    currency.Add(amount, true);
    if (amount > 0) {
        engine::Log::Info(fmt::format("Earn {0} {1} from {2} at {3}", AmountText(amount),
                                      TypeName(type), productId, location));
        // Sent after the change, so a receiver that reads the repository sees the new total. The
        // amount in the message is the one asked for, not a measured difference.
        Messenger::Broadcast(EventKey::SourceCurrency, type, amount, location, productId);
    }
}

void CurrencyRepository::SubstractAmount(CurrencyType type, float amount,
                                         const std::string& location,
                                         const std::string& productId) {
    auto& currency = GetCurrency(type);
    currency.Substract(amount, true);
    if (amount > 0) {
        engine::Log::Info(fmt::format("Use {0} {1} for {2} at {3}", AmountText(amount),
                                      TypeName(type), productId, location));
        Messenger::Broadcast(EventKey::SinkCurrency, type, amount, location, productId);
    }
}

bool CurrencyRepository::HasEnough(CurrencyType type, float amount) const {
    // TotalAmount is rounded up, so a stored 12.3 counts as 13: a price of 13 passes and 13.5 does
    // not.
    return amount <= static_cast<float>(GetCurrency(type).TotalAmount());
}

engine::Task<> LocalCurrencyConsumer::Source(CurrencyType type, float amount) {
    if (notices_ != nullptr)
        notices_->ShowAutoHide(Rook::Localization::Localize("EarnBrain", {AmountText(amount)}));
    repository_->GetCurrency(type).Add(amount, true);
    co_return;
}

engine::Task<bool> LocalCurrencyConsumer::Sink(CurrencyType type, float amount) {
    // The test comes before any notice, so a type without a record throws here before the player
    // is told anything.
    if (repository_->HasEnough(type, amount)) {
        if (notices_ != nullptr)
            notices_->ShowAutoHide(
                Rook::Localization::Localize("ConsumeBrain", {AmountText(amount)}));
        repository_->SubstractAmount(type, amount);
        co_return true;
    }
    if (notices_ != nullptr) {
        notices_->ShowOkNoTitle(Rook::Localization::Localize(
            "NotEnoughCurrency", {repository_->GetCurrencyName(type)}));
    }
    engine::Log::Error("Not enough mATH " + AmountText(amount));
    co_return false;
}

engine::Task<bool> LocalCurrencyConsumer::HasEnough(CurrencyType type, float amount) {
    co_return repository_->HasEnough(type, amount);
}

}  // namespace Game
