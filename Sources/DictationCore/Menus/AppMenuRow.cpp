/*
 * Derives a row's kind from the variant alternative it holds.
 */
#include "Menus/AppMenuRow.h"

namespace zorvi {

AppMenuRow::Kind AppMenuRow::kind() const
{
    // There is no catch-all overload, so a new alternative in the variant won't compile until it
    // is given a kind here.
    struct KindOf {
        Kind operator()(const Plain& row) const { return row.kind; }
        Kind operator()(const WordsDictated&) const { return Kind::wordsDictated; }
        Kind operator()(const PasteLast&) const { return Kind::pasteLast; }
        Kind operator()(const CopyLast&) const { return Kind::copyLast; }
        Kind operator()(const SignedInAs&) const { return Kind::signedInAs; }
        Kind operator()(const StartAtLogin&) const { return Kind::startAtLogin; }
    };
    return std::visit(KindOf {}, value);
}

} // namespace zorvi
