#pragma once

#include <QString>

namespace zorvi::app {

// What an empty list's illustration shows: a misspelt word the dictionary
// fixes, a spoken cue a snippet expands, or nothing.
struct EmptyExample {
    enum class Kind { correction, cue, none };

    Kind kind {Kind::none};
    QString word {};

    static EmptyExample correction(QString word) { return {Kind::correction, std::move(word)}; }
    static EmptyExample cue(QString word) { return {Kind::cue, std::move(word)}; }
    static EmptyExample none() { return {}; }
    bool operator==(const EmptyExample&) const = default;
};

} // namespace zorvi::app
