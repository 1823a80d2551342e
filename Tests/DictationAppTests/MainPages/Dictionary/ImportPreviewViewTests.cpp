/*
 * Checks the import preview from the raw bytes of a file to what the page shows and what is sent
 * to the service. Most tests install a profile, hand bytes to the core's startImport and look at
 * the preview the dictionary page puts in its own place; one goes through the page model with a
 * real file instead. Closing the preview is judged by the core's importScreen being empty again,
 * and refusals and results by the core's toast.
 */
#include "MainPages/Dictionary/DictionaryTestSupport.h"

#include "Interface/L10n.h"
#include "Kit/Controls/AppButton.h"
#include "Kit/Controls/PlainButton.h"
#include "Kit/Status/ImportPreviewView.h"
#include "Kit/Text/TextLabel.h"
#include "Support/Bytes.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

namespace zorvi::test {
namespace {

// Numbers start at 1 and each line ends in a newline: lines(2, "w") gives "w1\nw2\n". The last
// newline adds no row, as nine lines are expected to read as "9 rows".
std::string lines(int count, std::string_view stem)
{
    std::string text;
    for (int index = 1; index <= count; ++index)
        text += std::string(stem) + std::to_string(index) + "\n";
    return text;
}

class ImportPreviewTest : public DictionaryFixture {
protected:
    // Goes through page, so showPage must have run first. It is null while the page shows its own
    // content, and is asked for anew at each use because an import can open or close in between.
    app::ImportPreviewView* preview() const { return page->importView(); }
    std::string toast() const { return core_toast(); }

    std::string core_toast() const
    {
        // The const_cast is here because core() is reached from a const method; the toast is only
        // read. With no toast the result is an empty string, which matches none of the messages
        // the tests expect.
        const auto& shown = const_cast<ImportPreviewTest*>(this)->core().toast();
        return shown ? shown->text : std::string();
    }
};

TEST_F(ImportPreviewTest, TheTableShowsEightRowsAndTheFooterSaysHowManyOfHowMany)
{
    struct Case {
        int rows;
        const char* fileLine;
        const char* footerStart;
        int shown;
    };
    // Eight rows is the table's limit: nine is the first count that is cut, eight still reads as
    // "All", and one takes the singular "row".
    for (const Case& test : {
             Case {9, "words.csv · 9 rows", "Showing the first 8 of 9 rows. ", 8},
             Case {8, "words.csv · 8 rows", "All 8 rows. ", 8},
             Case {1, "words.csv · 1 row", "All 1 row. ", 1},
         }) {
        SCOPED_TRACE(test.rows);
        replaceStore();
        install(profileWith({word("d1", "existing")}));
        // The import starts before the page is built, so this also shows that a new page opens
        // straight on a waiting preview.
        core().startImport(ImportKind::dictionary, bytesOf(lines(test.rows, "fresh")), "words.csv");
        auto host = showPage();
        ASSERT_NE(preview(), nullptr);
        EXPECT_EQ(preview()->fileLine()->text(), QString::fromUtf8(test.fileLine));
        EXPECT_TRUE(preview()->footer()->text().startsWith(QString::fromUtf8(test.footerStart)))
            << preview()->footer()->text().toStdString();
        EXPECT_EQ(preview()->tableRows().size(), test.shown);
        EXPECT_TRUE(preview()->importButton()->isEnabled());
        EXPECT_EQ(preview()->counts(),
            (QStringList {QStringLiteral("%1 new").arg(test.rows), QStringLiteral("0 already there")}))
            << "no won't-fit or unreadable chip without such rows";
    }
}

TEST_F(ImportPreviewTest, RowsThatCannotBeImportedAreCountedDimmedAndHoldTheButton)
{
    ProfileView profile = profileWith({});
    // The 500 words, word0 to word499, fill the dictionary. Of the file's three rows, "word1" is
    // then already there, "brand new" has no room, and the word of 60 letters can't be read, which
    // leaves 0 new.
    for (int index = 0; index < 500; ++index)
        profile.dictionary.push_back(word("w" + std::to_string(index), "word" + std::to_string(index)));
    install(profile);
    const std::string longWord(60, 'x');
    core().startImport(ImportKind::dictionary, bytesOf("word1\nbrand new\n" + longWord + "\n"), "words.csv");
    auto host = showPage();
    ASSERT_NE(preview(), nullptr);
    EXPECT_EQ(preview()->counts(),
        (QStringList {QStringLiteral("0 new"), QStringLiteral("1 already there"),
            QStringLiteral("1 won't fit (dictionary full)"), QStringLiteral("1 can't be read")}));
    // A graphics effect is what dims a row. The first row is a duplicate, which is counted but not
    // dimmed.
    EXPECT_EQ(preview()->tableRows().at(0)->graphicsEffect(), nullptr);
    EXPECT_NE(preview()->tableRows().at(1)->graphicsEffect(), nullptr) << "won't fit";
    EXPECT_NE(preview()->tableRows().at(2)->graphicsEffect(), nullptr) << "can't be read";
    EXPECT_FALSE(preview()->importButton()->isEnabled());
    EXPECT_DOUBLE_EQ(preview()->importButton()->opacity(), 0.5);
    EXPECT_EQ(preview()->importButton()->text(), QStringLiteral("Import 0 items"));

    click(preview()->cancelButton());
    EXPECT_FALSE(core().importScreen().has_value());
    EXPECT_TRUE(service->imports.empty());
    EXPECT_EQ(page->importView(), nullptr) << "the page comes back";
    EXPECT_NE(page->frame(), nullptr);
}

TEST_F(ImportPreviewTest, ARefusedFileOpensNothingAndSaysWhy)
{
    install(profileWith({word("d1", "kept")}));
    // The page is open before the first file arrives, so each refusal is checked against a page
    // that could have switched to the preview.
    auto host = showPage();
    struct Case {
        std::optional<Bytes> data;
        K message;
    };
    // Cases next to each other expect different messages, so a toast left over from the case
    // before can't pass for the new one. The limits are crossed by one: one byte over maxBytes,
    // and 1001 rows.
    for (const Case& test : {
             Case {std::nullopt, K::importUnreadable},
             Case {Bytes(ImportLimits::maxBytes + 1, 'a'), K::importTooLarge},
             Case {bytesOf(lines(1001, "w")), K::importTooManyRows},
             Case {bytesOf("\n\n"), K::importEmpty},
             Case {bytesOf("\xff\xfe bad"), K::importUnreadable},
         }) {
        core().startImport(ImportKind::dictionary, test.data, "words.csv");
        EXPECT_EQ(toast(), L10n::t(test.message, Lang::en));
        EXPECT_FALSE(core().importScreen().has_value());
        EXPECT_EQ(page->importView(), nullptr);
    }
    EXPECT_EQ(core().profile()->dictionary.size(), 1u);
    EXPECT_TRUE(service->calls.empty());
}

TEST_F(ImportPreviewTest, ImportingUploadsOnceClosesAndReportsTheCount)
{
    install(profileWith({}));
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("mine.csv"));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // The two lines cover both kinds of row: "alpha" has one field and is a word, "teh,the" has
    // two and is a correction. They are uploaded as one array per row, with one or two strings in
    // it.
    file.write("alpha\nteh,the\n");
    file.close();
    chosenFile = path;
    auto host = showPage();
    model().chooseImport();
    QApplication::processEvents();
    ASSERT_NE(preview(), nullptr);
    EXPECT_EQ(preview()->fileLine()->text(), QStringLiteral("mine.csv · 2 rows"));

