/*
 * Adds a Flash player (the Ruffle web player, read from a shared folder) to the pages of a
 * QtWebEngine profile. RegisterFlashPlayerScheme declares the player's URL scheme.
 * InstallFlashPlayer refuses until that is done, then installs FlashPlayerFiles as the scheme's
 * handler and inserts the loader script into every frame; RemoveFlashPlayer takes both out again.
 * The handler serves the player's own .js and .wasm files by plain name. Under the name "movie" it
 * reads a page's .swf on the page's behalf, from the web or, for a local page, from disk. Atomic
 * counters record the requests, and FlashPlayerRequestCounts reads them.
 */
#include "platform/ui/flashplayer.h"

#include "platform/httpfetch.h"
#include "platform/paths.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QBuffer>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QPointer>
#include <QUrlQuery>
#include <QWebEngineProfile>
#include <QWebEngineScript>
#include <QWebEngineScriptCollection>
#include <QWebEngineSettings>
#include <QWebEngineUrlRequestJob>
#include <QWebEngineUrlScheme>
#include <QWebEngineUrlSchemeHandler>

#include <atomic>

namespace {

const QString kHost = QStringLiteral("player");
// The player's main script, loaded by the page from the folder FlashPlayerFolder finds.
const QString kMainScript = QStringLiteral("ruffle.js");
// The name the loader is inserted under, and by which RemoveFlashPlayer finds it again.
const QString kLoaderName = QStringLiteral("tavolin-flash-loader");
// The address under which a page's movie is read: "movie?u=<the movie's address>".
const QString kMovieName = QStringLiteral("movie");

// Counts every request of the scheme, those for a .wasm file, and those for a movie. They are
// atomic, so FlashPlayerRequestCounts may read them while the handler counts.
std::atomic<int> g_requests{0}, g_webAssemblyRequests{0}, g_movieRequests{0};

// Added to every page and frame once its document is parsed. Looks for Flash content (an embed or
// object of the Flash type, an ".swf" source or the Flash class id) and only then configures and
// loads the player, which replaces what it finds and takes the size the markup gives. The player
// shows no splash, no context menu (its links lead outside) and asks nothing of the network but
// the movie's own address; a movie may neither reach the network, open addresses nor run scripts
// of the page. The markup's own wmode (transparent) is honoured; the movie plays at once. The page's
// own markup stays as it is on disk; only the live document changes. The player's own panels never
// show.
const char kLoaderScript[] = R"JS((function () {
  var flash = 'application/x-shockwave-flash';
  var found = document.querySelector(
    'embed[type="' + flash + '" i], object[type="' + flash + '" i],' +
    'object[classid="clsid:D27CDB6E-AE6D-11cf-96B8-444553540000" i],' +
    'embed[src$=".swf" i], embed[src*=".swf?" i], object[data$=".swf" i], object[data*=".swf?" i],' +
    'param[name="movie" i][value$=".swf" i], param[name="movie" i][value*=".swf?" i]');
  if (!found || window.__tavolinFlashPlayer) return;
  window.__tavolinFlashPlayer = true;
  // An object of the Flash class id is played through the embed inside it, which carries no wmode
  // of its own: the object's wmode parameter is what the markup says.
  Array.prototype.forEach.call(document.querySelectorAll('object > embed:not([wmode])'), function (e) {
    var p = e.parentElement.querySelector(':scope > param[name="wmode" i]');
    if (p) e.setAttribute('wmode', p.getAttribute('value') || '');
  });
  // The player knows the modes by their lower-case names only ("Transparent" would leave the
  // movie opaque black).
  Array.prototype.forEach.call(document.querySelectorAll('embed[wmode]'), function (e) {
    e.setAttribute('wmode', e.getAttribute('wmode').toLowerCase());
  });
  Array.prototype.forEach.call(document.querySelectorAll('object > param[name="wmode" i]'), function (p) {
    p.setAttribute('value', (p.getAttribute('value') || '').toLowerCase());
  });
  // The player asks for the game controllers at every frame, and the first asking starts the
  // engine's polling of them sixty times a second for as long as the page lives. Flash movies know
  // no game controllers: the page has none.
  try {
    Object.defineProperty(Navigator.prototype, 'getGamepads', {value: function () { return []; }, configurable: true});
  } catch (e) {}
  window.RufflePlayer = window.RufflePlayer || {};
  window.RufflePlayer.config = {
    publicPath: '%1',
    polyfills: true,
    autoplay: 'on',
    unmuteOverlay: 'hidden',
    splashScreen: false,
    contextMenu: 'off',
    showSwfDownload: false,
    warnOnUnsupportedContent: false,
    favorFlash: false,
    upgradeToHttps: false,
    openUrlMode: 'deny',
    allowNetworking: 'none',
    allowScriptAccess: false,
    allowFullscreen: false,
    menu: false,
    socketProxy: [],
    fontSources: [],
    logLevel: 'error',
    // Hidden (out of sight), a movie pauses, its sound with it, and goes on when shown again; the
    // player's default keeps it playing in the background from a timer of its own.
    backgroundExecutionMode: 'none'
  };
  // The engine's fetch() takes no scheme of an application's own, and the player fetches its
  // WebAssembly with it: its own files are read through XMLHttpRequest instead. A movie of another
  // origin (a local page's movie on the service, a preview's movie on disk) is read through the
  // player's scheme, which the engine's cross-origin rules would otherwise refuse.
  var base = '%1', pageFetch = window.fetch;
  // The player's WebAssembly, some 14 MB, is compiled from a stream of the bytes as read rather
  // than from a copy of them, and once compiled the bytes are let go of at once (handed away to a
  // closed channel), not at the next collection: the compiled module keeps what it needs.
  var compiling = [];
  function compiledOnce(request, bytes) {
    compiling.push({request: request, bytes: bytes});
    return new ReadableStream({
      pull: function (c) {
        if (bytes) c.enqueue(new Uint8Array(bytes));
        else c.close();
        bytes = null;
      }
    });
  }
  ['compileStreaming', 'instantiateStreaming'].forEach(function (name) {
    var compile = WebAssembly[name];
    if (typeof compile !== 'function') return;
    WebAssembly[name] = function () {
      var done = compile.apply(WebAssembly, arguments), read = compiling;
      compiling = [];
      var letGo = function () {
        read.forEach(function (r) {
          r.request.abort();
          try {
            var channel = new MessageChannel();
            channel.port2.close();
            channel.port1.postMessage(null, [r.bytes]);
            channel.port1.close();
          } catch (e) {}
        });
      };
      done.then(letGo, function () {});
      return done;
    };
  });
  window.fetch = function (input, init) {
    var url = typeof input === 'string' ? input : input instanceof Request ? input.url : String(input);
    var target = null;
    if (url.lastIndexOf(base, 0) !== 0) {
      try { target = new URL(url, document.baseURI); } catch (e) { return pageFetch.apply(this, arguments); }
      if (!/\.swf$/i.test(target.pathname) || (target.origin === location.origin && target.protocol !== 'file:'))
        return pageFetch.apply(this, arguments);
      url = base + 'movie?u=' + encodeURIComponent(target.href);
    }
    return new Promise(function (resolve, reject) {
      var x = new XMLHttpRequest();
      x.open('GET', url);
      x.responseType = 'arraybuffer';
      x.onload = function () {
        var bytes = x.response, init = {status: x.status === 0 ? 200 : x.status,
                                         headers: {'Content-Type': x.getResponseHeader('Content-Type') || ''}};
        x.onload = x.onerror = null;
        var r = new Response(/\.wasm$/i.test(url) ? compiledOnce(x, bytes) : bytes, init);
        // The movie keeps its own address (its relative addresses and sandbox go by it).
        Object.defineProperty(r, 'url', {value: target ? target.href : url});
        resolve(r);
      };
      x.onerror = function () { reject(new TypeError('Failed to fetch ' + url)); };
      x.send();
    });
  };
  // The player asks for an animation frame at every frame the engine makes, whatever its movies'
  // frame rate, and each asking keeps the engine drawing. A movie changes only at its own frame
  // rate, so between its frames the player's askings wait; right after the member's input they do
  // not, so buttons answer at once. The page's own askings are left alone.
  (function () {
    var ask = window.requestAnimationFrame.bind(window), drop = window.cancelAnimationFrame.bind(window);
    var lastFrame = 0, lastInput = -1e9, next = 1, pending = {};
    ['pointermove', 'pointerdown', 'pointerup', 'keydown', 'wheel'].forEach(function (t) {
      window.addEventListener(t, function () { lastInput = performance.now(); }, true);
    });
    function movieInterval() {
      var rate = 0;
      Array.prototype.forEach.call(document.querySelectorAll('ruffle-embed, ruffle-object, ruffle-player'), function (p) {
        var m = p.metadata;
        if (m && m.frameRate > rate) rate = m.frameRate;
      });
      return rate > 0 ? 1000 / rate : 0;
    }
    window.requestAnimationFrame = function (callback) {
      var id = next++, now = performance.now();
      var player = String(new Error().stack).indexOf(base) >= 0;
      var wait = !player || now - lastInput < 1000 ? 0 : movieInterval() - (now - lastFrame);
      var run = function (t) {
        delete pending[id];
        if (player) lastFrame = performance.now();
        callback(t);
        if (player) moveSilentAudio();
      };
      if (wait <= 4) {
        pending[id] = {frame: ask(run)};
      } else {
        pending[id] = {timer: setTimeout(function () { pending[id] = {frame: ask(run)}; }, wait)};
      }
      return id;
    };
    window.cancelAnimationFrame = function (id) {
      var p = pending[id];
      if (!p) return;
      delete pending[id];
      if (p.timer !== undefined) clearTimeout(p.timer);
      if (p.frame !== undefined) drop(p.frame);
    };
  })();
  // A movie's sound plays through one audio context, which by default renders in small blocks
  // for the lowest delay, waking the engine hundreds of times a second even while the movie is
  // silent. A movie's sounds need no such promptness.
  //
  // Making an audio context asks the system's sound output for leave, and the page stands still
  // until it answers: up to ten seconds when the output is slow to, and meanwhile no page that
  // shares its process draws (cells that had not drawn yet stayed blank that long). So the player
  // is first given a context over an offline one, which asks the output nothing; the page's own
  // audio context is made only once a mix holds a sound. A movie that never sounds never asks.
  //
  // The player mixes its sounds into a chain of buffers, each started as the one before it ends.
  // Until a mix holds a sound, the chain moves at the player's frames instead: the buffers that
  // would have ended by then end, the player mixes the next ones, and the first that is not silent
  // makes the page's context and starts there, with the buffers queued before it. Meanwhile the
  // player sees the context as it asked for it (running or not) with a clock that goes on.
  var silentAudio = [];
  function moveSilentAudio() {
    silentAudio.slice().forEach(function (h) { h.move(); });
  }
  if (window.AudioContext && window.OfflineAudioContext) {
    var PageAudioContext = window.AudioContext, audio = PageAudioContext.prototype;
    var audioBase = Object.getPrototypeOf(audio);
    var realTime = Object.getOwnPropertyDescriptor(audioBase, 'currentTime').get;
    var realState = Object.getOwnPropertyDescriptor(audioBase, 'state').get;
    var realStart = AudioBufferSourceNode.prototype.start;
    var realConnect = AudioNode.prototype.connect;
    var audible = function (buffer) {
      for (var ch = 0; buffer && ch < buffer.numberOfChannels; ++ch) {
        var d = buffer.getChannelData(ch);
        for (var i = 0; i < d.length; ++i)
          if (d[i] !== 0) return true;
      }
      return false;
    };
    var heldUntilSounding = function (options) {
      var c = new OfflineAudioContext({numberOfChannels: 2, length: 1, sampleRate: options.sampleRate || 44100});
      // The player's clock: the page context's own once sounding (moved by what passed while held).
      var real = null, closed = false, wanted = true, at = 0, wall = performance.now(), offset = 0, queue = [];
      var clock = function () { return at + (wanted ? (performance.now() - wall) / 1000 : 0); };
      var want = function (on) {
        at = clock();
        wall = performance.now();
        wanted = on;
        return Promise.resolve();
      };
      // A node of the page's context, playing at the player's times; joined to the player's
      // destination, it sounds through the page context's.
      var sounding = function (node) {
        node.start = function (when) { return realStart.call(node, Math.max(0, (when || 0) - offset)); };
        node.connect = function (target) {
          var a = Array.prototype.slice.call(arguments);
          if (target === c.destination) a[0] = real.destination;
          return realConnect.apply(node, a);
        };
        return node;
      };
      // The page context's twin of a buffer the player queued while held.
      var twin = function (held) {
        var node = sounding(audioBase.createBufferSource.call(real));
        node.buffer = held.buffer;
        node.loop = held.loop;
        node.onended = function (e) { if (typeof held.onended === 'function') return held.onended(e); };
        if (held.joined) realConnect.call(node, real.destination);
        return node;
      };
      var h = {};
      var wake = function () {
        silentAudio.splice(silentAudio.indexOf(h), 1);
        real = new PageAudioContext(options);
        offset = clock() - realTime.call(real);
        if (!wanted) audio.suspend.call(real);
        queue.forEach(function (q) { twin(q.node).start(q.when); });
        queue = [];
      };
      h.move = function () {
        for (var n = 0; wanted && !real && queue.length && n < 16; ++n) {
          var q = queue[0], node = q.node;
          if (q.when + (node.buffer ? node.buffer.duration : 0) > clock()) break;
          queue.shift();
          // The player's handler of a buffer it no longer uses throws.
          if (typeof node.onended === 'function') try { node.onended(new Event('ended')); } catch (e) {}
        }
      };
      Object.defineProperties(c, {
        currentTime: {get: function () { return real ? realTime.call(real) + offset : clock(); }},
        state: {get: function () { return closed ? 'closed' : real ? realState.call(real) : wanted ? 'running' : 'suspended'; }},
        resume: {value: function () { return real ? audio.resume.call(real) : want(true); }},
        suspend: {value: function () { return real ? audio.suspend.call(real) : want(false); }},
        close: {value: function () {
          closed = true;
          if (real) return audio.close.call(real);
          if (silentAudio.indexOf(h) >= 0) silentAudio.splice(silentAudio.indexOf(h), 1);
          queue = [];
          return Promise.resolve();
        }},
        createBufferSource: {value: function () {
          if (real) return sounding(audioBase.createBufferSource.call(real));
          var node = audioBase.createBufferSource.call(c);
          node.connect = function () {
            node.joined = true;
            return realConnect.apply(node, arguments);
          };
          node.start = function (when) {
            if (real) return twin(node).start(when);
            queue.push({node: node, when: when || 0});
            if (audible(node.buffer)) wake();
          };
          return node;
        }}
      });
      silentAudio.push(h);
      return c;
    };
    window.AudioContext = function (options) {
      var o = Object.assign({}, options || {});
      if (o.latencyHint === undefined) o.latencyHint = 'playback';
      if (String(new Error().stack).indexOf(base) >= 0) return heldUntilSounding(o);
      return new PageAudioContext(o);
    };
    window.AudioContext.prototype = audio;
  }
  // The player's own panels (its error, warning and splash screens and its dialogs) never show: a
  // movie that cannot be played leaves an empty box. Each player element's shadow root gets a rule
  // that keeps them out as it is made.
  (function () {
    var attach = Element.prototype.attachShadow;
    Element.prototype.attachShadow = function (init) {
      var root = attach.call(this, init);
      if (this.localName.lastIndexOf('ruffle-', 0) === 0) {
        var quiet = document.createElement('style');
        quiet.textContent = '#panic,#message-overlay,#splash-screen,#unmute-overlay,#context-menu-overlay,.modal' +
                            '{display:none!important}';
        root.appendChild(quiet);
      }
      return root;
    };
  })();
  // A page out of sight (a cell scrolled well out of the window's view, a view not shown yet) is
  // hidden from the engine: the player, its WebAssembly and its memory wait until it first shows.
  function loadPlayer() {
    var s = document.createElement('script');
    s.src = '%2';
    (document.head || document.documentElement).appendChild(s);
  }
  if (document.visibilityState !== 'hidden') {
    loadPlayer();
  } else {
    document.addEventListener('visibilitychange', function shown() {
      if (document.visibilityState === 'hidden') return;
      document.removeEventListener('visibilitychange', shown);
      loadPlayer();
    });
  }
})();)JS";

