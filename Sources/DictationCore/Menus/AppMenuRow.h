#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <variant>

namespace zorvi {

// One row of the status-bar menu. Rows with a value carry it; the others are
// plain markers.
struct AppMenuRow {
    enum class Kind {
        wordsDictated,
        pasteLast,
        signedInAs,
        startAtLogin,
        update,
        status,
        openZorvi,
        copyLast,
        microphone,
        shortcuts,
        helpCenter,
        shareFeedback,
        talkToSupport,
        signIn,
        signOut,
        quit,
        separator,
    };

    Kind kind {Kind::separator};
    // wordsDictated: the count.
    std::int64_t count {0};
    // pasteLast: enabled; startAtLogin: on.
    bool flag {false};
    // signedInAs: the e-mail, when known.
    std::optional<std::string> email {};

    static AppMenuRow of(Kind kind) { return AppMenuRow {kind}; }
    static AppMenuRow wordsDictated(std::int64_t n) { return AppMenuRow {Kind::wordsDictated, n}; }
    static AppMenuRow pasteLast(bool enabled) { return AppMenuRow {Kind::pasteLast, 0, enabled}; }
    static AppMenuRow signedInAs(std::optional<std::string> email)
    {
        return AppMenuRow {Kind::signedInAs, 0, false, std::move(email)};
    }
    static AppMenuRow startAtLogin(bool on) { return AppMenuRow {Kind::startAtLogin, 0, on}; }

    bool operator==(const AppMenuRow&) const = default;
};

} // namespace zorvi
