/*
 * Checks that ContextCapture reads the text around the cursor from a context reader within a time
 * budget, and gives nothing when it is disabled, the field is skipped or empty, the reader throws,
 * or an earlier read still runs. begin() starts a read and returns a pending result to wait on,
 * while read() gives the result directly. The fixture wires a capture to an in-memory reader that
 * can be held and released, and to a clock and a switch that tests can change.
 */
#include "Output/ContextCapture.h"

#include "Twins/InMemoryContextReader.h"

#include <atomic>
#include <future>
#include <gtest/gtest.h>
#include <stdexcept>
#include <thread>

namespace zorvi {
namespace {

using namespace std::chrono_literals;

ContextField editor(TextContext texts)
{
    ContextField field;
    field.appId = "org.gnome.TextEditor";
    field.readText = [texts] { return texts; };
    return field;
}

class ContextCaptureTest : public ::testing::Test {
protected:
    // Each call destroys the previous capture and builds a new one, so a reference from an earlier
    // call must not be used afterwards. The default budget of an hour keeps timeouts out of tests
    // that are not about them.
    ContextCapture& capture(std::chrono::duration<double> budget = 1h)
    {
        m_capture.emplace(ContextCapture::Setup {
            .reader = reader,
            .skipList = ContextSkipList {{}, {"konsole"}},
            .ownAppId = "zorvi",
            .isEnabled = [this] { return enabled; },
            .budget = budget,
            .now = [this] { return clock(); },
        });
        return *m_capture;
    }

    std::shared_ptr<InMemoryContextReader> reader = std::make_shared<InMemoryContextReader>();
    bool enabled {true};
    std::function<std::chrono::steady_clock::time_point()> clock {std::chrono::steady_clock::now};

private:
    // Declared last so that it is destroyed first, while the switch and clock its callbacks read
    // through this still exist.
    std::optional<ContextCapture> m_capture;
};

TEST_F(ContextCaptureTest, ReadsTheFocusedFieldCut)
{
    reader->setField(editor({std::string(1500, 'x'), "after", "picked"}));
    const auto read = capture().read();
    ASSERT_TRUE(read);
    // Of the 1500 characters before the cursor 1000 remain; the short texts come through whole.
    EXPECT_EQ(*read, (TextContext {std::string(1000, 'x'), "after", "picked"}));

    auto pending = capture().begin();
    const auto first = pending->wait();
    // Waiting again returns the same result instead of using it up.
    EXPECT_EQ(first, pending->wait());
    EXPECT_TRUE(first);
}

TEST_F(ContextCaptureTest, GivesNothingWithoutAskingWhenDisabled)
{
    reader->setField(editor({"before", "", ""}));
    enabled = false;
    EXPECT_EQ(capture().read(), std::nullopt);
    EXPECT_EQ(reader->reads(), 0);
}

TEST_F(ContextCaptureTest, GivesNothingForSkippedOrEmptyFields)
{
    ContextField terminal = editor({"$ ls", "", ""});
    // Differs in case from the skip list's konsole and must still match.
    terminal.appId = "Konsole";
    reader->setField(terminal);
    EXPECT_EQ(capture().read(), std::nullopt);
    reader->setField(editor({}));
    EXPECT_EQ(capture().read(), std::nullopt);
    reader->setField(std::nullopt);
    EXPECT_EQ(capture().read(), std::nullopt);
    // The reader was asked every time, unlike when capture is disabled: the application to skip is
    // only known from the field it returns.
    EXPECT_EQ(reader->reads(), 3);
}

TEST_F(ContextCaptureTest, ABeginWhileAReadRunsGivesNothingAtOnce)
{
    reader->setField(editor({"before", "", ""}));
    reader->hold();
    ContextCapture& subject = capture();
    auto first = subject.begin();
    // Runs on another thread so that the check below can limit how long it waits.
    auto second = std::async(std::launch::async, [&subject] { return subject.begin()->wait(); });
    // The budget is an hour: only a begin that queued nothing returns now.
    ASSERT_EQ(second.wait_for(10s), std::future_status::ready);
    EXPECT_EQ(second.get(), std::nullopt);

    reader->release();
    EXPECT_EQ(first->wait(), (TextContext {"before", "", ""}));
    EXPECT_EQ(reader->reads(), 1);
    // Once the first wait has returned, the capture is free to read again.
    EXPECT_TRUE(subject.read());
}

TEST_F(ContextCaptureTest, TheDeadlineIsFixedAtBeginAndTheReadStaysBusyUntilItReturns)
{
    reader->setField(editor({"before", "", ""}));
    reader->hold();
    // The clock says the budget was spent before anyone waits.
    clock = [] { return std::chrono::steady_clock::now() - 2h; };
    ContextCapture& subject = capture(1h);
    auto late = subject.begin();
    // The deadline is the faked start plus one hour, so it passed an hour ago and the wait gives
    // up while the reader is still held.
    EXPECT_EQ(late->wait(), std::nullopt);

    clock = std::chrono::steady_clock::now;
    // This begin has a full hour by the restored clock, so an immediate empty answer means that
    // the abandoned read still blocks new ones.
    auto during = std::async(std::launch::async, [&subject] { return subject.begin()->wait(); });
    ASSERT_EQ(during.wait_for(10s), std::future_status::ready);
    EXPECT_EQ(during.get(), std::nullopt);

    reader->release();
    // Once the abandoned read returns, the next begin reads again.
    std::optional<TextContext> read;
    // Releasing the reader does not tell when its read has finished, so this polls, sleeping 1 ms
    // after each empty answer, for up to 5000 tries.
    for (int attempt = 0; attempt < 5000 && !read; ++attempt) {
        read = subject.read();
        if (!read)
            std::this_thread::sleep_for(1ms);
    }
    EXPECT_EQ(read, (TextContext {"before", "", ""}));
    // The text that arrived too late does not change a result already given up.
    EXPECT_EQ(late->wait(), std::nullopt);
}

class ThrowingReader final : public ContextReaderPort {
public:
    std::optional<ContextField> focusedField() override
    {
        ++calls;
        throw std::runtime_error("bus gone");
    }
    // Atomic because reads run on a thread other than the one that checks the count.
    std::atomic<int> calls {0};
};

TEST_F(ContextCaptureTest, AReaderThatThrowsDoesNotLeaveCaptureBusy)
{
    auto throwing = std::make_shared<ThrowingReader>();
    ContextCapture subject({
        .reader = throwing,
        .skipList = ContextSkipList {},
        .ownAppId = "zorvi",
        .isEnabled = [] { return true; },
        .budget = 1h,
    });
    EXPECT_EQ(subject.read(), std::nullopt);
    EXPECT_EQ(subject.read(), std::nullopt);
    // Two calls prove that the second read reached the reader; a capture left busy would also give
    // nothing, but with a count of 1.
    EXPECT_EQ(throwing->calls, 2);
}

} // namespace
} // namespace zorvi
