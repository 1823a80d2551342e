/*
 * Drives the running application through key presses and its accessible controls, for a suite of
 * tests that share the one instance in s_app. Before each test SetUp resets the service and turns
 * recording on. Typing goes through usKey, which turns a character into a key code and a Shift
 * flag, with short pauses between keystrokes.
 */
#include "Personal/PersonalDictation.h"

#include "AppTestSupport/EventLoop.h"
#include "Desktop/AccessibleButton.h"

#include <QJsonArray>

#include <cctype>

namespace zorvi::test {

void PersonalDictation::SetUpTestSuite()
{
    s_app = std::make_unique<RunningZorvi>();
}

void PersonalDictation::TearDownTestSuite()
{
    s_app.reset();
}

void PersonalDictation::restart()
{
    // The old instance is destroyed before the new one is built; a plain assignment would build
    // the second while the first was still alive.
    s_app.reset();
    s_app = std::make_unique<RunningZorvi>();
}

void PersonalDictation::SetUp()
{
    // A fatal failure in SetUp makes GoogleTest skip the test body, so a test can count on the
    // keyboard and the application being ready.
    ASSERT_TRUE(hands.ready()) << "no XTest keyboard on the display";
    ASSERT_TRUE(app().ready()) << "the key tap or the socket did not come up: " << app().output();
    app().post(QStringLiteral("/test/reset"), {});
    // The service keeps what it receives only while a test asks.
    app().post(QStringLiteral("/test/record"), {});
}

void PersonalDictation::pause(int ms)
{
    // The condition never holds, so this waits out the full time while events are still handled,
    // which a plain sleep would not allow.
    waitUntil([] { return false; }, ms);
}

void PersonalDictation::press(const std::string& name, int timeoutMs)
{
    // A failed assertion leaves only this method; a caller that must not go on has to check for
    // the fatal failure itself.
    const auto button = tree().find(name, timeoutMs, "push button");
    ASSERT_TRUE(button) << "no " << name << " button; " << everything() << "; " << app().output();
    ASSERT_TRUE(button->act("Press")) << name;
}

// Nothing is cleared before typing, so expected is the whole text the field should end up with,
// not just what is typed.
void PersonalDictation::typeInto(const std::string& name, const std::string& text, const std::string& expected)
{
    const auto field = tree().find(name, 60000, "text");
    ASSERT_TRUE(field) << "no " << name << " field";
    ASSERT_TRUE(field->focus()) << name;
    ASSERT_TRUE(waitUntil([&] { return field->focused(); })) << "the " << name << " field did not take the focus";
    type(text);
    // Keys and the accessibility bus reach the program apart: what comes next waits for the keys.
    EXPECT_TRUE(waitUntil([&] { return field->text() == expected; }))
        << "the " << name << " field holds \"" << field->text() << "\"";
}

void PersonalDictation::openFromGeneralPanel(const std::string& row)
{
    ASSERT_TRUE(RunningZorvi::hand({QStringLiteral("--action=settings")}));
    press("Change · " + row);
}

void PersonalDictation::backToGeneralPanel()
{
    // The sub-panel's back link and the sidebar's row both lead there.
    press("General", 10000);
}

bool PersonalDictation::shownChosen(const std::string& name) const
{
    // A row that is not found within half a second counts as not chosen.
    const auto row = tree().find(name, 500, "push button");
    return row && row->description() == "selected";
}

void PersonalDictation::answerNext(const std::vector<QJsonValue>& answers)
{
    QJsonArray list;
    for (const QJsonValue& answer : answers)
        list.append(answer);
    app().post(QStringLiteral("/test/answers"), {{QStringLiteral("answers"), list}});
}

namespace {

// The evdev key of a character on a US keyboard, and whether Shift makes it.
std::optional<std::pair<int, bool>> usKey(char character)
{
    static const std::string letters = "qwertyuiop";
    static const std::string middle = "asdfghjkl";
    static const std::string bottom = "zxcvbnm";
    // std::tolower is defined only for unsigned char values and EOF, hence the cast of a possibly
    // negative char.
    const char lower = static_cast<char>(std::tolower(static_cast<unsigned char>(character)));
    const bool upper = lower != character;
    // Key codes run on along each letter row, so the place in the string is the offset: 'T' is at
    // 4 in the first row, giving 20 with Shift, and 'd' is at 2 in the second, giving 32.
    if (const auto at = letters.find(lower); at != std::string::npos)
        return std::pair(16 + static_cast<int>(at), upper);
    if (const auto at = middle.find(lower); at != std::string::npos)
        return std::pair(30 + static_cast<int>(at), upper);
    if (const auto at = bottom.find(lower); at != std::string::npos)
        return std::pair(44 + static_cast<int>(at), upper);
    // The digit row begins with 1, so '1' is 2 and '9' is 10; '0' follows them as 11 and needs its
    // own case.
    if (character >= '1' && character <= '9')
        return std::pair(2 + (character - '1'), false);
    switch (character) {
    case '0':
        return std::pair(11, false);
    case ' ':
        return std::pair(57, false); // KEY_SPACE
    case ',':
        return std::pair(51, false); // KEY_COMMA
    case '.':
        return std::pair(52, false); // KEY_DOT
    case '/':
        return std::pair(53, false); // KEY_SLASH
    case ':':
        return std::pair(39, true); // KEY_SEMICOLON
    case '-':
        return std::pair(12, false); // KEY_MINUS
    // Other characters have no key here, among them shifted signs such as '?', and type fails the
    // test on them.
    default:
        return std::nullopt;
    }
}

constexpr int leftShiftKey = 42;

} // namespace

void PersonalDictation::type(const std::string& text)
{
    for (const char character : text) {
        // The lookup comes before Shift is pressed, so stopping on an unknown character leaves no
        // key held, though the characters before it have been typed.
        const auto key = usKey(character);
        ASSERT_TRUE(key) << "no key for '" << character << "'";
        if (key->second)
            hands.press(leftShiftKey);
        hands.tap(key->first);
        if (key->second)
            hands.release(leftShiftKey);
        pause(15);
    }
}

void PersonalDictation::shiftTap(int key, int times)
{
    // Shift stays down across the taps, so the program sees one unbroken hold and not a new Shift
    // press for each tap.
    hands.press(leftShiftKey);
    for (int count = 0; count < times; ++count) {
        hands.tap(key);
        pause(15);
    }
    hands.release(leftShiftKey);
}

void PersonalDictation::hold(const std::vector<int>& keys, int ms)
{
    for (const int key : keys)
        hands.press(key);
    pause(ms);
    // Released in reverse, so a modifier listed first is down before the other keys and comes up
    // after them.
    for (auto key = keys.rbegin(); key != keys.rend(); ++key)
        hands.release(*key);
}

bool PersonalDictation::anyDictationWithin(int ms)
{
    // Returns as soon as a dictation is listed, including one that was there before the call; ms
    // is only the longest wait.
    return waitUntil([] { return !app().dictations().empty(); }, ms);
}

std::string PersonalDictation::whatHappened()
{
    // Builds one line such as "notices: a b; received: x y"; with nothing to list, both labels
    // still appear.
    std::string text = "notices:";
    for (const auto& notice : app().notices())
        text += " " + notice;
    text += "; received:";
    for (const auto& type : app().receivedTypes())
        text += " " + type;
    return text;
}

std::string PersonalDictation::everything()
{
    return AccessibleButton::describe(static_cast<pid_t>(app().processId())).toStdString();
}

} // namespace zorvi::test
