// libFuzzer target for the spreadsheet-data reader: any text in as an asset's cached JSON, read
// by both readers over two sheet descriptions (a class with an id member and one without), then
// every lookup; never a crash, a leak or undefined behaviour.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "data/sheet/RSDAsset.h"
#include "engine/reflect/Describe.h"
#include "fuzz/FuzzSupport.h"

namespace fuzz {

enum class Mode { Easy, Hard };
TB_ENUM(Mode, Easy, Hard);

// Mixes integer widths, floating point, an enum and nested lists, so that one row takes the reader
// through many conversions.
struct LevelSheetRow {
    std::string Id;
    std::string TemplateAddress;
    int Order = 0;
    // Narrow and wide members give awkward numbers somewhere to land: 300 does not fit tiny, which
    // holds -128 to 127, and a negative number does not fit big.
    std::int16_t small = 0;
    std::int8_t tiny = 0;
    std::uint64_t big = 0;
    float weight = 0.f;
    double exact = 0.0;
    bool locked = false;
    Mode mode = Mode::Easy;
    std::vector<int> counts;
    std::vector<std::string> names;
    std::vector<std::vector<int>> grid;
    TB_RECORD(LevelSheetRow, "Fuzz") {
        type.Field("Id", &LevelSheetRow::Id)
            .Field("TemplateAddress", &LevelSheetRow::TemplateAddress)
            .Field("Order", &LevelSheetRow::Order)
            .Field("small", &LevelSheetRow::small)
            .Field("tiny", &LevelSheetRow::tiny)
            .Field("big", &LevelSheetRow::big)
            .Field("weight", &LevelSheetRow::weight)
            .Field("exact", &LevelSheetRow::exact)
            .Field("locked", &LevelSheetRow::locked)
            .Field("mode", &LevelSheetRow::mode)
            .Field("counts", &LevelSheetRow::counts)
            .Field("names", &LevelSheetRow::names)
            .Field("grid", &LevelSheetRow::grid);
    }
};

// No id member: rows are keyed by position.
struct WorldSheetRow {
    int Capacity = 0;
    std::string Background;
    std::vector<float> offsets;
    TB_RECORD(WorldSheetRow, "Fuzz") {
        type.Field("Capacity", &WorldSheetRow::Capacity)
            .Field("Background", &WorldSheetRow::Background)
            .Field("offsets", &WorldSheetRow::offsets);
    }
};

// One target class is named with its "Fuzz" prefix and the other without, so both spellings go
// through the class lookup.
std::vector<Rook::Sheet::RSDSheetDesc> Descriptions() {
    Rook::Sheet::RSDSheetDesc levels, worlds;
    levels.SheetName = "Levels";
    levels.TargetClass = "Fuzz.LevelSheetRow";
    worlds.SheetName = "Worlds";
    worlds.TargetClass = "WorldSheetRow";
    return {levels, worlds};
}

// Builds a new asset for each call, so nothing cached by one reader reaches the other. The asset
// is given its own copy of the text, and the reader is handed over to Init.
void ReadAll(std::string_view text, std::shared_ptr<Rook::Sheet::IRSDSerializer> reader) {
    Rook::Sheet::RSDAsset asset;
    asset.SetSheetDescriptions(Descriptions());
    asset.SetCachedJsonData(std::string(text));
    // Text the reader refuses is a normal outcome, and there are then no sheets to look up.
    if (!asset.Init(nullptr, std::move(reader)))
        return;
    // From here on the results are thrown away: the calls are made for what a sanitizer may see
    // while they run. They include keys that may match nothing, such as -1, and a row class asked
    // of a sheet that was described with another.
    const auto levels = asset.GetSheet<LevelSheetRow>();
    // Looks up each id just read, so empty and repeated ids from the input are asked for too. The
    // null test comes before row->Id is touched.
    for (const auto& row : levels) {
        if (!row)
            __builtin_trap();  // every record read is there
        (void)asset.GetFromSheet<LevelSheetRow>(row->Id);
    }
    (void)asset.GetFromSheet<LevelSheetRow>(-1);
    (void)asset.GetFromSheet<LevelSheetRow>(0);
    (void)asset.GetFromSheet<WorldSheetRow>("0");
    (void)asset.GetFromSheet<WorldSheetRow>("Levels", "0");  // a sheet of another class
    (void)asset.GetSheet<WorldSheetRow>("Levels");
    (void)asset.GetAllSheets<LevelSheetRow>();
    (void)asset.GetFieldNames<LevelSheetRow>();
}

}  // namespace fuzz

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::QuietLog();
    const std::string_view text = fuzz::InputText(data, size);
    // Both readers get the same bytes and are made anew for each input, so no reader state carries
    // over from one input to the next.
    fuzz::ReadAll(text, std::make_shared<Rook::Sheet::RSDSerializerDefaultMini>(
                            std::make_shared<Rook::Sheet::RSDConverterAOT>()));
    fuzz::ReadAll(text, std::make_shared<Rook::Sheet::RSDSerializerDefaultLit>());
    return 0;
}