// With an empty name this gives the base address ending in a slash. The loader uses it both to
// tell the player's own requests and call stacks apart from the page's and as the prefix of movie
// addresses.
QString PlayerAddress(const QString& name) {
    return QString::fromLatin1(kFlashPlayerScheme) + QStringLiteral("://") + kHost + QLatin1Char('/') + name;
}

// The largest movie the player is handed; a Flash movie of a personal page is far smaller.
constexpr qint64 kMaxMovieBytes = 64ll * 1024 * 1024;

// Judged by the path alone and case-insensitively; the query is not part of the path, so
// "a.swf?x=1" passes, while an invalid address never does.
bool IsMovieAddress(const QUrl& url) {
    return url.isValid() && url.path().endsWith(QLatin1String(".swf"), Qt::CaseInsensitive);
}

// Answers every request of the player's scheme for one profile: the player's files from m_folder,
// movies from disk or the network.
class FlashPlayerFiles : public QWebEngineUrlSchemeHandler {
public:
    FlashPlayerFiles(const QString& folder, QObject* parent) : QWebEngineUrlSchemeHandler(parent), m_folder(folder) {}

    // Counted before any check, so refused requests count too.
    void requestStarted(QWebEngineUrlRequestJob* job) override {
        ++g_requests;
        const QUrl url = job->requestUrl();
        // Only GET to the player's host; anything else fails as not found.
        if (job->requestMethod() != "GET" || url.host() != kHost) {
            job->fail(QWebEngineUrlRequestJob::UrlNotFound);
            return;
        }
        const QString name = url.path().mid(1);
        if (name == kMovieName) {
            ++g_movieRequests;
            // The movie's address arrives fully decoded from the "u" query item, the form the
            // loader writes with encodeURIComponent.
            serveMovie(job, QUrl(QUrlQuery(url).queryItemValue(QStringLiteral("u"), QUrl::FullyDecoded)));
            return;
        }
        const QString suffix = QFileInfo(name).suffix();
        if (suffix == QLatin1String("wasm")) ++g_webAssemblyRequests;
        // Only .wasm and .js get a type; any other suffix leaves it empty and is refused below.
        const QByteArray type = suffix == QLatin1String("wasm") ? QByteArrayLiteral("application/wasm")
                                : suffix == QLatin1String("js") ? QByteArrayLiteral("text/javascript")
                                                                : QByteArray();
        // Only the player's own files, by their plain names.
        if (type.isEmpty() || !paths::IsSafeComponent(name)) {
            // Names that paths::IsSafeComponent rejects fail here as well, so the name is checked
            // before any file is opened.
            job->fail(QWebEngineUrlRequestJob::UrlNotFound);
            return;
        }
        // The file is a child of the job, so it is deleted with the job; the engine reads the
        // reply from it.
        auto* file = new QFile(QDir(m_folder).filePath(name), job);
        // A missing or unreadable file fails as not found; the QFile goes with the job.
        if (!file->open(QIODevice::ReadOnly)) {
            job->fail(QWebEngineUrlRequestJob::UrlNotFound);
            return;
        }
        job->reply(type, file);
    }

private:
    // A page's movie on the page's behalf: the engine keeps a local page from reading a web address
    // and any page from reading a local file, while the Flash markup of the member's pages names
    // movies on the service and, in previews, on the member's disk. Only ".swf" addresses; a local
    // movie only for a local page.
    void serveMovie(QWebEngineUrlRequestJob* job, const QUrl& movie) {
        const QByteArray type = QByteArrayLiteral("application/x-shockwave-flash");
        // Only http and https count as web; any other scheme has to be a local file to pass.
        const bool web = movie.scheme() == QLatin1String("http") || movie.scheme() == QLatin1String("https");
        // A request with no initiator, from a file origin, or from an opaque origin written as
        // "null" counts as coming from a local page.
        const bool localPage = job->initiator().isEmpty() || job->initiator().scheme() == QLatin1String("file") ||
                               job->initiator().toString() == QLatin1String("null");
        if (!IsMovieAddress(movie) || !(web || (movie.isLocalFile() && localPage))) {
            job->fail(QWebEngineUrlRequestJob::RequestDenied);
            return;
        }
        // A local movie is streamed straight from its file, with no size limit or network
        // involved.
        if (movie.isLocalFile()) {
            auto* file = new QFile(movie.toLocalFile(), job);
            if (!file->open(QIODevice::ReadOnly)) {
                job->fail(QWebEngineUrlRequestJob::UrlNotFound);
                return;
            }
            job->reply(type, file);
            return;
        }
        // The network manager is made for the first web movie and is the handler's child from then
        // on.
        if (!m_network) m_network = new QNetworkAccessManager(this);
        QNetworkReply* reply = m_network->get(QNetworkRequest(movie));
        // The engine may delete the job before the download ends; the guard then turns null, and
        // the finished handler checks it before touching the job.
        QPointer<QWebEngineUrlRequestJob> guard(job);
        // The engine deletes a job whose page goes away: its download goes with it.
        connect(job, &QObject::destroyed, reply, &QNetworkReply::abort);
        // Aborts once more than kMaxMovieBytes have arrived, whatever total the server announced.
        // The abort ends in finished with an error, so the job fails.
        connect(reply, &QNetworkReply::downloadProgress, reply, [reply](qint64 received, qint64) {
            if (received > kMaxMovieBytes) reply->abort();
        });
        // Captures the guard, not the job pointer, since the job may be gone by the time this
        // runs.
        connect(reply, &QNetworkReply::finished, this, [reply, guard, type] {
            // deleteLater keeps the reply usable for the rest of this handler.
            reply->deleteLater();
            if (!guard) return;
            const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
            const QByteArray bytes = reply->readAll();
            // Any network error, any status other than 200, or a body that httpfetch::CutShort
            // reports fails the request, and nothing of the body is passed on.
            if (reply->error() != QNetworkReply::NoError || status != 200 || httpfetch::CutShort(*reply, bytes.size())) {
                guard->fail(QWebEngineUrlRequestJob::RequestFailed);
                return;
            }
            // The whole body is held in memory in a buffer parented to the job, which the engine
            // then reads.
            auto* body = new QBuffer(guard);
            body->setData(bytes);
            body->open(QIODevice::ReadOnly);
            guard->reply(type, body);
        });
    }

