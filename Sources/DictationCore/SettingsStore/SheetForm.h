#pragma once

#include "Styles/StyleCategory.h"

#include <optional>
#include <string>
#include <vector>

namespace zorvi {

// The one form behind every sheet. Resetting puts every field back to the values below.
struct SheetForm {
    // Whether the sheet adds or edits a word or a correction.
    enum class Mode { recognise, correct };

    Mode mode {Mode::recognise};
    std::string term;
    // The wrong form of a correction, or the variant of a spelling pair.
    std::string from;
    // The right form of a correction, or the preferred spelling.
    std::string to;
    // The form's text fields.
    enum class Field { term, from, to, website };

    // The message under the form; none = no error.
    std::optional<std::string> error;
    // The fields the error is about, drawn as wrong; none for an error of the whole form.
    std::vector<Field> errorFields;
    std::string website;
    // The installed application chosen in place of a website, by its
    // desktop-file id; empty while none is chosen.
    std::string app;
    StyleCategory websiteCategory {StyleCategory::personal};
    bool websiteFocused {false};
    std::string confirmText;
    bool confirmFocused {false};
    // An account deletion is running.
    bool deleting {false};
    // The sheet's add or edit is on its way to the service: the main button
    // waits, so that pressing Return twice does not send it twice.
    bool saving {false};

    void reset() { *this = SheetForm {}; }
    bool marks(Field field) const;

    bool operator==(const SheetForm&) const = default;
};

} // namespace zorvi
