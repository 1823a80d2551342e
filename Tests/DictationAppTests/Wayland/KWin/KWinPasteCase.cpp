#include "KWinPasteCase.h"

#include "AppTestSupport/EventLoop.h"
#include "KWinLayout.h"
#include "Wayland/WaylandClipboardClient.h"

#include "Adapters/Typing/SyntheticKeys.h"
#include "Adapters/Typing/TextInserter.h"
#include "Adapters/Typing/TypingSession.h"

#include <gtest/gtest.h>

#include <memory>

namespace zorvi::test {

namespace {

namespace ClipboardClient = WaylandClipboardClient;

// Arabic, Cyrillic, CJK and an emoji: none of it on the keyboards of the tests.
const std::string dictation = "Zorvi مرحبا Привет 你好 👋";

} // namespace

std::unique_ptr<TargetField> KWinPasteCase::openField() const
{
    // Ours is offscreen.
    const QByteArray qt = qgetenv("QT_QPA_PLATFORM");
    const QByteArray gdk = qgetenv("GDK_BACKEND");
    const bool wayland = display == KWinPasteCase::Display::wayland;
    qputenv("QT_QPA_PLATFORM", wayland ? "wayland" : "xcb");
    qputenv("GDK_BACKEND", wayland ? "wayland" : "x11");
    auto target = std::make_unique<TargetField>(toolkit);
    qputenv("QT_QPA_PLATFORM", qt);
    qputenv("GDK_BACKEND", gdk);
    return target;
}

std::string KWinPasteCase::name() const
{
    using T = TargetField::Toolkit;
    const std::string kit = toolkit == T::gtk ? "gtk3" : toolkit == T::gtk4 ? "gtk4" : "qt6";
    return kit + (display == Display::xwayland ? "_xwayland_" : "_") + layout;
}

void KWinPasteCase::expectPasteLands(TypingSession& session) const
{
    ASSERT_TRUE(KWinLayout::use(layout));
    ASSERT_TRUE(session.keys()->available());
    const ClipboardClient::Copy users("the user's own");
    const auto target = openField();
    // Who fetched for an X program cannot be told (KWin's bridge): the
    // field, read on the accessibility bus once it joined, tells whether the
    // paste arrived.
    ASSERT_TRUE(display == Display::xwayland ? target->focused() : target->focusedAsItSays());

    TextInserter inserter(session.clipboard(), *session.keys());
    EXPECT_TRUE(inserter.pasteExactly(dictation, std::nullopt));
    EXPECT_TRUE(target->waitForText(dictation)) << "the field holds: " << target->text();
    EXPECT_TRUE(waitUntil([] { return ClipboardClient::read() == "the user's own"; }))
        << "the clipboard holds: " << ClipboardClient::read();
}

} // namespace zorvi::test
