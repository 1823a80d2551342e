#pragma once

#include "Support/FileSystemPort.h"

#include <cstddef>
#include <memory>
#include <span>
#include <string>

namespace zorvi {

// Reads many small files of one folder with two system calls for a whole
// batch rather than four for each file: a large history reads one file per
// entry at every start, and on a virtual machine a system call costs more than
// reading a small file does. Built on Linux's submission rings (io_uring),
// set up here by hand; a kernel that has none or refuses one (a sandbox, a
// setting) gives none, and the caller reads each file on its own.
//
// A batch neither checks that a name is a regular file nor proves that the
// read reached the file's end (it stops at the first short read): only for
// content that proves itself whole, as a sealed form does, and the caller
// reads a file again the careful way when its content does not.
// Not safe for concurrent calls: one ring per thread.
class FolderReadRing {
public:
    // The most files of one batch.
    static constexpr std::size_t batchFiles = 128;
    // The most bytes a file may hold to be read in a batch: a larger one is
    // reported unread, for the caller to read on its own.
    static constexpr std::size_t fileBytes = 8 * 1024;

    // Nothing where the kernel gives no ring.
    static std::unique_ptr<FolderReadRing> make();
    ~FolderReadRing();
    FolderReadRing(const FolderReadRing&) = delete;
    FolderReadRing& operator=(const FolderReadRing&) = delete;

    // Opens each named file in the open folder (following a link, keeping the
    // access time, never waiting on a pipe), reads it and closes it; `into`
    // holds as many places as `names` (at most `batchFiles`). A file that
    // failed to open or read, or holds `fileBytes` or more, is left unread.
    // False when the ring itself failed: nothing was read, and the ring must
    // not be used again.
    bool read(int folder, std::span<const std::string> names, std::span<FileSystemPort::FolderFile> into);

private:
    struct Mapped;

    explicit FolderReadRing(std::unique_ptr<Mapped> mapped);

    std::unique_ptr<Mapped> m_mapped;
};

} // namespace zorvi
