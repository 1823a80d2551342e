/*
 * Checks the words the support sheet shows around a message: the problem line, the counter, the
 * writing direction and the title. A real sheet is filled and sent through a port that answers at
 * once, and the copy functions are then asked what they would show for that state.
 */
#include "Interface/L10n.h"
#include "SettingsStore/SupportSheetCopy.h"
#include "SupportMessages/SupportPort.h"
#include "SupportMessages/SupportSheet.h"

#include <gtest/gtest.h>

namespace zorvi {
namespace {

struct AnsweringSupport final : SupportPort {
    // Answers inside send() itself, so the sheet has its result as soon as the call returns.
    // Without an answer set, the completion is never called.
    void send(const SupportMessage&, std::function<void(SupportAnswer)> completion) override
    {
        if (answer)
            completion(*answer);
    }
    std::optional<SupportAnswer> answer;
};

std::string longText(std::size_t units)
{
    return std::string(units, 'a');
}

TEST(SupportSheetCopy, theProblemLineNamesTheFailedAnswerAndTooLongComesFirst)
{
    struct Case {
        SupportAnswer answer;
        K expected;
    };
    const std::vector<Case> cases {
        {SupportAnswer::rateLimited, K::supportRateLimited},
        {SupportAnswer::signedOut, K::supportSignedOut},
        {SupportAnswer::invalid, K::supportInvalid},
        {SupportAnswer::failed, K::supportFailed},
    };
    for (const Case& row : cases) {
        for (const Lang lang : {Lang::en, Lang::ar}) {
            // A new port and sheet for each language, so no earlier answer carries over. The port
            // comes first and therefore outlives the sheet that uses it.
            AnsweringSupport port;
            port.answer = row.answer;
            SupportSheet sheet(SupportEntry::talkToSupport, port);
            sheet.setText("The list of microphones is empty.");
            EXPECT_EQ(SupportSheetCopy::problem(sheet, lang), std::nullopt) << "nothing to say while editing";
            sheet.send();
            EXPECT_EQ(SupportSheetCopy::problem(sheet, lang), std::string(L10n::t(row.expected, lang)));
        }
    }

    // One unit over the limit.
    AnsweringSupport port;
    SupportSheet sheet(SupportEntry::shareFeedback, port);
    // The limit itself is allowed: 4000 passes and 4001 does not. The problem shows while typing,
    // with no send needed.
    sheet.setText(longText(4000));
    EXPECT_EQ(SupportSheetCopy::problem(sheet, Lang::en), std::nullopt);
    sheet.setText(longText(4001));
    EXPECT_EQ(SupportSheetCopy::problem(sheet, Lang::en), "Too long: up to 4,000 characters.");
    // The figure is wrapped in U+2066 and U+2069, the Unicode marks that isolate a left-to-right
    // run. Without them the surrounding Arabic could reorder the number and its punctuation.
    EXPECT_NE(SupportSheetCopy::problem(sheet, Lang::ar)->find("\u20664,000\u2069"), std::string::npos)
        << "the figure reads left to right inside Arabic";
}

TEST(SupportSheetCopy, theCounterCountsTheTrimmedMessageAgainstTheLimit)
{
    AnsweringSupport port;
    SupportSheet sheet(SupportEntry::talkToSupport, port);
    EXPECT_EQ(SupportSheetCopy::counter(sheet), "0 / 4,000");
    sheet.setText(" \n ");
    EXPECT_EQ(SupportSheetCopy::counter(sheet), "0 / 4,000");
    // The raw text has 4004 characters: two spaces, 4001 letters and a line break. Only the
    // letters count, and the counter shows the excess instead of stopping at the limit.
    sheet.setText("  " + longText(4001) + "\n");
    EXPECT_EQ(SupportSheetCopy::counter(sheet), "4,001 / 4,000");
}

TEST(SupportSheetCopy, theMessageTakesItsOwnDirectionAndAnEmptyOneTheInterfaces)
{
    using enum TextDirection;
    EXPECT_EQ(SupportSheetCopy::direction("", Lang::ar), rightToLeft);
    EXPECT_EQ(SupportSheetCopy::direction("", Lang::en), leftToRight);
    // Both mixed texts follow the script they begin with, against the interface language passed
    // in.
    EXPECT_EQ(SupportSheetCopy::direction("مرحبا, hello", Lang::en), rightToLeft);
    EXPECT_EQ(SupportSheetCopy::direction("Hello, مرحبا", Lang::ar), leftToRight);
}

TEST(SupportSheetCopy, titlesLeaveOutTheMenusEllipsis)
{
    for (const Lang lang : {Lang::en, Lang::ar})
        for (const SupportEntry entry : {SupportEntry::shareFeedback, SupportEntry::talkToSupport}) {
            const std::string title = SupportSheetCopy::title(entry, lang);
            EXPECT_FALSE(title.empty());
            // U+2026 is the single ellipsis character, so this does not look for three separate
            // dots.
            EXPECT_EQ(title.find("\u2026"), std::string::npos);
        }
    EXPECT_EQ(SupportSheetCopy::title(SupportEntry::shareFeedback, Lang::en), "Share feedback");
}

} // namespace
} // namespace zorvi
