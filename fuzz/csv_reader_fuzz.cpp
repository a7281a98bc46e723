// libFuzzer target for the comma-separated record reader: any text in, rows and records out
// (cells that do not convert are logged and leave their field); never a crash, a leak or
// undefined behaviour. The first byte picks the separator of a second split.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "data/sheet/CSVSerializer.h"
#include "engine/reflect/Describe.h"
#include "fuzz/FuzzSupport.h"

namespace fuzz {

enum class Kind { Tap, Drag, Draw };
TB_ENUM(Kind, Tap, Drag, Draw);

struct CsvRow {
    std::string Id;
    std::string TemplateAddress;
    int level2 = 0;
    std::int16_t small = 0;
    std::int64_t big = 0;
    std::uint32_t count = 0;
    std::int8_t tiny = 0;
    float speed = 0.f;
    double exact = 0.0;
    bool on = false;
    Kind kind = Kind::Tap;
    std::vector<int> stars;
    std::vector<std::string> tags;
    std::vector<Kind> kinds;
    TB_RECORD(CsvRow, "Fuzz") {
        type.Field("Id", &CsvRow::Id)
            .Field("TemplateAddress", &CsvRow::TemplateAddress)
            .Field("level2", &CsvRow::level2)
            .Field("small", &CsvRow::small)
            .Field("big", &CsvRow::big)
            .Field("count", &CsvRow::count)
            .Field("tiny", &CsvRow::tiny)
            .Field("speed", &CsvRow::speed)
            .Field("exact", &CsvRow::exact)
            .Field("on", &CsvRow::on)
            .Field("kind", &CsvRow::kind)
            .Field("stars", &CsvRow::stars)
            .Field("tags", &CsvRow::tags)
            .Field("kinds", &CsvRow::kinds);
    }
};

}  // namespace fuzz

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::QuietLog();
    using Rook::Sheet::CSVSerializer;
    const std::string_view text = fuzz::InputText(data, size);

    const auto rows = CSVSerializer::ParseCSV(text, ',');
    for (const auto& row : rows) {
        if (row.empty())
            __builtin_trap();  // a row always has at least one cell
    }
    const auto records = CSVSerializer::Deserialize<fuzz::CsvRow>(rows);
    if (records.size() != (rows.empty() ? 0 : rows.size() - 1))
        __builtin_trap();  // one record per row after the header
    const auto erased = CSVSerializer::CreateArray(engine::reflect::TypeOf<fuzz::CsvRow>(), rows);
    if (erased.size() != records.size())
        __builtin_trap();
    for (std::size_t idCol = 0; idCol < 3; ++idCol) {
        auto one = CSVSerializer::DeserializeIdValue<fuzz::CsvRow>(rows, idCol, idCol + 1);
        (void)one;
    }
    if (size > 0) {
        const char separator = static_cast<char>(data[0]);
        auto other = CSVSerializer::ParseCSV(text.substr(1), separator);
        (void)CSVSerializer::Deserialize<fuzz::CsvRow>(other);
    }
    return 0;
}
