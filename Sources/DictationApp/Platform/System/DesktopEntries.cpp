/*
 * Reads desktop files into two parallel lists, one of entries to show and one of case-folded names
 * to compare, and then matches windows against the second. The constructor does all the file work
 * within its limits; `idFor()` only walks memory and changes nothing. A folder's position matters
 * twice: it decides which of two equal ids is kept, and which entry wins when several match a
 * window equally well.
 */
#include "Platform/System/DesktopEntries.h"

#include "Output/DesktopEntryText.h"
#include "Platform/System/AppIconFiles.h"
#include "QtSupport/LocalFile.h"
#include "Text/Unicode.h"

#include <QDir>
#include <QStringList>

#include <algorithm>
#include <unordered_set>

namespace zorvi {

namespace {

// Desktop files are a few kilobytes; a huge one is no application's.
constexpr std::size_t largestEntry = 256 * 1024;

// "org.xfce.mousepad" ends in "mousepad"; an id without dots has no such part.
std::string lastPartOf(const std::string& id)
{
    const auto dot = id.rfind('.');
    return dot == std::string::npos || dot + 1 == id.size() ? std::string() : id.substr(dot + 1);
}

// The program an Exec line runs, without its folder: "env A=1 /usr/bin/mousepad %U" runs "mousepad".
std::string commandOf(const std::string& exec)
{
    const QStringList words = QString::fromStdString(exec).split(u' ', Qt::SkipEmptyParts);
    for (const QString& word : words) {
        // Skips `env` and its assignments; the first word left is the program, cut after its last
        // slash.
        if (word == QStringLiteral("env") || word.contains(u'='))
            continue;
        return word.section(u'/', -1).toStdString();
    }
    return {};
}

} // namespace

std::vector<std::string> DesktopEntries::sessionFolders()
{
    return AppIconFiles::applicationFolders();
}

DesktopEntries::DesktopEntries(const std::vector<std::string>& folders, Limits limits)
{
    const auto deadline = std::chrono::steady_clock::now() + limits.time;
    std::unordered_set<std::string> seen;
    for (const auto& folder : folders) {
        if (m_foldersRead >= limits.folders)
            return;
        ++m_foldersRead;
        const QDir dir(QString::fromStdString(folder));
        for (const QString& file : dir.entryList({QStringLiteral("*.desktop")}, QDir::Files, QDir::Name)) {
            // Leaving here keeps the entries read so far, so both lists stay usable and of equal
            // length.
            if (m_entriesRead >= limits.entries || std::chrono::steady_clock::now() >= deadline)
                return;
            // ".desktop" is 8 characters: "org.gnome.TextEditor.desktop" becomes
            // "org.gnome.TextEditor".
            std::string id = file.chopped(8).toStdString();
            // The id is claimed before the file is read. A hidden duplicate costs none of the
            // entry limit, and a file that cannot be read still hides later ones of its id.
            if (!seen.insert(id).second)
                continue;
            ++m_entriesRead;
            const std::optional<QByteArray> bytes = app::LocalFile::read(dir.filePath(file), largestEntry);
            const std::string contents = bytes ? bytes->toStdString() : std::string();
            // Must stay ahead of the push below, which moves `id` away. The same index in both
            // lists means the same entry.
            m_names.push_back({
                .id = Unicode::caseFold(id),
                .lastPart = Unicode::caseFold(lastPartOf(id)),
                .startupClass = Unicode::caseFold(DesktopEntryText::startupClass(contents)),
                .command = Unicode::caseFold(commandOf(DesktopEntryText::value(contents, "Exec").value_or(""))),
            });
            m_entries.push_back({
                .id = std::move(id),
                .name = DesktopEntryText::value(contents, "Name").value_or(std::string()),
                .listed = DesktopEntryText::listsApplication(contents),
            });
        }
    }
}

std::optional<std::string> DesktopEntries::idFor(std::string_view className, std::string_view instanceName) const
{
    const std::string names[] = {Unicode::caseFold(className), Unicode::caseFold(instanceName)};
    const auto named = [&](const std::string& folded) {
        // Without the empty check, an entry with no startup class would match every window that
        // lacks a class or instance name.
        return !folded.empty() && std::find(std::begin(names), std::end(names), folded) != std::end(names);
    };
    // The surer sign first: a class an entry claims, then its own id, then the
    // tail of a reverse-domain id, and last the program it runs.
    for (const auto field : {&Names::startupClass, &Names::id, &Names::lastPart}) {
        // All entries are tried for one sign before the next sign is looked at, so a startup class
        // in the last folder beats a matching id in the first.
        for (std::size_t index = 0; index < m_names.size(); ++index)
            if (named(m_names[index].*field))
                return m_entries[index].id;
    }
    const std::string instance = names[1].empty() ? names[0] : names[1];
    for (std::size_t index = 0; index < m_names.size(); ++index)
        if (!instance.empty() && m_names[index].command == instance)
            return m_entries[index].id;
    return std::nullopt;
}

} // namespace zorvi
