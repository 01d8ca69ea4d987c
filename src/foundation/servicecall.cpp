/*
 * Routes the program's calls to the web service. It builds each endpoint's WSDL address, makes a
 * SOAP client through ServiceDoor, and sends the call after changedoor::Pass and, when a settler
 * is set, after the proof arguments are settled. It also reads reply codes and builds the member's
 * messages about held parts of the account, keeping the last parts noted in a list that the
 * module's state reset clears. Picture uploads take the same path with the file's bytes, under the
 * ending of the picture kind they hold. Each call makes a fresh client used for that call only.
 */
#include "foundation/servicecall.h"

#include "foundation/changedoor.h"
#include "foundation/hooks.h"
#include "foundation/memberfacts.h"
#include "foundation/settings.h"
#include "platform/hookcheck.h"
#include "platform/picturekind.h"
#include "platform/prompts.h"
#include "platform/serviceconfig.h"
#include "platform/statereset.h"
#include "platform/vbtext.h"

#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include <new>

// ---- endpoint addresses

QString ServiceHostFromPrefix(const QString& endpoint, const QString& prefix) {
    // The prefix is lower-cased first. webser001 and webser002 swap "www" for "web", imgser001
    // swaps it for "img", and other endpoints keep the prefix: "WWW3" for webser001 gives "web3".
    QString host = prefix.toLower();
    if (endpoint == u"webser001" || endpoint == u"webser002")
        host.replace(QStringLiteral("www"), QStringLiteral("web"));
    else if (endpoint == u"imgser001")
        host.replace(QStringLiteral("www"), QStringLiteral("img"));
    return host;
}

bool IsServerPrefix(const QString& prefix) {
    // Matches "www" followed by one to nine digits, in any case: "WWW12" matches, while "www" and
    // "www1a" do not.
    static const QRegularExpression form(QStringLiteral("^www[0-9]{1,9}$"), QRegularExpression::CaseInsensitiveOption);
    return form.match(prefix).hasMatch();
}

QString ServiceWsdlUrlOnHost(const QString& endpoint, const QString& host) {
    // The address is the host, a dot, the configured domain, then "/services/<endpoint>.asmx?WSDL"
    // over plain HTTP.
    return QStringLiteral("http://") + host + QLatin1Char('.') + serviceconfig::current().domain +
           QStringLiteral("/services/") + endpoint + QStringLiteral(".asmx?WSDL");
}

QString ServiceWsdlUrl(const QString& endpoint, const QString& method) {
    const QString defaultHost = serviceconfig::current().label(ServiceHost::Default);
    // Registration always goes to the default host. The login uses the prefix remembered in the
    // user settings when it has the server form, and the default host otherwise. Every other call
    // takes the prefix from login field 6, so it needs a logged-in member.
    if (endpoint == u"regser001") return ServiceWsdlUrlOnHost(endpoint, defaultHost);
    if (endpoint == u"webser001" && method == u"LoginSoftV2") {
        const QString remembered = GetUserSetting(UcsServerPrefix);
        return ServiceWsdlUrlOnHost(endpoint, IsServerPrefix(remembered) ? ServiceHostFromPrefix(endpoint, remembered)
                                                                          : defaultHost);
    }
    return ServiceWsdlUrlOnHost(endpoint, ServiceHostFromPrefix(endpoint, memberfacts::LoginField(6)));
}

// ---- the call frame

// The door's side of the SOAP client: the program's one maker of a client, which only the calls
// below use, each after changedoor::Pass.
class ServiceDoor {
public:
    // A client on the first of wsdlUrls whose document loads. Throws VbError, the last address's
    // failure when none loads.
    static std::unique_ptr<SoapClient> NewClient(const QStringList& wsdlUrls);
};

