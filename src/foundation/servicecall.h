#pragma once
// The one way the program talks to the hosting service: the endpoint's WSDL address, a new SOAP
// client per operation, one call by method name, a text reply; the please-wait picture around the
// call, the error convention after a failed call, and the result codes the replies open with.
//
// A window's operation reads:
//     try {
//         const QString reply = ServiceCall(QStringLiteral("wwwser001"), QStringLiteral("TestDomain"),
//                                           {CurrentUserName, LoginField(5), ...}, picNetToService);
//         if (reply == kOK_0001) ...
//     } catch (const VbError& e) {
//         ReportServiceError(e);
//     }
#include "foundation/changedoor.h"
#include "platform/soapclient.h"
#include "platform/vberror.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <optional>
#include <source_location>
#include <utility>

// ---- endpoint addresses

// The host that a server prefix gives for endpoint: the prefix lower-cased, then every "www"
// replaced by "web" for webser001 and webser002, by "img" for imgser001, unchanged for the others.
QString ServiceHostFromPrefix(const QString& endpoint, const QString& prefix);
// True for a prefix of the service's own form: "www" and decimal digits (any letter case). A
// remembered prefix of another form (a damaged settings file) is not used.
bool IsServerPrefix(const QString& prefix);
// "http://<host>.<service domain>/services/<endpoint>.asmx?WSDL"
QString ServiceWsdlUrlOnHost(const QString& endpoint, const QString& host);
// The WSDL address of endpoint by its host rule: regser001 on the default service host; webser001's
// LoginSoftV2 on the member's remembered prefix (member setting 0 of CurrentUserName), or the default
// host when there is none or it is not well formed; everything else on LoginInfo field 6.
QString ServiceWsdlUrl(const QString& endpoint, const QString& method = QString());

// ---- the call frame

// What a window shows while an operation waits for its reply: its please-wait picture, shown and
// painted at once so it is on screen before the call blocks, and controls disabled; end() puts
// both back. The windows layer gives the widget form (PleaseWait in foundation/ui/pleasewait.h).
class WaitIndicator {
public:
    virtual ~WaitIndicator() = default;
    virtual void begin() = 0;
    virtual void end() = 0;
};

// The wait of a window's logic: shown and ended through two hooks of the window's view (each
// skipped when unset), so the logic calls the service without knowing the window's widgets.
class HookWait : public WaitIndicator {
public:
    HookWait(std::function<void()> show, std::function<void()> hide) : m_show(std::move(show)), m_hide(std::move(hide)) {}
    void begin() override {
        if (m_show) m_show();
    }
    void end() override {
        if (m_hide) m_hide();
    }

private:
    std::function<void()> m_show, m_hide;
};

// One whole operation: the wait shown (may be null), a new client on the endpoint's address, one
// call of method with args. Returns the reply; throws VbError with the wait ended. A changing
// method goes out only from inside ChangeCall::send (changedoor::Pass): elsewhere it is refused,
// naming where, the place of the call (each call below takes it the same way, from its caller).
// The clients this file makes are the program's only ones (SoapClient::Key): nothing sends below
// the door.
QString ServiceCall(const QString& endpoint, const QString& method, const QList<SoapArgument>& args,
                    WaitIndicator* wait = nullptr, const std::source_location& where = std::source_location::current());
// ServiceCall of the change a ChangeCall::send sends, by its pass: the method is the send's.
QString ServiceCall(const QString& endpoint, const ChangeSend& change, const QList<SoapArgument>& args,
                    WaitIndicator* wait = nullptr, const std::source_location& where = std::source_location::current());

// A session may not know which password's proof the service takes (a password change whose outcome
// is unknown). The login installs a settler, called with every call's method and arguments before
// it goes out: it may put the proof the service takes in place of one it no longer takes, or throw
// a VbError of kProofToldSource once it has told the member to log in again (ReportServiceError
// then says nothing more). Unset, or null: the arguments go out as given.
using ProofSettler = void (*)(const QString& method, QList<SoapArgument>& args);
void SetProofSettler(ProofSettler settler);
inline constexpr char kProofToldSource[] = "PasswordProof";
// True for the settler's error: the call did not go out and the member was told why.
bool ProofTold(const VbError& error);
// What the member is told, once in a run, when neither password is taken; the calls after it go
// out no more than the first did, told nothing more.
inline const QString kLogInWithNewPassword = QStringLiteral("请您用新密码重新登录本软件。");
inline const QString kLogInAgainWithNewPassword =
    QStringLiteral("您刚才修改密码的结果尚不能确定，服务器现在既不接受新密码，也不接受旧密码。") + kLogInWithNewPassword;

