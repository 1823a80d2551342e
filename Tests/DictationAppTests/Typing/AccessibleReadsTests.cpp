#include "Adapters/Typing/ContextReader.h"
#include "AppTestSupport/EventLoop.h"
#include "Platform/Accessibility/AccessibleCalls.h"
#include "Platform/Accessibility/AccessibleElement.h"
#include "TargetField.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace zorvi::test {
namespace {

// The program reads the focused field from several threads at once: the
// indicator's caret queue, the context of a starting dictation and the
// landing check, while the main thread runs its event loop. Applications end
// between and during those reads (a terminal closed just before the next
// dictation starts elsewhere). Each read must be answered, found or not: an
// object whose application has gone reads as nothing, never as a crash.
TEST(AccessibleReads, ReadsFromSeveralThreadsWhileApplicationsComeAndGo)
{
    std::atomic<bool> stop {false};
    std::atomic<int> textsRead {0};
    std::atomic<int> carets {0};
    std::vector<std::thread> readers;
    readers.emplace_back([&] {
        while (!stop)
            if (ContextReader::caretRect())
                ++carets;
    });
    readers.emplace_back([&] {
        ContextReader reader;
        while (!stop) {
            const auto field = reader.focusedField();
            if (field && field->readText && field->readText())
                ++textsRead;
        }
    });
    readers.emplace_back([&] {
        while (!stop) {
            // Kept past the end of its application, as a hint or a field
            // captured for a dictation is.
            if (const auto element = AccessibleElement::focused(std::nullopt)) {
                (void)element->description();
                std::this_thread::sleep_for(std::chrono::milliseconds(20));
                (void)element->textAndSelection();
                (void)element->caretBounds();
                (void)element->parent();
            }
        }
    });

    // Two applications at a time, the older one ended while the readers are
    // busy with the newer one or with it. GTK applications also offer a
    // connection of their own to readers; Qt ones answer on the bus only.
    constexpr int rounds = 24;
    int focusedRounds = 0;
    std::unique_ptr<TargetField> older;
    for (int round = 0; round < rounds; ++round) {
        const auto toolkit = round % 4 == 3 ? TargetField::Toolkit::qt : TargetField::Toolkit::gtk;
        auto field = std::make_unique<TargetField>(
            toolkit, QStringList {QStringLiteral("--text"), QStringLiteral("round %1").arg(round)});
        if (field->focused())
            ++focusedRounds;
        const int before = textsRead;
        waitUntil([&] { return textsRead > before + 1; }, 3000);
        // Ended abruptly, with reads in flight.
        older = std::exchange(field, nullptr);
        if (round % 2 == 1)
            older.reset();
    }
    older.reset();
    stop = true;
    for (auto& reader : readers)
        reader.join();

    EXPECT_EQ(focusedRounds, rounds);
    EXPECT_GE(textsRead.load(), rounds);
    EXPECT_GT(carets.load(), 0);
    // Nothing focused is left: every read finds nothing, none fails.
    EXPECT_FALSE(ContextReader::caretRect());
}

std::optional<std::int64_t> processOf(const AccessibleAddress& object)
{
    AccessibleCalls calls(object);
    const auto read = calls.processId();
    calls.wait();
    return calls.number(read);
}

// A starting dictation asks the bus for the process of the field's
// application; the answer for a unique name serves while the bus runs, since
// no other connection ever gets that name. A name an application chose
// passes to whichever program takes it next: its process is the one holding
// it now, never the one that held it before.
TEST(AccessibleReads, ABusNameNamesTheProcessHoldingItNow)
{
    const std::string chosen = "org.zorvi.Tests.Holder";
    for (const char* program : {"first holder", "second holder"}) {
        TargetField holder(TargetField::Toolkit::qt, {QStringLiteral("--bus-name"), QString::fromStdString(chosen)});
        ASSERT_TRUE(holder.focused()) << program;
        const auto pid = static_cast<std::int64_t>(holder.pid());
        EXPECT_TRUE(waitUntil([&] {
            return processOf({chosen, "/"}) == pid;
        })) << program
            << ": " << processOf({chosen, "/"}).value_or(0) << " " << holder.errors();

        const auto element = AccessibleElement::focused(static_cast<pid_t>(pid));
        ASSERT_TRUE(element) << program;
        const AccessibleAddress unique {element->address().busName, "/"};
        ASSERT_EQ(unique.busName.front(), ':');
        // Asked, then known.
        EXPECT_EQ(processOf(unique), pid) << program;
        EXPECT_EQ(processOf(unique), pid) << program;
    }
}

} // namespace
} // namespace zorvi::test
