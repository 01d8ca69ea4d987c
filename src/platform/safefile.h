#pragma once
// Replacing a file so that the old one stays whole until the new one is complete. Every local data
// file, whether written at once or streamed in pieces, goes through this one writer.
#include <QByteArray>
#include <QString>
#include <QStringList>

#include <cerrno>

namespace paths {

// The steps of a safe write, as a failure names them.
enum class SafeWriteStep { Open, Write, Sync, Close, Rename };

// Streams a new version of a file into a temporary file of a unique name ("<name>.~tavolin-XXXXXX")
// in the target's folder, so no stored file, not even one named "<name>.tmp", is ever taken for it.
// commit() syncs the temporary to disk and renames it over the target in one step. Every step is
// checked; on any failure, on abort() and on destruction before a commit the temporary is removed
// and the target stays as it was. Writes go straight to the kernel: there is no buffer of ours to
// flush, and the sync puts them on the disk.
class SafeFileWriter {
public:
    SafeFileWriter() = default;
    ~SafeFileWriter();
    SafeFileWriter(const SafeFileWriter&) = delete;
    SafeFileWriter& operator=(const SafeFileWriter&) = delete;

    // Creates the temporary beside the target. False when it cannot (a missing or unwritable
    // folder); an earlier uncommitted version is dropped first.
    bool open(const QString& target);
    // Appends to the new version. False, with the temporary removed, when the bytes cannot all
    // be written (or nothing is open).
    bool write(const char* data, qint64 size);
    bool write(const QByteArray& bytes) { return write(bytes.constData(), bytes.size()); }
    // Syncs, closes and renames the temporary over the target, then syncs the folder so that the
    // rename itself survives a power cut. False, with the temporary removed and the old file
    // untouched, when any step before the rename fails (or nothing is open); a folder that cannot
    // be synced after the rename leaves the new file in place and is not a failure.
    bool commit();
    // Drops the new version: the temporary goes, the target stays as it was.
    void abort();
    // Off: commit() renames without syncing first. Still never a half-written target, but after a
    // power cut the file may come back empty or short; for copies that can be fetched again.
    void setDurable(bool durable) { m_durable = durable; }

    bool isOpen() const { return m_fd >= 0 || m_void; }
    const QString& target() const { return m_target; }
    // The temporary's path while open; empty otherwise.
    QString temporaryPath() const;
    // After a false: the step that failed, errno of it, and the runtime's error number for it
    // (61 disk full for a full disk and 70 permission denied for a refusal at any step; else 76
    // path not found for Open, 61 disk full for Write, Sync and Close, 75 path/file access error
    // for Rename).
    SafeWriteStep failedStep() const { return m_failedStep; }
    int osError() const { return m_osError; }
    int errorNumber() const;

private:
    bool fail(SafeWriteStep step, int osError);
    bool injectedFault(SafeWriteStep step) const;