std::unique_ptr<SoapClient> ServiceDoor::NewClient(const QStringList& wsdlUrls) {
    // Addresses are tried in order. Each failure except the last is logged and the next address is
    // tried; the last address's VbError is rethrown.
    for (qsizetype i = 0;; ++i) {
        // Made in place: a key is neither copied nor moved, so make_unique cannot pass one on.
        std::unique_ptr<SoapClient> client(new SoapClient(SoapClient::Key()));
        try {
            client->MSSoapInit(wsdlUrls.at(i), QString(), QString(), QString());
            return client;
        } catch (const VbError& e) {
            if (i + 1 == wsdlUrls.size()) throw;
            qWarning("tavolin: the service at %s did not answer (%s); trying %s", qUtf8Printable(wsdlUrls.at(i)),
                     qUtf8Printable(e.description()), qUtf8Printable(wsdlUrls.at(i + 1)));
        }
    }
}

namespace {
// Set for the whole process; while it is null, the arguments are sent as given.
ProofSettler g_proofSettler = nullptr;

QList<SoapArgument> WithSettledProof(const QString& method, QList<SoapArgument> args) {
    // The settler may change args in place and receives the method name alongside them.
    if (g_proofSettler) g_proofSettler(method, args);
    return args;
}
}  // namespace

void SetProofSettler(ProofSettler settler) { g_proofSettler = settler; }

bool ProofTold(const VbError& error) { return error.source() == QLatin1String(kProofToldSource); }

QString ServiceCall(const QString& endpoint, const QString& method, const QList<SoapArgument>& args,
                    WaitIndicator* wait, const std::source_location& where) {
    struct Shown {
        WaitIndicator* w;
        // Shown ends the indicator in its destructor, so the indicator is ended even when the door
        // or the call throws.
        explicit Shown(WaitIndicator* indicator) : w(indicator) { if (w) w->begin(); }
        ~Shown() { if (w) w->end(); }
    } shown(wait);
    // The door is passed before the proof is settled and before any client is made.
    changedoor::Pass(method, Resend::Repeats, where);
    const QList<SoapArgument> sent = WithSettledProof(method, args);
    // The client lives for this call only and is destroyed with the temporary.
    return ServiceDoor::NewClient({ServiceWsdlUrl(endpoint, method)})->call(method, sent);
}

QString ServiceCall(const QString& endpoint, const ChangeSend& change, const QList<SoapArgument>& args,
                    WaitIndicator* wait, const std::source_location& where) {
    return ServiceCall(endpoint, change.method(), args, wait, where);
}

// The login's own calls carry the password being tried, so no proof is settled for them.
QString ServiceCallAt(const QStringList& wsdlUrls, const QString& method, const QList<SoapArgument>& args,
                      const std::source_location& where) {
    changedoor::Pass(method, Resend::Repeats, where);
    // No wait indicator and no proof settling here, but the door is still passed first.
    return ServiceDoor::NewClient(wsdlUrls)->call(method, args);
}

std::optional<QString> QuietServiceCall(const QString& endpoint, const QString& method, const QList<SoapArgument>& args,
                                        const QString& opening, const std::source_location& where) {
    QString reply;
    try {
        // Only VbError is caught. A reply that does not start with the opening (in any case) is
        // treated like a failure, and both give nullopt, so the caller cannot tell them apart.
        reply = ServiceCall(endpoint, method, args, nullptr, where);
    } catch (const VbError& e) {
        qWarning("tavolin: %s could not be read: %s", qUtf8Printable(method), qUtf8Printable(e.description()));
        return std::nullopt;
    }
    if (!ReplyStartsWith(reply, opening, Qt::CaseInsensitive)) return std::nullopt;
    return reply;
}

// ---- the error convention

