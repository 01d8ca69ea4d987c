#include "site/publishsite.h"

#include "foundation/servicecall.h"
#include "login/accountlookup.h"
#include "platform/hookcheck.h"
#include "platform/paths.h"
#include "platform/prompts.h"
#include "platform/soapclient.h"
#include "platform/vberror.h"
#include "site/publishcheck.h"
#include "site/site_api.h"
#include "site/sitemodel.h"
#include "site/siteview.h"
#include "state/loginstate.h"
#include "state/publishstate.h"
#include "state/sitestate.h"
#include "state/sitewindowlabels.h"

#include <QList>

#include <utility>

void UnsavedCopy::keep(const VbError& e) {
    qWarning("tavolin: site published, local copy not written: %s", qUtf8Printable(e.description()));
    if (cause.isEmpty()) cause = paths::WriteFailureCause(e);
}

namespace {
const QString kPublishTitle = QStringLiteral("提示");

// The lead, once, in front of the text: it is emptied as it is shown.
QString WithLead(QString& lead, const QString& text) { return std::exchange(lead, QString()) + text; }

// A lead the outcome does not carry is shown by itself, before the outcome's own message.
void TellLeadAlone(QString& lead) {
    if (lead.isEmpty()) return;
    MsgBox(std::exchange(lead, QString()), vbInformation, kPublishTitle);
}

void TellUnsavedCopy(UnsavedCopy& unsaved, QString& lead) {
    if (unsaved.told) return;
    unsaved.told = true;
    MsgBox(WithLead(lead, SiteUpdatedUnsavedMessage(unsaved.cause)), vbInformation, kPublishTitle);
}

// After a lost answer: whether the service holds what was sent, by the variant's own look or by
// the site a login gives.
ChangeSeen LookForSentSite(const PublishVariant& v, const QStringList& sentRows) {
    return v.lookUp ? v.lookUp() : ServiceHoldsSite(sentRows);
}

// The whole-site page of the column, with the page files left as they are: they follow only a
// publish the service took.
QString SitePageWithoutPageFiles(qint16 column) {
    const qint16 before = PreviewOnly;
    PreviewOnly = -1;
    try {
        QString page = CreateSiteViewHtml(column);
        PreviewOnly = before;
        return page;
    } catch (...) {
        PreviewOnly = before;
        throw;
    }
}
}  // namespace

QString WriteSitePageFirst() {
    try {
        SitePageWithoutPageFiles(PublishColumn);
        return QString();
    } catch (const VbError& e) {
        qWarning("tavolin: publish not sent: %s", qUtf8Printable(e.description()));
        return e.description();
    }
}

QString EscapePublishText(QString text) {
    text.replace(QLatin1Char('<'), QStringLiteral("&x_;"));
    text.replace(QLatin1Char('>'), QStringLiteral("&d_;"));
    return text;
}

QString PublishSettingsText() {
    QString text;
    for (int r = 0; r < SiteSettingsTable::Rows; ++r) {
        text += SiteSettings(PublishColumn, r);
        text += QStringLiteral("{/F}");
    }
    return EscapePublishText(text);
}

QString PublishedFlag() {
    return SiteSettings(LocalColumn, PublishStateRow) == QLatin1String("2") ? QStringLiteral("1") : QStringLiteral("0");
}

void ShowNoDomainMessage() {
    MsgBox(QStringLiteral("抱歉！您尚未注册Orbel网站域名，请您先注册域名后再设置您的网站。"), vbInformation, kPublishTitle);
}

void ShowSiteUpdatedMessage(QString& lead, UnsavedCopy* unsaved) {
    if (unsaved && !unsaved->cause.isEmpty()) {
        TellUnsavedCopy(*unsaved, lead);
        return;
    }
    MsgBox(WithLead(lead, QStringLiteral("网站更新成功！")), vbInformation, kPublishTitle);
}

void ShowSiteUpdatedMessage(UnsavedCopy* unsaved) {
    QString noLead;
    ShowSiteUpdatedMessage(noLead, unsaved);
}

QString SiteNotSentMessage(const QString& description) {
    return description + QStringLiteral("网站没有更新，请您稍后再试。");
}

QString SiteUpdatedUnsavedMessage(const QString& cause) {
    return QStringLiteral("网站已更新，但本机文件无法保存：") + cause + QStringLiteral("。");
}

void CopyPublishColumnToPublished() { SiteSettings.copyColumn(PublishColumn, PublishedColumn); }

