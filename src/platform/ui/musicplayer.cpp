/*
 * Registers a script on a web engine profile that, from the creation of each document, watches the
 * DOM with a MutationObserver and swaps each music embed it finds for a custom element. That
 * element's shadow root holds an audio element and, unless the embed is hidden or has a width or
 * height of zero, a bar of controls driven by the audio's events. The embed's attributes set the
 * audio's volume, its number of plays and whether it starts at once, and its resolved src is
 * copied after the swap. The script takes effect for documents created after it is inserted into
 * the profile's collection.
 */
#include "platform/ui/musicplayer.h"

#include <QWebEngineProfile>
#include <QWebEngineScript>
#include <QWebEngineScriptCollection>
#include <QWebEngineSettings>

namespace {

// Set up when the document is created, so that each embed is taken as the parser adds it, before the
// engine lays it out and loads it as a media page of its own.
const char kScript[] = R"JS((function () {
  'use strict';
  var audioName = /\.(mp3|wav|wma|mid|midi|ogg|oga|m4a|aac|flac)$/i;

  function isMusic(e) {
    var type = (e.getAttribute('type') || '').trim().toLowerCase();
    if (type) return type.lastIndexOf('audio/', 0) === 0 || type === 'application/x-mplayer2';
    var src = e.getAttribute('src') || '';
    return audioName.test(src.split(/[?#]/)[0]);
  }
  function truthy(v, fallback) {
    if (v === null) return fallback;
    v = v.trim().toLowerCase();
    return !(v === 'false' || v === '0' || v === 'no' || v === 'off');
  }
  // How often the music plays: "-1", "true" or "infinite" for ever; a whole number of plays; once
  // otherwise.
  function plays(v) {
    v = (v || '').trim().toLowerCase();
    if (v === '-1' || v === 'true' || v === 'infinite') return Infinity;
    var n = parseInt(v, 10);
    return isNaN(n) || n < 1 ? 1 : n;
  }
  // A volume of zero or less is in hundredths of a decibel below full (0 is full), as the embed's
  // old player read it; above zero, a percentage.
  function gain(v) {
    var n = parseFloat(v);
    if (isNaN(n)) return 1;
    return n <= 0 ? Math.max(0, Math.pow(10, n / 2000)) : Math.min(1, n / 100);
  }
  function size(e, name, fallback) {
    var n = parseInt(e.getAttribute(name), 10);
    return isNaN(n) || n < 0 ? fallback : n;
  }
  function clock(s) {
    if (!isFinite(s) || s < 0) return '--:--';
    s = Math.floor(s);
    return Math.floor(s / 60) + ':' + ('0' + s % 60).slice(-2);
  }

  var style =
    ':host{display:inline-block;vertical-align:bottom;contain:strict}' +
    '.bar{box-sizing:border-box;width:100%;height:100%;display:flex;align-items:center;gap:6px;padding:0 8px;' +
    'background:linear-gradient(#3a3a3a,#1f1f1f);border-radius:6px;color:#eee;font:11px/1 sans-serif;' +
    'user-select:none;overflow:hidden}' +
    'button{flex:none;width:26px;height:26px;border:0;border-radius:50%;padding:0;margin:0;cursor:pointer;' +
    'background:#f2f2f2;display:flex;align-items:center;justify-content:center}' +
    'button:hover{background:#fff}button:disabled{opacity:.4;cursor:default}' +
    'button.mute{background:transparent;width:22px}' +
    'svg{width:14px;height:14px;fill:#222}button.mute svg{fill:#eee}' +
    '.play .pause-icon,.play.playing .play-icon,.mute .muted-icon,.mute.muted .sound-icon{display:none}' +
    '.play.playing .pause-icon,.mute.muted .muted-icon{display:block}' +
    '.track{flex:1;height:14px;display:flex;align-items:center;cursor:pointer;min-width:20px}' +
    '.groove{position:relative;width:100%;height:4px;border-radius:2px;background:#666}' +
    '.done{position:absolute;left:0;top:0;bottom:0;border-radius:2px;background:#6cb4ff}' +
    '.time{flex:none;white-space:nowrap;font-variant-numeric:tabular-nums}';
  var playIcon = '<svg class="play-icon" viewBox="0 0 14 14"><path d="M3 1.5v11l9.5-5.5z"/></svg>' +
                 '<svg class="pause-icon" viewBox="0 0 14 14"><path d="M2.5 1.5h3.5v11h-3.5zM8 1.5h3.5v11h-3.5z"/></svg>';
  var muteIcon = '<svg class="sound-icon" viewBox="0 0 14 14"><path d="M1 5h3l4-3.5v11l-4-3.5h-3z' +
                 'M10 4.2a4 4 0 0 1 0 5.6l-.8-.8a2.9 2.9 0 0 0 0-4z"/></svg>' +
                 '<svg class="muted-icon" viewBox="0 0 14 14"><path d="M1 5h3l4-3.5v11l-4-3.5h-3z' +
                 'M9.2 4.8l.7-.7 1.6 1.6 1.6-1.6.7.7-1.6 1.6 1.6 1.6-.7.7-1.6-1.6-1.6 1.6-.7-.7 1.6-1.6z"/></svg>';

  function take(e) {
    var audio = document.createElement('audio');
    audio.preload = 'auto';
    audio.volume = gain(e.getAttribute('volume'));
    var left = plays(e.getAttribute('loop'));
    audio.loop = left === Infinity;
    audio.addEventListener('ended', function () {
      if (audio.loop || --left < 1) return;
      audio.currentTime = 0;
      audio.play().catch(function () {});
    });
    var host = document.createElement('tavolin-music');
    var root = host.attachShadow({mode: 'open'});
    var hidden = e.hasAttribute('hidden') && truthy(e.getAttribute('hidden'), true);
    var width = size(e, 'width', 280), height = size(e, 'height', 42);
    if (hidden || width === 0 || height === 0) {
      host.style.setProperty('display', 'none', 'important');
      root.appendChild(audio);
    } else {
      host.style.width = width + 'px';
      host.style.height = height + 'px';
      root.innerHTML = '<style>' + style + '</style><div class="bar">' +
        '<button class="play" title="播放" aria-label="播放">' + playIcon + '</button>' +
        '<div class="track"><div class="groove"><div class="done"></div></div></div>' +
        '<span class="time">0:00 / --:--</span>' +
        '<button class="mute" title="静音" aria-label="静音">' + muteIcon + '</button></div>';
      root.appendChild(audio);
      var play = root.querySelector('.play'), mute = root.querySelector('.mute');
      var done = root.querySelector('.done'), time = root.querySelector('.time');
      var track = root.querySelector('.track');
      var show = function () {
        var playing = !audio.paused;
        play.classList.toggle('playing', playing);
        play.title = play.ariaLabel = playing ? '暂停' : '播放';
        mute.classList.toggle('muted', audio.muted);
        mute.title = mute.ariaLabel = audio.muted ? '取消静音' : '静音';
        var d = audio.duration;
        done.style.width = isFinite(d) && d > 0 ? (100 * audio.currentTime / d) + '%' : '0';
        time.textContent = clock(audio.currentTime) + ' / ' + clock(d);
      };
      ['play', 'pause', 'timeupdate', 'durationchange', 'volumechange', 'ended', 'emptied'].forEach(function (t) {
        audio.addEventListener(t, show);
      });
      audio.addEventListener('error', function () { play.disabled = true; play.title = '无法播放'; });
      play.addEventListener('click', function () {
        if (audio.paused) {
          if (audio.ended) left = plays(e.getAttribute('loop'));
          audio.play().catch(function () {});
        } else {
          audio.pause();
        }
      });
      mute.addEventListener('click', function () { audio.muted = !audio.muted; });
      track.addEventListener('pointerdown', function (ev) {
        var d = audio.duration, r = track.getBoundingClientRect();
        if (isFinite(d) && d > 0 && r.width > 0) audio.currentTime = d * Math.min(1, Math.max(0, (ev.clientX - r.left) / r.width));
      });
    }
    e.replaceWith(host);
    audio.src = e.src;
    if (truthy(e.getAttribute('autostart'), true)) audio.play().catch(function () {});
  }

  function look(node) {
    if (node.nodeName === 'EMBED') {
      if (isMusic(node)) take(node);
      return;
    }
    // The parser adds elements one by one; a script may add a whole tree at once.
    if (node.firstElementChild) {
      var inner = Array.prototype.slice.call(node.getElementsByTagName('embed'));
      for (var k = 0; k < inner.length; k++) if (isMusic(inner[k])) take(inner[k]);
    }
  }
  new MutationObserver(function (records) {
    for (var i = 0; i < records.length; i++) {
      var added = records[i].addedNodes;
      for (var j = 0; j < added.length; j++) if (added[j].nodeType === 1 && added[j].isConnected) look(added[j]);
    }
  }).observe(document, {childList: true, subtree: true});
})();)JS";

}  // namespace

