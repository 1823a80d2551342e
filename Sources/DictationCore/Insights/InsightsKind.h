#pragma once

#include "Support/RawEnum.h"

namespace zorvi {

// The kinds of applications the user dictates into, in the order the page lists them.
enum class InsightsKind {
    personal,
    work,
    email,
    ai,
    documents,
    other,
};

template <>
inline constexpr auto rawTable<InsightsKind> = std::to_array<RawPair<InsightsKind>>({
    {InsightsKind::personal, "personal"},
    {InsightsKind::work, "work"},
    {InsightsKind::email, "email"},
    {InsightsKind::ai, "ai"},
    {InsightsKind::documents, "documents"},
    {InsightsKind::other, "other"},
});

inline constexpr auto allInsightsKinds = rawCases<InsightsKind>();

// How much one dictation of the kind counts towards its use level: e-mails
// and documents take many dictations to be heavy use.
constexpr double weight(InsightsKind kind)
{
    switch (kind) {
    case InsightsKind::email:
        return 0.5;
    case InsightsKind::documents:
        return 0.2;
    default:
        return 1.0;
    }
}

} // namespace zorvi
