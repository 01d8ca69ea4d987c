/*
 * Checks a domain label, asks the domain service "wwwser001" whether it is free (TestDomain), and
 * registers it (RegDomainNameV2), turning each reply code into the dialog's message. The
 * registration goes through SendChange on m_registration. When the registration gets no answer,
 * DomainHeld reads the member's record to see whether the service kept the label. A success stores
 * the label as login field 12, refreshes the main window, and closes the dialog. It then writes
 * the congratulation page with the shipped movie beside it and shows the certificate. Every window
 * action goes through the view's required hooks.
 */
#include "siteoptions/domainregistration.h"

#include "foundation/cachefiles.h"
#include "foundation/folders.h"
#include "foundation/servicecall.h"
#include "login/accountlookup.h"
#include "platform/ansi.h"
#include "platform/hookcheck.h"
#include "platform/paths.h"
#include "platform/prompts.h"
#include "platform/serviceconfig.h"
#include "platform/vberror.h"
#include "platform/vbtext.h"
#include "site/pagegenerators.h"
#include "site/pagefile.h"
#include "site/pagehead.h"
#include "siteoptions/congratulationmovie.h"
#include "state/loginstate.h"
#include "state/sitestate.h"

#include <QFile>

namespace {

const QString kDomainTitle = QStringLiteral("提示");
const QString kCR = QStringLiteral("\r");
const QString kDomainEndpoint = QStringLiteral("wwwser001");

// Every message of the dialog uses the information icon and the same title.
void DomainMessage(const QString& text) { MsgBox(text, vbInformation, kDomainTitle); }

// After a registration got no answer: Found when the member's record on the service (read by a
// login, as the next start reads it) names the label.
ChangeSeen DomainHeld(const QString& label) {
    // The record is read with the member's name and login field 5, as a login would read it.
    const AccountLook look = LookAtAccount(CurrentUserName, LoginField(5));
    // Any lookup outcome other than Found becomes Unknown, so a failed read never reports the
    // label as absent.
    if (look.seen != ChangeSeen::Found) return ChangeSeen::Unknown;
    // Row 0, column 12 of the record holds the member's label; the comparison ignores case, so a
    // record holding "abc" makes the label "ABC" Found.
    return look.record.value(0, 12).compare(label, Qt::CaseInsensitive) == 0 ? ChangeSeen::Found : ChangeSeen::Absent;
}

// The domain is read from the current service configuration on each call, so hosts built later
// follow the configuration in effect at that time.
QString Domain() { return serviceconfig::current().domain; }

// "www.<label>.<service domain>"
QString SiteHost(const QString& label) { return QStringLiteral("www.") + label + QLatin1Char('.') + Domain(); }

// The three refusals both methods know, each under its own codes.
QString KeywordRefusal(const QString& label) {
    // The refusal texts quote the label as given, which callers pass already trimmed and
    // lower-cased.
    return QStringLiteral("抱歉！域名“") + label + QStringLiteral("”中包含系统关键字，不能被注册。");
}
QString LabelRefusal(const QString& label) { return QStringLiteral("抱歉！您不能注册域名“") + label + QStringLiteral("”。"); }
QString TakenRefusal(const QString& label) {
    return QStringLiteral("抱歉！域名“") + label + QStringLiteral("”已经被注册，您不能注册此域名。");
}

// The cell browsers whose pages show the domain.
constexpr int kDomainCells[] = {6, 11, 22, 23};

}  // namespace

// Only kOK_0001 yields the congratulation text. The codes kError_0001 to kError_0003 yield
// refusals, and any other reply, the empty one included, yields the unexpected-error text.
QString DomainTestMessage(const QString& reply, const QString& label) {
    if (reply == kOK_0001)
        return QStringLiteral("恭喜！恭喜！") + kCR + kCR + QStringLiteral("域名：") + SiteHost(label) +
               QStringLiteral(" 还没有被注册，您可以注册此域名。");
    if (reply == kError_0001) return KeywordRefusal(label);
    if (reply == kError_0002) return LabelRefusal(label);
    // For a taken label, the plain taken refusal is handed to TakenOrLostDomainMessage together
    // with LostDomainClaim, and whatever it returns is the message.
    if (reply == kError_0003) return TakenOrLostDomainMessage(label, LostDomainClaim, TakenRefusal(label));
    return QStringLiteral("抱歉！遇到意外错误，请您稍后再试。");
}

