#include "platform/heldfiles.h"

#include "platform/paths.h"
#include "platform/safefile.h"
#include "platform/statereset.h"

#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QList>
#include <QSet>

namespace {

// Held copies beyond this many bytes are not kept, so a long run on a full disk does not fill the
// memory too.
constexpr qint64 kHeldBytesLimit = 64 * 1024 * 1024;

struct Held {
    QHash<QString, QByteArray> copies;
    QList<QString> order;  // oldest first
    qint64 bytes = 0;
    QSet<QString> dropped;  // files whose disk copy is older than the copy that went
};
Held& held() {
    static Held h;
    return h;
}
const bool heldRegistered = RegisterStateReset(&ForgetHeldFiles);

const QByteArray kNone;

QString key(const QString& path) { return QDir::cleanPath(path); }

void forget(const QString& k) {
    held().dropped.remove(k);
    const auto it = held().copies.constFind(k);
    if (it == held().copies.cend()) return;
    held().bytes -= it->size();
    held().copies.erase(it);
    held().order.removeOne(k);
}

void drop(const QString& k) {
    forget(k);
    held().dropped.insert(k);
}

// A file put in place is newer than any copy held of it, and the disk takes writes again: what it
// refused before goes to it now.
void afterFilePlaced(const QString& path) {
    ForgetHeldFile(path);
    WriteHeldCopiesBack();
}

}  // namespace

void HoldFileCopy(const QString& path, const QByteArray& bytes) {
    // Until a copy is held, the writer has nothing to tell.
    paths::SetPlacedFileListener(&afterFilePlaced);
    const QString k = key(path);
    forget(k);
    if (bytes.size() > kHeldBytesLimit) return drop(k);
    while (held().bytes + bytes.size() > kHeldBytesLimit && !held().order.isEmpty()) drop(held().order.first());
    held().copies.insert(k, bytes);
    held().order.append(k);
    held().bytes += bytes.size();
}

const QByteArray* HeldFileCopy(const QString& path) {
    const QString k = key(path);
    if (held().dropped.contains(k)) return &kNone;
    const auto it = held().copies.constFind(k);
    return it == held().copies.cend() ? nullptr : &*it;
}

bool MissingHeldCopy(const QByteArray* copy) { return copy == &kNone; }

void ForgetHeldFile(const QString& path) { forget(key(path)); }

void WriteHeldCopiesBack() {
    static bool writing = false;
    if (writing || held().copies.isEmpty()) return;
    writing = true;
    const QList<QString> oldestFirst = held().order;
    for (const QString& k : oldestFirst) {
        const auto it = held().copies.constFind(k);
        if (it == held().copies.cend()) continue;
        const QByteArray bytes = *it;
        QDir().mkpath(QFileInfo(k).absolutePath());
        // The first refusal ends the round: the disk is full again, and the next write tries anew.
        if (paths::WriteFileSafelyOrError(k, bytes, paths::Durability::Scratch) != 0) break;
        forget(k);
    }
    writing = false;
}

void ForgetHeldFiles() { held() = Held(); }