// The gesture setting changed here belongs to the profile, so it holds for every page the profile
// loads, not only pages with music embeds.
void InstallMusicPlayers(QWebEngineProfile* profile) {
    // The music plays as the page asks (autostart), without a click first.
    profile->settings()->setAttribute(QWebEngineSettings::PlaybackRequiresUserGesture, false);
    QWebEngineScript script;
    // Worked through the script: after the last of a counted number of plays the audio ends, and a
    // click on play resets the count from the loop attribute, so the same number of plays runs
    // again; a pointer press on the track seeks to the press's x within it as a fraction of the
    // duration, clamped to 0..1.
    script.setName(QStringLiteral("tavolin-music-player"));
    // At document creation the page has no elements yet, so the observer set on document sees each
    // embed as the parser adds it; look takes an added embed at once and, for a subtree added
    // whole, the embeds inside it, and only connected element nodes are looked at.
    script.setInjectionPoint(QWebEngineScript::DocumentCreation);
    // The main world is the page's own script world: the observer and the replacement element work
    // on the same DOM nodes as the page's scripts, which can reach the open shadow root too.
    script.setWorldId(QWebEngineScript::MainWorld);
    // Frames inside a page run it as well, so an embed in an iframe is replaced, with an observer
    // of its own on that frame's document.
    script.setRunsOnSubFrames(true);
    // Volume "-1000" gives 10^(-1000/2000), about 0.32 of full, and "50" gives 0.5; loop "3" sets
    // the count to 3 and each ended event counts it down, replaying at 2 and 1 and stopping at 0,
    // three plays in all; an embed without width or height gets a 280 by 42 pixel bar; autostart
    // left out, or set to anything but false, 0, no or off, starts playing.
    script.setSourceCode(QString::fromUtf8(kScript));
    profile->scripts()->insert(script);
}