// The registration's codes differ from the test's: 0006 means keyword, 0007 or 0011 means label,
// 0008 means taken, and 0009 or 0010 means too little web space; unknown replies end with "..."
// here.
QString DomainRegistrationRefusal(const QString& reply, const QString& label) {
    if (reply == kError_0006) return KeywordRefusal(label);
    if (reply == kError_0007 || reply == kError_0011) return LabelRefusal(label);
    if (reply == kError_0008) return TakenRefusal(label);
    if (reply == kError_0009 || reply == kError_0010)
        return QStringLiteral("抱歉！域名仅允许购买不小于 100M 网络空间的用户注册，请您购买不小于 100M 的Orbel网络空间后再注册。");
    return QStringLiteral("抱歉！遇到意外错误，请您稍后再试...");
}

// The layer's 267 by 407 size equals the movie's stage, so the name laid over the movie lines up
// with the panel.
QString CongratulationPage(const QString& user) {
    const ServiceConfig& config = serviceconfig::current();
    const QStringList opening = {
        QStringLiteral("<!DOCTYPE html PUBLIC \"-//W3C//DTD XHTML 1.0 Transitional//EN\" "
                       "\"http://www.w3.org/TR/xhtml1/DTD/xhtml1-transitional.dtd\">"),
        QStringLiteral("<html xmlns=\"http://www.w3.org/1999/xhtml\">"),
        QStringLiteral("<head>"),
        QStringLiteral("<meta http-equiv=\"Content-Type\" content=\"text/html; charset=gb2312\" />"),
        QStringLiteral("<title>热烈庆祝") + user + QStringLiteral("荣升为站长</title>"),
    };
    const QStringList rules = {
        QStringLiteral("#Layer1 {"),
        QStringLiteral("    position:absolute;"),
        QStringLiteral("    left:0px;"),
        QStringLiteral("    top:0px;"),
        QStringLiteral("    width:267px;"),
        QStringLiteral("    height:407px;"),
        QStringLiteral("    z-index:1;"),
        QStringLiteral("}"),
        QStringLiteral(".STYLE1 {"),
        QStringLiteral("    color: #FFFF00;"),
        QStringLiteral("    font-family: \"华文新魏\";"),
        QStringLiteral("    font-size: 28px;"),
        QStringLiteral("}"),
    };
    const QStringList margins = {QStringLiteral("left"), QStringLiteral("top"), QStringLiteral("right")};
    // The 185-pixel empty row puts the name's 50-pixel row at 185 to 235. That lies inside the
    // movie's text band, which runs from 64 to 290, so no firework is drawn behind the name.
    return JoinPageLines(PageHead(opening, margins, rules) + QStringList{
        QStringLiteral("<div id=\"Layer1\">"),
        QStringLiteral("  <table width=\"267\" border=\"0\" cellpadding=\"0\" cellspacing=\"0\">"),
        QStringLiteral("     <tr>"),
        QStringLiteral("     <td height=\"185\">&nbsp;</td>"),
        QStringLiteral("     </tr>"),
        QStringLiteral("     <tr>"),
        QStringLiteral("         <td height=\"50\" align=\"center\" valign=\"middle\"><span class=\"STYLE1\">") + user +
            QStringLiteral("</span></td>"),
        QStringLiteral("     </tr>"),
        QStringLiteral("     <tr>"),
        QStringLiteral("     <td>&nbsp;</td>"),
        QStringLiteral("     </tr>"),
        QStringLiteral("  </table>"),
        QStringLiteral("</div>"),
        QStringLiteral("<object classid=\"clsid:D27CDB6E-AE6D-11cf-96B8-444553540000\" codebase=\"http://") +
            config.flashDownloadHost +
            QStringLiteral("/pub/shockwave/cabs/flash/swflash.cab#version=7,0,19,0\" width=\"267\" height=\"407\">"),
        QStringLiteral("  <param name=\"movie\" value=\"Congratulation.swf\" />"),
        QStringLiteral("  <param name=\"quality\" value=\"high\" />"),
        QStringLiteral("  <param name=\"wmode\" value=\"Transparent\" />"),
        QStringLiteral("  <embed src=\"Congratulation.swf\" width=\"267\" height=\"407\" quality=\"high\" pluginspage=\"http://") +
            config.flashPlayerHost +
            QStringLiteral("/go/getflashplayer\" type=\"application/x-shockwave-flash\" wmode=\"Transparent\"></embed>"),
        QStringLiteral("</object>"),
        QStringLiteral("</body>"),
        QStringLiteral("</html>"),
    });
}

