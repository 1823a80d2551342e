/*
 * Models the list kind as a variant that holds one alternative at a time, made by the factory
 * functions and read through the queries or std::visit.
 */
#pragma once

#include <cstdint>
#include <variant>

namespace zorvi {

// Whether a paragraph is a numbered item (with its number), plain, or a bulleted item.
struct RichList {
    struct Number {
        std::int64_t value {0};
        bool operator==(const Number&) const = default;
    };
    struct None {
        bool operator==(const None&) const = default;
    };
    struct Bullet {
        bool operator==(const Bullet&) const = default;
    };

    // The explicit None matters: a default-constructed variant would hold its first alternative,
    // Number.
    std::variant<Number, None, Bullet> kind {None {}};

    static RichList number(std::int64_t value) { return {Number {value}}; }
    static RichList none() { return {None {}}; }
    static RichList bullet() { return {Bullet {}}; }

    bool isNone() const { return std::holds_alternative<None>(kind); }
    bool isBullet() const { return std::holds_alternative<Bullet>(kind); }
    // Null unless this is a numbered item; the pointer refers into this object.
    const Number* numbered() const { return std::get_if<Number>(&kind); }

    bool operator==(const RichList&) const = default;
};

} // namespace zorvi
