/*
 * Checks the history requests at both ends: ids are vetted before they enter a path, and a status
 * with its body is reduced to a HistoryApiResult. A bad id yields nullopt instead of an escaped
 * path, so callers must handle having no path to request.
 */
#include "Service/HistoryEndpoints.h"

#include <gtest/gtest.h>

namespace zorvi {
namespace {

TEST(HistoryEndpoints, ComposesPathsOnlyAroundSafeIds)
{
    using namespace HistoryEndpoints;
    EXPECT_EQ(entryPath("abc-123"), "/v1/history/abc-123");
    // 64 characters is the longest accepted id; the 65 in the list below are refused.
    EXPECT_EQ(audioPath(std::string(64, 'a')), "/v1/history/" + std::string(64, 'a') + "/audio");
    EXPECT_EQ(reportPath("A1"), "/v1/history/A1/report");
    // An empty id would address the whole history; a slash, another resource.
    for (const std::string& id : {std::string(), std::string("a/b"), std::string("../audio"), std::string("/"),
             std::string("ab_c"), std::string(65, 'a')}) {
        EXPECT_EQ(entryPath(id), std::nullopt) << id;
        EXPECT_EQ(audioPath(id), std::nullopt) << id;
        EXPECT_EQ(reportPath(id), std::nullopt) << id;
    }
    EXPECT_EQ(listPath("device-1", 50), "/v1/history?device=device-1&limit=50");
    EXPECT_EQ(listPath("device1", 50), std::nullopt);
    EXPECT_EQ(listPath("device 12", 50), std::nullopt);
}

TEST(HistoryEndpoints, ClassifiesAnswersByStatusAndErrorCode)
{
    using namespace HistoryEndpoints;
    // A 409 alone means rejected; only the error code in the body turns it into cloudStorageOff.
    EXPECT_EQ(result(409, R"({"error": {"code": "cloud_storage_off", "message": "off"}})"),
        HistoryApiResult::cloudStorageOff);
    EXPECT_EQ(result(409, ""), HistoryApiResult::rejected);
    EXPECT_EQ(result(204, ""), HistoryApiResult::ok);

    auto [ok, page] = listAnswer(200, R"({"rows": [{"id": "r1", "createdAt": "2025-05-14T08:00:00Z"}]})");
    EXPECT_EQ(ok, HistoryApiResult::ok);
    ASSERT_TRUE(page);
    EXPECT_EQ(page->rows.at(0).id, "r1");
    EXPECT_EQ(
        listAnswer(200, R"({"rows": 3})"), std::pair(HistoryApiResult::failed, std::optional<ServerHistoryPage> {}));
    // The status is judged before the body: readable rows under a 404 still give no page.
    EXPECT_EQ(
        listAnswer(404, R"({"rows": []})"), std::pair(HistoryApiResult::rejected, std::optional<ServerHistoryPage> {}));
}

} // namespace
} // namespace zorvi
