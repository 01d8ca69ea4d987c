/*
 * Creates the program's data and member folders, builds paths below a member's folder one
 * sanitised component at a time, clears what interrupted writes left behind, checks a site domain
 * label against local rules, and opens addresses in a browser. Paths that depend on the member
 * read the logged-in member through memberfacts, so they need a served login state.
 * RegisterMemberFolderSweep fills a process-wide list that RemoveInterruptedWrites runs over every
 * member folder; a repeated registration is ignored and none is ever removed. CheckDomainName
 * relies on GetCharClass to tell letters and digits apart from other characters.
 */
#include "foundation/folders.h"

#include "foundation/htmltext.h"
#include "foundation/memberfacts.h"
#include "platform/paths.h"
#include "platform/prompts.h"
#include "platform/safefile.h"
#include "platform/urlopening.h"
#include "platform/vberror.h"
#include "platform/vbtext.h"

#include <QDir>
#include <QFileInfo>
#include <QList>

namespace {

// QDir::mkdir makes one level only, so the parent must already exist. QFileInfo::exists follows
// links, so the isSymLink test is what makes a dangling link count as present too.
void ensureFolder(const QString& path) {
    // Anything of that name, a file included, counts as present.
    if (QFileInfo::exists(path) || QFileInfo(path).isSymLink()) return;
    if (!QDir().mkdir(path))
        throw VbError(VbError::PathFileAccess, QStringLiteral("路径/文件访问错误: ") + path);
}

// The runtime's numeric-text test, which also takes thousands separators inside the whole part
// ("1,000").
bool readsAsNumber(const QString& text) {
    QString s;
    bool seenDigit = false, inWholePart = true;
    for (QChar c : text) {
        // Commas are dropped only while still in the whole part and after a digit. "1,000" is
        // tested as "1000", while ",1" and "1.5,0" keep their commas and reach vb::IsNumeric as
        // written.
        if (inWholePart && c == u',' && seenDigit) continue;
        if (c >= u'0' && c <= u'9') seenDigit = true;
        else if (c == u'.' || c == u'e' || c == u'E') inWholePart = false;
        s.append(c);
    }
    return vb::IsNumeric(s);
}

}  // namespace

QString MemberFolder(const QString& member) {
    return paths::InRoot(QStringLiteral("UserData/") + paths::SafeComponent(member));
}

QString MemberPath(std::initializer_list<QString> components) {
    QString path = memberfacts::Folder();
    for (const QString& c : components) path += QLatin1Char('/') + paths::SafeComponent(c);
    return path;
}

void EnsureDataFolders() {
    // Each folder is made after its parent, because ensureFolder creates a single level.
    ensureFolder(paths::InRoot(QStringLiteral("data")));
    ensureFolder(paths::InRoot(QStringLiteral("data/Temp")));
    ensureFolder(paths::InRoot(QStringLiteral("UserData")));
    const QString name = memberfacts::Name();
    // With no member logged in, only the shared folders are made.
    if (name.isEmpty()) return;
    const QString member = MemberFolder(name);
    ensureFolder(member);
    ensureFolder(member + QStringLiteral("/UpLoadPicture"));
    ensureFolder(MemberTempPath());
    ensureFolder(member + QStringLiteral("/data"));
}

namespace {
QList<void (*)(const QString&)>& MemberFolderSweeps() {
    static QList<void (*)(const QString&)> sweeps;
    return sweeps;
}
}  // namespace

bool RegisterMemberFolderSweep(void (*sweep)(const QString& memberFolder)) {
    // A sweep registered twice is run once. The constant true lets a static variable's initialiser
    // perform the registration.
    if (!MemberFolderSweeps().contains(sweep)) MemberFolderSweeps() << sweep;
    return true;
}

