#include "SettingsStore/StoreFixture.h"

#include <gmock/gmock.h>
#include <nlohmann/json.hpp>

namespace zorvi::test {
namespace {

using testing::ElementsAre;

Bytes file(std::string_view text)
{
    return bytesOf(text);
}

TEST(ImportPreviewTests, aFileOverTheLimitIsNeverRead)
{
    std::vector<std::size_t> reads;
    auto readAtMost = [&](std::size_t maxBytes) -> std::optional<Bytes> {
        reads.push_back(maxBytes);
        return Bytes(std::min<std::size_t>(maxBytes, 10), 'a');
    };
    const auto over = ImportPreview::readBounded(ImportPreview::maxBytes + 1, readAtMost);
    EXPECT_TRUE(reads.empty());
    ASSERT_TRUE(over);
    EXPECT_EQ(ImportPreview::make(ImportKind::dictionary, *over, {}),
        (std::variant<ImportPreview, ImportFileError>(ImportFileError::tooLarge)));

    ImportPreview::readBounded(ImportPreview::maxBytes, readAtMost);
    ImportPreview::readBounded(std::nullopt, readAtMost);
    EXPECT_THAT(reads, ElementsAre(ImportPreview::maxBytes + 1, ImportPreview::maxBytes + 1))
        << "a file that grew after its size was taken is read one byte over the limit at most";
}

TEST(ImportPreviewTests, filesAreRefusedForTheirSizeRowsOrText)
{
    using Result = std::variant<ImportPreview, ImportFileError>;
    const std::string exactly(ImportPreview::maxBytes, 'a');
    EXPECT_TRUE(std::holds_alternative<ImportPreview>(ImportPreview::make(ImportKind::dictionary, file(exactly), {})));
    std::string rows;
    for (int row = 0; row < 1001; ++row)
        rows += "word" + std::to_string(row) + "\n";
    EXPECT_EQ(ImportPreview::make(ImportKind::dictionary, file(rows), {}), Result(ImportFileError::tooManyRows));
    EXPECT_EQ(ImportPreview::make(ImportKind::dictionary, file("\xff\xfe"), {}), Result(ImportFileError::unreadable));
    EXPECT_EQ(ImportPreview::make(ImportKind::dictionary, file(" \n\n"), {}), Result(ImportFileError::empty));
    EXPECT_EQ(ImportPreview::make(ImportKind::snippets, file("{\"cue\": 1}"), {}), Result(ImportFileError::unreadable));
}

TEST(ImportPreviewTests, rowsAreClassifiedAgainstTheAccount)
{
    const ImportCurrent current {{"Zorvi"}, {"teh"}, {}};
    const auto made = ImportPreview::make(
        ImportKind::dictionary, file("zorvi\nDictation\nteh, the\n,the\n" + std::string(51, 'x')), current);
    ASSERT_TRUE(std::holds_alternative<ImportPreview>(made));
    const ImportPreview& preview = std::get<ImportPreview>(made);
    EXPECT_EQ(preview.newCount, 1);
    EXPECT_EQ(preview.existingCount, 2);
    EXPECT_EQ(preview.invalidCount, 2);
    EXPECT_EQ(preview.serverRows(),
        (std::vector<Json> {{{"term", "zorvi"}}, {{"term", "Dictation"}}, {{"from", "teh"}, {"to", "the"}}}));
}

class SettingsStoreImportTests : public StoreFixture {
protected:
    void SetUp() override
    {
        loadProfile(5);
        store->startImport(ImportKind::dictionary, file("alpha\nbeta"), "words.csv");
    }

    ImportFileAnswer added(std::int64_t count)
    {
        ImportFileAnswer answer;
        answer.add = count;
        answer.view = profileAt(6);
        return answer;
    }
};

TEST_F(SettingsStoreImportTests, aConfirmedPreviewIsUploadedOnceAndClosesOnTheAnswer)
{
    ASSERT_TRUE(store->importScreen());
    EXPECT_EQ(store->importScreen()->fileName, "words.csv");
    store->confirmImport();
    store->confirmImport();
    ASSERT_EQ(service->imports.size(), 1u) << "one upload at a time";
    EXPECT_EQ(service->imports.front().rows.size(), 2u);
    EXPECT_EQ(store->syncChip(), SyncChip::syncing);

    service->imports.front().done(added(12));
    EXPECT_FALSE(store->importScreen());
    EXPECT_EQ(toastText(), "Imported 12 items");
    EXPECT_EQ(store->profile()->revision, 6);
    EXPECT_EQ(store->syncChip(), SyncChip::synced);
}

TEST_F(SettingsStoreImportTests, theToastCountsWhatWasAdded)
{
    for (const auto& [count, text] : std::vector<std::pair<std::int64_t, std::string>> {
             {0, "Nothing new to import."}, {1, "Imported 1 item"}, {1200, "Imported 1,200 items"}}) {
        store->startImport(ImportKind::dictionary, file("alpha"), "words.csv");
        store->confirmImport();
        service->imports.front().done(added(count));
        service->imports.pop_front();
        EXPECT_EQ(toastText(), text);
    }
}

TEST_F(SettingsStoreImportTests, aFailedUploadKeepsThePreviewForARetry)
{
    store->confirmImport();
    service->imports.front().done(std::make_exception_ptr(ProfileAPIError(ProfileAPIError::Unreachable {})));
    ASSERT_TRUE(store->importScreen());
    EXPECT_FALSE(store->importScreen()->importing);
    EXPECT_TRUE(store->unreachable());
    EXPECT_EQ(store->syncChip(), SyncChip::failed);
    EXPECT_EQ(toastText(), "Couldn't import the file. Check your connection and try again.");
}

TEST_F(SettingsStoreImportTests, anAnswerActsOnlyOnItsOwnPreviewAndSession)
{
    store->confirmImport();
    store->startImport(ImportKind::snippets, file(R"([{"cue": "sig", "text": "Regards"}])"), "snippets.json");
    service->imports.front().done(std::make_exception_ptr(ProfileAPIError(ProfileAPIError::Server {500})));
    service->imports.pop_front();
    ASSERT_TRUE(store->importScreen());
    EXPECT_EQ(store->importScreen()->fileName, "snippets.json");

    store->confirmImport();
    service->imports.front().done(added(1));
    service->imports.pop_front();
    EXPECT_FALSE(store->importScreen());

    store->startImport(ImportKind::dictionary, file("gamma"), "more.csv");
    store->confirmImport();
    store->didSignOut();
    store->setPage(MainPage::dictionary);
    installed.clear();
    const std::string before = toastText();
    service->imports.front().done(added(3));
    EXPECT_TRUE(installed.empty());
    EXPECT_EQ(toastText(), before);
}

TEST_F(SettingsStoreImportTests, unusableFilesAreReportedWithoutAPreview)
{
    store->closeImport();
    store->startImport(ImportKind::dictionary, std::nullopt, "gone.csv");
    EXPECT_EQ(toastText(), "This file can't be read. Use a .csv file for words, or a .json file for snippets.");
    store->startImport(ImportKind::dictionary, Bytes(ImportPreview::maxBytes + 1, 'a'), "big.csv");
    EXPECT_EQ(toastText(), "This file is over 3 MB.");
    EXPECT_FALSE(store->importScreen());
}

} // namespace
} // namespace zorvi::test
