#pragma once

#include "Support/Bytes.h"

#include <exception>
#include <filesystem>
#include <functional>
#include <span>
#include <string>
#include <vector>

namespace zorvi {

// The file operations of stores that keep their data in a folder of their own.
// Failures are thrown as std::filesystem::filesystem_error. `exists`, `list`
// and `read` may be called from several threads at once, as long as no call
// that changes files runs meanwhile.
class FileSystemPort {
public:
    virtual ~FileSystemPort() = default;

    // Whether a file or folder is there; never throws.
    virtual bool exists(const std::filesystem::path& path) = 0;
    // Creates the folder with any missing parents and makes it private to the
    // user (0700); a folder that is already there only has its mode set.
    virtual void createPrivateFolder(const std::filesystem::path& folder) = 0;
    // The names in the folder, in no particular order.
    virtual std::vector<std::string> list(const std::filesystem::path& folder) = 0;
    virtual Bytes read(const std::filesystem::path& file) = 0;
    // Reads the files of one folder by name into `into`, replacing what it
    // held and failing as `read` does, for reading many in a row: a disk looks
    // the folder up once rather than for each file, and one buffer serves
    // every file. The reader may be called from several threads at once.
    using FolderReader = std::function<void(const std::string& name, std::string& into)>;
    virtual FolderReader reader(const std::filesystem::path& folder)
    {
        return [this, folder](const std::string& name, std::string& into) {
            const Bytes bytes = read(folder / name);
            into.assign(textOf(bytes));
        };
    }
    // One file of a folder read among many: its bytes when `read`.
    struct FolderFile {
        std::string bytes {};
        bool read {false};
    };
    // Reads many files of one folder at once, each name into its place in
    // `into` (as many as the names), as quickly as the storage allows: as the
    // folder's reader does, except that a file may be taken without checking
    // that it is a regular file or that the read reached its end. Only for
    // content that proves itself whole, as a sealed form does; the caller
    // reads a file whose content does not again through `reader`. A file that
    // cannot be read is left with `read` false. May be called from several
    // threads at once.
    using QuickFolderReader = std::function<void(std::span<const std::string> names, std::span<FolderFile> into)>;
    virtual QuickFolderReader quickReader(const std::filesystem::path& folder)
    {
        return [read = reader(folder)](std::span<const std::string> names, std::span<FolderFile> into) {
            for (std::size_t index = 0; index < names.size() && index < into.size(); ++index) {
                try {
                    read(names[index], into[index].bytes);
                    into[index].read = true;
                } catch (const std::exception&) {
                    into[index].read = false;
                }
            }
        };
    }
    // Replaces the file's content atomically: a crash leaves the old content
    // or the new, never a mix. The file is private to the user (0600).
    virtual void writePrivate(const std::filesystem::path& file, const Bytes& data) = 0;
    // Renames within one file system; a file already at `to` is replaced.
    virtual void move(const std::filesystem::path& from, const std::filesystem::path& to) = 0;
    // Removes a file, or a folder with everything in it; a missing path is no error.
    virtual void remove(const std::filesystem::path& path) = 0;
};

} // namespace zorvi
