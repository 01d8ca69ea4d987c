/*
 * Injects a script into every document that takes over slow marquees: a MutationObserver watching
 * the whole document sends each added marquee to look(), and one whose effective delay is at least
 * 200 ms is stopped with the engine's own stop() and recorded in a WeakSet. Its children are moved
 * into one wrapper div, whose start and end offsets are measured from computed sizes. A setTimeout
 * chain then moves that div by scrollamount pixels per step through a CSS transform. The element's
 * start() and stop() are replaced to drive that timer, and up or down marquees are clipped to
 * whole line bands. For example, scrolldelay="500" is taken, while scrolldelay="50" without
 * truespeed counts as 85 and is left to glide.
 */
#include "platform/ui/steppedmarquee.h"

#include <QWebEngineProfile>
#include <QWebEngineScript>
#include <QWebEngineScriptCollection>

namespace {

// Set up when the document is created, so that each marquee is stopped as the parser adds it, before
// the engine's first animation frame: stopped then, the engine never moves it. Its content is
// wrapped and measured once the document is parsed. The ends of a run and the loop rules are the
// engine's, so a page looks as it did, only stepped.
const char kMarqueeScript[] = R"JS((function () {
  'use strict';
  var proto = window.HTMLMarqueeElement && HTMLMarqueeElement.prototype;
  if (!proto) return;
  var engineStop = proto.stop;
  var taken = new WeakSet();

  function whole(m, name, fallback, ok) {
    var v = parseInt(m.getAttribute(name), 10);
    return isNaN(v) || !ok(v) ? fallback : v;
  }
  function word(m, name, words) {
    var v = (m.getAttribute(name) || '').toLowerCase();
    return words.indexOf(v) >= 0 ? v : words[0];
  }
  function px(style, name) {
    var v = parseFloat(style.getPropertyValue(name));
    return isNaN(v) ? 0 : v;
  }

  function stepDelay(m) {
    var d = whole(m, 'scrolldelay', 85, function (v) { return v >= 0; });
    return d < 60 && !m.hasAttribute('truespeed') ? 85 : d;
  }

  function take(m) {
    taken.add(m);
    engineStop.call(m);
    var mover = null, path = null, lines = null, timer = 0, running = true, at = 0, loops = 0, reverse = false;
    function behavior() { return word(m, 'behavior', ['scroll', 'slide', 'alternate']); }
    function loopCount() {
      var n = whole(m, 'loop', -1, function (v) { return v > 0 || v === -1; });
      return n <= 0 && behavior() === 'slide' ? 1 : n;
    }
    // Where a run starts and ends, from the marquee's and the content's sizes now.
    function measure() {
      var direction = word(m, 'direction', ['left', 'right', 'up', 'down']);
      var across = direction === 'left' || direction === 'right';
      var back = direction === 'right' || direction === 'down';
      mover.style.transform = '';
      mover.style.clipPath = '';
      if (across) mover.style.width = 'max-content';
      var size = px(getComputedStyle(m), across ? 'width' : 'height');
      var content = px(getComputedStyle(mover), across ? 'width' : 'height');
      mover.style.width = '';
      lines = across ? null : lineBands();
      var room = size - content, ends;
      switch (behavior()) {
      case 'alternate':
        ends = room >= 0 ? [room, 0] : [0, room];
        if (back) ends.reverse();
        break;
      case 'slide':
        ends = back ? [-content, room] : [size, 0];
        break;
      default:
        ends = back ? [-content, size] : [size, -content];
      }
      return { across: across, from: ends[0], to: ends[1] };
    }
    // The lines of an up or down marquee, as bands from the moving block's top: the text's lines
    // and the pictures, bands that overlap merged. Null when a band is higher than the marquee
    // (it could never show whole) or there is nothing to measure.
    function lineBands() {
      var top = mover.getBoundingClientRect().top, rects = [], range = document.createRange();
      var walker = document.createTreeWalker(mover, NodeFilter.SHOW_TEXT), node;
      while ((node = walker.nextNode())) {
        if (!node.data.trim()) continue;
        range.selectNodeContents(node);
        Array.prototype.push.apply(rects, range.getClientRects());
      }
      Array.prototype.forEach.call(mover.querySelectorAll('img,embed,object,video,canvas,iframe,tavolin-music'), function (e) {
        rects.push(e.getBoundingClientRect());
      });
      rects = rects.filter(function (r) { return r.height > 0; })
                   .map(function (r) { return [r.top - top, r.bottom - top]; })
                   .sort(function (a, b) { return a[0] - b[0]; });
      var bands = [];
      rects.forEach(function (r) {
        var last = bands[bands.length - 1];
        if (last && r[0] < last[1] - 1) last[1] = Math.max(last[1], r[1]);
        else bands.push([r[0], r[1]]);
      });
      var size = px(getComputedStyle(m), 'height');
      if (!bands.length || bands.some(function (b) { return b[1] - b[0] > size + 0.5; })) return null;
      return bands;
    }
    function place(offset) {
      mover.style.transform = (path.across ? 'translateX(' : 'translateY(') + offset + 'px)';
      if (!lines) return;
      // A line shows whole or not at all: a step that brings a line only partly into the marquee
      // leaves it out of sight until the next, so no line is seen cut at the marquee's edges (where
      // a player may sit right under the lyrics).
      var size = px(getComputedStyle(m), 'height'), content = px(getComputedStyle(mover), 'height');
      var shown = lines.filter(function (b) { return b[0] + offset >= -0.5 && b[1] + offset <= size + 0.5; });
      mover.style.clipPath = shown.length
          ? 'inset(' + shown[0][0] + 'px 0px ' + Math.max(0, content - shown[shown.length - 1][1]) + 'px 0px)'
          : 'inset(0px 0px 100% 0px)';
    }
    function step() {
      timer = 0;
      var n = loopCount();
      if (!running || (n > 0 && loops >= n)) return;
      // At the start of every run, what a script put into the marquee since joins the moving block,
      // and the sizes are read again (pictures in it may have come in since).
      if (at === 0 && loops > 0) {
        wrap();
        path = measure();
      }
      var amount = whole(m, 'scrollamount', 6, function (v) { return v >= 0; });
      var distance = Math.abs(path.to - path.from);
      if (distance > 0 && amount > 0) {
        at = Math.min(distance, at + amount);
        var a = reverse ? path.to : path.from, b = reverse ? path.from : path.to;
        place(a + (b - a) * at / distance);
        if (at >= distance) {
          at = 0;
          loops++;
          if (behavior() === 'alternate') reverse = !reverse;
        }
      } else {
        wrap();  // nothing to move yet (hidden, or empty): look again next time
        path = measure();
      }
      timer = setTimeout(step, stepDelay(m));
    }
    function wrap() {
      var loose = Array.prototype.filter.call(m.childNodes, function (c) { return c !== mover; });
      loose.forEach(function (c) { mover.appendChild(c); });
      if (mover.parentNode !== m) m.appendChild(mover);
    }
    function begin() {
      mover = document.createElement('div');
      mover.style.willChange = 'transform';
      wrap();
      path = measure();
      place(path.from);
      if (running) timer = setTimeout(step, stepDelay(m));
    }
    m.start = function () {
      running = true;
      if (mover && !timer) timer = setTimeout(step, stepDelay(m));
    };
    m.stop = function () {
      running = false;
      clearTimeout(timer);
      timer = 0;
    };
    if (document.readyState === 'loading') document.addEventListener('DOMContentLoaded', begin);
    else Promise.resolve().then(begin);
  }

