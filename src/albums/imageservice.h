#pragma once
// One operation of the album windows on the image web service imgser001.
#include "foundation/changecall.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

// Calls method for the logged-in member (name, credential and server prefix, then args) with the
// window's please-wait panel shown around the call. The reply; none after a failed call, which
// the error convention has reported.
std::optional<QString> CallImageService(const QString& method, const QStringList& args, const std::function<void()>& showWait,
                                        const std::function<void()>& hideWait);
// The same for a call that changes the member's albums: sent through change (SendChange), so that
// a change whose answer was lost is looked for by look, and found gives the reply it stands for.
std::optional<QString> ChangeOnImageService(ChangeCall& change, const QString& method, const QStringList& args,
                                            const ChangeCall::LookUp& look, const std::function<QString()>& found,
                                            const std::function<void()>& showWait, const std::function<void()>& hideWait);

// BuildAlbumDir of the album name through creation: after a lost answer the album is looked for in
// the service's album list; listed, it counts as created, its creation time the stamp of the reply.
std::optional<QString> BuildAlbumOnService(ChangeCall& creation, const QString& name, const std::function<void()>& showWait,
                                           const std::function<void()>& hideWait);
// DelDir of the album name through deletion: after a lost answer, an album no longer listed counts
// as deleted.
std::optional<QString> DeleteAlbumOnService(ChangeCall& deletion, const QString& name, const std::function<void()>& showWait,
                                            const std::function<void()>& hideWait);