void ReportServiceError(const VbError& error, const QString& message) {
    // The failure is always logged. After that, a failure the member was already told about stays
    // silent, a WSDL reader failure opens the network-error window, and anything else shows the
    // given message.
    qWarning("tavolin: service call failed: error %d: %s", error.number(), qUtf8Printable(error.description()));
    if (ProofTold(error)) return;  // the member was told already
    if (error.description().contains(QLatin1String("WSDLReader"))) {
        CALL_REQUIRED_HOOK(hooks::showNetError);
        return;
    }
    MsgBox(message, vbInformation, QStringLiteral("提示"));
}

// ---- result codes

bool ReplyStartsWith(const QString& reply, const QString& code, Qt::CaseSensitivity cs) {
    if (cs == Qt::CaseSensitive) return reply.startsWith(code);
    // Without case, the reply's first code.size() characters are compared upper-cased, so a reply
    // shorter than the code never matches.
    return reply.left(code.size()).toUpper() == code.toUpper();
}

QString ReplyPayload(const QString& reply, const QString& code) {
    // For kOK_0001 one more character after the code is skipped as well; for any other code, only
    // the code itself is skipped.
    const qsizetype skip = code.size() + (code == kOK_0001 ? 1 : 0);
    return reply.mid(skip);
}

namespace {
QString HeldPartText(const QString& part, const QString& until) {
    return QStringLiteral("服务器上您的") + part + QStringLiteral("需要管理员核对（这不是您的操作有误），核对完成前") + until +
           QStringLiteral("。") + HeldByOperator();
}

// What the service last said it holds of the member: a session learns it from a refusal, not only
// at the login (a record held after a restart of the service under an open session).
QStringList& NotedParts() {
    // Process-wide; replaced wholesale by NoteHeld and emptied by the state reset.
    static QStringList parts;
    return parts;
}
}  // namespace

// Registered with the module state's resets (its test names it).
void ForgetHeldPartsNoted() { NotedParts().clear(); }
namespace {
// Its initialiser performs the registration once at static initialisation; the value itself is not
// read.
const bool notedPartsRegistered = RegisterStateReset(&ForgetHeldPartsNoted);
}  // namespace

QString ServiceContactAddress() {
    return QStringLiteral("http://") + serviceconfig::current().hostName(ServiceHost::Account) +
           QStringLiteral("/help/contact.aspx");
}

QString HeldByOperator() {
    return kHeldByOperator + QStringLiteral("\r\r服务器管理员的联系方式见：\r") + ServiceContactAddress();
}

QString HeldPartWords(const QStringList& keys) {
    QStringList words;
    // Words come in the order of kHeldPartNames, not of keys, and unknown keys are dropped, so no
    // known key gives the empty text.
    for (const HeldPartName& p : kHeldPartNames)
        if (keys.contains(QLatin1String(p.key))) words << QString::fromUtf8(p.words);
    return words.join(QStringLiteral("、"));
}

QStringList HeldPartsOfReply(const QString& reply) {
    // The reply needs the code, an underscore and at least one more character. The rest is split
    // at commas with empty pieces dropped: the code plus "_A,,B" gives {"A", "B"}, and the bare
    // code gives {}.
    if (!ReplyStartsWith(reply, kError_0030) || reply.size() <= kError_0030.size() + 1 ||
        reply.at(kError_0030.size()) != QLatin1Char('_'))
        return {};
    return reply.mid(kError_0030.size() + 1).split(QLatin1Char(','), Qt::SkipEmptyParts);
}

QStringList HeldPartsNoted() { return NotedParts(); }

bool NoteHeld(const QString& reply) {
    if (!ReplyStartsWith(reply, kError_0030)) return false;
    // Any reply starting with the code replaces what was noted, so a bare code clears the list.
    NotedParts() = HeldPartsOfReply(reply);
    return true;
}

QString ChangesHeldMessage(const QStringList& parts) {
    const QString words = HeldPartWords(parts);
    // When no known part is named, the message speaks of the whole account.
    if (words.isEmpty())
        return QStringLiteral("服务器上您帐户的资料需要管理员核对（这不是您的操作有误），核对完成前不能保存您的更改。") +
               HeldByOperator();
    return HeldPartText(words, QStringLiteral("不能保存您的更改"));
}

