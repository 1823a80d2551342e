#pragma once

#include <QRect>
#include <QString>
#include <functional>
#include <optional>
#include <string>
#include <vector>

typedef struct _AtspiAccessible AtspiAccessible;

namespace zorvi::test {

// One program's windows as assistive tools see them on the accessibility
// bus: elements found by name, pressed through their actions and focused,
// as a screen reader user would reach them.
class AppTree {
public:
    // One element, kept alive while held.
    class Element {
    public:
        explicit Element(AtspiAccessible* accessible);
        ~Element();
        Element(const Element& other);
        Element& operator=(const Element& other);

        std::string name() const;
        std::string role() const;
        // What it says of itself beside its name (a chosen row says "selected").
        std::string description() const;
        // Runs the named action ("Press", "SetFocus", …); false when it has none.
        bool act(const std::string& action) const;
        // Moves the keyboard focus to it.
        bool focus() const;
        // Replaces the text of an editable text, as a screen reader's user does.
        bool setText(const std::string& text) const;
        // Whether it has the keyboard focus.
        bool focused() const;
        // The text it holds (a field's), empty when it holds none.
        std::string text() const;
        // Selects its text from character `start` to `end`, as a user's selection would.
        bool select(int start, int end) const;
        // Whether it is a checked (chosen) button or item.
        bool checked() const;
        // Whether it is the selected one of its list (a tab, a list item).
        bool selected() const;
        // Whether it takes presses now (a disabled button does not).
        bool enabled() const;
        // Where it lies on the screen; empty when it has no place.
        QRect extents() const;
        // The first element under this one whose name contains `text` (and of that role, unless empty).
        std::optional<Element> find(const std::string& text, const std::string& role = {}) const;

    private:
        friend class AppTree;
        bool hasState(int state) const;
        std::optional<Element> findIn(const std::string& text, const std::string& role, bool exact) const;

        AtspiAccessible* m_accessible;
    };

    explicit AppTree(qint64 processId);

    // The first element of the program's windows whose name contains `text`,
    // looked for until `timeoutMs` passes.
    // With a role ("menu item", "push button"), only elements of that role count.
    std::optional<Element> find(const std::string& text, int timeoutMs = 60000, const std::string& role = {}) const;
    // The same for an element named exactly `name` ("Add", not "Add an app or website").
    std::optional<Element> findNamed(
        const std::string& name, int timeoutMs = 60000, const std::string& role = {}) const;
    // Every element of the program named exactly `name` (of that role, unless
    // empty) now, in the order of the windows' tree.
    std::vector<Element> allNamed(const std::string& name, const std::string& role = {}) const;
    // Whether no element of the program holds `text` any more, within `timeoutMs`.
    bool gone(const std::string& text, int timeoutMs = 60000) const;

private:
    std::optional<Element> findOnce(const std::string& text, const std::string& role = {}, bool exact = false) const;

    qint64 m_processId;
};

} // namespace zorvi::test
