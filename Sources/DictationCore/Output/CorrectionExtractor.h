#pragma once

#include "Output/CorrectionPair.h"

#include <cstddef>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace zorvi {

// Finds what the user changed by hand in text we inserted: the inserted text
// is aligned word by word with the field's current text, which may hold other
// text around it, and each small run of changed words becomes a pair.
namespace CorrectionExtractor {

// Largest share of substituted and deleted words for which pairs are given.
inline constexpr double maxChangedShare = 0.4;
// Most words on either side of a pair.
inline constexpr std::size_t maxWords = 3;
// Smallest share of inserted words that must still stand unchanged.
inline constexpr double minPresentShare = 0.5;
// Fields with more words are not compared at all.
inline constexpr std::size_t maxFieldWords = 2000;

struct Word {
    // Edge punctuation and symbols trimmed.
    std::string raw {};
    // What comparisons use.
    std::string norm {};

    bool operator==(const Word&) const = default;
};

// One step of an alignment; i counts inserted words, j field words, from 0.
struct Equal {
    std::size_t i {0};
    std::size_t j {0};
    bool operator==(const Equal&) const = default;
};
struct Sub {
    std::size_t i {0};
    std::size_t j {0};
    bool operator==(const Sub&) const = default;
};
struct Del {
    std::size_t i {0};
    bool operator==(const Del&) const = default;
};
struct Ins {
    std::size_t j {0};
    bool operator==(const Ins&) const = default;
};
using Op = std::variant<Equal, Sub, Del, Ins>;

std::vector<Word> words(std::string_view text);
// Without directional controls, composed, lower-cased, without Arabic tatweel
// and vowel marks, trimmed of edge punctuation and symbols.
std::string normalize(std::string_view text);
// Every inserted word is accounted for; field text before and after the
// insertion is free. Steps run from the first to the last inserted word.
std::vector<Op> align(const std::vector<Word>& inserted, const std::vector<Word>& field);

bool isInsertionPresent(std::string_view inserted, std::string_view current);
std::vector<CorrectionPair> extract(std::string_view inserted, std::string_view current);

} // namespace CorrectionExtractor

} // namespace zorvi
