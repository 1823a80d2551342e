/*
 * Checks the two bounds on a local profile: decode accepts a JSON object within a size and a
 * nesting limit, and readAtMost returns a whole file or says why it did not. Refused input gives
 * an empty result or a failure value, not a partial one.
 */
#include "ProfileImport/LocalProfileFile.h"
#include "Support/FileContents.h"
#include "TestSupport/TempFolder.h"

#include <fstream>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace zorvi {
namespace {

// The object itself counts as one level, so nested(3) gives {"a": [[]]}. Depth must be at least 1,
// since depth - 1 would wrap around at 0.
std::string nested(std::size_t depth)
{
    return "{\"a\": " + std::string(depth - 1, '[') + std::string(depth - 1, ']') + "}";
}

TEST(LocalProfileFile, DecodesOnlyABoundedObject)
{
    EXPECT_EQ(LocalProfileFile::decode(R"({"dictionary": ["Zorvi"], "snippets": []})"),
        Json::parse(R"({"dictionary": ["Zorvi"], "snippets": []})"));
    EXPECT_TRUE(LocalProfileFile::decode(nested(LocalProfileFile::maxDepth)));
    // Brackets inside strings, escaped quotes included, do not nest.
    EXPECT_TRUE(LocalProfileFile::decode(
        R"({"a": "\"[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[["})"));

    const std::string damaged[] = {
        "",
        "not json",
        "[1, 2]",
        "\"text\"",
        R"({"dictionary": [)",
        nested(LocalProfileFile::maxDepth + 1),
        // Deep enough to overflow the stack when copied or written.
        std::string("{\"a\": ").append(200000, '[').append(200000, ']') + "}",
    };
    for (const auto& bytes : damaged)
        EXPECT_FALSE(LocalProfileFile::decode(bytes)) << bytes.substr(0, 40);

    std::string huge = R"({"a": ")";
    // The text alone fills the limit and the wrapping adds 9 bytes. The JSON is valid, so size is
    // the sole reason to refuse it.
    huge.append(LocalProfileFile::maxBytes, 'x');
    huge += "\"}";
    EXPECT_FALSE(LocalProfileFile::decode(huge));
}

TEST(FileContents, ReadsAtMostTheBound)
{
    fixtures::TempFolder folder;
    const auto file = folder / "local.json";
    // The unnamed stream closes at the end of this statement, so all ten bytes are written before
    // the first read.
    std::ofstream(file) << "0123456789";

    EXPECT_EQ(FileContents::readAtMost(file, 10), (std::variant<std::string, FileContents::ReadFailure>("0123456789")));
    // The bound is inclusive: ten bytes fit 10, and with 9 the file is refused rather than cut
    // short.
    EXPECT_EQ(FileContents::readAtMost(file, 9),
        (std::variant<std::string, FileContents::ReadFailure>(FileContents::ReadFailure::tooLarge)));
    EXPECT_EQ(FileContents::readAtMost(folder / "missing.json", 10),
        (std::variant<std::string, FileContents::ReadFailure>(FileContents::ReadFailure::unreadable)));
    // A folder, or a device that never ends, is not read at all.
    EXPECT_EQ(FileContents::readAtMost(folder.path(), 10),
        (std::variant<std::string, FileContents::ReadFailure>(FileContents::ReadFailure::unreadable)));
    EXPECT_EQ(FileContents::readAtMost("/dev/zero", 10),
        (std::variant<std::string, FileContents::ReadFailure>(FileContents::ReadFailure::unreadable)));
}

} // namespace
} // namespace zorvi
