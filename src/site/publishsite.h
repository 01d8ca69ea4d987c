#pragma once
// The one step by which the member's whole site reaches the service: every row of the
// PublishColumn as a settings text and the whole-site page built from that column, in one call.
// The windows that publish differ only in the hooks of a PublishVariant: the rows they write and
// restore, their messages and wait indication, the method and endpoint, arguments 11 and 12 and
// the replies they accept. Every hook of a variant is optional (platform/hookcheck.h): unset, it
// does nothing or the common behaviour its comment names holds.
#include "foundation/changecall.h"

#include <QString>

#include <functional>
#include <optional>

class VbError;

// The local copy a publish could not write after the service took the site: its cause, and whether
// the member has been told (once, in place of the success message). The step hands it to the
// variant's success effects, which pass it to ShowSiteUpdatedMessage.
struct UnsavedCopy {
    QString cause;
    bool told = false;
    // Keeps the first write failure's cause (and logs each).
    void keep(const VbError& e);
};

struct PublishVariant {
    // Refuse while the main window's domain box is shown (the member has no registered domain).
    bool domainTest = true;
    // Make no call while the PublishColumn equals the PublishedColumn.
    bool changeTest = true;
    // On an accepted reply, DialogState := 99 and the LocalColumn's publish state := "2" before
    // the variant's own success effects.
    bool markPublished = true;

    QString endpoint = QStringLiteral("wwwser002");
    // The method; empty: the site's own publish (UploadWebsite2).
    QString method;
    // The text the success message opens with, in the same box (the pictures an apply sent just
    // before), emptied once shown: the variant's own hooks pass it to ShowSiteUpdatedMessage. On any
    // other outcome it is shown by itself before that outcome's message. Unset: no lead.
    QString* successLead = nullptr;
    QString argument11;                 // the home album (home-album publish), else empty
    std::optional<QString> argument12;  // ClientVersion unless set

    // No registered domain. Unset: the common message.
    std::function<void()> noDomain;
    // Saves the rows the variant may restore, then writes its changes into SiteSettings.
    std::function<void()> writeChanges;
    // Nothing differs from what the service holds. Unset: the common "网站更新成功！" message.
    std::function<void()> noChange;
    // The wait indication: shown before the payload is built, hidden when the reply or an error
    // arrived.
    std::function<void()> showWait;
    std::function<void()> hideWait;
    // The replies that count as success. Unset: exactly "OK_0001".
    std::function<bool(const QString& reply)> accepts;
    // The success effects (the copy into the PublishedColumn among them), given what the step could
    // not write of the program's own copy, for ShowSiteUpdatedMessage.
    std::function<void(const QString& reply, UnsavedCopy& unsaved)> accepted;
    // Any other reply.
    std::function<void(const QString& reply)> refused;
    // No reply: the error was reported (network-error window or the common message).
    std::function<void()> failed;
    // After the answer was lost (its time-out passed, or the connection closed once the request was
    // written): whether the service holds what was sent. Unset: the site a login gives (SiteInfo)
    // holds every settings row as sent. Found counts as the reply "OK_0001".
    std::function<ChangeSeen()> lookUp;
    // The answer was lost and the service could not be asked whether it holds the change. The member
    // was told the result is unknown; nothing counts as published, so the next publish sends the
    // site again, or finds it. Unset: nothing more.
    std::function<void()> unconfirmed;
};

// Accepted: the service took the site. AcceptedUnsaved: it took it, but a page file of the
// program's own copy could not be written; the member was told once (SiteUpdatedUnsavedMessage) in
// place of the success message. Failed: no reply, or nothing sent because a local file could not
// be written before the call (told as such, never as a service failure).
enum class PublishOutcome { NoDomain, NoChange, Accepted, AcceptedUnsaved, Refused, Failed, Unconfirmed };


// The publish stopped before anything was sent: the failure as the writer words it, then that the
// site was not updated.
QString SiteNotSentMessage(const QString& description);
// The service took the site, the program's own copy could not be written:
// "网站已更新，但本机文件无法保存：磁盘空间不足。", the cause as paths::WriteFailureCause words the
// error's (a local write failure is never the service's).
QString SiteUpdatedUnsavedMessage(const QString& cause);

