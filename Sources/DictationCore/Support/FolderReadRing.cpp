/*
 * Reads a batch of small files from an open folder through io_uring, with a few system calls for
 * the whole batch. Setup creates the ring, maps the memory shared with the kernel, registers a
 * file table and allocates one buffer; any refusal by the kernel gives no ring. A read queues a
 * chain of requests for each file, submits them all, then collects the completions and copies each
 * file's bytes out. The positions in the shared queues are plain state of the ring, so one ring
 * serves one read at a time. After a read returns false the ring must be dropped, not used again.
 */
#include "Support/FolderReadRing.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <fcntl.h>
#include <linux/io_uring.h>
#include <sys/mman.h>
#include <sys/syscall.h>
#include <unistd.h>
#include <utility>

namespace zorvi {

namespace {

// Each file takes three linked requests: open, read, close.
constexpr unsigned ringRequestsPerFile = 3;
// The values double as offsets within a file's three queue entries, so their order is the order in
// which the linked requests run.
enum class RingRequest : std::uint64_t { open, read, close };

// Packs slot and request into the number that comes back with the completion. The read of slot 5
// is 5 * 3 + 1 = 16; 16 / 3 gives the slot again and 16 % 3 the request.
std::uint64_t ringTag(std::size_t slot, RingRequest request)
{
    return static_cast<std::uint64_t>(slot) * ringRequestsPerFile + static_cast<std::uint64_t>(request);
}

// Returns how many submissions the kernel took, or -1 with the reason in errno.
int enterRing(int ring, unsigned submit, unsigned wait, unsigned flags)
{
    return static_cast<int>(::syscall(__NR_io_uring_enter, ring, submit, wait, flags, nullptr, 0));
}

// A mapping of the ring's memory, undone with it.
struct RingMapping {
    void* at {MAP_FAILED};
    std::size_t bytes {0};

    RingMapping() = default;
    RingMapping(int ring, std::size_t size, off_t offset)
        : at(::mmap(nullptr, size, PROT_READ | PROT_WRITE, MAP_SHARED | MAP_POPULATE, ring, offset))
        , bytes(size)
    { }
    ~RingMapping()
    {
        if (at != MAP_FAILED)
            ::munmap(at, bytes);
    }
    RingMapping(RingMapping&& other) noexcept
        : at(std::exchange(other.at, MAP_FAILED))
        , bytes(other.bytes)
    { }
    // The mapping held before passes to the other object, whose destructor unmaps it.
    RingMapping& operator=(RingMapping&& other) noexcept
    {
        std::swap(at, other.at);
        std::swap(bytes, other.bytes);
        return *this;
    }

    bool mapped() const { return at != MAP_FAILED; }
    template <typename T> T* field(std::uint32_t offset) const
    {
        return reinterpret_cast<T*>(static_cast<char*>(at) + offset);
    }
};

} // namespace

// Everything the kernel may touch while requests run, kept behind one pointer so that a read can
// abandon all of it at once.
struct FolderReadRing::Mapped {
    int ring {-1};
    RingMapping submissions {};
    RingMapping completions {};
    RingMapping requests {};
    io_uring_params params {};
    // Each file's bytes land in its own stretch of `fileBytes`.
    std::unique_ptr<char[]> buffer {};

    ~Mapped()
    {
        if (ring >= 0)
            ::close(ring);
    }