// ServiceCall on a WSDL address of the caller's (a login's host besides the endpoint's rule), with
// nothing shown: each address of wsdlUrls in turn until one's document loads, the call made there.
QString ServiceCallAt(const QStringList& wsdlUrls, const QString& method, const QList<SoapArgument>& args,
                      const std::source_location& where = std::source_location::current());

// ServiceCall for a look at what the service holds, with nothing shown: the reply when it opens
// with opening (any letter case; an empty opening takes every reply), else nothing; a failed call
// is named on stderr only.
std::optional<QString> QuietServiceCall(const QString& endpoint, const QString& method, const QList<SoapArgument>& args,
                                        const QString& opening,
                                        const std::source_location& where = std::source_location::current());

// ---- the error convention

inline const QString kServiceErrorMessage = QStringLiteral("错误:抱歉！遇到意外错误，请您稍后再试...");

// After a failed operation: an error whose description contains "WSDLReader" opens the
// network-error window modally; any other shows message (information icon, title "提示").
void ReportServiceError(const VbError& error, const QString& message = kServiceErrorMessage);

// ---- result codes

// Every reply text the program tests, named after the text: a numbered code by its own spelling
// (kOK_0001, kError_0003; a variant with a suffix: kOK_0001Stamp), a tag by its words (kLoginOk for
// "__Login__OK__"), a sentence by what it says (kUploadNoFile).
inline const QString kOK_0001 = QStringLiteral("OK_0001");
inline const QString kOK_0002 = QStringLiteral("OK_0002");
inline const QString kOK_0001Stamp = QStringLiteral("OK_0001_");      // followed by a stamp or table text
inline const QString kOK_0001Table = QStringLiteral("{OK_0001}");     // followed by table text
inline const QString kError_0000 = QStringLiteral("Error_0000");      // our own: the call itself failed
// Our own: the call did not go out, the member told already to log in again (ProofTold).
inline const QString kProofToldReply = QStringLiteral("__Proof__Told__");
inline const QString kError_0001 = QStringLiteral("Error_0001");
inline const QString kError_0002 = QStringLiteral("Error_0002");
inline const QString kError_0003 = QStringLiteral("Error_0003");
inline const QString kError_0004 = QStringLiteral("Error_0004");
inline const QString kError_0005 = QStringLiteral("Error_0005");
inline const QString kError_0006 = QStringLiteral("Error_0006");
inline const QString kError_0007 = QStringLiteral("Error_0007");
inline const QString kError_0008 = QStringLiteral("Error_0008");
inline const QString kError_0009 = QStringLiteral("Error_0009");
inline const QString kError_0010 = QStringLiteral("Error_0010");
inline const QString kError_0011 = QStringLiteral("Error_0011");
inline const QString kError_0020 = QStringLiteral("Error_0020");
// Any change of a member the service holds (its stored records say less than was stored, until the
// service's operator puts them right: waiting lifts nothing) is refused with this, whatever the
// call; the member is told ChangesHeldMessage(), never the number. The service names the held parts
// after it ("Error_0030_DirInfo,BlogInfo", see HeldPartsOfReply); a bare code names none.
inline const QString kError_0030 = QStringLiteral("Error_0030");
// Every held wording ends so: the service is putting it right, waiting does not, and whom to ask;
// HeldByOperator() adds how (the service's contact page).
inline const QString kHeldByOperator =
    QStringLiteral("服务器已将此事交给服务器管理员处理，等待并不能解决，请您与服务器管理员联系。");
// The service's page that says how to reach its operator, on its account host.
QString ServiceContactAddress();
// kHeldByOperator and the contact page's address, on a line of its own so that no box breaks it:
// the close of every held wording.
QString HeldByOperator();

