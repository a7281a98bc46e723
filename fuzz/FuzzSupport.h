#pragma once
// What every fuzz target does with its input: the engine's log kept off the console (the readers
// log every bad cell, and the noise would swamp libFuzzer's own output), and the bytes seen as
// text.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "engine/core/Log.h"

namespace fuzz {

// Turns the console log off once per process; call it first in each input.
inline void QuietLog() {
    static const bool quiet = [] {
        engine::Log::SetConsole(false);
        return true;
    }();
    (void)quiet;
}

inline std::string_view InputText(const std::uint8_t* data, std::size_t size) {
    return {reinterpret_cast<const char*>(data), size};
}

}  // namespace fuzz
