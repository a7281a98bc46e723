/*
 * Looks numbers up in text tables that Get builds on its first call and that stay unchanged
 * afterwards, so a returned reference is good until static destruction. The table lookups all pass
 * through At, which clamps the index, while SecondsToMinuteText formats a new string on each call.
 */
#include "data/text/StringNumber.h"

#include <cmath>
#include <vector>

#include <fmt/format.h>

namespace HollinGames {

namespace {

struct Tables {
    std::vector<std::string> ints, twoDigits, percentages;
    Tables() {
        ints.reserve(200000);
        for (int i = 0; i < 200000; ++i)
            ints.push_back(fmt::format("{}", i));
        for (int i = 0; i < 60; ++i)
            twoDigits.push_back(fmt::format("{:02}", i));
        for (int j = 0; j <= 1000; ++j)
            percentages.push_back(fmt::format("{:.2f}", j * 0.1));
    }
};

const Tables& Get() {
    static const Tables tables;
    return tables;
}

const std::string& At(const std::vector<std::string>& table, double index) {
    // The negated test also catches NaN, whose cast to an integer would be undefined.
    if (!(index >= 0.0))
        return table.front();
    if (index >= static_cast<double>(table.size()))
        return table.back();
    return table[static_cast<std::size_t>(index)];
}

}  // namespace

const std::string& StringNumber::IntToText(int number) {
    return At(Get().ints, number);
}

const std::string& StringNumber::ToIntText(float numberF) {
    return At(Get().ints, std::trunc(static_cast<double>(numberF)));
}

const std::string& StringNumber::IntToTimeText(int number) {
    return At(Get().twoDigits, number);
}

const std::string& StringNumber::PercentageToText(float percentage) {
    // Rounding first absorbs float error: 0.7f is just under 0.7 and would cut to index 6, but
    // rounded it gives index 7, "0.70".
    const double rounded = std::nearbyint(static_cast<double>(percentage) * 100.0) / 100.0;
    return At(Get().percentages, std::trunc(rounded * 10.0));
}

std::string StringNumber::SecondsToMinuteText(int secs) {
    return fmt::format("{}m {}s", secs / 60, secs % 60);
}

}  // namespace HollinGames
