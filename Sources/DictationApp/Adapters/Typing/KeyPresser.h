#pragma once

#include "Ports/KeyPresserPort.h"

namespace zorvi {

class SyntheticKeys;
class TextInserter;

// Presses Return in the focused application, with modifiers held: on X11 an
// event carries no flags of its own, so they are pressed as keys around it.
// The inserter, when given, learns that its last text no longer ends the line.
class KeyPresser final : public KeyPresserPort {
public:
    explicit KeyPresser(SyntheticKeys& keys, TextInserter* inserter = nullptr);

    void pressReturn(const std::set<Modifier>& modifiers) override;

private:
    SyntheticKeys& m_keys;
    TextInserter* m_inserter;
};

} // namespace zorvi
