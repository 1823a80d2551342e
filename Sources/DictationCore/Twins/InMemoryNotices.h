#pragma once

#include "Notices/NoticeAllowing.h"

#include <vector>

namespace zorvi {

// A notice sink that keeps every offer and withdrawal. It accepts everything
// unless told otherwise; `allows` gives the same scripted answer.
class InMemoryNotices final : public NoticeAllowing {
public:
    struct Offer {
        Notice notice;
        NoticePolicy policy;
        bool operator==(const Offer&) const = default;
    };

    bool offer(const Notice& notice, const NoticePolicy& policy) override
    {
        m_offers.push_back(Offer {notice, policy});
        return m_accepts;
    }
    void withdraw(const Notice& notice) override { m_withdrawn.push_back(notice); }
    bool allows(const Notice& notice, const NoticePolicy& policy) override
    {
        m_questions.push_back(Offer {notice, policy});
        return m_accepts;
    }

    void accept(bool accepts) { m_accepts = accepts; }

    const std::vector<Offer>& offers() const { return m_offers; }
    // The offered notices alone, in order.
    std::vector<Notice> offered() const
    {
        std::vector<Notice> notices;
        for (const Offer& offer : m_offers)
            notices.push_back(offer.notice);
        return notices;
    }
    const std::vector<Notice>& withdrawn() const { return m_withdrawn; }
    const std::vector<Offer>& questions() const { return m_questions; }
    void clear()
    {
        m_offers.clear();
        m_withdrawn.clear();
        m_questions.clear();
    }

private:
    bool m_accepts {true};
    std::vector<Offer> m_offers {};
    std::vector<Notice> m_withdrawn {};
    std::vector<Offer> m_questions {};
};

} // namespace zorvi
