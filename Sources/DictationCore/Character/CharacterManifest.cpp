/*
 * Decodes the character's manifest and places its images in an area of a given size. Decoding is
 * all or nothing: bad JSON, a missing field or a frame name outside its folder gives no manifest.
 * For placement, the listening box is the reference that is scaled and centred, and the other
 * boxes are positioned relative to it with the same scale. The overflow then follows from those
 * rectangles.
 */
#include "Character/CharacterManifest.h"

#include "Support/JsonRead.h"

#include <algorithm>
#include <nlohmann/json.hpp>

namespace zorvi {

namespace {

double asNumber(const Json& value)
{
    // Checked first because nlohmann's get throws an exception type of its own, while decode
    // catches JsonDecodeError.
    if (!value.is_number())
        throw JsonDecodeError("", "expected a number");
    return value.get<double>();
}

CharacterBox asBox(const Json& value)
{
    JsonRead::expectObject(value);
    return {
        JsonRead::required(value, "x", asNumber),
        JsonRead::required(value, "y", asNumber),
        JsonRead::required(value, "width", asNumber),
        JsonRead::required(value, "height", asNumber),
    };
}

// A frame name is a path inside the frame folders: one that starts at the
// root or climbs out with ".." could reach any file on the machine.
bool staysInFrameFolder(std::string_view name)
{
    // A leading "/" makes the path absolute, and C file functions would end the name at a NUL, so
    // the path opened could differ from the one checked.
    if (name.starts_with('/') || name.find('\0') != std::string_view::npos)
        return false;
    std::size_t start = 0;
    while (start <= name.size()) {
        const std::size_t slash = std::min(name.find('/', start), name.size());
        // Only a whole segment counts: "a/../b" is refused, while "a..b/c" passes.
        if (name.substr(start, slash - start) == "..")
            return false;
        // When no slash is left, slash equals the size, so this steps past the end and stops the
        // loop after the last segment.
        start = slash + 1;
    }
    return true;
}

std::vector<std::string> asFrameNames(const Json& value)
{
    std::vector<std::string> names = JsonRead::asStrings(value);
    if (!std::ranges::all_of(names, staysInFrameFolder))
        throw JsonDecodeError("", "a frame name leaves the frame folder");
    return names;
}

} // namespace

std::optional<CharacterManifest> CharacterManifest::decode(std::string_view json)
{
    const std::optional<Json> parsed = parseJson(json);
    if (!parsed)
        return std::nullopt;
    try {
        JsonRead::expectObject(*parsed);
        // The boxes alone may be absent; the four frame lists and the frame rate must be present.
        return CharacterManifest {
            JsonRead::required(*parsed, "listening", asFrameNames),
            JsonRead::required(*parsed, "writing", asFrameNames),
            JsonRead::required(*parsed, "done", asFrameNames),
            JsonRead::required(*parsed, "oops", asFrameNames),
            JsonRead::required(*parsed, "fps", JsonRead::asInteger),
            JsonRead::optional(*parsed, "boxes", JsonRead::objectOf(asBox)),
        };
    } catch (const JsonDecodeError&) {
        return std::nullopt;
    }
}

CharacterBox CharacterManifest::listeningBox() const
{
    if (boxes) {
        const auto found = boxes->find("listening");
        // Only the size is taken, because this box is the origin for the others. The validity test
        // also keeps zero out of the divisions in imageRect.
        if (found != boxes->end() && found->second.isValid())
            return {0, 0, found->second.width, found->second.height};
    }
    return CharacterBox::listening();
}

CharacterBox CharacterManifest::box(std::string_view name) const
{
    if (boxes) {
        const auto found = boxes->find(std::string(name));
        if (found != boxes->end() && found->second.isValid())
            return found->second;
    }
    // An animation without a usable box of its own fills the reference box.
    const CharacterBox reference = listeningBox();
    return {0, 0, reference.width, reference.height};
}

Rect CharacterManifest::imageRect(std::string_view name, Size size) const
{
    const CharacterBox reference = listeningBox();
    const CharacterBox named = box(name);
    // The smaller ratio fits the whole reference box without distortion: 125 by 72 in 60 by 35
    // gives min(0.486, 0.48) = 0.48.
    const double scale = std::min(size.height / reference.height, size.width / reference.width);
    // Half the unused space goes before the box: at scale 0.48 the height is 34.56 of 35, so y
    // moves down by 0.22.
    return {
        named.x * scale + (size.width - reference.width * scale) / 2,
        named.y * scale + (size.height - reference.height * scale) / 2,
        named.width * scale,
        named.height * scale,
    };
}

IconOverflow CharacterManifest::overflow(Size size) const
{
    IconOverflow result;
    for (const std::string_view name : {"listening", "writing", "done", "oops"}) {
        // Keeps the largest excess per side over the four animations, so one margin serves them
        // all: a rectangle starting at y = -3 needs 3 at the top.
        const Rect rect = imageRect(name, size);
        result.top = std::max(result.top, 0 - rect.minY());
        result.left = std::max(result.left, 0 - rect.minX());
        result.bottom = std::max(result.bottom, rect.maxY() - size.height);
        result.right = std::max(result.right, rect.maxX() - size.width);
    }
    return result;
}

} // namespace zorvi
