#pragma once

namespace zorvi {

// Where one animation's images sit, in the character manifest's own units,
// relative to the listening box.
struct CharacterBox {
    double x {0};
    double y {0};
    double width {0};
    double height {0};

    // The default reference box, used when the manifest gives no usable one.
    static constexpr CharacterBox listening() { return {0, 0, 125, 72}; }

    bool isValid() const { return width > 0 && height > 0; }

    bool operator==(const CharacterBox&) const = default;
};

} // namespace zorvi
