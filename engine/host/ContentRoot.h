#pragma once
// Where the executable finds the game's content: the folder given on the command line, or the
// first of the usual places that holds a catalogue. A catalogue that is there but cannot be read
// (access refused, a folder in its place) is an error, never a reason to look further.
#include <optional>
#include <string>
#include <vector>

namespace engine::host {

struct ContentRoot {
    std::optional<std::string> folder;
    std::string error;  // set when there is no folder: why, naming the file
};

// `given` (may be empty) wins over the candidates, which are tried in order.
ContentRoot FindContentRoot(const std::string& given, const std::vector<std::string>& candidates);

}  // namespace engine::host