// Runs the step: the domain test, the variant's writes, the change test, the publish state
// "2" in the PublishColumn, the payload, the call, and the hook for the reply. The page files are
// rewritten from the PublishColumn only once the service accepted it (before the variant's success
// effects): a refused or unanswered publish leaves the local pages as they were. A local file that
// cannot be written before the call stops the step with one message and sends nothing; after an
// accepted reply it leaves the success effects to run and gives AcceptedUnsaved.
//
// The call goes through change: after a lost answer the variant's lookUp says whether the service
// holds it (found: handled as the reply "OK_0001"; not there: reported as failed; not known:
// Unconfirmed), and a later send of the same change looks first. A reply "Error_0030" (the service
// holds the member's changes) is told as such and handled as a failed call.
PublishOutcome PublishSiteSettings(const PublishVariant& variant, ChangeCall& change);
// While the login's settings are held (older than the page the site shows, SiteSettingsHeld), the
// settings editors open on them to be looked at, and nothing of them is applied or published: the
// member is told so, in the held wording naming the settings (true), before anything is changed.
bool ToldSiteSettingsHeld();
// The site's publishes share one change (any of them sends the whole site): the run's SitePublication.
PublishOutcome PublishSiteSettings(const PublishVariant& variant);

// Whether the site the service holds (a login's SiteInfo) is rows, as a publish sends them; Unknown
// when the login is refused or cannot be made.
ChangeSeen ServiceHoldsSite(const QStringList& rows);

// After a publish whose outcome is unknown, rows being what it sent: whether the service holds it,
// read now. Found while the PublishColumn is still as sent: the site counts as published, as the
// answer would have made it (the publish state, the whole-site page, the PublishedColumn), and the
// run's publication is no longer looked for. Otherwise nothing changes: the rows go out, or are
// found, with the next publish.
ChangeSeen SettleUnconfirmedPublish(const QStringList& rows);

// The whole-site page a publish sends, written now from the PublishColumn as it stands: for a
// step that must send something else first (the publish dialog's pictures), so that a page the
// disk refuses stops it before anything leaves. Empty when written; else the failure as the
// writer words it, for SiteNotSentMessage.
QString WriteSitePageFirst();

// ---- the payload, each value as it is sent
// Every PublishColumn row from 0 to 332 followed by "{/F}", then "<" written "&x_;" and ">"
// written "&d_;".
QString PublishSettingsText();
// The site page text escaped the same way.
QString EscapePublishText(QString text);
// "1" when the LocalColumn's publish state is "2", else "0".
QString PublishedFlag();

// ---- pieces the variants share
// The common no-domain message (information icon, title "提示").
void ShowNoDomainMessage();
// The common no-change and success message "网站更新成功！", opened by lead (which is emptied as it is
// shown); in the success effects of a publish whose page files could not be written (unsaved, as the
// step hands it to them), SiteUpdatedUnsavedMessage in its place, told once.
void ShowSiteUpdatedMessage(QString& lead, UnsavedCopy* unsaved = nullptr);
void ShowSiteUpdatedMessage(UnsavedCopy* unsaved = nullptr);  // without a lead
// Every row's PublishedColumn := its PublishColumn.
void CopyPublishColumnToPublished();

// ---- the template apply
// What the apply needs of the template chooser (required and optional hooks as
// platform/hookcheck.h says).
struct TemplateChooserWindowView {
    // Required.
    std::function<void()> refreshMainWindow;  // each cell browser, then the four backgrounds
    std::function<void()> close;              // unloads the chooser after a success
    // Optional: unset, each does nothing.
    std::function<void()> showWait;  // the chooser's please-wait panel
    std::function<void()> hideWait;

    template <class F>
    void forEachRequiredHook(F&& f) const {
        f("refreshMainWindow", bool(refreshMainWindow));
        f("close", bool(close));
    }
};
// The TemplateColumn becomes the whole PublishColumn and is published. On success it becomes the
// local state too, every page file is regenerated, the main window repainted and the chooser
// closed; a refusal, and also a call that got no reply, restore the PublishColumn as it was. A
// call whose reply came too late keeps the template (the service may show it already) in the
// PublishColumn and the LocalColumn, not in the PublishedColumn, so the next publish sends it again.
PublishOutcome ApplyTemplateToSite(const TemplateChooserWindowView& view);
