/*
 * Opens the website-protection window, first reading the member's protection record from the
 * wwwser003 service when grid 13 does not hold it yet. Grid 13's column count serves as the read
 * flag: StoreProtectionReply sets it and ForgetProtectionRecord clears it. The click also brings
 * login field 15 in line with the key the service holds. LookAtProtectionRecord does the same read
 * without prompts and returns four of the record's fields.
 */
#include "foundation/shareddata.h"
#include "foundation/servicecall.h"
#include "foundation/tabletext.h"
#include "state/loginstate.h"
#include "mainwindow/commands.h"
#include "platform/hookcheck.h"
#include "platform/prompts.h"
#include "platform/vberror.h"

namespace {
const QString kProtectionTitle = QStringLiteral("提示");
const QString kProtectionPart = QStringLiteral("网站加密信息");
constexpr int kProtectionGrid = 13;
constexpr int kRecordColumns = 11;
}  // namespace

bool ProtectionRecordRead() { return frmDB::grdDB[kProtectionGrid].cols() >= kRecordColumns; }

void ForgetProtectionRecord() { frmDB::grdDB[kProtectionGrid].setCols(0); }

void StoreProtectionReply(const QString& reply) {
    // The reply's tag is recognised in any letter case and taken off as a whole; the record's own
    // fields (a question, an answer) are kept as they are, whatever they contain.
    const Table record = ExtractTable(UnescapeTableSeparators(ReplyPayload(reply, kOK_0001Table)),
                                      QStringLiteral("EncryptionInfo"));
    Grid& grid = frmDB::grdDB[kProtectionGrid];
    // The column count is set before the null check, so an OK reply that carries no record still
    // counts as read and is not asked for again.
    grid.setCols(kRecordColumns);
    if (record.isNull()) return;
    if (grid.rows() < 2) grid.setRows(2);
    // Row 1 holds login field 6 in column 0, then record fields 0 to 6 in columns 1 to 7; for a
    // record "1, q, k, ..." column 1 is "1" and column 3 is "k".
    grid(1, 0) = LoginField(6);
    for (int f = 0; f <= 6; ++f) grid(1, 1 + f) = record.value(0, f);
}

std::optional<ProtectionRecord> LookAtProtectionRecord() {
    const std::optional<QString> read = QuietServiceCall(QStringLiteral("wwwser003"), QStringLiteral("WebsiteEncryptionInfo"),
                                                         {CurrentUserName, LoginField(5), LoginField(6)}, kOK_0001Table);
    if (!read) return std::nullopt;
    const QString& reply = *read;
    const Table record = ExtractTable(UnescapeTableSeparators(ReplyPayload(reply, kOK_0001Table)),
                                      QStringLiteral("EncryptionInfo"));
    // Without a record nothing is stored, so grid 13 stays unread here, unlike the OK path of
    // cmdEncrypt_Click.
    if (record.isNull()) return std::nullopt;
    StoreProtectionReply(reply);
    return ProtectionRecord{record.value(0, 0), record.value(0, 2), record.value(0, 3), record.value(0, 4)};
}

void MainWindowCommands::cmdEncrypt_Click() {
    if (LoginField(12).isEmpty()) {
        MsgBox(QStringLiteral("抱歉！您尚未注册网站域名，请您先注册网站域名，开通网站后才能进行网站的相关操作。"),
               vbInformation, kProtectionTitle);
        return;
    }
    if (!ProtectionRecordRead()) {
        try {
            showWait();
            const QString reply = ServiceCall(QStringLiteral("wwwser003"), QStringLiteral("WebsiteEncryptionInfo"),
                                              {CurrentUserName, LoginField(5), LoginField(6)});
            hideWait();
            // A record the service holds: said so, and no window over a state it cannot read.
            if (ToldReadHeld(reply, kProtectionPart)) return;
            if (ReplyStartsWith(reply, kOK_0001Table, Qt::CaseInsensitive)) {
                StoreProtectionReply(reply);
                // The session sends the key the service holds, also after a change not known.
                const Grid& grid = frmDB::grdDB[kProtectionGrid];
                // State "1" takes the key from record field 2 (grid column 3); state "0" clears
                // the session key; any other state leaves it as it was.
                if (grid.rows() >= 2) {
                    const QString state = grid.value(1, 1);
                    if (state == QLatin1String("1")) SetLoginField(15, grid.value(1, 3));
                    else if (state == QLatin1String("0")) SetLoginField(15, QString());
                }
            } else {
                // Only a reply equal to one of these four codes is shown with its code in
                // brackets.
                static const QStringList known{kError_0001, kError_0002, kError_0003, kError_0004};
                MsgBox(known.contains(reply)
                           ? QStringLiteral("错误[") + reply + QStringLiteral("]：抱歉！遇到错误，读取网站加密信息失败。")
                           : QStringLiteral("抱歉！遇到意外错误，读取网站加密信息失败。"),
                       vbInformation, kProtectionTitle);
            }
        } catch (const VbError& e) {
            // The call may throw before the hideWait above, so the wait box is hidden here too;
            // after a failure no window opens.
            hideWait();
            ReportServiceError(e);
            return;
        }
    }
    CALL_REQUIRED_HOOK(windows.protection, view.window);
}
