/*
 * Checks how an HTTP status and an optional error code together map to one HistoryApiResult, by
 * running a table of cases through historyApiResult.
 */
#include "History/HistoryApiResult.h"

#include <gtest/gtest.h>

namespace zorvi {
namespace {

TEST(HistoryApiResult, ClassifiesStatusAndErrorCode)
{
    using Result = HistoryApiResult;
    struct Case {
        int status;
        std::optional<std::string_view> code;
        Result result;
    };
    // In these rows the code matters only alongside 409: cloud_storage_off with 409 gives
    // cloudStorageOff, but with 299 the result stays ok and with 422 it stays rejected.
    // Neighbouring statuses can differ, so 413 is rejected while 414 is failed.
    const Case cases[] = {
        {200, std::nullopt, Result::ok},
        {204, std::nullopt, Result::ok},
        {299, "cloud_storage_off", Result::ok},
        {409, "cloud_storage_off", Result::cloudStorageOff},
        {409, "conflict", Result::rejected},
        {409, std::nullopt, Result::rejected},
        {400, std::nullopt, Result::rejected},
        {404, std::nullopt, Result::rejected},
        {413, std::nullopt, Result::rejected},
        {415, std::nullopt, Result::rejected},
        {422, "cloud_storage_off", Result::rejected},
        {0, std::nullopt, Result::failed},
        {300, std::nullopt, Result::failed},
        {401, std::nullopt, Result::failed},
        {410, std::nullopt, Result::failed},
        {414, std::nullopt, Result::failed},
        {429, std::nullopt, Result::failed},
        {500, std::nullopt, Result::failed},
    };
    for (const auto& c : cases)
        EXPECT_EQ(historyApiResult(c.status, c.code), c.result) << c.status << " " << c.code.value_or("none");
}

} // namespace
} // namespace zorvi
