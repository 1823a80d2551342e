/*
 * Exercises four parts of the data export. Table tests pin how a status body is decoded and how an
 * HTTP status plus error code is classified, and further tests check how a moment becomes a day
 * and month in a given zone. The file tests use a temporary folder to follow a download to its
 * destination: it either replaces the target or is deleted, and the caller learns which from the
 * returned flag.
 */
#include "DataExport/DataExportCopy.h"
#include "DataExport/ExportDownloadFile.h"
#include "DataExport/ExportRequestAnswer.h"
#include "DataExport/ExportStatus.h"
#include "Support/IsoDate.h"
#include "TestSupport/TempFolder.h"

#include <fstream>
#include <gtest/gtest.h>

namespace zorvi {
namespace {

namespace fs = std::filesystem;

TEST(ExportStatus, DecodesTheFourStatesAndNothingElse)
{
    struct Case {
        const char* body;
        std::optional<ExportStatus> status;
    };
    // Whole optionals are compared, so a ready row checks its date as well, milliseconds included.
    // The number beside "building" shows that a malformed date spoils only the ready state.
    const Case cases[] = {
        {R"({"status": "none"})", ExportNone {}},
        {R"({"status": "building", "expiresAt": 3})", ExportBuilding {}},
        {R"({"status": "failed"})", ExportFailed {}},
        {R"({"status": "ready", "expiresAt": "2025-06-01T10:00:00Z"})",
            ExportReady {*IsoDate::parse("2025-06-01T10:00:00Z")}},
        {R"({"status": "ready", "expiresAt": "2025-06-01T10:00:00.123Z"})",
            ExportReady {*IsoDate::parse("2025-06-01T10:00:00.123Z")}},
        // "Never expires" stays far in the future; the clock cannot go further.
        {R"({"status": "ready", "expiresAt": "9999-12-31T23:59:59.999Z"})", ExportReady {IsoDate::latest()}},
        {R"({"status": "ready"})", std::nullopt},
        {R"({"status": "ready", "expiresAt": "June"})", std::nullopt},
        {R"({"status": "Ready"})", std::nullopt},
        {R"({"state": "none"})", std::nullopt},
        {R"(["none"])", std::nullopt},
        {"", std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(decodeExportStatus(c.body), c.status) << c.body;
}

TEST(ExportRequestAnswer, ClassifiesStatusAndErrorCode)
{
    using Answer = ExportRequestAnswer;
    struct Case {
        int status;
        std::optional<std::string_view> code;
        Answer answer;
    };
    // 299 and 300 mark the upper edge of success. The error code counts only together with 409:
    // the same code under 500 is a plain failure.
    const Case cases[] = {
        {200, std::nullopt, Answer::building},
        {202, std::nullopt, Answer::building},
        {299, std::nullopt, Answer::building},
        {300, std::nullopt, Answer::failed},
        {429, std::nullopt, Answer::limit},
        {409, "export_in_progress", Answer::inProgress},
        {409, "other", Answer::failed},
        {409, std::nullopt, Answer::failed},
        {500, "export_in_progress", Answer::failed},
    };
    for (const auto& c : cases)
        EXPECT_EQ(exportRequestAnswer(c.status, c.code), c.answer) << c.status;
}

TEST(DataExportCopy, DayAndShortMonthInTheGivenZone)
{
    const TimePoint fifthOfMarch = *IsoDate::parse("2027-03-05T10:00:00Z");
    EXPECT_EQ(DataExportCopy::dayMonth(fifthOfMarch, "UTC", false), "5 Mar");
    // The flag switches the month name to Arabic, while the day keeps its Western digits.
    EXPECT_EQ(DataExportCopy::dayMonth(fifthOfMarch, "UTC", true), "5 مارس");
    // Late on the last day of the year in UTC is already January east of it.
    const TimePoint newYearsEve = *IsoDate::parse("2026-12-31T22:30:00Z");
    // Dubai is four hours ahead, so 22:30 becomes 02:30 on 1 January; New York is five behind, at
    // 17:30 on the 31st.
    EXPECT_EQ(DataExportCopy::dayMonth(newYearsEve, "Asia/Dubai", false), "1 Jan");
    EXPECT_EQ(DataExportCopy::dayMonth(newYearsEve, "America/New_York", true), "31 ديسمبر");
}

class ExportDownloadFileTest : public ::testing::Test {
protected:
    fs::path write(const std::string& name, const std::string& content)
    {
        fs::path file = folder / name;
        // The temporary stream closes at the end of this statement, so the content is on disk
        // before the path is handed out.
        std::ofstream(file) << content;
        return file;
    }

    static std::string read(const fs::path& file)
    {
        std::ifstream input(file);
        // A file that cannot be opened reads as an empty string, not as an error.
        return std::string(std::istreambuf_iterator<char>(input), {});
    }

    fixtures::TempFolder folder;
};

TEST_F(ExportDownloadFileTest, PlacesA200DownloadReplacingAnOldFile)
{
    auto download = write("download", "new export");
    EXPECT_TRUE(ExportDownloadFile::place(200, download, folder / "export.zip"));
    EXPECT_EQ(read(folder / "export.zip"), "new export");
    EXPECT_FALSE(fs::exists(download));

    auto second = write("download-2", "newer export");
    EXPECT_TRUE(ExportDownloadFile::place(200, second, folder / "export.zip"));
    EXPECT_EQ(read(folder / "export.zip"), "newer export");
    EXPECT_FALSE(fs::exists(second));
}

TEST_F(ExportDownloadFileTest, RemovesTheDownloadOnAnyOtherStatusOrWhenItCannotBePlaced)
{
    auto existing = write("export.zip", "kept");
    // 201 is refused as well: being a success code is not enough, it has to be exactly 200.
    for (int status : {404, 201, 500}) {
        auto download = write("download", "error body");
        EXPECT_FALSE(ExportDownloadFile::place(status, download, existing)) << status;
        EXPECT_FALSE(fs::exists(download)) << status;
        EXPECT_EQ(read(existing), "kept") << status;
    }
    // The status is good here, so the refusal comes from the absent parent folder alone, and the
    // download must still go.
    auto download = write("download", "export");
    EXPECT_FALSE(ExportDownloadFile::place(200, download, folder / "missing-folder" / "export.zip"));
    EXPECT_FALSE(fs::exists(download));
}

} // namespace
} // namespace zorvi