    click(preview()->importButton());
    // The service keeps the upload's done callback until the test calls it, so the preview is
    // still open here and a second click could start another upload.
    ASSERT_NE(preview(), nullptr);
    EXPECT_FALSE(preview()->importButton()->isEnabled()) << "held while the upload runs";
    click(preview()->importButton());
    ASSERT_EQ(service->imports.size(), 1u);
    EXPECT_EQ(Json(service->imports.front().rows).dump(), R"([["alpha"],["teh","the"]])");

    // The answer says 2 were added but its view holds one word. So the toast's figure is shown to
    // come from add, and the dictionary's size from the view.
    service->imports.front().done(ImportFileAnswer {.add = 2, .view = profileWith({word("n1", "alpha")})});
    QApplication::processEvents();
    EXPECT_FALSE(core().importScreen().has_value());
    EXPECT_EQ(toast(), "Imported 2 items");
    EXPECT_EQ(core().profile()->dictionary.size(), 1u);
}

// The file's own values keep their order in the Arabic table: an account
// number in a correction reads "0123 4567", never "4567 0123".
TEST_F(ImportPreviewTest, ValuesKeepTheirOwnOrderInTheArabicTable)
{
    replaceStore(Lang::ar);
    install(profileWith({}));
    core().startImport(ImportKind::dictionary, bytesOf("IBAN,0123 4567\n+971 50 123\n"), "words.csv");
    auto host = showPage(Lang::ar);
    ASSERT_NE(preview(), nullptr);
    // Finds a label by its whole text in any row of the table, and gives null if no label matches.
    const auto cell = [&](const QString& text) -> app::TextLabel* {
        for (QWidget* row : preview()->tableRows())
            for (app::TextLabel* label : row->findChildren<app::TextLabel*>())
                if (label->text() == text)
                    return label;
        return nullptr;
    };
    struct Case {
        const char* value;
        QChar first;
        QChar later;
    };
    // The two characters are taken from different groups of digits and each occurs once in its
    // value, so their places show the order of the groups: in "0123 4567" the 0 must lie left of
    // the 4.
    for (const Case& test : {Case {"0123 4567", u'0', u'4'}, Case {"+971 50 123", u'9', u'5'}}) {
        SCOPED_TRACE(test.value);
        app::TextLabel* value = cell(QString::fromUtf8(test.value));
        ASSERT_NE(value, nullptr);
        const std::optional<double> first = glyphX(*value, test.first);
        const std::optional<double> later = glyphX(*value, test.later);
        ASSERT_TRUE(first && later);
        EXPECT_LT(*first, *later);
    }
}

TEST_F(ImportPreviewTest, OnlyAWordListTakesTheDictionaryPagesPlace)
{
    install(profileWith({word("d1", "kept")}));
    // A snippets import is waiting when the page is built, yet the page keeps its list; the word
    // list started below replaces it while the page is open.
    core().startImport(ImportKind::snippets, bytesOf(R"([{"name":"sig","text":"Regards"}])"), "snippets.json");
    auto host = showPage();
    EXPECT_EQ(preview(), nullptr);
    EXPECT_NE(page->listView(), nullptr);

    core().startImport(ImportKind::dictionary, bytesOf("one\n"), "words.csv");
    QApplication::processEvents();
    ASSERT_NE(preview(), nullptr);
    EXPECT_EQ(preview()->backButton()->accessibleName(), QStringLiteral("Dictionary"));
    click(preview()->backButton());
    EXPECT_FALSE(core().importScreen().has_value());
}

} // namespace
} // namespace zorvi::test
