#pragma once
// EventKey: the names of the messages that parts of the game without references to each other
// send through the messenger. Arguments, where a message has them, are listed beside it; a
// sender and its listeners use exactly those types.
namespace Game {

struct EventKey {
    static constexpr const char* LevelComplete = "lvcoml";  // no arguments
    static constexpr const char* StopPlaying = "stplay";    // no arguments
    static constexpr const char* PlayLevel = "playlv";      // level order (std::int32_t)
    // currency type, amount (float), location (std::string), product id (std::string)
    static constexpr const char* SourceCurrency = "srccur";
    static constexpr const char* SinkCurrency = "sinkcur";
    static constexpr const char* ClickLevel = "clklv";  // the tapped level view
    static constexpr const char* GoToMap = "gotomap";   // no arguments
    static constexpr const char* UseHelp = "ushel";     // no arguments
    static constexpr const char* Rate = "rate";         // no arguments
    static constexpr const char* Hint = "hint";         // no arguments
    static constexpr const char* Skip = "skip";         // no arguments
};

}  // namespace Game
