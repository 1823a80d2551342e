/*
 * Follows an import from opening a file, through its preview and the upload, to the answer that
 * closes it. The fixture starts each test with a profile at revision 5 and a two-row dictionary
 * preview open. Confirming puts an upload in the fake service, and the test runs its completion
 * with either an answer or an exception. An answer may touch only the preview and session that
 * sent it, and a file that can't be used leaves the open preview and the profile alone.
 */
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

class SettingsStoreImportTests : public StoreFixture {
protected:
    void SetUp() override
    {
        loadProfile(5);
        store->startImport(ImportKind::dictionary, file("alpha\nbeta"), "words.csv");
    }

    // The returned profile is at revision 6, one above the revision 5 loaded in SetUp, so the
    // store accepts it as newer when the import is answered.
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
    // The first upload is still unanswered, so a second confirmation must not send the same rows
    // again.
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
    // Zero has a sentence of its own, one uses the singular, and 1200 shows the thousands
    // separator. Each round answers with the same revision 6, so the text can depend only on the
    // count.
    for (const auto& [count, text] : std::vector<std::pair<std::int64_t, std::string>> {
             {0, "Nothing new to import."}, {1, "Imported 1 item"}, {1200, "Imported 1,200 items"}}) {
        store->startImport(ImportKind::dictionary, file("alpha"), "words.csv");
        store->confirmImport();
        service->imports.front().done(added(count));
        // The fake keeps answered imports in its queue, so each one is removed by hand to make
        // front() the next round's upload.
        service->imports.pop_front();
        EXPECT_EQ(toastText(), text);
    }
}

TEST_F(SettingsStoreImportTests, aFailedUploadKeepsThePreviewForARetry)
{
    store->confirmImport();
    // The failure travels as an exception pointer through the same completion as a success. The
    // preview stays, with its importing flag cleared, so that it can be confirmed again.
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
    // The new file replaces the preview while the upload of words.csv is still open. The failure
    // that follows belongs to the old preview and must leave snippets.json on screen.
    store->startImport(ImportKind::snippets, file(R"([{"name": "sig", "text": "Regards"}])"), "snippets.json");
    service->imports.front().done(std::make_exception_ptr(ProfileAPIError(ProfileAPIError::Server {500})));
    service->imports.pop_front();
    ASSERT_TRUE(store->importScreen());
    EXPECT_EQ(store->importScreen()->fileName, "snippets.json");

    // The replacement can be uploaded even though an older upload was open when it was made, so
    // the limit of one upload does not carry over to a new preview.
    store->confirmImport();
    service->imports.front().done(added(1));
    service->imports.pop_front();
    EXPECT_FALSE(store->importScreen());

    store->startImport(ImportKind::dictionary, file("gamma"), "more.csv");
    store->confirmImport();
    store->didSignOut();
    store->setPage(MainPage::dictionary);
    // What the sign-out itself installed or showed is cleared or noted first, so any difference
    // after the late answer could come only from that answer.
    installed.clear();
    const std::string before = toastText();
    service->imports.front().done(added(3));
    EXPECT_TRUE(installed.empty());
    EXPECT_EQ(toastText(), before);
}

TEST_F(SettingsStoreImportTests, unusableFilesAreRefusedWithTheirMessageAndChangeNothing)
{
    const auto open = store->importScreen();
    ASSERT_TRUE(open);
    const auto profileBefore = store->profile();
    // Each case breaks one rule: no data, one byte over the limit, a lone 0xE9 byte that is not
    // valid UTF-8, only white space, and 1001 rows where 1000 are allowed.
    const std::vector<std::pair<std::optional<Bytes>, std::string>> cases {
        {std::nullopt, "This file can't be read. Use a .csv file for words, or a .json file for snippets."},
        {Bytes(ImportPreview::maxBytes + 1, 'a'), "This file is over 3 MB."},
        {file("caf\xE9"), "This file can't be read. Use a .csv file for words, or a .json file for snippets."},
        {file(" \n"), "This file has no rows."},
        {file([] {
             std::string rows;
             for (int row = 0; row < 1001; ++row)
                 rows += "w" + std::to_string(row) + "\n";
             return rows;
         }()),
            "A file can have up to 1,000 rows."},
    };
    for (const auto& [data, message] : cases) {
        store->startImport(ImportKind::dictionary, data, "bad.csv");
        EXPECT_EQ(toastText(), message);
        // The whole screen is compared with the one opened in SetUp, so a refused file neither
        // closes the earlier preview nor alters it.
        EXPECT_EQ(store->importScreen(), open) << message;
    }
    // This is valid JSON but a single object, while the accepted snippets file in the test above
    // holds an array of objects.
    store->startImport(ImportKind::snippets, file("{\"name\": \"a\"}"), "bad.json");
    EXPECT_EQ(toastText(), "This file can't be read. Use a .csv file for words, or a .json file for snippets.");
    EXPECT_EQ(store->importScreen(), open);
    EXPECT_EQ(store->profile(), profileBefore);
    EXPECT_TRUE(service->imports.empty());
    EXPECT_TRUE(installed.empty());
}

TEST_F(SettingsStoreImportTests, thePreviewCountsAgainstTheLoadedProfile)
{
    ProfileView view = profileAt(7);
    DictionaryEntry entry;
    entry.id = "w1";
    entry.term = "Zorvi";
    view.dictionary.push_back(entry);
    store->load();
    service->answer(view);
    // Row one matches the stored term Zorvi despite its small letter and the added exclamation
    // mark, row two is new, and row three has three fields and is invalid. The invalid row stays
    // in the preview under its own number, 3.
    store->startImport(ImportKind::dictionary, file("zorvi!\nfresh\nx,y,z"), "w.csv");
    ASSERT_TRUE(store->importScreen());
    const ImportPreview& preview = store->importScreen()->preview;
    EXPECT_EQ(preview.existingCount, 1);
    EXPECT_EQ(preview.newCount, 1);
    EXPECT_EQ(preview.invalidCount, 1);
    EXPECT_EQ(preview.rows.back().number, 3);
}

} // namespace
} // namespace zorvi::test
