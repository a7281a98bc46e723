#pragma once
// Pre-built number texts, made once when first used: the integers 0 to 199999, the two-digit
// texts 00 to 59 and the percentages 0.00 to 100.00 in steps of 0.1. An index below a table's
// start gives its first entry and one past its end gives its last.
#include <string>

namespace HollinGames {

struct StringNumber {
    static const std::string& IntToText(int number);
    static const std::string& ToText(int number) { return IntToText(number); }
    // The decimal cut toward zero (NaN gives the first entry).
    static const std::string& ToIntText(float numberF);
    static const std::string& IntToTimeText(int number);
    // Rounded to 2 decimals (halves to even), times 10, cut toward zero.
    static const std::string& PercentageToText(float percentage);
    // Whole minutes, "m ", remaining seconds, "s": 125 gives "2m 5s".
    static std::string SecondsToMinuteText(int secs);
};

}  // namespace HollinGames
