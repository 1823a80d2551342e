/*
 * Models a menu row as a variant, so that a row holds just the data its kind needs. Rows are built
 * through the static functions and told apart by kind(), which reads the kind from a Plain row and
 * infers it from the type of the others. Equality compares the alternative first, then its
 * contents.
 */
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <variant>

namespace zorvi {

// One row of the status-bar menu: a plain row, or one of those that carry a value.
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

    struct Plain {
        Kind kind;
        bool operator==(const Plain&) const = default;
    };
    struct WordsDictated {
        std::int64_t count;
        bool operator==(const WordsDictated&) const = default;
    };
    // Same shape as CopyLast but a type of its own, so the two rows never compare equal, even with
    // the same flag.
    struct PasteLast {
        bool enabled;
        bool operator==(const PasteLast&) const = default;
    };
    // Copying follows whether there is a last transcript, as pasting does.
    struct CopyLast {
        bool enabled;
        bool operator==(const CopyLast&) const = default;
    };
    struct SignedInAs {
        std::optional<std::string> email;
        bool operator==(const SignedInAs&) const = default;
    };
    struct StartAtLogin {
        bool on;
        bool operator==(const StartAtLogin&) const = default;
    };

    std::variant<Plain, WordsDictated, PasteLast, CopyLast, SignedInAs, StartAtLogin> value;

    Kind kind() const;

    // Meant for kinds without a value. of(Kind::pasteLast) would report that kind yet hold a
    // Plain, so it has no enabled flag and differs from pasteLast(true).
    static AppMenuRow of(Kind kind) { return {Plain {kind}}; }
    static AppMenuRow wordsDictated(std::int64_t n) { return {WordsDictated {n}}; }
    static AppMenuRow pasteLast(bool enabled) { return {PasteLast {enabled}}; }
    static AppMenuRow copyLast(bool enabled) { return {CopyLast {enabled}}; }
    static AppMenuRow signedInAs(std::optional<std::string> email) { return {SignedInAs {std::move(email)}}; }
    static AppMenuRow startAtLogin(bool on) { return {StartAtLogin {on}}; }

    bool operator==(const AppMenuRow&) const = default;
};

} // namespace zorvi