  // Each step costs a whole frame of the page; the glide, a cheap frame at the display's rate. A
  // marquee that steps more often than five times a second is left to glide.
  var shortestSteppedDelay = 200;
  // A marquee put back into the document is started by the engine again: stopped again here.
  function look(m) {
    if (taken.has(m)) engineStop.call(m);
    else if (stepDelay(m) >= shortestSteppedDelay) take(m);
  }
  new MutationObserver(function (records) {
    for (var i = 0; i < records.length; i++) {
      var added = records[i].addedNodes;
      for (var j = 0; j < added.length; j++) {
        var node = added[j];
        if (node.nodeType !== 1) continue;
        if (node.nodeName === 'MARQUEE') look(node);
        // The parser adds elements one by one; a script may add a whole tree at once.
        if (node.firstElementChild) {
          var inner = node.getElementsByTagName('marquee');
          for (var k = 0; k < inner.length; k++) look(inner[k]);
        }
      }
    }
  }).observe(document, { childList: true, subtree: true });
})();)JS";

}  // namespace

void InstallSteppedMarquees(QWebEngineProfile* profile) {
    // The script is built up in full and only then inserted, because the profile's collection
    // keeps its own copy of the settings it is given.
    QWebEngineScript script;
    // The name identifies the script within the profile's collection, where find() and remove()
    // look scripts up by name.
    script.setName(QStringLiteral("tavolin-stepped-marquee"));
    // Running at document creation puts the observer in place before the parser adds the first
    // marquee, so take() stops it before the engine's first animation frame. A later injection
    // point would find marquees the engine had already moved.
    script.setInjectionPoint(QWebEngineScript::DocumentCreation);
    // The main world is needed because the script reads HTMLMarqueeElement.prototype.stop and
    // assigns new start and stop functions on each element. Page handlers that call marquee.stop()
    // only reach those replacements when they share the page's world; in an isolated world they
    // would still get the engine's methods.
    script.setWorldId(QWebEngineScript::MainWorld);
    // Marquees inside frames and iframes get the same treatment. Each frame's document runs its
    // own copy, with its own observer and its own WeakSet of taken marquees.
    script.setRunsOnSubFrames(true);
    // The raw string holds only ASCII characters, so Latin-1 decoding keeps each character
    // unchanged.
    script.setSourceCode(QString::fromLatin1(kMarqueeScript));
    // This applies to documents created afterwards in any page of this profile. BrowserProfile
    // calls it once, when it first builds the shared profile, so every WebBrowser page gets the
    // script from its first load.
    profile->scripts()->insert(script);
}