// The page lives in the data folder under the data root, where the movie is copied beside it.
QString CongratulationPagePath() { return paths::InRoot(QStringLiteral("data/Congratulation.html")); }

// The page is written before the movie is looked at, so a missing movie still leaves the member's
// page in place.
void WriteCongratulationPage(const QString& user) {
    // A disk that refuses the page keeps it in memory for the run, where the certificate's web view
    // finds it.
    WriteCacheFile(CongratulationPagePath(), AnsiCodec::encode(CongratulationPage(user)));
    // The page plays the shipped movie from its own folder; a build without it leaves the box empty.
    QFile shipped(paths::SharedFile(QString::fromLatin1(kCongratulationMovieName)));
    // Without a shipped movie the function returns quietly after writing the page.
    if (!shipped.open(QIODevice::ReadOnly)) return;
    const QString beside = paths::InRoot(QStringLiteral("data/") + QString::fromLatin1(kCongratulationMovieName));
    const QByteArray movie = shipped.readAll();
    QFile old(beside);
    // An existing copy with exactly the shipped bytes is left alone. An unreadable or different
    // copy is written over.
    if (old.open(QIODevice::ReadOnly) && old.readAll() == movie) return;
    // A disk that refuses the movie leaves the box empty, as a build without it does.
    WriteCacheFile(beside, movie);
}

// The address is the main host's agreement page followed by MemberPageQuery's query text.
QString DomainAgreementUrl() {
    return QStringLiteral("http://") + serviceconfig::current().hostName(ServiceHost::Main) +
           QStringLiteral("/dnsagreement.html") + MemberPageQuery();
}

// The normalised label is written back to the box before any check, so the box shows the trimmed,
// lower-cased form even when the label is refused. Callers treat the empty return as "refused,
// message already shown".
QString DomainRegistrationController::checkedLabel() {
    const QString label = vb::Trim(AskRequiredHook(view.domainText)).toLower();
    CALL_REQUIRED_HOOK(view.setDomainText, label);
    if (label.isEmpty()) {
        DomainMessage(QStringLiteral("错误：域名不能为空。请您先在域名输入框中输入您的域名后再试。"));
        return QString();
    }
    // CheckDomainName returns the text of the first local rule broken, or an empty text when the
    // label passes.
    if (const QString problem = CheckDomainName(label); !problem.isEmpty()) {
        DomainMessage(problem);
        return QString();
    }
    return label;
}

// The test button stays disabled for the whole check and call, and every path out re-enables it.
void DomainRegistrationController::cmdTestDomain_Click() {
    CALL_REQUIRED_HOOK(view.enableTest, false);
    const QString label = checkedLabel();
    if (label.isEmpty()) {
        CALL_REQUIRED_HOOK(view.enableTest, true);
        return;
    }
    CALL_REQUIRED_HOOK(view.showWait);
    QString reply;
    try {
        // The reply is the service's code text, which DomainTestMessage turns into the message.
        reply = ServiceCall(kDomainEndpoint, QStringLiteral("TestDomain"), {label});
    } catch (const VbError& e) {
        // The wait is hidden before the error is reported, so it never stays up behind the error
        // box.
        CALL_REQUIRED_HOOK(view.hideWait);
        ReportServiceError(e);
        CALL_REQUIRED_HOOK(view.enableTest, true);
        return;
    }
    CALL_REQUIRED_HOOK(view.hideWait);
    // DialogState becomes 99 only when the service says the label is free.
    if (reply == kOK_0001) DialogState = 99;
    DomainMessage(DomainTestMessage(reply, label));
    CALL_REQUIRED_HOOK(view.enableTest, true);
}

