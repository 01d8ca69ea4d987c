// The last guard: an error that escapes an event handler is told in Chinese and the program goes
// on; it never reaches the end of the program.
#include <gtest/gtest.h>

#include "platform/ui/guardedapplication.h"
#include "platform/vberror.h"
#include "support/fixtures.h"

#include <QApplication>
#include <QEvent>
#include <QObject>

#include <functional>
#include <iterator>
#include <stdexcept>

namespace {

// A receiver whose handler of the test's event runs what it is given.
class Receiver : public QObject {
public:
    std::function<void()> handler;
    int handled = 0;
    bool event(QEvent* e) override {
        if (e->type() != QEvent::User) return QObject::event(e);
        ++handled;
        handler();
        return true;
    }
};

class GuardedDelivery : public testsupport::DataRootTest {
protected:
    // Delivers the event as the application does, under the guard the program's notify() puts
    // around every delivery.
    bool deliver(Receiver& r) {
        QEvent e(QEvent::User);
        return DeliverGuarded([&] { return qApp->QApplication::notify(&r, &e); });
    }
};

TEST_F(GuardedDelivery, AnEscapedErrorIsToldInChineseAndDeliveryGoesOn) {
    const struct {
        const char* name;
        std::function<void()> raise;
        QString message;
    } cases[] = {
        {"a write failure", [] { throw VbError(VbError::DiskFull, QStringLiteral("磁盘空间不足，无法写入文件 u0.dat。")); },
         QStringLiteral("遇到意外错误！\r\r磁盘空间不足，无法写入文件 u0.dat。")},
        {"English words of a library", [] { throw VbError(5, QStringLiteral("Invalid procedure call")); },
         QStringLiteral("遇到意外错误！请您稍后再试...")},
        {"a standard exception", [] { throw std::runtime_error("vector::at"); }, QStringLiteral("遇到意外错误！请您稍后再试...")},
        {"anything else", [] { throw 42; }, QStringLiteral("遇到意外错误！请您稍后再试...")},
    };
    Receiver r;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        prompts.clear();
        r.handler = c.raise;
        bool handled = true;
        EXPECT_NO_THROW(handled = deliver(r));
        EXPECT_FALSE(handled);
        ASSERT_EQ(prompts.records().size(), 1);
        EXPECT_EQ(prompts.records()[0].text, c.message);
        EXPECT_EQ(prompts.records()[0].title, QStringLiteral("提示"));
        EXPECT_EQ(prompts.records()[0].style, vbInformation);
    }
    // The receiver and the application go on: the next event is handled as usual.
    prompts.clear();
    r.handler = [] {};
    EXPECT_TRUE(deliver(r));
    EXPECT_EQ(r.handled, int(std::size(cases)) + 1);
    EXPECT_TRUE(prompts.records().isEmpty());
}

// While the message of one escaped error is open, a handler that fails again (a paint, a timer)
// adds no second box.
class ReenteringPrompts : public testsupport::ScriptedPrompts {
public:
    std::function<void()> whileOpen;
    int msgBox(const QString& text, int style, const QString& title) override {
        const int answer = ScriptedPrompts::msgBox(text, style, title);
        if (whileOpen) whileOpen();
        return answer;
    }
};

TEST_F(GuardedDelivery, AnErrorWhileTheMessageIsOpenAddsNoSecondBox) {
    ReenteringPrompts reentering;  // installed over the fixture's for this test
    Receiver r;
    r.handler = [] { throw VbError(VbError::DiskFull, QStringLiteral("磁盘空间不足，无法写入文件 a.dat。")); };
    int reentered = 0;
    reentering.whileOpen = [&] {
        ++reentered;
        EXPECT_FALSE(deliver(r));
    };
    EXPECT_FALSE(deliver(r));
    EXPECT_EQ(reentered, 1);
    EXPECT_EQ(reentering.records().size(), 1);
    // Once it is closed, the next escaped error is told again.
    reentering.whileOpen = nullptr;
    EXPECT_FALSE(deliver(r));
    EXPECT_EQ(reentering.records().size(), 2);
}

}  // namespace
