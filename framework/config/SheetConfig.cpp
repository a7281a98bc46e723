/*
 * Turns sheet cells into typed values at the moment they are read, and waits for sheet pulls.
 * GetValue starts no pull itself: it looks the key up in whatever the asset holds at that moment
 * and wraps the found text, or the empty text, in a value object. A lookup therefore never gives
 * null, and a bad text fails only in the accessor that parses it.
 */
#include "framework/config/SheetConfig.h"

#include <charconv>
#include <cmath>

#include "engine/async/FrameWaits.h"
#include "engine/reflect/Type.h"

namespace Rook::Configs {

namespace {

template <typename T>
T ParseNumber(const std::string& text, const char* typeName) {
    T value{};
    const char* begin = text.data();
    const char* end = text.data() + text.size();
    std::from_chars_result r{};
    if constexpr (std::is_floating_point_v<T>) {
        r = std::from_chars(begin, end, value, std::chars_format::general);
    } else {
        r = std::from_chars(begin, end, value);
    }
    // The whole text must be consumed: as an integer "12" gives 12, while "12 " and "7.5" stop
    // before the end and throw, as does a number out of range.
    if (text.empty() || r.ec != std::errc() || r.ptr != end)
        throw ConfigFormatError("The configuration text '" + text + "' is not a " + typeName);
    return value;
}

}  // namespace

float GoogleSheetConfigValue::Float() const { return ParseNumber<float>(paramValue, "float"); }
double GoogleSheetConfigValue::Double() const { return ParseNumber<double>(paramValue, "double"); }
std::int32_t GoogleSheetConfigValue::Int() const {
    return ParseNumber<std::int32_t>(paramValue, "32-bit integer");
}
std::int64_t GoogleSheetConfigValue::Long() const {
    return ParseNumber<std::int64_t>(paramValue, "64-bit integer");
}

bool GoogleSheetConfigValue::Boolean() const {
    if (engine::reflect::EqualsIgnoreCase(paramValue, "true"))
        return true;
    if (engine::reflect::EqualsIgnoreCase(paramValue, "false"))
        return false;
    throw ConfigFormatError("The configuration text '" + paramValue + "' is not a boolean");
}

std::shared_ptr<IConfigValue> GoogleSheetConfigRepository::GetValue(
    const std::string& paramKey) const {
    std::shared_ptr<GoogleSheetConfigData> record =
        sheetData ? sheetData->GetFromSheet<GoogleSheetConfigData>(paramKey) : nullptr;
    return std::make_shared<GoogleSheetConfigValue>(paramKey, record ? record->Value : "");
}

engine::Task<> GoogleSheetConfigRepository::Fetch() {
    // The callback shares ownership of the flag, so a report that comes after this coroutine is
    // destroyed still writes to live memory.
    auto reported = std::make_shared<bool>(false);
    if (!sheetData)
        co_return;
    sheetData->PullData([reported](bool) { *reported = true; });
    while (!*reported)
        co_await engine::Delay(50, engine::DelayType::Realtime);
}

engine::Task<> SimpleRemoteConfig::Fetch() { co_await repository->Fetch(); }

}  // namespace Rook::Configs
