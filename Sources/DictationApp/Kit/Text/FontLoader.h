#pragma once

#include "Support/Diagnostics.h"

#include <QString>

namespace zorvi::app {

// What registering the bundled fonts found.
struct FontRegistration {
    // Font files found in the folder, whether or not each could be registered.
    int filesFound {0};
    // Whether the family "Readex Pro" can be drawn now.
    bool readexProAvailable {false};

    bool operator==(const FontRegistration&) const = default;
};

// Registers the typeface carried in the resources (the TTF files of "Fonts")
// for this process only, and says in the diagnostics log how many files it
// found and whether Readex Pro is available.
class FontLoader {
public:
    // "Fonts" beside the executable (an installed layout), else the source tree's.
    static QString defaultFolder();

    // Registers every ".ttf" of the folder; a file that fails is passed over.
    // A missing folder finds no files.
    static FontRegistration registerFonts(const QString& folder, const Diagnostics& diagnostics);
    // The default folder, once per process; later calls answer the first result.
    static FontRegistration registerBundledFonts(const Diagnostics& diagnostics);
};

} // namespace zorvi::app
