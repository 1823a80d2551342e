#pragma once

#include "DataExport/ExportRequestFlagStore.h"

namespace zorvi {

class Defaults;

// The flags in the preferences, under "export.requested." and the account's
// user id; a cleared flag removes its key.
class UserDefaultsExportFlags final : public ExportRequestFlagStore {
public:
    explicit UserDefaultsExportFlags(Defaults& defaults);

    bool isSet(const std::string& account) const override;
    void set(const std::string& account, bool value) override;

private:
    Defaults& m_defaults;
};

} // namespace zorvi