void RemoveInterruptedWrites() {
    // The data root is cleaned without descending (its own files only), while "data" and
    // "UserData" are cleaned with everything below them.
    paths::RemoveSafeWriteLeftovers(paths::DataRoot(), false);
    paths::RemoveSafeWriteLeftovers(paths::InRoot(QStringLiteral("data")), true);
    const QString members = paths::InRoot(QStringLiteral("UserData"));
    paths::RemoveSafeWriteLeftovers(members, true);
    // Real folders only: a link leads out of the program's own.
    for (const QFileInfo& member : QDir(members).entryInfoList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden))
        if (!member.isSymLink())
            for (const auto sweep : std::as_const(MemberFolderSweeps())) sweep(member.filePath());
}

QString MemberTempPath() { return MemberFolder(memberfacts::Name()) + QStringLiteral("/temp"); }

QString MemberTempPath(const QString& fileName) {
    return MemberTempPath() + QLatin1Char('/') + paths::SafeComponent(fileName);
}

QString CheckDomainName(const QString& rawLabel) {
    try {
        const QString label = vb::Trim(rawLabel).toLower();
        QString list;
        int n = 1;
        // A label shorter than four characters gets only the length item among the first checks.
        // The prefix rules are skipped and numbering resumes at 2.
        if (label.size() < 4) {
            list = QStringLiteral("1、域名的长度必须大于或等于4位；");
            n = 2;
        } else {
            const QString prefix = label.left(3);
            if (prefix == QLatin1String("www")) {
                list += QString::number(n) + QStringLiteral("、不能注册前三位字符是“www”的域名(因为有特殊用途)；");
                ++n;
            }
            for (const char* word : {"web", "wap", "img", "frm", "sys"}) {
                // A reserved prefix counts only when the rest reads as a number: "web123" and
                // "img1,000" are refused, "webshop" is not.
                if (prefix == QLatin1String(word) && readsAsNumber(label.mid(3))) {
                    list += QString::number(n) + QStringLiteral("、不能注册前三位字符是“") + QLatin1String(word)
                        + QStringLiteral("”而后面紧跟着数字串的域名(因为有特殊用途)；");
                    ++n;
                }
            }
        }
        const QString charItem = QStringLiteral("、域名只能由字母a~z、数字0~9组成；");
        for (QChar c : label) {
            const int cls = GetCharClass(QString(c));
            // Any character other than an ASCII letter (class 0) or digit (class 2) adds the
            // character item, once however many such characters occur.
            if (cls != 0 && cls != 2 && !list.contains(charItem)) {
                list += QLatin1Char('\r') + QString::number(n) + charItem;
                ++n;
            }
        }
        if (label.contains(QLatin1String("vym"))) {
            list += QLatin1Char('\r') + QString::number(n) + QStringLiteral("、域名不能包含“vym”；");
            ++n;
        }
        if (list.isEmpty()) return QString();
        // Each item ends with a full-width semicolon; chop drops the last one and a full stop
        // closes the list. For "ab_", item 1 is the length rule, then "\r2" is the character rule
        // for the underscore.
        list.chop(1);
        list += QStringLiteral("。");
        return QStringLiteral("您要注册的域名有以下方面需要修改才能成功注册：\r\r") + list;
    } catch (...) {
        return QStringLiteral("抱歉！遇到意外错误，请您稍后再试...");
    }
}

bool OpenUrlInBrowser(const QString& url) {
    // Each opener's exception is swallowed so the next fallback still runs. True comes only from
    // the desktop or the browser reporting success; the clipboard path always ends in false.
    const urlopening::Openers openers = urlopening::current();
    try {
        if (openers.openWithDesktop(url)) return true;
    } catch (...) {
    }
    try {
        if (openers.startBrowser(url)) return true;
    } catch (...) {
    }
    try {
        openers.setClipboardText(url);
        MsgBox(QStringLiteral("调用IE打开网页失败，网页的网址：“") + url
                   + QStringLiteral("”已复制到剪贴板，若需要打开此网页，请您手动打开IE然后粘贴网址打开。"),
               vbInformation, QStringLiteral("提示"));
    } catch (...) {
    }
    return false;
}
