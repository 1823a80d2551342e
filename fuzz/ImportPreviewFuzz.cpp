#include "ProfileImport/ImportPreview.h"

#include <cstddef>
#include <cstdint>

// Any file the user picks for an import, read as words and as snippets.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const zorvi::Bytes contents(data, data + size);
    const zorvi::ImportCurrent current {{"Zorvi"}, {"teh"}, {"sig"}};
    for (zorvi::ImportKind kind : {zorvi::ImportKind::dictionary, zorvi::ImportKind::snippets}) {
        auto made = zorvi::ImportPreview::make(kind, contents, current);
        if (const auto* preview = std::get_if<zorvi::ImportPreview>(&made))
            static_cast<void>(preview->serverRows());
    }
    return 0;
}
