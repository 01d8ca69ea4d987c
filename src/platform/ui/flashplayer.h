#pragma once
// Flash in the program's web views: a Flash player for browsers (npm's @ruffle-rs/ruffle, shipped in
// the shared data's "ruffle" folder when the build found it) served through a scheme of our own,
// and a small script on every page that loads it only where the page holds Flash content. Pages
// keep their Flash markup as it is; without the player's files Flash shows as an empty box.
#include <QString>

class QWebEngineProfile;

// The scheme the player's files are served under ("tavolin-flash://player/ruffle.js").
inline constexpr char kFlashPlayerScheme[] = "tavolin-flash";

// Registers the scheme with the browser engine. Called once, before the QApplication exists.
void RegisterFlashPlayerScheme();
// The folder of the player's files, or the empty text when they are not installed.
QString FlashPlayerFolder();
// Serves the player's files under the scheme and adds the loading script to the profile's pages;
// nothing when the player is not installed or the scheme was not registered. Returns whether the
// player is in place.
bool InstallFlashPlayer(QWebEngineProfile* profile);
// Takes the player away from the profile again (benchmarks: the pages as they are without it).
void RemoveFlashPlayer(QWebEngineProfile* profile);
// What the pages have asked of the player's scheme so far (tests and benchmarks: a page without
// Flash asks for nothing). A page that loads the player asks for its WebAssembly and then for its
// movie, every time; the player's two scripts a renderer may take from its own cache instead, while
// a page it showed before still holds them, so a page asks for two to four files.
struct FlashPlayerRequests {
    int files = 0;        // every request: the scripts, the WebAssembly and the movies
    int webAssembly = 0;  // the player's WebAssembly
    int movies = 0;       // the pages' movies
};
FlashPlayerRequests FlashPlayerRequestCounts();