// The parts of a member the service may hold, by the names its replies give them (the login's
// tables: the record is LoginBackInfo), and the words that name each part to the member. Every
// held wording names its part through this one table.
struct HeldPartName {
    const char* key;
    const char* words;
};
inline constexpr HeldPartName kHeldPartNames[] = {
    {"LoginBackInfo", "帐户信息"}, {"SiteInfo", "网站设置"}, {"DirInfo", "相册"},
    {"BlogInfo", "博客和微博"},    {"DomainInfo", "域名"},     {"ProtectInfo", "网站加密设置"},
};
inline const QString kHeldRecordPart = QStringLiteral("LoginBackInfo");
// The words of the known parts among keys, in the table's order, joined by "、"; empty for none.
QString HeldPartWords(const QStringList& keys);
// The parts a held refusal names (empty for any other reply, and for a bare "Error_0030").
QStringList HeldPartsOfReply(const QString& reply);
// What the service said last of what it holds of the member in this session (a held refusal's
// parts, kept by NoteHeld): the wordings name them. Empty after a reset.
QStringList HeldPartsNoted();
// True for a held refusal, whose parts are then kept for HeldPartsNoted.
bool NoteHeld(const QString& reply);

// A change refused as held: "服务器上您的<parts>需要管理员核对（这不是您的操作有误），核对完成前
// 不能保存您的更改。" + HeldByOperator(); parts the service did not name are said as "您帐户的资料".
QString ChangesHeldMessage(const QStringList& parts = HeldPartsNoted());
// A read of the part of the member's things that the service holds (its album lists while its album
// log is held, its blog and micro-blog lists and posts while its posts are) is refused with
// kError_0030 as well, and the other parts read as ever; a login names the held parts in its table
// HeldInfo (see RunLogin). The member is told HeldReadMessage naming the list, never a number:
// "服务器上您的<list>需要管理员核对（这不是您的操作有误），核对完成前不能读取。" + HeldByOperator();
// while the record is what is held (every call proving the member is refused, the list itself
// whole), the account is named and the list is what cannot be read.
QString HeldReadMessage(const QString& list, const QStringList& parts = HeldPartsNoted());
// The login refused while the service holds the member's record (its password cannot be told).
QString HeldLoginMessage();
// What the main window says once after a login that named held parts (HeldParts, by the tables'
// names: "SiteInfo", "DirInfo", "BlogInfo") and a domain its record names that another member
// holds (empty: none); empty when nothing is held.
QString HeldPartsMessage(const QStringList& parts, const QString& lostDomain);
// The domain the member's record names, which another member registered first.
QString LostDomainMessage(const QString& label);
// What the main window says once after a login whose table NewerPageInfo says that the service's
// operator took a page newer than the member's settings as the site: an apply now replaces it.
inline const QString kNewerPageMessage =
    QStringLiteral("服务器管理员核对了您的帐户：访问者现在看到的网站首页是您最近一次发布的，比这里显示的网站设置新。"
                   "您下次点击“应用到网站中”时，网站上这个较新的首页会被这里较早的设置替换；"
                   "如果要保留它，请先按网站上的样子修改这里的设置。");
// The message of a domain test that found the label taken: the lost claim's wording when the
// label is the member's own claim the service holds (lostClaim, LostDomainClaim), else taken.
QString TakenOrLostDomainMessage(const QString& label, const QString& lostClaim, const QString& taken);
// Shows a held wording (information icon, title "提示") asking whether to open the service's
// contact page, and opens it in the program's web window when the member says yes
// (hooks::showServicePage): the box of a member who may see nothing else of the program.
void TellHeldOfferingContact(const QString& text);
// The box's text: the wording, then "是否现在打开此网页？".
QString OfferingContact(const QString& text);
// True for a reply that refuses a read of a held part.
bool ReadHeld(const QString& reply);
// Shows HeldReadMessage(list) (information icon, title "提示").
void TellReadHeld(const QString& list);
// For a read's reply: when it refuses a held read, notes its parts (NoteHeld), tells
// TellReadHeld(list) and gives true.
bool ToldReadHeld(const QString& reply, const QString& list);

// Login replies: the tag anywhere in the reply.
inline const QString kLoginOk = QStringLiteral("__Login__OK__");
inline const QString kLoginFalse = QStringLiteral("__Login__False__");
inline const QString kLoginDbFalse = QStringLiteral("__Login__DBFalse__");
inline const QString kLoginDataError = QStringLiteral("__Login__Data_Error__");
// The service holds the member's record (an older copy of it stands): the password cannot be
// checked against it, whichever was typed. Told HeldLoginMessage(), never as a wrong password.
inline const QString kLoginHeld = QStringLiteral("__Login__Held__");
inline const QString kHeldAccountPart = QStringLiteral("帐户信息");

