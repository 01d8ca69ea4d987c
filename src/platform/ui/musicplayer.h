#pragma once
// Music players in the program's web views. A page's `<embed>` of an audio address (an audio type,
// or no type and an audio file's name) is what a browser plug-in once played; the engine shows it
// as its own media page squeezed into the embed's box, with no control a member knows. A script on
// every page puts a player of our own in its place in the live document, of the embed's size, with
// play and pause, a seek bar, the time and a mute button, playing the address as the embed's
// attributes ask (autostart, loop as a play count with -1 for ever, volume); an embed that is
// hidden plays with no control. The page's markup stays as it is on disk; pages without such an
// embed are not touched.
class QWebEngineProfile;

void InstallMusicPlayers(QWebEngineProfile* profile);
