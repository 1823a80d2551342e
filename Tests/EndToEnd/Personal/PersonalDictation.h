#pragma once

#include "Desktop/AppTree.h"
#include "Desktop/PhysicalKeyboard.h"
#include "Desktop/RunningZorvi.h"

#include <QJsonValue>
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace zorvi::test {

// Dictation through the real `zorvi` program after the user made it their
// own: one program for every test here, started once (starting it and its
// built-in server takes seconds). Each test puts back the settings it changed.
class PersonalDictation : public ::testing::Test {
protected:
    static void SetUpTestSuite();
    static void TearDownTestSuite();
    void SetUp() override;

    static RunningZorvi& app() { return *s_app; }
    // Ends the program and starts it again, as a user does.
    static void restart();
    AppTree tree() const { return AppTree(app().processId()); }

    // Presses the program's push button named `name` (the first one whose name holds it),
    // looked for until `timeoutMs` passes.
    void press(const std::string& name, int timeoutMs = 60000);
    // Moves the keyboard focus into the program's text field named `name`,
    // types `text` there and waits until the field holds `expected`.
    void typeInto(const std::string& name, const std::string& text, const std::string& expected);
    // Opens the settings window on its general panel, then the panel behind
    // the Change button of the row titled `row`.
    void openFromGeneralPanel(const std::string& row);
    // Back to the settings window's general panel.
    void backToGeneralPanel();
    // Whether the row button named `name` is shown as the chosen one now;
    // each look finds it anew, as a panel is built again when it changes.
    bool shownChosen(const std::string& name) const;

    // The service's answers to the next dictations, in order.
    void answerNext(const std::vector<QJsonValue>& answers);
    // Types `text` on the display's keyboard (US layout): letters, digits,
    // space and the punctuation of an address or a sentence.
    void type(const std::string& text);
    // Taps `key` `times` times with Shift held.
    void shiftTap(int key, int times);
    // Holds `keys` down (pressed in order, let go in reverse) for about `ms`.
    void hold(const std::vector<int>& keys, int ms);
    // Whether the service saw a dictation start within `ms`.
    bool anyDictationWithin(int ms);
    // The program's notices and the frames the service got, for failure messages.
    std::string whatHappened();
    // The program's accessible tree, for failure messages.
    static std::string everything();

    static void pause(int ms);

    PhysicalKeyboard hands;

private:
    static inline std::unique_ptr<RunningZorvi> s_app;
};

} // namespace zorvi::test