QString HeldReadMessage(const QString& list, const QStringList& parts) {
    // When the record part is held, the message names that part and says the list cannot be read;
    // otherwise the list itself is named as held.
    if (parts.contains(kHeldRecordPart))
        return HeldPartText(HeldPartWords({kHeldRecordPart}), QStringLiteral("不能读取您的") + list);
    return HeldPartText(list, QStringLiteral("不能读取"));
}

QString HeldLoginMessage() { return HeldPartText(HeldPartWords({kHeldRecordPart}), QStringLiteral("不能登录")); }

QString LostDomainMessage(const QString& label) {
    return QStringLiteral("您帐户记录的域名“") + label +
           QStringLiteral("”已由另一位会员先行注册，现在不属于您（这不是您的操作有误），核对完成前不能保存您的更改。") +
           HeldByOperator();
}

QString TakenOrLostDomainMessage(const QString& label, const QString& lostClaim, const QString& taken) {
    // An empty claim never matches; otherwise the label is compared without case.
    const bool lost = !lostClaim.isEmpty() && label.compare(lostClaim, Qt::CaseInsensitive) == 0;
    return lost ? LostDomainMessage(label) : taken;
}

QString HeldPartsMessage(const QStringList& parts, const QString& lostDomain) {
    // The lost domain is said in its own words below, with its label.
    QStringList listed = parts;
    listed.removeAll(QStringLiteral("DomainInfo"));
    const QString held = HeldPartWords(listed);
    // Nothing held and no lost domain gives the empty text, meaning there is nothing to tell.
    if (held.isEmpty()) return lostDomain.isEmpty() ? QString() : LostDomainMessage(lostDomain);
    QString text = HeldPartText(held, QStringLiteral("您可以照常查看，但不能保存更改"));
    if (parts.contains(QStringLiteral("SiteInfo")))
        text += QStringLiteral("\r\r您的网站上显示的是您最近发布的网页，比这里显示的网站设置新。");
    if (!lostDomain.isEmpty()) text += QStringLiteral("\r\r") + LostDomainMessage(lostDomain);
    return text;
}

QString OfferingContact(const QString& text) { return text + QStringLiteral("\r\r是否现在打开此网页？"); }

void TellHeldOfferingContact(const QString& text) {
    // Only a Yes answer opens the contact page, through the required hook.
    if (MsgBox(OfferingContact(text), vbYesNo | vbInformation, QStringLiteral("提示")) == vbYes)
        CALL_REQUIRED_HOOK(hooks::showServicePage, ServiceContactAddress());
}

bool ReadHeld(const QString& reply) { return ReplyStartsWith(reply, kError_0030); }

void TellReadHeld(const QString& list) { MsgBox(HeldReadMessage(list), vbInformation, QStringLiteral("提示")); }

bool ToldReadHeld(const QString& reply, const QString& list) {
    // Returns false without a message when the reply is not the held code; otherwise the parts are
    // noted before the member is told.
    if (!NoteHeld(reply)) return false;
    TellReadHeld(list);
    return true;
}

// The number is padded to four digits: 30 gives "Error_0030", and 12345 gives "Error_12345".
QString ErrorCode(int n) { return QStringLiteral("Error_%1").arg(n, 4, 10, QLatin1Char('0')); }

// ---- picture upload

qint64 UploadSizeKb(qint64 length) { return vb::RoundHalfEven(double(length) / 1024 - 1); }

// The size is kilobytes less one, rounded half to even: 3584 bytes give 3.5 − 1 = 2.5, which
// rounds to 2, and 2048 bytes give 1.
qint64 FileSizeKb(const QString& path) { return UploadSizeKb(QFileInfo(path).size()); }

