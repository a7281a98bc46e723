#pragma once
// `trickbox --check-content`: the content check over the content folder, one line per fault.
#include <string>

namespace engine::host {
struct Options;
}

// Prints each fault ("file: $.path: kind: what") and a summary; 0 when nothing is broken, 1
// otherwise (also when the catalogue itself does not read).
int RunCheckContent(const engine::host::Options& options, const std::string& contentFolder);
