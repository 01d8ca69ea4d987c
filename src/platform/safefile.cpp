#include "platform/safefile.h"

#include "platform/vberror.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QThread>

#include <atomic>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <dirent.h>
#include <fcntl.h>
#include <mutex>
#include <sys/stat.h>
#include <unistd.h>

namespace paths {

namespace {

// The test seams: which target fails at which step, and whose syncs are counted. The flags keep
// the lock off the ordinary path.
struct Fault {
    std::atomic<bool> active{false};
    std::mutex lock;
    QString target;
    SafeWriteStep step = SafeWriteStep::Open;
    std::atomic<bool> counting{false};
    QString countedTarget;
    int syncs = 0;
    std::atomic<bool> diskFull{false};
    QString fullFolder;  // empty: everywhere
    int fullError = ENOSPC;
    QStringList refused;  // the targets the full disk refused, each once
    int writesLeft = 0;   // writes the disk still takes before it is full
    QStringList taken;    // the writes it took, in order
    QString takenTarget;  // the write under way that it took: its bytes go through
    std::atomic<bool> killing{false};
    QString killFolder;      // empty: everywhere
    int killWritesLeft = 0;  // writes that reach the disk before the kill
    bool killed = false;
    QStringList killTaken;   // the writes that reached the disk, in order
};
Fault& fault() {
    static Fault f;
    return f;
}

QString canonicalTarget(const QString& path) { return QDir::cleanPath(QFileInfo(path).absoluteFilePath()); }

// The one place a safe write reaches the disk: fsync, or fdatasync where only the data matters.
bool syncToDisk(int fd, const QString& target, bool dataOnly) {
    if ((dataOnly ? ::fdatasync(fd) : ::fsync(fd)) != 0) return false;
    Fault& f = fault();
    if (f.counting.load(std::memory_order_acquire)) {
        std::lock_guard<std::mutex> guard(f.lock);
        if (f.counting.load(std::memory_order_relaxed) && f.countedTarget == canonicalTarget(target)) ++f.syncs;
    }
    return true;
}

// The full-disk seam's errno for a write to path, 0 when the write may go ahead.
int fullDiskError(const QString& path) {
    Fault& f = fault();
    if (!f.diskFull.load(std::memory_order_acquire)) return 0;
    std::lock_guard<std::mutex> guard(f.lock);
    if (!f.diskFull.load(std::memory_order_relaxed)) return 0;
    if (!f.fullFolder.isEmpty() && !canonicalTarget(path).startsWith(f.fullFolder + QLatin1Char('/'))) return 0;
    return f.fullError;
}
// Where the seam makes a write fail: a full disk lets the file be made and refuses its bytes; a
// refusal (no permission) lets nothing be made.
int fullDiskErrorAt(const QString& path, SafeWriteStep step) {
    const int error = fullDiskError(path);
    if (!error) return 0;
    Fault& f = fault();
    const QString target = canonicalTarget(path);
    std::lock_guard<std::mutex> guard(f.lock);
    // Every write opens first: there the disk decides whether it still has room for this one.
    if (step == SafeWriteStep::Open) {
        f.takenTarget.clear();
        if (f.writesLeft > 0) {
            --f.writesLeft;
            f.taken << target;
            f.takenTarget = target;
            return 0;
        }
    } else if (f.takenTarget == target) {
        return 0;
    }
    if ((error == ENOSPC) != (step == SafeWriteStep::Write)) return 0;
    if (!f.refused.contains(target)) f.refused << target;
    return error;
}

// The kill seam: whether the program counts as killed for a change of path (a write when
// opening, else a removal), taking the write when the disk still takes one.
bool killedFor(const QString& path, bool opening) {
    Fault& f = fault();
    if (!f.killing.load(std::memory_order_acquire)) return false;
    std::lock_guard<std::mutex> guard(f.lock);
    if (!f.killing.load(std::memory_order_relaxed)) return false;
    const QString target = canonicalTarget(path);
    if (!f.killFolder.isEmpty() && !target.startsWith(f.killFolder + QLatin1Char('/'))) return false;
    if (f.killed) return true;
    if (f.killWritesLeft > 0) {
        if (opening) {
            --f.killWritesLeft;
            f.killTaken << target;
        }
        return false;
    }
    // The first change after the writes taken: a write, or a removal after the last of them.
    f.killed = true;
    return true;
}

// After a rename: the folder's entry reaches the disk, or a power cut may bring the old file back.
void syncFolderOf(const QString& target) {
    const QByteArray folder = QFile::encodeName(QFileInfo(target).absolutePath());
    const int fd = ::open(folder.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    syncToDisk(fd, target, false);
    ::close(fd);
}

// "<name>.~tavolin-XXXXXX" in the target's folder, the name cut short (at a whole character) where
// the whole would pass the file system's limit on a name. The marker is what the start-up sweep
// goes by: no file of the member's or the service's is named so, whatever stands beside it.
constexpr char kMarker[] = ".~tavolin-";
constexpr qsizetype kMarkerSize = sizeof kMarker - 1;
constexpr qsizetype kSuffix = kMarkerSize + 6;

bool isNameLetter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9'); }

QByteArray temporaryName(const QByteArray& target) {
    static const char kLetters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    const qsizetype slash = target.lastIndexOf('/');
    const QByteArray folder = target.left(slash + 1);
    QByteArray name = target.mid(slash + 1);
    if (name.size() + kSuffix > NAME_MAX) {
        qsizetype cut = NAME_MAX - kSuffix;
        while (cut > 0 && (uchar(name[cut]) & 0xC0) == 0x80) --cut;  // not inside a UTF-8 sequence
        name.truncate(cut);
    }
    QByteArray out = folder + name + kMarker;
    for (int i = 0; i < 6; ++i) out += kLetters[QRandomGenerator::global()->bounded(int(sizeof kLetters - 1))];
    return out;
}

// A name the writer gave: something, the marker, six letters or digits.
bool isTemporaryName(const QByteArray& name) {
    if (name.size() <= kSuffix || !name.mid(name.size() - kSuffix, kMarkerSize).startsWith(kMarker)) return false;
    for (qsizetype i = name.size() - 6; i < name.size(); ++i)
        if (!isNameLetter(name[i])) return false;
    return true;
}

void removeLeftoversIn(const QByteArray& folder, bool recursive, int& removed) {
    DIR* dir = ::opendir(folder.constData());
    if (!dir) return;
    QList<QByteArray> temporaries, folders;
    while (const dirent* entry = ::readdir(dir)) {
        const QByteArray name(entry->d_name);
        if (name == "." || name == "..") continue;
        struct stat st;
        if (::fstatat(::dirfd(dir), entry->d_name, &st, AT_SYMLINK_NOFOLLOW) != 0) continue;
        if (S_ISREG(st.st_mode) && isTemporaryName(name)) temporaries.append(name);
        else if (S_ISDIR(st.st_mode)) folders.append(name);
    }
    ::closedir(dir);
    for (const QByteArray& name : std::as_const(temporaries))
        if (::unlink((folder + '/' + name).constData()) == 0) ++removed;
    if (recursive)
        for (const QByteArray& name : std::as_const(folders)) removeLeftoversIn(folder + '/' + name, true, removed);
}

}  // namespace

namespace {

// 0 or errno, ENOSPC for a write that wrote nothing.
int writeAll(int fd, const QByteArray& bytes) {
    const char* data = bytes.constData();
    qsizetype left = bytes.size();
    while (left > 0) {
        const ssize_t n = ::write(fd, data, size_t(left));
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return n < 0 ? errno : ENOSPC;
        data += n;
        left -= n;
    }
    return 0;
}

int failed(SafeWriteStep* at, SafeWriteStep step, int error) {
    if (at) *at = step;
    return error;
}

std::atomic<PlacedFileListener>& placedListener() {
    static std::atomic<PlacedFileListener> listener{nullptr};
    return listener;
}

}  // namespace

void SetPlacedFileListener(PlacedFileListener listener) { placedListener().store(listener); }

int AppendToFile(const QString& path, const QByteArray& bytes, SafeWriteStep* step) {
    if (killedFor(path, true)) return 0;
    if (const int error = fullDiskErrorAt(path, SafeWriteStep::Open)) return failed(step, SafeWriteStep::Open, error);
    const int fd = ::open(QFile::encodeName(path).constData(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0666);
    if (fd < 0) return failed(step, SafeWriteStep::Open, errno);
    const off_t start = ::lseek(fd, 0, SEEK_END);
    int error = fullDiskErrorAt(path, SafeWriteStep::Write);
    if (!error) error = writeAll(fd, bytes);
    SafeWriteStep at = SafeWriteStep::Write;
    if (!error && !syncToDisk(fd, path, true)) {
        error = errno;
        at = SafeWriteStep::Sync;
    }
    if (error && start >= 0) [[maybe_unused]] const int cut = ::ftruncate(fd, start);
    ::close(fd);
    return error ? failed(step, at, error) : 0;
}

int WriteFreshPrivateFile(const QString& path, const QByteArray& bytes, SafeWriteStep* step) {
    if (killedFor(path, true)) return 0;
    if (const int error = fullDiskErrorAt(path, SafeWriteStep::Open)) return failed(step, SafeWriteStep::Open, error);
    const QByteArray native = QFile::encodeName(path);
    if (::unlink(native.constData()) != 0 && errno != ENOENT) return failed(step, SafeWriteStep::Open, errno);
    const int fd = ::open(native.constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0) return failed(step, SafeWriteStep::Open, errno);
    int error = fullDiskErrorAt(path, SafeWriteStep::Write);
    if (!error) error = writeAll(fd, bytes);
    if (error) {
        ::close(fd);
        return failed(step, SafeWriteStep::Write, error);
    }
    if (::close(fd) != 0) return failed(step, SafeWriteStep::Close, errno);
    return 0;
}

int RemoveSafeWriteLeftovers(const QString& folder, bool recursive) {
    int removed = 0;
    removeLeftoversIn(QFile::encodeName(folder), recursive, removed);
    return removed;
}

SafeFileWriter::~SafeFileWriter() { abort(); }

bool SafeFileWriter::open(const QString& target) {
    abort();
    m_target = target;
    m_temporary.clear();
    if (killedFor(target, true)) {
        m_void = true;
        return true;
    }
    if (injectedFault(SafeWriteStep::Open)) return fail(SafeWriteStep::Open, EIO);
    if (const int error = fullDiskErrorAt(target, SafeWriteStep::Open)) return fail(SafeWriteStep::Open, error);
    const QByteArray encoded = QFile::encodeName(target);
    // O_EXCL never takes over a file that is already there; another name is tried instead.
    for (int attempt = 0; attempt < 100; ++attempt) {
        const QByteArray name = temporaryName(encoded);
        m_fd = ::open(name.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (m_fd >= 0) {
            m_temporary = name;
            return true;
        }
        if (errno != EEXIST) break;
    }
    return fail(SafeWriteStep::Open, errno);
}

bool SafeFileWriter::write(const char* data, qint64 size) {
    if (m_void) return true;
    if (m_fd < 0) return fail(SafeWriteStep::Write, EBADF);
    if (injectedFault(SafeWriteStep::Write)) return fail(SafeWriteStep::Write, EIO);
    if (const int error = fullDiskErrorAt(m_target, SafeWriteStep::Write)) return fail(SafeWriteStep::Write, error);
    while (size > 0) {
        const ssize_t n = ::write(m_fd, data, size_t(size));
        if (n < 0) {
            if (errno == EINTR) continue;
            return fail(SafeWriteStep::Write, errno);
        }
        if (n == 0) return fail(SafeWriteStep::Write, ENOSPC);
        data += n;
        size -= n;
    }
    return true;
}

bool SafeFileWriter::commit() {
    if (m_void) {
        m_void = false;
        return true;
    }
    if (m_fd < 0) return fail(SafeWriteStep::Sync, EBADF);
    if (injectedFault(SafeWriteStep::Sync)) return fail(SafeWriteStep::Sync, EIO);
    if (m_durable && !syncToDisk(m_fd, m_target, false)) return fail(SafeWriteStep::Sync, errno);
    // close() releases the descriptor even when it reports an error; EINTR loses nothing here,
    // since the data is already on disk.
    const int closed = ::close(m_fd);
    const int closeError = errno;
    m_fd = -1;
    if (injectedFault(SafeWriteStep::Close)) return fail(SafeWriteStep::Close, EIO);
    if (closed != 0 && closeError != EINTR) return fail(SafeWriteStep::Close, closeError);
    // rename(2) replaces the target atomically: there is no moment without a whole file.
    if (injectedFault(SafeWriteStep::Rename)) return fail(SafeWriteStep::Rename, EIO);
    if (std::rename(m_temporary.constData(), QFile::encodeName(m_target).constData()) != 0)
        return fail(SafeWriteStep::Rename, errno);
    m_temporary.clear();
    if (m_durable) syncFolderOf(m_target);
    // The program's copies are held on its own thread only (the service a test runs beside it
    // writes on another).
    const PlacedFileListener listener = placedListener().load();
    if (listener && QCoreApplication::instance() && QThread::currentThread() == QCoreApplication::instance()->thread())
        listener(m_target);
    return true;
}

void SafeFileWriter::abort() {
    m_void = false;
    if (m_fd >= 0) {
        ::close(m_fd);
        m_fd = -1;
    }
    if (!m_temporary.isEmpty()) ::unlink(m_temporary.constData());
    m_temporary.clear();
}

QString SafeFileWriter::temporaryPath() const { return QFile::decodeName(m_temporary); }

int SafeFileWriter::errorNumber() const {
    // A full disk and a refusal are what they are, whichever step met them.
    switch (m_osError) {
    case ENOSPC:
    case EDQUOT: return VbError::DiskFull;
    case EACCES:
    case EPERM:
    case EROFS: return VbError::PermissionDenied;
    default: break;
    }
    switch (m_failedStep) {
    case SafeWriteStep::Open: return VbError::PathNotFound;
    case SafeWriteStep::Write:
    case SafeWriteStep::Sync:
    case SafeWriteStep::Close: return VbError::DiskFull;
    case SafeWriteStep::Rename: return VbError::PathFileAccess;
    }
    return VbError::PathFileAccess;
}

bool SafeFileWriter::fail(SafeWriteStep step, int osError) {
    m_failedStep = step;
    m_osError = osError;
    abort();
    return false;
}

bool SafeFileWriter::injectedFault(SafeWriteStep step) const {
    Fault& f = fault();
    if (!f.active.load(std::memory_order_acquire)) return false;
    std::lock_guard<std::mutex> guard(f.lock);
    return f.active.load(std::memory_order_relaxed) && f.step == step && f.target == canonicalTarget(m_target);
}

SafeWriteFault::SafeWriteFault(const QString& target, SafeWriteStep step) {
    Fault& f = fault();
    std::lock_guard<std::mutex> guard(f.lock);
    f.target = canonicalTarget(target);
    f.step = step;
    f.active.store(true, std::memory_order_release);
}

SafeWriteFault::~SafeWriteFault() {
    Fault& f = fault();
    std::lock_guard<std::mutex> guard(f.lock);
    f.active.store(false, std::memory_order_release);
    f.target.clear();
}

FullDiskFault::FullDiskFault(const QString& folder, int osError, int writesTaken) {
    Fault& f = fault();
    std::lock_guard<std::mutex> guard(f.lock);
    f.fullFolder = folder.isEmpty() ? QString() : canonicalTarget(folder);
    f.fullError = osError;
    f.refused.clear();
    f.writesLeft = writesTaken;
    f.taken.clear();
    f.takenTarget.clear();
    f.diskFull.store(true, std::memory_order_release);
}

FullDiskFault::~FullDiskFault() {
    Fault& f = fault();
    std::lock_guard<std::mutex> guard(f.lock);
    f.diskFull.store(false, std::memory_order_release);
    f.fullFolder.clear();
    f.refused.clear();
    f.writesLeft = 0;
    f.taken.clear();
    f.takenTarget.clear();
}

QStringList FullDiskFault::refused() const {
    Fault& f = fault();
    std::lock_guard<std::mutex> guard(f.lock);
    return f.refused;
}

QStringList FullDiskFault::taken() const {
    Fault& f = fault();
    std::lock_guard<std::mutex> guard(f.lock);
    return f.taken;
}

bool RemoveFile(const QString& path) {
    if (killedFor(path, false)) return true;
    return QFile::remove(path);
}

KillAfterWrites::KillAfterWrites(const QString& folder, int writesTaken) {
    Fault& f = fault();
    std::lock_guard<std::mutex> guard(f.lock);
    f.killFolder = folder.isEmpty() ? QString() : canonicalTarget(folder);
    f.killWritesLeft = writesTaken;
    f.killed = false;
    f.killTaken.clear();
    f.killing.store(true, std::memory_order_release);
}

KillAfterWrites::~KillAfterWrites() {
    Fault& f = fault();
    std::lock_guard<std::mutex> guard(f.lock);
    f.killing.store(false, std::memory_order_release);
    f.killFolder.clear();
    f.killed = false;
    f.killTaken.clear();
}

bool KillAfterWrites::killed() const {
    Fault& f = fault();
    std::lock_guard<std::mutex> guard(f.lock);
    return f.killed;
}

QStringList KillAfterWrites::taken() const {
    Fault& f = fault();
    std::lock_guard<std::mutex> guard(f.lock);
    return f.killTaken;
}

SafeWriteSyncCount::SafeWriteSyncCount(const QString& target) {
    Fault& f = fault();
    std::lock_guard<std::mutex> guard(f.lock);
    f.countedTarget = canonicalTarget(target);
    f.syncs = 0;
    f.counting.store(true, std::memory_order_release);
}

SafeWriteSyncCount::~SafeWriteSyncCount() {
    Fault& f = fault();
    std::lock_guard<std::mutex> guard(f.lock);
    f.counting.store(false, std::memory_order_release);
    f.countedTarget.clear();
}

int SafeWriteSyncCount::syncs() const {
    Fault& f = fault();
    std::lock_guard<std::mutex> guard(f.lock);
    return f.syncs;
}

}  // namespace paths
