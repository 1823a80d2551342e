#pragma once

#include "History/HistoryCalendar.h"
#include "History/HistoryRow.h"
#include "History/LocalStorageMode.h"
#include "History/ServerHistoryRow.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace zorvi {

enum class HistoryListState {
    disabled, // the local storage mode is "never"
    empty, // no rows at all
    noMatches, // the search kept none of the rows
    rows,
};

// The history page's list: the entries saved here merged with the rows the
// service keeps (each dictation once, as the local entry when there is one),
// newest first, grouped into day sections titled in the interface language.
// A pure value; built afresh for every display.
struct HistoryList {
    std::vector<HistorySection> sections {};
    HistoryListState state {HistoryListState::empty};
    // The search as typed; empty when not filtered.
    std::string query {};
    // Every row before filtering, in list order.
    std::vector<HistoryRow> all {};
    HistoryCalendar calendar {};
    TimePoint now {};
    bool arabic {false};

    // A mode of "never" disables the list; an unknown mode lists as the others do.
    static HistoryList build(const std::vector<HistoryEntry>& local, const std::vector<ServerHistoryRow>& server,
        TimePoint now, const HistoryCalendar& calendar, bool arabic, std::optional<LocalStorageMode> mode,
        bool canFlag);

    std::vector<HistoryRow> rows() const;
    HistoryList filtered(std::string_view query) const;

    // NFD without nonspacing marks and tatweel, lower-cased: cafe finds Café, اخبار finds أخبار.
    static std::string fold(std::string_view text);
    static std::set<RowAction> actions(
        const HistoryEntry& entry, HistoryRowSource source, bool serverAudio, TimePoint now, bool canFlag);
    static std::string sectionTitle(TimePoint date, TimePoint now, const HistoryCalendar& calendar, bool arabic);
    static std::string time(TimePoint date, const HistoryCalendar& calendar);
    // Non-blank lines, each with the direction it reads in.
    static std::vector<HistoryParagraph> paragraphs(std::string_view text);

    bool operator==(const HistoryList&) const = default;
};

} // namespace zorvi
