/*
 * Fixes the wire format of the dictation protocol in both directions. Outgoing start, stop and
 * cancel messages are compared as exact bytes, so key order counts, while the context cuts are
 * checked on the parsed message. Incoming bytes go through decode, which gives either a typed
 * ServerMessage or nothing. Its rule is that a message lacking an essential field is dropped
 * whole, while a bad optional field falls back to its default and the rest survives.
 */
#include "Service/ProtocolCodec.h"

#include "Support/Json.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace zorvi {
namespace {

const AppContext notes {"org.example.Notes", "Draft", std::nullopt, false};

std::string repeated(std::string_view piece, int count)
{
    std::string text;
    for (int i = 0; i < count; ++i)
        text += piece;
    return text;
}

// Builds a start message and returns only its parsed context, so the cut tests do not depend on
// the bytes around it. The result is dereferenced unchecked: start must produce valid JSON.
Json startContext(const AppContext& context, const std::optional<TextContext>& text)
{
    return parseJson(ProtocolCodec::start("d1", context, text, "gulf", "dictation", "Asia/Dubai"))->at("context");
}

TEST(ProtocolCodec, StartMessageBytes)
{
    const AppContext browser {"org.example.Browser", "Inbox", "mail.example.com", false};
    // The empty texts after and selection leave no key behind, so "before" is the only text sent.
    EXPECT_EQ(
        ProtocolCodec::start("D-1", browser, TextContext {"Dear Sam,", "", ""}, "gulf", "dictation", "Asia/Riyadh"),
        R"({"type":"start","id":"D-1","purpose":"dictation","settings":{"dialect":"gulf","timeZone":"Asia/Riyadh",)"
        R"("answerBudget":"scaled"},"context":{"bundleId":"org.example.Browser","windowTitle":"Inbox",)"
        R"("site":"mail.example.com","before":"Dear Sam,"}})");
    // bundleId and windowTitle are sent even when empty, whereas a missing site and a missing text
    // context add no keys.
    EXPECT_EQ(ProtocolCodec::start("D-2", {"", "", std::nullopt, false}, std::nullopt, "gulf", "instruction", "UTC"),
        R"({"type":"start","id":"D-2","purpose":"instruction","settings":{"dialect":"gulf","timeZone":"UTC",)"
        R"("answerBudget":"scaled"},"context":{"bundleId":"","windowTitle":""}})");
}

TEST(ProtocolCodec, PracticeTurnsOnlyDictationIntoPractice)
{
    // The context's last field marks practice. It changes only the purpose "dictation"; an
    // instruction given during practice is still sent as an instruction.
    const AppContext practice {"net.example.Chat", "", std::nullopt, true};
    struct Case {
        AppContext context;
        const char* purpose;
        const char* sent;
    };
    const Case cases[] = {
        {practice, "dictation", "practice"},
        {practice, "instruction", "instruction"},
        {notes, "dictation", "dictation"},
    };
    for (const auto& c : cases) {
        auto message = parseJson(ProtocolCodec::start("d", c.context, std::nullopt, "gulf", c.purpose, "UTC"));
        EXPECT_EQ(message->at("purpose"), c.sent) << c.purpose;
        // The five members are type, id, purpose, settings and context, so practice shows in the
        // purpose alone and adds no key.
        EXPECT_EQ(message->size(), 5u);
    }
}

TEST(ProtocolCodec, ContextCutsCountScalars)
{
    const std::string rocket = "\xF0\x9F\x9A\x80";
    // A family emoji: four people joined by zero-width joiners, seven scalars in one character.
    const std::string family = "\xF0\x9F\x91\xA8\xE2\x80\x8D\xF0\x9F\x91\xA9\xE2\x80\x8D\xF0\x9F\x91\xA7\xE2\x80\x8D"
                               "\xF0\x9F\x91\xA6";

    // The text is 1,001 scalars but 4,001 bytes. The cut drops the X at the front, which shows
    // that "before" keeps its end and that the limit counts scalars, not bytes.
    auto cut = startContext(notes, TextContext {std::string("X").append(repeated(rocket, 1000)), "", ""});
    EXPECT_EQ(cut["before"], repeated(rocket, 1000));
    EXPECT_FALSE(cut.contains("after"));
    EXPECT_FALSE(cut.contains("selection"));

    // Exactly 1,000 scalars stay whole. "after" loses its final Z, so it keeps its beginning, the
    // part next to the cursor.
    cut = startContext(notes, TextContext {repeated("b", 1000), repeated("a", 1000) + "Z", repeated("s", 1001)});
    EXPECT_EQ(cut["before"], repeated("b", 1000));
    EXPECT_EQ(cut["after"], repeated("a", 1000));
    EXPECT_EQ(cut["selection"], repeated("s", 1000));

    // The cut falls inside the emoji: the last three of its scalars stay.
    cut = startContext(notes, TextContext {family + repeated("x", 997), "", family});
    // Seven scalars plus 997 make 1,004, so the first four go: a person, a joiner, a person, a
    // joiner. Person, joiner, person remain, and 3 + 997 = 1,000.
    EXPECT_EQ(cut["before"], std::string("\xF0\x9F\x91\xA7\xE2\x80\x8D\xF0\x9F\x91\xA6").append(repeated("x", 997)));
    EXPECT_EQ(cut["selection"], family);

    // A text context with nothing in it sends the same keys as none at all.
    cut = startContext(notes, TextContext {});
    EXPECT_EQ(cut, (Json {{"bundleId", "org.example.Notes"}, {"windowTitle", "Draft"}}));
}

TEST(ProtocolCodec, StopAndCancelBytes)
{
    // Without a style choice the settings key is left out altogether, so the server can tell no
    // choice from a choice of as_spoken.
    EXPECT_EQ(ProtocolCodec::stop("D-1"), R"({"type":"stop","id":"D-1"})");
    EXPECT_EQ(ProtocolCodec::stop("D-1", StyleChoice {StyleId::asSpoken, false}),
        R"({"type":"stop","id":"D-1","settings":{"style":"as_spoken","email":false}})");
    EXPECT_EQ(ProtocolCodec::stop("D-1", StyleChoice {StyleId::professional, true}),
        R"({"type":"stop","id":"D-1","settings":{"style":"professional","email":true}})");
    // The quote inside the id is escaped, so an odd id cannot break the message.
    EXPECT_EQ(ProtocolCodec::cancel("D-\"1"), R"({"type":"cancel","id":"D-\"1"})");
}

