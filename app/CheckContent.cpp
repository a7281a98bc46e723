/*
 * Mounts the content folder, checks it and turns the report into lines on standard output and an
 * exit code; the summary is printed even when there are no problems. A failed mount ends the run
 * with 1 before anything is checked.
 */
#include "app/CheckContent.h"

#include <cstdio>

#include <fmt/format.h>

#include "engine/content/Content.h"
#include "engine/core/Engine.h"
#include "engine/host/CommandLine.h"
#include "game/check/ContentCheck.h"

int RunCheckContent(const engine::host::Options&, const std::string& contentFolder) {
    engine::Engine engine;
    if (!engine::content::Mount(contentFolder))
        return 1;  // the catalogue's error is logged
    const auto report = Game::ContentCheck::CheckMountedContent();
    for (const auto& p : report.problems)
        std::puts(Game::ContentCheck::Describe(p).c_str());
    std::puts(fmt::format("trickbox: content check of {}: {} entries ({} templates), {} text ids: "
                          "{} problems",
                          contentFolder, report.entries, report.templates, report.textIds,
                          report.problems.size())
                  .c_str());
    return report.problems.empty() ? 0 : 1;
}
