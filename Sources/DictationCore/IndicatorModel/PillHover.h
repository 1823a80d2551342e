#pragma once

#include "Notices/NoticeAction.h"
#include "ResultChips/ResultChip.h"

#include <variant>

namespace zorvi {

// What the pointer is over inside the indicator's pills: a row of the style
// menu, a notice button, the style button or the update button of the
// update card. Equal when the same case carries an equal payload.
class PillHover {
public:
    static PillHover menuRow(ResultChip chip) { return PillHover {Payload {std::move(chip)}}; }
    static PillHover action(NoticeAction action) { return PillHover {Payload {action}}; }
    static PillHover styleButton() { return PillHover {Payload {StyleButton {}}}; }
    static PillHover updateChip() { return PillHover {Payload {UpdateChip {}}}; }

    const ResultChip* row() const { return std::get_if<ResultChip>(&m_payload); }
    const NoticeAction* noticeAction() const { return std::get_if<NoticeAction>(&m_payload); }
    bool isStyleButton() const { return std::holds_alternative<StyleButton>(m_payload); }
    bool isUpdateChip() const { return std::holds_alternative<UpdateChip>(m_payload); }

    bool operator==(const PillHover&) const = default;

private:
    struct StyleButton {
        bool operator==(const StyleButton&) const = default;
    };
    struct UpdateChip {
        bool operator==(const UpdateChip&) const = default;
    };
    using Payload = std::variant<ResultChip, NoticeAction, StyleButton, UpdateChip>;

    explicit PillHover(Payload payload)
        : m_payload(std::move(payload))
    { }

    Payload m_payload;
};

} // namespace zorvi
