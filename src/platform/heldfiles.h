#pragma once
// Files the program makes again whenever they are missing (its caches, the pages it shows) that a
// disk refused: their bytes are held in memory for the rest of the run, and whoever reads such a
// file (the cache readers, the web views loading a local page) finds the held copy first.
#include <QByteArray>
#include <QString>

// Holds the bytes as the file's content for the run. Copies beyond a bound are not kept: the
// oldest goes, and its file reads as missing (never as the older file the disk may still hold).
void HoldFileCopy(const QString& path, const QByteArray& bytes);
// The copy held for the file: nullptr when none is (the file on disk is the content); an empty
// array, for which MissingHeldCopy is true, when the file reads as missing.
const QByteArray* HeldFileCopy(const QString& path);
bool MissingHeldCopy(const QByteArray* copy);
// The file's content is on disk again, or the file is gone: no copy is held.
void ForgetHeldFile(const QString& path);
// The disk took a write: the copies held are written to their files (as scratch files, made again
// when lost), and each one written is no longer held. Those the disk still refuses stay held.
// Every safe write that succeeds starts it; a write it makes itself does not start it again.
void WriteHeldCopiesBack();
// A new run holds no copies.
void ForgetHeldFiles();