// Starts from a default Result with the id d1 and the given text, then lets change set what a row
// expects to differ. Every result row in the table must therefore use the id d1.
ServerMessage result(std::string text, auto&& change)
{
    ServerMessage::Result result {.id = "d1", .text = std::move(text)};
    change(result);
    return ServerMessage {result};
}

ServerMessage result(std::string text)
{
    return result(std::move(text), [](auto&) {});
}

TEST(ProtocolCodec, DecodeTable)
{
    // The longest history id that is accepted; a row below adds one more letter and loses the id.
    const std::string id64(64, 'a');
    struct Case {
        std::string bytes;
        std::optional<ServerMessage> decoded;
    };
    // Names are matched with their case, so "Ready" is an unknown type and "Quick" an unknown
    // quality. The first drops the message, the second only falls back. An error needs just its
    // id: the code 503 is a number, not a string, so it becomes "internal", and its message gets a
    // standard text.
    const Case cases[] = {
        // Unreadable or incomplete messages.
        {"", std::nullopt},
        {"not json", std::nullopt},
        {R"(["ready"])", std::nullopt},
        {R"("ready")", std::nullopt},
        {R"({"type":"ready"})", std::nullopt},
        {R"({"type":"ready","id":7})", std::nullopt},
        {R"({"id":"d1"})", std::nullopt},
        {R"({"type":"error"})", std::nullopt},
        {R"({"type":"result","id":"d1"})", std::nullopt},
        {R"({"type":"result","id":"d1","text":null})", std::nullopt},
        {R"({"type":"partial","id":"d1","text":"hi"})", std::nullopt},
        {R"({"type":"Ready","id":"d1"})", std::nullopt},
        {R"({"type":"updateRequired","id":"d1"})", std::nullopt},

        {R"({"type":"ready","id":"d1"})", ServerMessage {ServerMessage::Ready {"d1"}}},
        {R"({"type":"error","id":"d1","code":"no_speech","message":"Nothing heard"})",
            ServerMessage {ServerMessage::Error {"d1", "no_speech", "Nothing heard"}}},
        {R"({"type":"error","id":"d1","code":503,"message":["x"]})",
            ServerMessage {ServerMessage::Error {"d1", "internal", "Something went wrong."}}},

        // Results: every field but the text falls back on its own default.
        {R"({"type":"result","id":"d1","text":""})", result("")},
        {R"({"type":"result","id":"d1","text":"hi","quality":"quick","insert":"ax"})",
            result("hi", [](auto& r) { r.quality = Quality::quick, r.insert = InsertMode::ax; })},
        {R"({"type":"result","id":"d1","text":"hi","quality":"Quick","insert":"AX"})", result("hi")},
        {R"({"type":"result","id":"d1","text":"hi","quality":1,"insert":true})", result("hi")},
        {R"({"type":"result","id":"d1","text":"hi","timings":{"totalMs":812}})",
            result("hi", [](auto& r) { r.totalMs = 812; })},
        {R"({"type":"result","id":"d1","text":"hi","timings":{"totalMs":"812"}})", result("hi")},
        {R"({"type":"result","id":"d1","text":"hi","timings":{"totalMs":812.5}})", result("hi")},
        {R"({"type":"result","id":"d1","text":"hi","totalMs":812})", result("hi")},
        {R"({"type":"result","id":"d1","text":"hi","timings":[812]})", result("hi")},
        {R"({"type":"result","id":"d1","text":"hi","snippets":["sig","addr"]})",
            result("hi",
                [](auto& r) {
                    // The list is taken whole or not at all: in the next row a single number among
                    // the strings drops "sig" too.
                    r.snippets = {"sig", "addr"};
                })},
        {R"({"type":"result","id":"d1","text":"hi","snippets":["sig",2]})", result("hi")},
        {R"({"type":"result","id":"d1","text":"hi","snippets":"sig"})", result("hi")},
        {R"({"type":"result","id":"d1","text":"Hello.","style":"formal","asSpoken":"hello","guard":{"ok":false},)"
         R"("styleFailed":true,"email":true})",
            result("Hello.",
                [](auto& r) {
                    // The false comes from guard.ok, the two trues from styleFailed and email.
                    // Each field is read on its own, so wrong types in the following rows leave
                    // the defaults.
                    r.style = {StyleId::formal, "hello", false, true, true};
                })},
        {R"({"type":"result","id":"d1","text":"hi","style":"casual","guard":{"ok":"yes"},"styleFailed":1})",
            result("hi")},
        {R"({"type":"result","id":"d1","text":"hi","style":"Formal","guard":true,"email":"true"})", result("hi")},
        {R"({"type":"result","id":"d1","text":"hi","raw":"hi um","category":"personal","tone":"casual",)"
         R"("cleanupLevel":"light","historyId":"a1-B2-c3"})",
            result("hi",
                [](auto& r) {
                    // These texts are kept as sent, but historyId must also pass a format check.
                    // An id that fails it is left out while the result itself is kept.
                    r.details = {"hi um", "personal", "casual", "light", "a1-B2-c3"};
                })},
        {R"({"type":"result","id":"d1","text":"hi","raw":5,"tone":null,"historyId":7})", result("hi")},
        {R"({"type":"result","id":"d1","text":"hi","historyId":")" + id64 + R"("})",
            result("hi", [&](auto& r) { r.details.historyId = id64; })},
        {R"({"type":"result","id":"d1","text":"hi","historyId":")" + id64 + R"(a"})", result("hi")},
        {R"({"type":"result","id":"d1","text":"hi","historyId":""})", result("hi")},
        {R"({"type":"result","id":"d1","text":"hi","historyId":"a_b"})", result("hi")},
        {R"({"type":"result","id":"d1","text":"hi","historyId":"caf\u00e9"})", result("hi")},
    };
    // Whole messages are compared, so a bad field that disturbed a neighbouring one would fail its
    // row too.
    for (const auto& c : cases)
        EXPECT_EQ(ProtocolCodec::decode(c.bytes), c.decoded) << c.bytes;
}

TEST(ProtocolCodec, HistoryIdAcceptsOnlyAsciiLettersDigitsAndHyphens)
{
    // No letter or digit is required: a lone hyphen is enough.
    EXPECT_TRUE(ResultDetails::isHistoryId("-"));
    EXPECT_TRUE(ResultDetails::isHistoryId("0f8e-AZaz09"));
    EXPECT_TRUE(ResultDetails::isHistoryId(std::string(64, 'Z')));
    EXPECT_FALSE(ResultDetails::isHistoryId(std::string(65, 'Z')));
    EXPECT_FALSE(ResultDetails::isHistoryId(""));
    EXPECT_FALSE(ResultDetails::isHistoryId("a b"));
    EXPECT_FALSE(ResultDetails::isHistoryId("a.b"));
    // Arabic-Indic digits are digits, but not ASCII ones.
    EXPECT_FALSE(ResultDetails::isHistoryId("\xD9\xA3"));
}

} // namespace
} // namespace zorvi
