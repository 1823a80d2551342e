/*
 * Models a disk as one sorted map from normalised absolute path to node, where a node without
 * content is a folder. There are no parent or child links: the hierarchy is read from the path
 * text, so every path must pass through key() before it is looked up. Operations that can be
 * refused count the call and test for refusal first, then validate, and change the map last.
 */
#include "Twins/InMemoryFileSystem.h"

#include <system_error>

namespace zorvi {

namespace fs = std::filesystem;

namespace {

[[noreturn]] void fail(const char* what, const std::string& path, std::errc error)
{
    throw fs::filesystem_error(what, fs::path(path), std::make_error_code(error));
}

std::string parentOf(const std::string& path)
{
    // "/a/b" gives "/a", while "/a" and "/" both give "/", so walking upwards ends at the root.
    const auto slash = path.rfind('/');
    if (slash == std::string::npos || slash == 0)
        return "/";
    return path.substr(0, slash);
}

bool isInside(const std::string& path, const std::string& folder)
{
    // The character after the prefix must be a slash, or "/ab" would pass as lying inside "/a".
    // The root already ends in its slash and is exempt. A path is not inside itself.
    return path.size() > folder.size() && path.starts_with(folder) && (folder == "/" || path[folder.size()] == '/');
}

} // namespace

InMemoryFileSystem::InMemoryFileSystem()
{
    // The root must exist from the start, because the upward walk in createPrivateFolder stops
    // only at a path that is found. Neither remove nor move can take it away.
    m_nodes.emplace("/", Node {std::nullopt, fs::perms::owner_all});
}

std::string InMemoryFileSystem::key(const fs::path& path)
{
    // Relative paths count from the root: the twin has no working folder.
    std::string text = (fs::path("/") / path).lexically_normal().generic_string();
    // Normalising keeps a trailing slash, so "/a/" is cut to "/a" to give both spellings the same
    // key; the root keeps its only character.
    while (text.size() > 1 && text.back() == '/')
        text.pop_back();
    return text;
}

void InMemoryFileSystem::check(Operation operation, const std::string& path, const char* what)
{
    // Refused calls count as well. The refusal is tested before the path's existence, so a refused
    // path that is missing reports permission denied.
    ++m_calls;
    if (m_refused.contains({operation, path}))
        fail(what, path, std::errc::permission_denied);
}

const InMemoryFileSystem::Node* InMemoryFileSystem::find(const std::string& path) const
{
    auto found = m_nodes.find(path);
    return found == m_nodes.end() ? nullptr : &found->second;
}

void InMemoryFileSystem::requireFolder(const std::string& path, const char* what) const
{
    const Node* node = find(path);
    if (!node)
        fail(what, path, std::errc::no_such_file_or_directory);
    if (node->file)
        fail(what, path, std::errc::not_a_directory);
}

bool InMemoryFileSystem::exists(const fs::path& path)
{
    // Counted here directly because this query has no operation that could be refused.
    ++m_calls;
    return find(key(path)) != nullptr;
}

void InMemoryFileSystem::createPrivateFolder(const fs::path& folder)
{
    const std::string target = key(folder);
    check(Operation::create, target, "cannot create folder");
    // Collected from the target upwards, then created in reverse so that each parent exists before
    // its child. For "/a/b/c" with only "/a" present, "/a/b" is made first and "/a/b/c" second.
    std::vector<std::string> missing;
    for (std::string path = target; !find(path); path = parentOf(path))
        missing.push_back(path);
    for (auto path = missing.rbegin(); path != missing.rend(); ++path) {
        requireFolder(parentOf(*path), "cannot create folder");
        m_nodes.emplace(*path,
            Node {std::nullopt,
                fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec | fs::perms::others_read
                    | fs::perms::others_exec});
    }
    // Catches a target that already exists as a file. An existing folder passes, and its
    // permissions are narrowed to the owner as well, while folders created on the way stay
    // readable by others.
    requireFolder(target, "cannot create folder");
    m_nodes[target].permissions = fs::perms::owner_all;
}

std::vector<std::string> InMemoryFileSystem::list(const fs::path& folder)
{
    const std::string target = key(folder);
    check(Operation::list, target, "cannot list");
    requireFolder(target, "cannot list");
    // Children sort together after the folder's name and a slash.
    const std::string prefix = target == "/" ? target : target + "/";
    std::vector<std::string> names;
    // Starting at "/a/" skips siblings such as "/a-b", which sort between "/a" and "/a/". Deeper
    // descendants share the prefix, so the parent test drops them, and the root is kept from
    // listing itself.
    for (auto node = m_nodes.lower_bound(prefix); node != m_nodes.end() && node->first.starts_with(prefix); ++node) {
        if (node->first != "/" && parentOf(node->first) == target)
            names.push_back(node->first.substr(node->first.rfind('/') + 1));
    }
    return names;
}

Bytes InMemoryFileSystem::read(const fs::path& file)
{
    const std::string target = key(file);
    check(Operation::read, target, "cannot read");
    const Node* node = find(target);
    if (!node)
        fail("cannot read", target, std::errc::no_such_file_or_directory);
    if (!node->file)
        fail("cannot read", target, std::errc::is_a_directory);
    return *node->file;
}

void InMemoryFileSystem::writePrivate(const fs::path& file, const Bytes& data)
{
    const std::string target = key(file);
    check(Operation::write, target, "cannot write");
    requireFolder(parentOf(target), "cannot write");
    if (const Node* node = find(target); node && !node->file)
        fail("cannot write", target, std::errc::is_a_directory);
    // Replaces the whole node, so overwriting a file also resets its permissions.
    m_nodes[target] = Node {data, fs::perms::owner_read | fs::perms::owner_write};
}

void InMemoryFileSystem::move(const fs::path& from, const fs::path& to)
{
    const std::string source = key(from);
    const std::string target = key(to);
    check(Operation::move, source, "cannot move");
    const Node* node = find(source);
    if (!node)
        fail("cannot move", source, std::errc::no_such_file_or_directory);
    requireFolder(parentOf(target), "cannot move");
    // A folder cannot move into its own subtree, and moving a path onto itself is an error too.
    if (target == source || isInside(target, source))
        fail("cannot move", target, std::errc::invalid_argument);
    if (const Node* existing = find(target)) {
        // Only a file may replace an existing file; as soon as either side is a folder, an
        // existing target blocks the move.
        if (!existing->file || !node->file)
            fail("cannot move", target, std::errc::file_exists);
    }
    // Renamed nodes are gathered apart and inserted after the scan, so the loop never meets its
    // own results. Moving "/a" to "/c" turns "/a/x" into "/c" plus "/x".
    std::map<std::string, Node> moved;
    for (auto item = m_nodes.begin(); item != m_nodes.end();) {
        if (item->first == source || isInside(item->first, source)) {
            moved.emplace(target + item->first.substr(source.size()), std::move(item->second));
            item = m_nodes.erase(item);
        } else {
            ++item;
        }
    }
    for (auto& [path, movedNode] : moved)
        m_nodes.insert_or_assign(path, std::move(movedNode));
}

void InMemoryFileSystem::remove(const fs::path& path)
{
    const std::string target = key(path);
    check(Operation::remove, target, "cannot remove");
    if (target == "/")
        fail("cannot remove", target, std::errc::permission_denied);
    // Takes a folder with everything in it; a missing path removes nothing and raises no error.
    std::erase_if(m_nodes, [&](const auto& item) { return item.first == target || isInside(item.first, target); });
}

void InMemoryFileSystem::refuse(Operation operation, const fs::path& path)
{
    // Matches this exact path only: refusing reads of "/a" leaves "/a/b" readable.
    m_refused.emplace(operation, key(path));
}

void InMemoryFileSystem::allow(Operation operation, const fs::path& path)
{
    m_refused.erase({operation, key(path)});
}

bool InMemoryFileSystem::isFolder(const fs::path& path) const
{
    const Node* node = find(key(path));
    return node && !node->file;
}

std::optional<Bytes> InMemoryFileSystem::contents(const fs::path& path) const
{
    const Node* node = find(key(path));
    if (!node || !node->file)
        return std::nullopt;
    return node->file;
}

std::optional<fs::perms> InMemoryFileSystem::permissions(const fs::path& path) const
{
    const Node* node = find(key(path));
    if (!node)
        return std::nullopt;
    return node->permissions;
}

} // namespace zorvi