    // The folder holding the player's files, as FlashPlayerFolder found it.
    QString m_folder;
    // Made on the first web movie only, so profiles whose pages ask for no web movie never create
    // one.
    QNetworkAccessManager* m_network = nullptr;
};

}  // namespace

void RegisterFlashPlayerScheme() {
    // schemeByName returns a scheme with an empty name for an unknown one, so a second call finds
    // its own scheme and returns.
    if (!QWebEngineUrlScheme::schemeByName(kFlashPlayerScheme).name().isEmpty()) return;
    QWebEngineUrlScheme scheme(kFlashPlayerScheme);
    // Host syntax, so addresses carry the host "player", which the handler requires.
    scheme.setSyntax(QWebEngineUrlScheme::Syntax::Host);
    // Loaded by local files and by web pages alike; its WebAssembly is fetched across origins, and a
    // page's own content policy does not keep the player out.
    scheme.setFlags(QWebEngineUrlScheme::SecureScheme | QWebEngineUrlScheme::CorsEnabled |
                    QWebEngineUrlScheme::ContentSecurityPolicyIgnored);
    // This only declares the scheme; each profile still needs its handler, from
    // InstallFlashPlayer.
    QWebEngineUrlScheme::registerScheme(scheme);
}

QString FlashPlayerFolder() {
    // The folder holding ruffle/ruffle.js among the shared files, or empty when SharedFile finds
    // none.
    const QString main = paths::SharedFile(QStringLiteral("ruffle/") + kMainScript);
    return main.isEmpty() ? QString() : QFileInfo(main).absolutePath();
}

