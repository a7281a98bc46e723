#pragma once
// The content check: reads the whole mounted content the way the game would and lists what is
// broken, every fault with its file and JSON path, instead of failing on the first one the game
// happens to load.
//
// - every catalogue entry is loaded (templates, data, texts, sprites, atlases) and every scene
//   read; a file that does not read is reported as unreadable with the reader's error;
// - object and asset references that do not resolve: a broken reference, or an unknown sprite
//   when a sprite was wanted; string fields that name a catalogue entry (a skeleton's data) too;
// - text ids that the localization sheet lacks: the ids of text localizers, text hints and chat
//   bubbles in templates and scenes, the localization keys configuration, and each level's win
//   text ("W_" for every "L" of its template address);
// - the game sheet: a level row whose template address is no template of the catalogue, a world
//   row whose background or statue is no sprite.
//
// Needs a running engine and mounted content (content::Mount); loads assets but plays nothing.
#include <string>
#include <vector>

namespace Game::ContentCheck {

enum class ProblemKind { Unreadable, BrokenReference, MissingTextId, UnknownSprite };

struct Problem {
    ProblemKind kind = ProblemKind::Unreadable;
    std::string file;  // relative to the content folder
    std::string path;  // JSON path in the file ("$.root.components[0].fields.id"); may be empty
    std::string message;
};

struct Report {
    std::vector<Problem> problems;
    int entries = 0;     // catalogue entries read
    int templates = 0;   // object templates among them
    int textIds = 0;     // ids in the localization sheets
};

Report CheckMountedContent();

// "unreadable", "broken reference", "missing text id", "unknown sprite".
const char* KindName(ProblemKind kind);
// "levels/a.json: $.root.fields.id: missing text id: ..." (one line).
std::string Describe(const Problem& problem);

}  // namespace Game::ContentCheck
