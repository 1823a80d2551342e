/*
 * Drives a SupportSheet against a port that records each message and holds its completion until
 * the test calls it. That makes the phase between a send and its answer observable, and lets one
 * test answer after the sheet is gone. The fixture's sheet is opened for feedback; tests needing
 * the support kind build their own sheet on the same port.
 */
#include "SupportMessages/SupportPort.h"
#include "SupportMessages/SupportSheet.h"

#include <gtest/gtest.h>

namespace zorvi {
namespace {

struct WaitingSupport final : SupportPort {
    void send(const SupportMessage& message, std::function<void(SupportAnswer)> completion) override
    {
        sent.push_back(message);
        // Stored without being called, so a sheet stays in Sending until the test invokes the
        // entry at the same index as its message.
        completions.push_back(std::move(completion));
    }
    std::vector<SupportMessage> sent;
    std::vector<std::function<void(SupportAnswer)>> completions;
};

class SupportSheetTest : public testing::Test {
protected:
    SupportSheetTest()
    {
        sheet.setOnChange([this] { ++changes; });
    }

    WaitingSupport port;
    // Must follow the port, which it is constructed with: members are initialised in declaration
    // order and destroyed in reverse.
    SupportSheet sheet {SupportEntry::shareFeedback, port};
    int changes {0};
};

TEST_F(SupportSheetTest, MeasuresTheTrimmedTextAndRefusesBlankOrOverLongText)
{
    EXPECT_EQ(sheet.phase(), SupportSheet::Phase {SupportSheet::Editing {}});
    EXPECT_FALSE(sheet.canSend());

    sheet.setText(" \n \n ");
    EXPECT_EQ(sheet.length(), 0U);
    EXPECT_FALSE(sheet.canSend());
    EXPECT_FALSE(sheet.isOverLimit());
    sheet.send();
    EXPECT_TRUE(port.sent.empty());

    // Characters outside the basic plane count as two units.
    std::string text;
    // 2000 emoji of two UTF-16 units each make 4000, exactly the limit; the spaces and newline
    // around them are not counted, and one more letter gives 4001.
    for (int i = 0; i < 2000; ++i)
        text += "\xF0\x9F\x98\x80";
    sheet.setText("  " + text + "\n");
    EXPECT_EQ(sheet.length(), 4000U);
    EXPECT_TRUE(sheet.canSend());
    sheet.setText(text + "a");
    EXPECT_EQ(sheet.length(), 4001U);
    EXPECT_TRUE(sheet.isOverLimit());
    EXPECT_FALSE(sheet.canSend());
    sheet.send();
    EXPECT_TRUE(port.sent.empty());
}

TEST_F(SupportSheetTest, SendsOnceAndNeverAgainAfterItWasSent)
{
    sheet.setText("  Love it \n");
    // Restarted after the first edit, so the 3 expected below covers the send, the edit while
    // sending and the answer; the refused second send adds nothing.
    changes = 0;
    sheet.send();
    sheet.send();
    ASSERT_EQ(port.sent, (std::vector<SupportMessage> {{SupportKind::feedback, "Love it"}}));
    EXPECT_EQ(sheet.phase(), SupportSheet::Phase {SupportSheet::Sending {}});
    EXPECT_FALSE(sheet.canSend());

    // Typing while sending leaves the phase alone.
    sheet.setText("Love it!");
    EXPECT_EQ(sheet.phase(), SupportSheet::Phase {SupportSheet::Sending {}});
    port.completions.front()(SupportAnswer::sent);
    EXPECT_EQ(sheet.phase(), SupportSheet::Phase {SupportSheet::Sent {}});
    EXPECT_EQ(changes, 3);
    sheet.send();
    EXPECT_EQ(port.sent.size(), 1U);
}

TEST_F(SupportSheetTest, AFailureKeepsTheTextAndEditingReturnsToEditing)
{
    SupportSheet support(SupportEntry::talkToSupport, port);
    support.setText("Help");
    support.send();
    EXPECT_EQ(port.sent.front().kind, SupportKind::support);
    port.completions.front()(SupportAnswer::rateLimited);
    EXPECT_EQ(support.phase(), SupportSheet::Phase {SupportSheet::Failed {SupportAnswer::rateLimited}});
    EXPECT_EQ(support.text(), "Help");
    EXPECT_TRUE(support.canSend());

    int changed = 0;
    support.setOnChange([&] { ++changed; });
    // Setting the same text is no edit: it neither notifies nor clears the failure.
    support.setText("Help");
    EXPECT_EQ(changed, 0);
    EXPECT_EQ(support.phase(), SupportSheet::Phase {SupportSheet::Failed {SupportAnswer::rateLimited}});
    // One edit notifies twice here, as both the text and the phase change.
    support.setText("Help me");
    EXPECT_EQ(changed, 2);
    EXPECT_EQ(support.phase(), SupportSheet::Phase {SupportSheet::Editing {}});

    support.send();
    // The retry added a second completion; the front one has already been answered.
    port.completions.back()(SupportAnswer::signedOut);
    EXPECT_EQ(support.phase(), SupportSheet::Phase {SupportSheet::Failed {SupportAnswer::signedOut}});
}

TEST_F(SupportSheetTest, AnAnswerAfterTheSheetClosedIsDropped)
{
    auto closing = std::make_unique<SupportSheet>(SupportEntry::talkToSupport, port);
    closing->setText("Bye");
    closing->send();
    closing.reset();
    // The port still holds the completion after the sheet is destroyed, so calling it must not
    // touch the sheet.
    port.completions.front()(SupportAnswer::sent);
    EXPECT_EQ(port.sent.size(), 1U);
}

} // namespace
} // namespace zorvi
