#pragma once
// A script's answer from a page, waited for: WebBrowser::runScriptSync gives up after its own bound
// (10 s) and then returns an empty value, which a busy renderer (a page compiling a large
// WebAssembly module on a loaded machine) exceeds; taken for the page's answer, that empty value
// makes a check see a state the page never was in. None when no answer came in timeoutMs.
#include "platform/eventwait.h"
#include "platform/ui/webbrowser.h"
#include "support/eventually.h"

#include <QVariant>
#include <QWebEnginePage>
#include <QWebEngineScript>

#include <memory>
#include <optional>

namespace testsupport {

inline std::optional<QVariant> PageAnswer(WebBrowser& web, const QString& script,
                                          quint32 world = QWebEngineScript::ApplicationWorld,
                                          int timeoutMs = kEventuallyDefaultMs) {
    // Held apart from this call: an answer may come after the wait has given up on it.
    auto answer = std::make_shared<std::optional<QVariant>>();
    web.page()->runJavaScript(script, world, [answer](const QVariant& v) { *answer = v; });
    if (!WaitUntil([&] { return answer->has_value(); }, timeoutMs, kEventuallyPollMs)) return {};
    return *answer;
}

}  // namespace testsupport
