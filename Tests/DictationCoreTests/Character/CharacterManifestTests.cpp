/*
 * Tests reading the character's manifest from JSON and placing its frames on screen. Decoding
 * gives a whole manifest or nothing: a missing member, a wrong type or a frame name that leads out
 * of its folder refuses the document. Boxes are optional, and a missing or unusable one is
 * replaced through box and listeningBox. The final test scales boxes into the character area and
 * measures how far a frame reaches beyond it.
 */
#include "Character/CharacterManifest.h"

#include <gtest/gtest.h>

namespace zorvi {
namespace {

TEST(CharacterManifest, DecodesTheResource)
{
    const auto manifest = CharacterManifest::decode(R"({
        "listening": ["l0", "l1"], "writing": ["w0"], "done": [], "oops": ["o0"], "fps": 24,
        "boxes": {"listening": {"x": 3, "y": 4, "width": 100, "height": 50.5}}})");
    ASSERT_TRUE(manifest.has_value());
    EXPECT_EQ(*manifest,
        (CharacterManifest {{"l0", "l1"}, {"w0"}, {}, {"o0"}, 24,
            std::map<std::string, CharacterBox> {{"listening", {3, 4, 100, 50.5}}}}));

    // Empty frame lists and a rate of zero are accepted here; coping with them is left to the code
    // that animates the frames.
    const auto withoutBoxes
        = CharacterManifest::decode(R"({"listening": [], "writing": [], "done": [], "oops": [], "fps": 0})");
    ASSERT_TRUE(withoutBoxes.has_value());
    EXPECT_FALSE(withoutBoxes->boxes.has_value());
}

TEST(CharacterManifest, RefusesIncompleteOrMistypedResources)
{
    // In order: no JSON, not an object, no oops list, a fractional rate, a frame name that is a
    // number, a box without height, and a box coordinate given as text.
    const char* const documents[] = {
        "",
        "[]",
        R"({"listening": [], "writing": [], "done": [], "fps": 12})",
        R"({"listening": [], "writing": [], "done": [], "oops": [], "fps": 12.5})",
        R"({"listening": [1], "writing": [], "done": [], "oops": [], "fps": 12})",
        R"({"listening": [], "writing": [], "done": [], "oops": [], "fps": 12,
            "boxes": {"done": {"x": 0, "y": 0, "width": 10}}})",
        R"({"listening": [], "writing": [], "done": [], "oops": [], "fps": 12,
            "boxes": {"done": {"x": "0", "y": 0, "width": 10, "height": 10}}})",
    };
    for (const char* document : documents)
        EXPECT_FALSE(CharacterManifest::decode(document).has_value()) << document;
}

TEST(CharacterManifest, RefusesFrameNamesOutsideTheFrameFolders)
{
    // The raw string ends at the first closing parenthesis followed by a quote, so the document is
    // written in two pieces around the name. The name goes in unescaped and must not contain
    // quotes or backslashes.
    const auto withListening = [](std::string_view name) {
        return R"({"listening": [")" + std::string(name) + R"("], "writing": [], "done": [], "oops": [], "fps": 12})";
    };
    // A path segment of exactly two dots is refused wherever it stands, and so is an absolute
    // path.
    for (const std::string_view name : {"../secret.png", "a/../../b.png", "..", "/etc/passwd", "a/.."})
        EXPECT_FALSE(CharacterManifest::decode(withListening(name)).has_value()) << name;
    EXPECT_FALSE(CharacterManifest::decode(R"({"listening": [], "writing": ["w\u0000.png"], "done": [],
        "oops": [], "fps": 12})")
                     .has_value());
    // Two dots inside a longer segment are ordinary characters, subfolders are allowed, and an
    // empty name passes.
    for (const std::string_view name : {"l0.png", "mouth/l0.png", "a..b.png", "..a/b.png", ""})
        EXPECT_TRUE(CharacterManifest::decode(withListening(name)).has_value()) << name;
}