    // The kernel chooses where each field lies and reports the offsets in `params` during setup,
    // so these accessors are valid only once the mappings are made.
    std::uint32_t& submissionTail() const { return *submissions.field<std::uint32_t>(params.sq_off.tail); }
    std::uint32_t submissionMask() const { return *submissions.field<std::uint32_t>(params.sq_off.ring_mask); }
    std::uint32_t* submissionOrder() const { return submissions.field<std::uint32_t>(params.sq_off.array); }
    io_uring_sqe* request(std::uint32_t index) const { return static_cast<io_uring_sqe*>(requests.at) + index; }
    std::uint32_t& completionHead() const { return *completions.field<std::uint32_t>(params.cq_off.head); }
    std::uint32_t& completionTail() const { return *completions.field<std::uint32_t>(params.cq_off.tail); }
    std::uint32_t completionMask() const { return *completions.field<std::uint32_t>(params.cq_off.ring_mask); }
    const io_uring_cqe* completion(std::uint32_t index) const
    {
        return completions.field<io_uring_cqe>(params.cq_off.cqes) + index;
    }
};

FolderReadRing::FolderReadRing(std::unique_ptr<Mapped> mapped)
    : m_mapped(std::move(mapped))
{ }

FolderReadRing::~FolderReadRing() = default;

std::unique_ptr<FolderReadRing> FolderReadRing::make()
{
    auto mapped = std::make_unique<Mapped>();
    mapped->ring = static_cast<int>(::syscall(__NR_io_uring_setup, batchFiles * ringRequestsPerFile, &mapped->params));
    if (mapped->ring < 0)
        return nullptr;
    const io_uring_params& params = mapped->params;
    // The index array comes last in this mapping, so its end gives the length. The kernel may
    // round the number of entries up, hence the counts from `params` rather than the number asked
    // for.
    mapped->submissions = RingMapping(
        mapped->ring, params.sq_off.array + params.sq_entries * sizeof(std::uint32_t), IORING_OFF_SQ_RING);
    mapped->completions
        = RingMapping(mapped->ring, params.cq_off.cqes + params.cq_entries * sizeof(io_uring_cqe), IORING_OFF_CQ_RING);
    mapped->requests = RingMapping(mapped->ring, params.sq_entries * sizeof(io_uring_sqe), IORING_OFF_SQES);
    if (!mapped->submissions.mapped() || !mapped->completions.mapped() || !mapped->requests.mapped())
        return nullptr;
    // Files opened into the ring's own table never take a descriptor of the
    // process, so a batch cannot run it out of them; a kernel too old for
    // such a table gives no ring at all.
    io_uring_rsrc_register table {};
    table.nr = batchFiles;
    table.flags = IORING_RSRC_REGISTER_SPARSE;
    if (::syscall(__NR_io_uring_register, mapped->ring, IORING_REGISTER_FILES2, &table, sizeof table) < 0)
        return nullptr;
    mapped->buffer.reset(new char[batchFiles * fileBytes]);
    return std::unique_ptr<FolderReadRing>(new FolderReadRing(std::move(mapped)));
}

bool FolderReadRing::read(int folder, std::span<const std::string> names, std::span<FileSystemPort::FolderFile> into)
{
    Mapped& ring = *m_mapped;
    const std::size_t count = std::min({names.size(), into.size(), batchFiles});
    const std::uint32_t tail = ring.submissionTail();
    const std::uint32_t mask = ring.submissionMask();
    const auto queue = [&](std::size_t slot, RingRequest kind) {
        // Positions run on from batch to batch and the mask wraps them into the ring. With a mask
        // of 255 and the tail at 380, the read of slot 2 is 380 + 6 + 1 = 387, entry 131.
        const std::uint32_t index
            = (tail + static_cast<std::uint32_t>(slot * ringRequestsPerFile) + static_cast<std::uint32_t>(kind)) & mask;
        io_uring_sqe* request = ring.request(index);
        // Entries are used again by later batches, so fields left from an earlier request must not
        // linger.
        std::memset(request, 0, sizeof *request);
        request->user_data = ringTag(slot, kind);
        ring.submissionOrder()[index] = index;
        return request;
    };
    for (std::size_t slot = 0; slot < count; ++slot) {
        into[slot].read = false;
        // The flags of the careful read less the close on exec, which a file
        // in the ring's table never needs and the kernel refuses for one.
        io_uring_sqe* open = queue(slot, RingRequest::open);
        open->opcode = IORING_OP_OPENAT;
        open->fd = folder;
        open->addr = reinterpret_cast<std::uintptr_t>(names[slot].c_str());
        open->open_flags = O_RDONLY | O_NONBLOCK | O_NOCTTY | O_NOATIME;
        // Counts from one, as zero means an ordinary descriptor, while the read below names the
        // same table entry counting from zero: slot 0 is opened as 1 and read as 0.
        open->file_index = static_cast<std::uint32_t>(slot + 1);
        // A failed open cancels the rest of its chain, so the file simply stays unread.
        open->flags = IOSQE_IO_LINK;
        // A short read is the usual end of a small file: it must not cancel the close.
        io_uring_sqe* read = queue(slot, RingRequest::read);
        read->opcode = IORING_OP_READ;
        read->fd = static_cast<std::int32_t>(slot);
        read->addr = reinterpret_cast<std::uintptr_t>(ring.buffer.get() + slot * fileBytes);
        read->len = fileBytes;
        read->flags = IOSQE_FIXED_FILE | IOSQE_IO_HARDLINK;
        // Carries no link flag, which ends the chain here: one file's failure does not cancel the
        // next file's open.
        io_uring_sqe* close = queue(slot, RingRequest::close);
        close->opcode = IORING_OP_CLOSE;
        close->file_index = static_cast<std::uint32_t>(slot + 1);
    }
    const auto total = static_cast<unsigned>(count * ringRequestsPerFile);
    // The release order makes the filled entries visible to the kernel before the tail that
    // announces them.
    std::atomic_ref(ring.submissionTail()).store(tail + total, std::memory_order_release);

    // The kernel may take fewer requests than offered. On an error or no progress the loop stops,
    // and only what was taken is waited for below.
    unsigned submitted = 0;
    while (submitted < total) {
        const int taken = enterRing(ring.ring, total - submitted, 0, 0);
        if (taken < 0 && errno == EINTR)
            continue;
        if (taken <= 0)
            break;
        submitted += static_cast<unsigned>(taken);
    }
    unsigned completed = 0;
    // Each request taken posts one completion, cancelled ones included, and those of different
    // files may arrive in any order.
    while (completed < submitted) {
        std::uint32_t head = ring.completionHead();
        const std::uint32_t end = std::atomic_ref(ring.completionTail()).load(std::memory_order_acquire);
        for (; head != end; ++head, ++completed) {
            const io_uring_cqe* done = ring.completion(head & ring.completionMask());
            const std::size_t slot = done->user_data / ringRequestsPerFile;
            const bool isRead = done->user_data % ringRequestsPerFile == static_cast<std::uint64_t>(RingRequest::read);
            // A read that fills the whole stretch may have left more of the file behind, so it
            // does not count. A result of zero is an empty file and does.
            if (isRead && done->res >= 0 && static_cast<std::size_t>(done->res) < fileBytes && slot < count) {
                into[slot].bytes.assign(ring.buffer.get() + slot * fileBytes, static_cast<std::size_t>(done->res));
                into[slot].read = true;
            }
        }
        // Gives the entries back to the kernel, which may overwrite them from here on, so it comes
        // after the bytes are copied out.
        std::atomic_ref(ring.completionHead()).store(head, std::memory_order_release);
        if (completed >= submitted)
            break;
        // Sleeps until the remaining completions are there. An interruption or a busy kernel just
        // leads to another look at the queue.
        if (enterRing(ring.ring, 0, submitted - completed, IORING_ENTER_GETEVENTS) < 0 && errno != EINTR
            && errno != EAGAIN && errno != EBUSY) {
            // Requests still running may yet write into the buffer: it is
            // left to them rather than freed, and the ring is given up.
            static_cast<void>(m_mapped.release());
            break;
        }
    }
    // True says that the ring is idle and fit for another batch, not that every file was read;
    // that is told by each file's own flag.
    if (submitted == total && completed == total)
        return true;
    // Requests never taken stay queued with pointers to this caller's names, so the ring cannot
    // serve another batch. Clearing the flags has the caller read the whole batch by other means.
    for (std::size_t slot = 0; slot < count; ++slot)
        into[slot].read = false;
    return false;
}

} // namespace zorvi
