#pragma once

#include <QProcess>

#include <string>

namespace zorvi::test {

// The Wayland clipboard as another client sees it, read and set with
// wl-clipboard. The calls keep our event loop running, since we may be the
// clipboard's owner.
namespace WaylandClipboardClient {

// The clipboard's plain text, "<empty>" when it holds nothing, "<no answer>" when the read hangs.
std::string read();

// Copies `text` as a client of its own, which keeps the clipboard until
// another takes it; ended by its PID when the value goes.
class Copy {
public:
    explicit Copy(const std::string& text);
    ~Copy();

private:
    QProcess m_copy {};
};

} // namespace WaylandClipboardClient

} // namespace zorvi::test