    QString m_target;
    QByteArray m_temporary;  // as the file system names it, for unlink and rename
    int m_fd = -1;
    bool m_void = false;  // the kill seam: the program counts as killed, nothing reaches the disk
    bool m_durable = true;
    SafeWriteStep m_failedStep = SafeWriteStep::Open;
    int m_osError = 0;
};

// The two writes that cannot replace a whole file. Each writes all the bytes and returns 0, or the
// errno of the step that failed (ENOSPC for a write that wrote nothing) with that step in *step.
// AppendToFile: appends to the file (created when missing) and syncs the data; the bytes of a
// failed append are cut off again, so the next append does not join them.
int AppendToFile(const QString& path, const QByteArray& bytes, SafeWriteStep* step = nullptr);
// WriteFreshPrivateFile: writes a file of a fixed name in a folder others may share: whatever stands
// at that name (a file, a link) is removed, never followed, and the new file is the owner's alone.
int WriteFreshPrivateFile(const QString& path, const QByteArray& bytes, SafeWriteStep* step = nullptr);

// Removes the temporaries that interrupted safe writes (a killed program) left in folder and, when
// recursive, in the folders below it: regular files whose names end in the writer's marker
// (".~tavolin-" and six ASCII letters or digits), whether their targets stand beside them or not
// (a first write cut short has none). Symbolic links are neither removed nor followed; nothing
// else is touched, whatever its name looks like. Only while no write can be under way (the
// single-instance lock held, at start). Returns how many went.
int RemoveSafeWriteLeftovers(const QString& folder, bool recursive);

// Test seam: while one lives, every safe write to `target` fails at `step` with EIO, exactly as
// when the file system refuses that step, so tests reach the failure paths even as root, where
// no folder is unwritable. One at a time; it ends with its scope.
class SafeWriteFault {
public:
    SafeWriteFault(const QString& target, SafeWriteStep step);
    ~SafeWriteFault();
    SafeWriteFault(const SafeWriteFault&) = delete;
    SafeWriteFault& operator=(const SafeWriteFault&) = delete;
};

// Test seam: while one lives, every local write under `folder` (every write anywhere when it is
// empty) fails as the file system would: with ENOSPC, a full disk, the temporary is made and its
// first write fails; with any other errno (EACCES for a folder the member may not write) nothing
// can be created. Safe writes, appends and fresh private files alike. With writesTaken, the disk
// takes that many writes first and fills up then, so a save of several files meets the refusal at
// each of its writes in turn. One at a time; it ends with its scope.
class FullDiskFault {
public:
    explicit FullDiskFault(const QString& folder = QString(), int osError = ENOSPC, int writesTaken = 0);
    ~FullDiskFault();
    FullDiskFault(const FullDiskFault&) = delete;
    FullDiskFault& operator=(const FullDiskFault&) = delete;
    // The files whose writes it refused so far, each once, as clean absolute paths: a write that
    // went round the writers is not among them.
    QStringList refused() const;
    // The writes it took before it filled up, in order, as clean absolute paths.
    QStringList taken() const;
};

// Removes a file that a save no longer names (QFile::remove), through the kill seam below.
bool RemoveFile(const QString& path);

// Test seam: while one lives, the program counts as killed (kill -9) once `writesTaken` writes
// under `folder` (everywhere when empty) have reached the disk: from the next write or removal
// through RemoveFile on, nothing reaches the disk (each reported done, so the save runs on as the
// program would have). The disk is then as a kill at that write would leave it, the
// temporaries aside (the start-up sweep removes those by their marker). A save of several files
// is stopped at each of its writes in turn. One at a time; it ends with its scope.
class KillAfterWrites {
public:
    KillAfterWrites(const QString& folder, int writesTaken);
    ~KillAfterWrites();
    KillAfterWrites(const KillAfterWrites&) = delete;
    KillAfterWrites& operator=(const KillAfterWrites&) = delete;
    // Whether a write met the kill.
    bool killed() const;
    // The writes that reached the disk, in order, as clean absolute paths.
    QStringList taken() const;
};

// Test seam: while one lives, counts the syncs to disk made for `target` (a durable commit, an
// append, the folder's sync after a rename), so that a writer that stopped syncing fails a test. One at a time; it ends with its
// scope.
class SafeWriteSyncCount {
public:
    explicit SafeWriteSyncCount(const QString& target);
    ~SafeWriteSyncCount();
    SafeWriteSyncCount(const SafeWriteSyncCount&) = delete;
    SafeWriteSyncCount& operator=(const SafeWriteSyncCount&) = delete;
    int syncs() const;
};

// Told of each file a safe write put in place on the program's own thread: the file is newer than
// any copy of it held in memory, and the disk takes writes again. One listener, set by the held
// copies once they hold one, so the writer needs to know nothing of them.
using PlacedFileListener = void (*)(const QString& path);
void SetPlacedFileListener(PlacedFileListener listener);

}  // namespace paths