bool InstallFlashPlayer(QWebEngineProfile* profile) {
    const QString folder = FlashPlayerFolder();
    // Nothing is changed when the player's files are missing or the scheme was never registered.
    if (folder.isEmpty() || QWebEngineUrlScheme::schemeByName(kFlashPlayerScheme).name().isEmpty()) return false;
    // The handler is a child of the profile, so it lives with the profile unless RemoveFlashPlayer
    // deletes it earlier.
    profile->installUrlSchemeHandler(kFlashPlayerScheme, new FlashPlayerFiles(folder, profile));
    // A movie's sound plays without a click first.
    profile->settings()->setAttribute(QWebEngineSettings::PlaybackRequiresUserGesture, false);
    QWebEngineScript loader;
    loader.setName(kLoaderName);
    // The loader runs once a document is parsed, so its querySelector sees the page's Flash
    // markup.
    loader.setInjectionPoint(QWebEngineScript::DocumentReady);
    // MainWorld, because the loader replaces fetch, requestAnimationFrame, AudioContext, the
    // WebAssembly compilers and attachShadow for the page's and the player's scripts. An isolated
    // world would change only its own copies.
    loader.setWorldId(QWebEngineScript::MainWorld);
    // Frames too, so Flash inside an iframe gets a player of its own.
    loader.setRunsOnSubFrames(true);
    // arg fills every %1 with the base address and every %2 with the main script's address.
    loader.setSourceCode(QString::fromLatin1(kLoaderScript).arg(PlayerAddress(QString()), PlayerAddress(kMainScript)));
    // The script applies to documents loaded from then on; pages already open stay as they are.
    profile->scripts()->insert(loader);
    return true;
}

void RemoveFlashPlayer(QWebEngineProfile* profile) {
    // Every script inserted under the loader's name is removed, duplicates included.
    for (const QWebEngineScript& script : profile->scripts()->find(kLoaderName)) profile->scripts()->remove(script);
    const QWebEngineUrlSchemeHandler* files = profile->urlSchemeHandler(kFlashPlayerScheme);
    // The scheme is removed from the profile before its handler is deleted, so the profile holds
    // no pointer to a deleted handler.
    profile->removeUrlScheme(kFlashPlayerScheme);
    delete files;
}

FlashPlayerRequests FlashPlayerRequestCounts() {
    // Each counter is read on its own, so the three need not come from the same instant.
    return {g_requests.load(), g_webAssemblyRequests.load(), g_movieRequests.load()};
}