// The checks run in this order: a label already held, the agreement tick, the local label rules,
// then the member's confirmation. The service is called only once all four pass.
void DomainRegistrationController::cmdRegister_Click() {
    // One label per member, for good: nothing else is looked at once one is registered.
    if (const QString registered = LoginField(12); !registered.isEmpty()) {
        DomainMessage(QStringLiteral("抱歉！您已经注册了域名：“") + SiteHost(registered) +
                QStringLiteral("”，不能再注册其它域名了。") + kCR + kCR + kCR +
                QStringLiteral("注：每个用户名只能注册一个域名，若想拥有多个域名则可先注册多个用户名，") + kCR + kCR +
                QStringLiteral("    然后再用新注册的用户名注册新的域名，域名一旦注册成功将不能修改。"));
        return;
    }
    // Without the agreement ticked, nothing is sent and the box keeps its text untouched.
    if (!AskRequiredHook(view.agreementTicked)) {
        DomainMessage(QStringLiteral("您必须接受“Orbel域名注册协议”才能继续注册域名。"));
        return;
    }
    const QString label = checkedLabel();
    if (label.isEmpty()) {
        // A refused label puts the focus back in the box for correction.
        CALL_REQUIRED_HOOK(view.focusDomain);
        return;
    }
    // Registration is disabled from before the confirmation onward. It is re-enabled on cancel, on
    // no reply and on a refusal, but not on success, since the dialog then closes.
    CALL_REQUIRED_HOOK(view.enableRegistration, false);
    const int answer = MsgBox(QStringLiteral("您真的确定要注册域名：“") + SiteHost(label) + QStringLiteral("”吗？") + kCR +
                                  kCR + QStringLiteral("注：域名一旦注册成功将不能修改。"),
                              vbOKCancel | vbQuestion, kDomainTitle);
    if (answer != vbOK) {
        CALL_REQUIRED_HOOK(view.enableRegistration, true);
        return;
    }
    // Kept by the service without an answer, the label is in the member's record: told as
    // registered, and not sent again, where the service would refuse it as the member's own.
    const std::optional<QString> reply = SendChange(
        m_registration, QStringLiteral("RegDomainNameV2"),
        [&](const ChangeSend& change) {
            // The call sends the member's name, login fields 5 and 6, the label and the client
            // version under the change name that SendChange provides.
            return ServiceCall(kDomainEndpoint, change,
                               {CurrentUserName, LoginField(5), LoginField(6), label, ClientVersion});
        },
        [&](const QDateTime&) { return DomainHeld(label); }, [] { return kOK_0001; }, view.showWait, view.hideWait);
    // An empty optional means SendChange produced no reply to act on, so the dialog simply becomes
    // usable again.
    if (!reply) {
        CALL_REQUIRED_HOOK(view.enableRegistration, true);
        return;
    }
    // A kept-but-unanswered registration also arrives here as kOK_0001, because of the lambda
    // passed to SendChange.
    if (*reply == kOK_0001) {
        registered(label);
        return;
    }
    DomainMessage(DomainRegistrationRefusal(*reply, label));
    CALL_REQUIRED_HOOK(view.enableRegistration, true);
}

// DialogState is set to 99 before the message, as the test does for a free label.
void DomainRegistrationController::registered(const QString& label) {
    DialogState = 99;
    DomainMessage(QStringLiteral("恭喜！恭喜！") + kCR + kCR + QStringLiteral("域名：") + SiteHost(label) +
            QStringLiteral(" 注册成功!。"));
    // The main window builds its domain caption from field 12, so the label is stored first.
    SetLoginField(12, label);
    // The main window's registered-domain layout and its cell refreshes follow field 12, which is
    // already set.
    CALL_REQUIRED_HOOK(view.showRegisteredDomain);
    // Each cell browser showing the domain (cells 6, 11, 22 and 23) gets its own refresh.
    for (int cell : kDomainCells) CALL_REQUIRED_HOOK(view.refreshCell, cell);
    // The dialog closes before the page is written and the certificate shown, so the certificate
    // does not open over the dialog.
    CALL_REQUIRED_HOOK(view.close);
    // The domain is the member's now; a page the disk refuses is shown from memory.
    WriteCongratulationPage(CurrentUserName);
    // The certificate is shown only after WriteCongratulationPage returns.
    CALL_REQUIRED_HOOK(view.showCertificate);
}

// PageUrl is the shared address that the agreement's web frame opens, so it must be set before
// showAgreement.
void DomainRegistrationController::labXY_Click() {
    PageUrl = DomainAgreementUrl();
    CALL_REQUIRED_HOOK(view.showAgreement);
}
