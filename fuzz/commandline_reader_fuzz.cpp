// libFuzzer target for the command line: the bytes, cut at every NUL, are the arguments. Either
// a usage error, or options that hold only values the executable can run with. Never a crash or
// undefined behaviour.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "engine/host/CommandLine.h"
#include "fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::QuietLog();
    std::vector<std::string> args;
    std::string current;
    for (std::size_t i = 0; i < size; ++i) {
        if (data[i] == 0) {
            args.push_back(current);
            current.clear();
        } else {
            current += static_cast<char>(data[i]);
        }
    }
    if (size > 0)
        args.push_back(current);
    const auto parsed = engine::host::ParseCommandLine(args);
    if (!parsed.error.empty())
        return 0;
    const auto& o = parsed.options;
    if (o.frames != -1 && o.frames < 1)
        std::abort();
    if (!std::isfinite(o.dt) || o.dt <= 0.f || o.dt > 1.f)
        std::abort();
    return 0;
}