// Registration replies: success opens the reply, a refusal is a tag anywhere in it.
inline const QString kRegOk = QStringLiteral("__Reg__OK__");
inline const QString kRegArea = QStringLiteral("__Area__");           // after it, the success reply's server text
inline const QString kRegFalse = QStringLiteral("__Reg__False__");
inline const QString kRegNextHour = QStringLiteral("__Reg_Next_Hour__");  // one underscore after Reg, as sent
inline const QString kRegCanNotName = QStringLiteral("__Reg__Can_Not_Name__");
inline const QString kRegDataError = QStringLiteral("__Reg__Data_Error__");
inline const QString kRegDataNotSafe = QStringLiteral("__Reg__Data_NotSafe__");
inline const QString kRegDbError = QStringLiteral("__Reg__DB_Error__");
inline const QString kRegError0000 = QStringLiteral("__Reg__Error0000__");

// The picture upload's own refusals, given before anything is sent (see UploadPictureFile).
inline const QString kUploadNoFile = QStringLiteral("文件不存在，上传失败！");
inline const QString kUploadWrongType = QStringLiteral("不支持此文件类型上传。");

// The reply's first characters, as many as code has, equal code. Qt::CaseInsensitive compares them
// upper-cased, the way the replies have always been read (Qt's case folding would also take the
// Kelvin sign for a K).
bool ReplyStartsWith(const QString& reply, const QString& code, Qt::CaseSensitivity cs = Qt::CaseSensitive);
// What follows code's place in the reply; whether the reply opens with code is not checked. For
// kOK_0001 the one character after it is skipped too (the payload of "OK_0001" + separator +
// payload starts at the 9th character).
QString ReplyPayload(const QString& reply, const QString& code);
// "Error_0001" ... "Error_0020": the numbered error code n.
QString ErrorCode(int n);

// ---- picture upload

// A file's size in kilobytes as the service counts it: its length / 1024 - 1, rounded to the
// nearest whole number with halves to the even one (513,536 bytes are 500 KB, one more 501).
qint64 UploadSizeKb(qint64 length);
// UploadSizeKb of the file's length; 0 for a missing file.
qint64 FileSizeKb(const QString& path);

// The frame both upload methods share: "文件不存在，上传失败！" when no file is at the path with
// its blanks removed, "不支持此文件类型上传。" when the path's last four characters, lower-cased,
// are not .jpg .gif .png .bmp or .swf; else the file is read, one zero byte appended (the service
// expects it), and method of the image web service is called with the arguments that arguments
// makes of the extension and those bytes. Returns the reply unchanged, or "Error_0000" when the
// file cannot be read; a failed call throws VbError. Shows nothing. progress, when given, hears
// the request's bytes sent of its total while the call waits. Both methods change: the call goes
// out from inside ChangeCall::send, or where resend says a second send leaves what the first did
// (changedoor::Pass), else it is refused.
using ImageServiceArguments = std::function<QList<SoapArgument>(const QString& ext, const QByteArray& bytes)>;
QString CallImageService(const QString& path, const QString& method, const ImageServiceArguments& arguments,
                         const std::function<void(qint64 sent, qint64 total)>& progress = {},
                         Resend resend = Resend::Repeats,
                         const std::source_location& where = std::source_location::current());
// CallImageService of the change a ChangeCall::send sends, by its pass: the method is the send's.
QString CallImageService(const QString& path, const ChangeSend& change, const ImageServiceArguments& arguments,
                         const std::function<void(qint64 sent, qint64 total)>& progress = {},
                         const std::source_location& where = std::source_location::current());
// CallImageService with every failure of the call as "Error_0000", but kProofToldReply for a call
// the proof settler kept back.
QString SendFileToImageService(const QString& path, const QString& method, const ImageServiceArguments& arguments,
                               const std::function<void(qint64 sent, qint64 total)>& progress = {},
                               Resend resend = Resend::Repeats,
                               const std::source_location& where = std::source_location::current());

// The arguments of UploadFile01, one picture into folder.
ImageServiceArguments UploadFile01Arguments(const QString& folder, const QString& nameMode, const QString& remoteName,
                                            const QString& description);
// Sends one picture to the image web service (UploadFile01) through SendFileToImageService.
QString UploadPictureFile(const QString& path, const QString& folder, const QString& nameMode,
                          const QString& remoteName, const QString& description,
                          const std::function<void(qint64 sent, qint64 total)>& progress = {},
                          Resend resend = Resend::Repeats,
                          const std::source_location& where = std::source_location::current());
