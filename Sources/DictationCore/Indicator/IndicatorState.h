#pragma once

#include "ResultChips/ChipPhase.h"
#include "ResultChips/ResultChip.h"
#include "Notices/Notice.h"

#include <string>
#include <variant>

namespace zorvi {

// What the floating indicator shows. Compared by case and payload.
class IndicatorState {
public:
    enum class Kind {
        // Cases that carry a payload.
        resultChips,
        done,
        snippet,
        learned,
        notice,
        // A notice shown while recording continues.
        warning,
        // Cases without one.
        hidden,
        listening,
        listeningLocked,
        listeningLockedWarning,
        command,
        preview,
        processing,
    };

    struct ResultChips {
        ResultChip applied;
        ChipPhase phase;
        bool operator==(const ResultChips&) const = default;
    };

    struct Learned {
        std::string from;
        std::string to;
        bool operator==(const Learned&) const = default;
    };

    static IndicatorState resultChips(ResultChip applied, ChipPhase phase)
    {
        return {Kind::resultChips, ResultChips {std::move(applied), std::move(phase)}};
    }
    static IndicatorState done(bool quick) { return {Kind::done, quick}; }
    static IndicatorState snippet(std::string cue) { return {Kind::snippet, std::move(cue)}; }
    static IndicatorState learned(std::string from, std::string to)
    {
        return {Kind::learned, Learned {std::move(from), std::move(to)}};
    }
    static IndicatorState notice(Notice notice) { return {Kind::notice, std::move(notice)}; }
    static IndicatorState warning(Notice notice) { return {Kind::warning, std::move(notice)}; }
    static IndicatorState hidden() { return {Kind::hidden, {}}; }
    static IndicatorState listening() { return {Kind::listening, {}}; }
    static IndicatorState listeningLocked() { return {Kind::listeningLocked, {}}; }
    static IndicatorState listeningLockedWarning() { return {Kind::listeningLockedWarning, {}}; }
    static IndicatorState command() { return {Kind::command, {}}; }
    static IndicatorState preview() { return {Kind::preview, {}}; }
    static IndicatorState processing() { return {Kind::processing, {}}; }

    Kind kind() const { return m_kind; }

    // Payload readers; each answers nothing (or false, or empty) for other cases.
    const ResultChips* chips() const { return std::get_if<ResultChips>(&m_payload); }
    bool quick() const;
    const std::string* cue() const { return std::get_if<std::string>(&m_payload); }
    const Learned* learnedCorrection() const { return std::get_if<Learned>(&m_payload); }
    // The notice of the `notice` and `warning` states.
    const Notice* shownNotice() const { return std::get_if<Notice>(&m_payload); }

    // Recording is under way: a warning keeps it going, a notice card does not.
    bool isRecording() const;

    bool operator==(const IndicatorState&) const = default;

private:
    using Payload = std::variant<std::monostate, ResultChips, bool, std::string, Learned, Notice>;

    IndicatorState(Kind kind, Payload payload)
        : m_kind(kind)
        , m_payload(std::move(payload))
    { }

    Kind m_kind;
    Payload m_payload;
};

} // namespace zorvi
