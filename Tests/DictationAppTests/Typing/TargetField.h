#pragma once

#include <QProcess>
#include <QStringList>

#include <string>

namespace zorvi::test {

// Another application with one text field that has the keyboard focus: a
// small Qt or GTK program that reports every change of its text.
class TargetField {
public:
    enum class Toolkit {
        qt,
        gtk,
    };

    TargetField(Toolkit toolkit, QStringList arguments = {});
    ~TargetField();

    // Waits until its window is active and its field focused, as seen on
    // the accessibility bus too.
    bool focused();
    // Waits until the field holds `expected`.
    bool waitForText(const std::string& expected, int timeoutMs = 5000);
    // The field's text as last reported (its initial text until it changes).
    std::string text() const { return m_text; }
    // A rich field's formatting as last reported: one line per paragraph,
    // "[rtl] " for right to left, "[ul] " or "[ol] " for list items, and
    // <b>, <i> and <a ADDRESS> around formatted spans.
    bool waitForRich(const std::string& expected, int timeoutMs = 5000);
    std::string rich() const { return m_rich; }
    qint64 pid() const { return m_process.processId(); }

private:
    void readReports();

    QProcess m_process {};
    bool m_focused {false};
    std::string m_text {};
    std::string m_rich {};
};

// The clipboard as another client sees it, read and written with xclip. The
// calls keep our event loop running, since we may be the clipboard's owner.
namespace OtherClient {

std::string readClipboard(const QString& mimeType = QStringLiteral("UTF8_STRING"));
// Copies `text` as a client of its own, which keeps the clipboard until
// another takes it; ended by its PID when the value goes.
class Copy {
public:
    explicit Copy(const std::string& text);
    ~Copy();

private:
    QProcess m_xclip {};
};

} // namespace OtherClient

} // namespace zorvi::test
