#include "History/DeviceId.h"
#include "History/HistoryQuery.h"

#include <gtest/gtest.h>

namespace zorvi {
namespace {

TEST(HistoryIds, SafeIdsAndDeviceIdsAcceptOnlyAsciiLettersDigitsAndDash)
{
    struct Case {
        std::string id;
        bool safe;
        bool device;
    };
    const Case cases[] = {
        {"", false, false},
        {"a", true, false},
        {"abc-1", true, false},
        {"ABCDEFGH", true, true},
        {"12345678", true, true},
        {"1234567", true, false},
        {std::string(64, 'a'), true, true},
        {std::string(64, '-'), true, true},
        {std::string(65, 'a'), false, false},
        {"abcd_efgh", false, false},
        {"abcd.efgh", false, false},
        {"abcd/efgh", false, false},
        {"abcd efgh", false, false},
        {"abcd\xC3\xA9"
         "fgh",
            false, false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(HistoryQuery::isSafeId(c.id), c.safe) << c.id;
        EXPECT_EQ(DeviceId::isValid(c.id), c.device) << c.id;
    }
}

TEST(HistoryIds, LoadOrCreateKeepsAValidStoredIdAndReplacesAnyOther)
{
    const std::optional<std::string> stored[]
        = {std::nullopt, std::string("abc"), std::string(65, 'a'), std::string("abcd_efgh")};
    for (const auto& value : stored) {
        std::vector<std::string> written;
        auto id
            = DeviceId::loadOrCreate([&] { return value; }, [&](const std::string& made) { written.push_back(made); },
                [] { return std::string("0a1b2c3d-0000-4000-8000-000000000000"); });
        EXPECT_EQ(id, "0a1b2c3d-0000-4000-8000-000000000000") << value.value_or("none");
        EXPECT_EQ(written, std::vector<std::string> {id});
    }

    int made = 0;
    auto kept = DeviceId::loadOrCreate([] { return std::optional<std::string>("ABCDEFGH"); },
        [](const std::string&) { ADD_FAILURE() << "a valid id is not written again"; },
        [&made] {
            ++made;
            return std::string("new");
        });
    EXPECT_EQ(kept, "ABCDEFGH");
    EXPECT_EQ(made, 0);
}

} // namespace
} // namespace zorvi
