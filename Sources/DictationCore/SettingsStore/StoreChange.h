#pragma once

namespace zorvi {

// Which observable value of the settings store was just assigned.
enum class StoreChange {
    profile,
    presetLists,
    lang,
    page,
    settingsRoute,
    banners,
    theme,
    sheet,
    form,
    toast,
    unreachable,
    now,
    // The home figures were counted again.
    stats,
    signedIn,
    signInEmail,
    fetchedAccount,
    syncChip,
    styleTargets,
    pendingStyle,
    signOffNameDraft,
    highlightedRow,
    importScreen,
    styleTab,
    wizard,
    search,
    dictionaryFilter,
    dictionarySort,
    sortMenuOpen,
    hovered,
    support,
    dataSheet,
    loginEnabled,
    micRevision,
    deviceRevision,
    exportRevision,
    permissionTick,
    historyReset,
    historyPaused,
    // The shortcut editor's recording changed.
    shortcutEditor,
    snippetEditor,
    share,
    // Whether the global shortcut tap runs.
    hotkeyActive,
    updateStatus,
    // The installed shortcut set, or the keys the desktop holds for its actions.
    shortcuts,
    // The insights page model's state or figures changed.
    insights,
    linkedInCopied,
    // The transforms page's screen, draft, recording or auto-apply changed.
    transformsPage,
};

} // namespace zorvi
