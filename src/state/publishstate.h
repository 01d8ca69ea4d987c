#pragma once
// The site's publish of this run whose answer was lost, kept past the window that sent it: every
// publish sends the whole site, so the next one, from any window, first looks at what the service
// holds and is not sent again when it is there.
#include "foundation/changecall.h"
#include "platform/statereset.h"

inline ChangeCall SitePublication;

inline void ResetSitePublication() { SitePublication = ChangeCall(); }
inline const bool sitePublicationRegistered = RegisterStateReset(&ResetSitePublication);