TEST(CharacterManifest, ANullBoxesMemberCountsAsAbsent)
{
    const auto manifest = CharacterManifest::decode(
        R"({"listening": ["l0"], "writing": [], "done": [], "oops": [], "fps": 12, "boxes": null})");
    ASSERT_TRUE(manifest.has_value());
    EXPECT_FALSE(manifest->boxes.has_value());
    EXPECT_EQ(manifest->box("done"), CharacterBox::listening());
    EXPECT_FALSE(
        CharacterManifest::decode(R"({"listening": [], "writing": [], "done": [], "oops": [], "fps": 12, "boxes": []})")
            .has_value());
}

TEST(CharacterManifest, FallsBackToTheReferenceBox)
{
    CharacterManifest manifest = CharacterManifest::fallback();
    EXPECT_EQ(manifest.fps, 12);
    EXPECT_EQ(manifest.listeningBox(), CharacterBox::listening());
    EXPECT_EQ(manifest.box("writing"), CharacterBox::listening());

    // A listening box of zero height is no box; the writing box keeps its own origin.
    manifest.boxes = {{{"listening", {5, 5, 80, 0}}, {"writing", {-4, 2, 90, 40}}, {"done", {1, 1, -3, 5}}}};
    EXPECT_EQ(manifest.listeningBox(), CharacterBox::listening());
    EXPECT_EQ(manifest.box("writing"), (CharacterBox {-4, 2, 90, 40}));
    // A negative width makes a box unusable, just as a zero height does.
    EXPECT_EQ(manifest.box("done"), CharacterBox::listening());

    // A usable listening box is the reference size, moved to the origin.
    manifest.boxes = {{{"listening", {7, 9, 100, 50}}}};
    EXPECT_EQ(manifest.listeningBox(), (CharacterBox {0, 0, 100, 50}));
    // Asking for the listening box by name keeps its own origin. Frames without a box, such as
    // oops here, get the version moved to the origin.
    EXPECT_EQ(manifest.box("listening"), (CharacterBox {7, 9, 100, 50}));
    EXPECT_EQ(manifest.box("oops"), (CharacterBox {0, 0, 100, 50}));
}

void expectRect(const Rect& actual, const Rect& expected)
{
    // The scaled values are not exact in binary, so they are compared within a tiny tolerance.
    EXPECT_NEAR(actual.x, expected.x, 1e-9);
    EXPECT_NEAR(actual.y, expected.y, 1e-9);
    EXPECT_NEAR(actual.width, expected.width, 1e-9);
    EXPECT_NEAR(actual.height, expected.height, 1e-9);
}

TEST(CharacterManifest, FitsBoxesIntoTheCharacterArea)
{
    CharacterManifest manifest;
    // 125 x 72 into 60 x 35: the width limits the scale to 0.48, and the
    // height left over (35 - 34.56) is shared above and below.
    expectRect(manifest.imageRect("listening", {60, 35}), {0, 0.22, 60, 34.56});

    // The scale still comes from the reference box, 0.48, so this larger box spills over the area:
    // x is -10 x 0.48 = -4.8, y is 0.22 - 5 x 0.48 = -2.18, and the size is 145 x 0.48 = 69.6 by
    // 82 x 0.48 = 39.36.
    manifest.boxes = {{{"done", {-10, -5, 145, 82}}}};
    expectRect(manifest.imageRect("done", {60, 35}), {-4.8, -2.18, 69.6, 39.36});

    // Overflow is the reach past each edge, given as positive numbers: on the right -4.8 + 69.6 -
    // 60 = 4.8, at the bottom -2.18 + 39.36 - 35 = 2.18.
    const IconOverflow overflow = manifest.overflow({60, 35});
    EXPECT_NEAR(overflow.top, 2.18, 1e-9);
    EXPECT_NEAR(overflow.left, 4.8, 1e-9);
    EXPECT_NEAR(overflow.bottom, 2.18, 1e-9);
    EXPECT_NEAR(overflow.right, 4.8, 1e-9);
    // Without boxes the frames fit inside the area, and the space left over does not count as
    // negative overflow.
    EXPECT_EQ(CharacterManifest {}.overflow({60, 35}), IconOverflow::zero());
}

} // namespace
} // namespace zorvi