QString CallImageService(const QString& path, const QString& method, const ImageServiceArguments& arguments,
                         const std::function<void(qint64, qint64)>& progress, Resend resend,
                         const std::source_location& where) {
    // The door is passed before the file is checked, so even a call that returns for a missing
    // file has passed it.
    changedoor::Pass(method, resend, where);
    const QString trimmed = vb::Trim(path);
    // A blank path, or one that is not a regular file, returns kUploadNoFile without reaching the
    // service.
    if (trimmed.isEmpty() || !QFileInfo(trimmed).isFile()) return kUploadNoFile;
    // The type test takes the untrimmed path's last four characters: "a.jpg " is refused.
    QString ext = vb::Right(path, 4).toLower();
    static const QStringList kTypes = {QStringLiteral(".jpg"), QStringLiteral(".gif"), QStringLiteral(".png"),
                                       QStringLiteral(".bmp"), QStringLiteral(".swf")};
    // Only these five endings are accepted, compared lower-cased: "A.JPG" passes, while "a.jpeg"
    // (whose last four characters are "jpeg") does not.
    if (!kTypes.contains(ext)) return kUploadWrongType;
    try {
        QFile file(trimmed);
        if (!file.open(QIODevice::ReadOnly)) return kError_0000;
        QByteArray bytes = file.readAll();
        // Open and read failures return kError_0000 instead of raising.
        if (file.error() != QFileDevice::NoError) return kError_0000;
        // A picture goes up under the ending of what it is, whatever its name says: the hosted
        // file's name never denies its bytes (a PNG named ".jpg" is stored as a ".png").
        if (const QString kind = PictureKindEnding(PictureKindOfHead(bytes.left(16))); !kind.isEmpty()) ext = kind;
        bytes.append('\0');  // the service expects the file followed by one zero byte
        const std::unique_ptr<SoapClient> client = ServiceDoor::NewClient({ServiceWsdlUrl(QStringLiteral("imgser001"))});
        // Progress is attached before the call so that it covers the whole upload.
        client->onUploadProgress = progress;
        return client->call(method, WithSettledProof(method, arguments(ext, bytes)));
    } catch (const std::bad_alloc&) {
        return kError_0000;  // too large to send
    }
}

QString CallImageService(const QString& path, const ChangeSend& change, const ImageServiceArguments& arguments,
                         const std::function<void(qint64, qint64)>& progress, const std::source_location& where) {
    return CallImageService(path, change.method(), arguments, progress, Resend::Repeats, where);
}

QString SendFileToImageService(const QString& path, const QString& method, const ImageServiceArguments& arguments,
                               const std::function<void(qint64, qint64)>& progress, Resend resend,
                               const std::source_location& where) {
    try {
        // A VbError becomes a reply code: kProofToldReply when the member was already told about
        // the proof, kError_0000 otherwise. Other exception types pass through.
        return CallImageService(path, method, arguments, progress, resend, where);
    } catch (const VbError& e) {
        return ProofTold(e) ? kProofToldReply : kError_0000;
    }
}

ImageServiceArguments UploadFile01Arguments(const QString& folder, const QString& nameMode, const QString& remoteName,
                                            const QString& description) {
    // The arguments are captured by value. The member facts are read when CallImageService invokes
    // this lambda, after the picture's kind is known, and the values are sent in this order.
    return [=](const QString& ext, const QByteArray& bytes) -> QList<SoapArgument> {
        return {memberfacts::Name(), memberfacts::LoginField(5), memberfacts::LoginField(6), folder, nameMode, remoteName, ext, description, bytes};
    };
}

QString UploadPictureFile(const QString& path, const QString& folder, const QString& nameMode,
                          const QString& remoteName, const QString& description,
                          const std::function<void(qint64, qint64)>& progress, Resend resend,
                          const std::source_location& where) {
    return SendFileToImageService(path, QStringLiteral("UploadFile01"),
                                  UploadFile01Arguments(folder, nameMode, remoteName, description), progress, resend, where);
}
