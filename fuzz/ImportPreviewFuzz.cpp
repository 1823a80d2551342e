#include "ProfileImport/ImportPreview.h"

#include <cstddef>
#include <cstdint>
#include <nlohmann/json.hpp>

namespace {

// Every row is numbered in order and counted under exactly one status; only
// the invalid ones stay behind when uploading.
void checkPreview(const zorvi::ImportPreview& preview)
{
    using zorvi::ImportRowStatus;
    std::int64_t number = 0;
    std::int64_t invalid = 0;
    for (const zorvi::ImportRow& row : preview.rows) {
        if (row.number != ++number || (row.status == ImportRowStatus::invalid) != !row.target)
            __builtin_trap();
        invalid += row.status == ImportRowStatus::invalid ? 1 : 0;
    }
    if (preview.newCount + preview.existingCount + preview.wontFitCount + preview.invalidCount != number
        || invalid != preview.invalidCount || number > static_cast<std::int64_t>(zorvi::ImportLimits::maxRows))
        __builtin_trap();
    if (static_cast<std::int64_t>(preview.serverRows().size()) != number - invalid)
        __builtin_trap();
}

} // namespace

// Any file the user picks for an import, read as words and as snippets.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const zorvi::Bytes contents(data, data + size);
    const zorvi::ImportCurrent current {{"Zorvi"}, {"teh"}, {"sig"}};
    for (zorvi::ImportKind kind : {zorvi::ImportKind::dictionary, zorvi::ImportKind::snippets}) {
        auto made = zorvi::ImportPreview::make(kind, contents, current);
        if (const auto* preview = std::get_if<zorvi::ImportPreview>(&made))
            checkPreview(*preview);
    }
    return 0;
}