ChangeSeen ServiceHoldsSite(const QStringList& rows) {
    const AccountLook account = LookAtAccount(CurrentUserName, LoginField(5));
    // A refused login says nothing of the site.
    if (account.seen != ChangeSeen::Found || account.site.isNull()) return ChangeSeen::Unknown;
    for (int r = 0; r < rows.size(); ++r)
        if (!SameTextAsSent(account.site.value(0, r), EscapePublishText(rows[r]))) return ChangeSeen::Absent;
    return ChangeSeen::Found;
}

bool ToldSiteSettingsHeld() {
    if (!SiteSettingsHeld) return false;
    MsgBox(ChangesHeldMessage({QStringLiteral("SiteInfo")}), vbInformation, QStringLiteral("提示"));
    return true;
}

PublishOutcome PublishSiteSettings(const PublishVariant& v) { return PublishSiteSettings(v, SitePublication); }

PublishOutcome PublishSiteSettings(const PublishVariant& v, ChangeCall& change) {
    // The success message opens with the lead; any other outcome shows it first, and however the
    // step ends, a lead not shown by then is shown by itself.
    QString ownLead;
    QString& lead = v.successLead ? *v.successLead : ownLead;
    struct LeadLeftOver {
        QString& lead;
        ~LeadLeftOver() { TellLeadAlone(lead); }
    } leftOver{lead};
    if (ToldSiteSettingsHeld()) return PublishOutcome::Failed;
    if (v.domainTest && frm个人网站Labels::txtDomainNameVisible) {
        TellLeadAlone(lead);
        if (v.noDomain) v.noDomain();
        else ShowNoDomainMessage();
        return PublishOutcome::NoDomain;
    }
    if (v.writeChanges) v.writeChanges();
    if (v.changeTest && !SiteHasUnpublishedChanges()) {
        if (v.noChange) v.noChange();
        else ShowSiteUpdatedMessage(lead);
        return PublishOutcome::NoChange;
    }

    if (v.showWait) v.showWait();
    // The payload first: building it writes the whole-site page ("view.html"). Nothing has been
    // sent yet, so a file that cannot be written stops the step as a local failure.
    QList<SoapArgument> args;
    QStringList sentRows;
    try {
        SiteSettings(PublishColumn, PublishStateRow) = QStringLiteral("2");
        sentRows = SiteSettings.column(PublishColumn);
        const QString settingsText = PublishSettingsText();
        const QString page = EscapePublishText(SitePageWithoutPageFiles(PublishColumn));
        const QString flag = PublishedFlag();
        const QString checkCode = PublishCheckCode(page);
        args = {CurrentUserName, QStringLiteral("K2"), LoginField(5), checkCode, LoginField(6), LoginField(12),
                LoginField(15),  flag,                 settingsText,  page,      v.argument11,
                v.argument12.value_or(ClientVersion)};
    } catch (const VbError& e) {
        if (v.hideWait) v.hideWait();
        qWarning("tavolin: publish not sent: %s", qUtf8Printable(e.description()));
        TellLeadAlone(lead);
        MsgBox(SiteNotSentMessage(e.description()), vbInformation, kPublishTitle);
        if (v.failed) v.failed();
        return PublishOutcome::Failed;
    }

    const QString method = v.method.isEmpty() ? QStringLiteral("UploadWebsite2") : v.method;
    const ChangeCall::Result r = change.send(method, [&](const ChangeSend& sent) { return ServiceCall(v.endpoint, sent, args); },
                                             [&](const QDateTime&) { return LookForSentSite(v, sentRows); });
    if (v.hideWait) v.hideWait();
    if (r.held()) {
        TellLeadAlone(lead);
        TellChangesHeld();
        if (v.failed) v.failed();
        return PublishOutcome::Failed;
    }
    if (r.failed()) {
        const VbError& e = *r.error;
        if (r.unknown()) {
            // Neither a success nor a failure: the rows stay unpublished and go out again, or are
            // found, with the next publish.
            qWarning("tavolin: publish unconfirmed: %s", qUtf8Printable(e.description()));
            TellLeadAlone(lead);
            MsgBox(ChangeUnconfirmedMessage(method), vbInformation, kPublishTitle);
            if (v.unconfirmed) v.unconfirmed();
            return PublishOutcome::Unconfirmed;
        }
        // No reply: nothing is rolled back unless the variant says so; the written rows and the
        // publish state "2" count as a change at the next attempt.
        TellLeadAlone(lead);
        ReportServiceError(e);
        if (v.failed) v.failed();
        return PublishOutcome::Failed;
    }
    // A change found on the service stands for the reply its answer would have carried.
    const QString reply = r.found() ? kOK_0001 : r.reply;

    // The service has answered: whatever fails from here on is local, never the service's.
    const bool ok = v.accepts ? v.accepts(reply) : reply == kOK_0001;
    if (!ok) {
        TellLeadAlone(lead);
        try {
            if (v.refused) v.refused(reply);
        } catch (const VbError& e) {
            qWarning("tavolin: local step after a refused publish failed: %s", qUtf8Printable(e.description()));
            MsgBox(e.description(), vbInformation, kPublishTitle);
        }
        return PublishOutcome::Refused;
    }

    UnsavedCopy unsaved;
    if (v.markPublished) {
        DialogState = 99;
        SiteSettings(LocalColumn, PublishStateRow) = QStringLiteral("2");
    }
    // Now the page files show what was sent; a page that cannot be written leaves the success
    // effects to run (the site took the rows), with one message in place of the success message.
    try {
        CreateSiteViewHtml(PublishColumn);
    } catch (const VbError& e) {
        unsaved.keep(e);
    }
    try {
        if (v.accepted) v.accepted(reply, unsaved);
    } catch (const VbError& e) {
        unsaved.keep(e);
    }
    if (unsaved.cause.isEmpty()) return PublishOutcome::Accepted;
    TellUnsavedCopy(unsaved, lead);
    return PublishOutcome::AcceptedUnsaved;
}

