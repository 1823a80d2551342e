#pragma once

#include "Notices/NoticeCountersStore.h"

#include <memory>
#include <string_view>

namespace zorvi {

class Defaults;

// Counters kept as compact JSON data under one preference.
class UserDefaultsNoticeCountersStore final : public NoticeCountersStore {
public:
    static constexpr std::string_view key {"noticeCounters.v1"};

    explicit UserDefaultsNoticeCountersStore(std::shared_ptr<Defaults> defaults);

    // Empty counters when the preference is missing, not data, or not the JSON form.
    NoticeCounters load() override;
    void save(const NoticeCounters& counters) override;

private:
    std::shared_ptr<Defaults> m_defaults;
};

} // namespace zorvi