ChangeSeen SettleUnconfirmedPublish(const QStringList& rows) {
    const ChangeSeen seen = ServiceHoldsSite(rows);
    if (seen != ChangeSeen::Found || SiteSettings.column(PublishColumn) != rows) return seen;
    SitePublication.forget();
    SiteSettings(LocalColumn, PublishStateRow) = QStringLiteral("2");
    try {
        CreateSiteViewHtml(PublishColumn);
    } catch (const VbError& e) {
        // The service holds the site; the local page is made again with the next publish.
        qWarning("tavolin: site published, local copy not written: %s", qUtf8Printable(e.description()));
    }
    CopyPublishColumnToPublished();
    return seen;
}

// ---- the template apply

PublishOutcome ApplyTemplateToSite(const TemplateChooserWindowView& view) {
    QStringList saved;
    auto restore = [&saved] {
        for (int r = 0; r < SiteSettingsTable::Rows; ++r) SiteSettings(PublishColumn, r) = saved.at(r);
    };
    PublishVariant v;
    v.writeChanges = [&saved] {
        saved = SiteSettings.column(PublishColumn);
        SiteSettings.copyColumn(TemplateColumn, PublishColumn);
    };
    v.showWait = view.showWait;
    v.hideWait = view.hideWait;
    v.accepted = [&view](const QString&, UnsavedCopy& unsaved) {
        for (int r = 0; r < SiteSettingsTable::Rows; ++r) {
            SiteSettings(PublishedColumn, r) = SiteSettings(PublishColumn, r);
            SiteSettings(LocalColumn, r) = SiteSettings(PublishColumn, r);
        }
        // Every page file again, in the order and from the columns the login writes them (the
        // LocalColumn now equals the PublishColumn). The service holds the template whether or
        // not they can be written: the window goes on as applied.
        try {
            WriteLoginPages();
        } catch (const VbError& e) {
            unsaved.keep(e);
        }
        CALL_REQUIRED_HOOK(view.refreshMainWindow);
        // A page left unwritten is told by the step, in place of the success message.
        if (unsaved.cause.isEmpty()) MsgBox(QStringLiteral("模板成功应用到网站！"), vbInformation, kPublishTitle);
        CALL_REQUIRED_HOOK(view.close);
    };
    v.refused = [&restore](const QString&) {
        restore();
        MsgBox(QStringLiteral("抱歉！网站更新失败，请您稍后再试..."));
    };
    // Without a reply the template would stay in the PublishColumn and go out with the next
    // unrelated publish; the member did not see it applied, so it is taken back as after a refusal.
    v.failed = restore;
    v.unconfirmed = [&view] {
        // What the service may show already is what the member sees; only the PublishedColumn
        // keeps the old site, so the next publish sends the template again.
        SiteSettings.copyColumn(PublishColumn, LocalColumn);
        try {
            WriteLoginPages();
        } catch (const VbError& e) {
            // A page of the program's own copy; the service is not to blame.
            MsgBox(e.description(), vbInformation, kPublishTitle);
        }
        CALL_REQUIRED_HOOK(view.refreshMainWindow);
    };
    return PublishSiteSettings(v);
}
