// ResetAllState brings every subsystem's module state and every labels struct back to its initial
// values, and no registered reset is left out of this table.
#include "foundation/cachefiles.h"
#include "foundation/cipher.h"
#include "foundation/diskrefusal.h"
#include "foundation/servicecall.h"
#include "foundation/settings.h"
#include "foundation/shareddata.h"
#include "platform/heldfiles.h"
#include "platform/paths.h"
#include "platform/programend.h"
#include "platform/soapclient.h"
#include "platform/safefile.h"
#include "platform/statereset.h"
#include "state/albumsstate.h"
#include "state/celleditorstate.h"
#include "state/celleditorwindowlabels.h"
#include "state/imagingstate.h"
#include "state/loginstate.h"
#include "state/loginwindowlabels.h"
#include "state/passwordchangestate.h"
#include "state/publishstate.h"
#include "state/prefaceeditorwindowlabels.h"
#include "state/singlefileuploadlabels.h"
#include "state/sitestate.h"
#include "state/sitewindowlabels.h"
#include "state/sizeduploadwindowlabels.h"
#include "state/uploadwindowlabels.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <vector>

// What the service last said it holds, kept by foundation/servicecall.cpp for the held wordings.
void ForgetHeldPartsNoted();

namespace {

// One variable: how to change it, how to read it as text, and the text of its initial value.
struct Piece {
    // Used only in failure messages, so it should name the variable or label as the reset code
    // knows it.
    const char* name;
    // The one reset that must restore this variable by itself. The third test compares it by
    // pointer equality with the registered resets.
    StateReset reset;
    // Must move read() away from initial. The first test fails with "the change changed nothing"
    // if it leaves the variable at its initial text.
    std::function<void()> change;
    std::function<QString()> read;
    // The exact text read() must return after a reset. It is compared as std::string, so an empty
    // QString and an unset one match.
    QString initial;
};

// Writes "changed" into the variable, so initial must never be "changed". The lambdas hold a
// reference to v, so v has to outlive the Piece; every caller passes a global or static member.
Piece text(const char* name, StateReset reset, QString& v, const QString& initial) {
    return {name, reset, [&v] { v = QStringLiteral("changed"); }, [&v] { return v; }, initial};
}
// Sets the flag to the opposite of its initial value, so the change always shows whatever that
// value is. Both read and initial go through show, so they compare as "true"/"false".
Piece flag(const char* name, StateReset reset, bool& v, bool initial) {
    auto show = [](bool b) { return b ? QStringLiteral("true") : QStringLiteral("false"); };
    return {name, reset, [&v, initial] { v = !initial; }, [&v, show] { return show(v); }, show(initial)};
}
// Sets 99, so every initial value in the table other than 99 is told apart. For example, initial 0
// reads "0" and the changed value reads "99".
Piece number(const char* name, StateReset reset, qint16& v, qint16 initial) {
    return {name, reset, [&v] { v = 99; }, [&v] { return QString::number(v); }, QString::number(initial)};
}

// "RxC" and the filled cells, so a changed size or a left-over value both show.
QString describe(const Table& t) {
    // Lists size first, then each non-empty cell in row-major order. A 2x3 table whose cell (1,2)
    // holds "changed" gives "2x3 1,2=changed"; a 1x1 table holding "null" gives "1x1 0,0=null".
    // Empty cells are left out, so they do not lengthen the text.
    QString out = QStringLiteral("%1x%2").arg(t.rows()).arg(t.cols());
    for (int r = 0; r < t.rows(); ++r)
        for (int c = 0; c < t.cols(); ++c)
            if (!t.value(r, c).isEmpty()) out += QStringLiteral(" %1,%2=%3").arg(r).arg(c).arg(t.value(r, c));
    return out;
}
Piece table(const char* name, StateReset reset, Table& v, const QString& initial) {
    return {name, reset,
            [&v] {
                // Replaces the table with a 2x3 one, a size none of the initial values use (0x0
                // and 1x1). The value set at (1,2) also catches a reset that restores the size but
                // keeps contents.
                v = Table(2, 3);
                v.set(1, 2, QStringLiteral("changed"));
            },
            [&v] { return describe(v); }, initial};
}
// Every Grid array is reset by SharedData::Unload. Initial is N copies of "2x2" joined by '|'; for
// N=3 that is "2x2|2x2|2x2".
template <std::size_t N>
Piece grids(const char* name, std::array<Grid, N>& v) {
    return {name, &SharedData::Unload,
            [&v] {
                // Touches the first and the last grid, so a reset that skips either end of the
                // array still shows; when N is 1 both edits land on the same grid.
                v[0].setCols(7);
                v[N - 1].addItem({QStringLiteral("changed")});
            },
            [&v] {
                QStringList all;
                for (const Grid& g : v) all.append(describe(g));
                return all.join(QLatin1Char('|'));
            },
            QStringList(N, QStringLiteral("2x2")).join(QLatin1Char('|'))};
}

// Builds the table anew on each call. Each lambda refers to the live global, so a piece reads
// whatever state earlier pieces or resets left behind.
std::vector<Piece> everyPiece() {
    using W = SiteWindowLabels;
    using C = CellEditorWindowLabels;
    using P = PrefaceEditorWindowLabels;
    using U = UploadWindowLabels;
    using S = SizedUploadWindowLabels;
    using L = LoginWindowLabels;
    using R = SingleFileUploadLabels;
    // Each labels struct has a static resetLabels. Naming them once keeps the rows short, and each
    // row stores the same pointer that RegisteredStateResets is checked against.
    const StateReset w = &W::resetLabels, c = &C::resetLabels, p = &P::resetLabels, u = &U::resetLabels,
                     s = &S::resetLabels, l = &L::resetLabels, r = &R::resetLabels, db = &SharedData::Unload;
    return {
        flag("SmallScreen", &ResetMemberState, SmallScreen, false),
        text("CurrentUserName", &ResetMemberState, CurrentUserName, QString()),
        text("UserServerPrefix", &ResetMemberState, UserServerPrefix, QString()),
        text("UserFolder", &ResetMemberState, UserFolder, QString()),
        table("LoginInfo", &ResetMemberState, LoginInfo, QStringLiteral("0x0")),
        table("SysNotices", &ResetMemberState, SysNotices, QStringLiteral("0x0")),
        text("ClientVersion", &ResetMemberState, ClientVersion, QStringLiteral("2.0")),
        text("DataFileKey", &ResetMemberState, DataFileKey, QString::fromLatin1(kDataFileKeyText)),
        text("PageUrl", &ResetMemberState, PageUrl, QString()),

        {"SiteSettings", &ResetSiteState, [] { SiteSettings.create(); },
         [] { return SiteSettings.created() ? QStringLiteral("created") : QStringLiteral("none"); }, QStringLiteral("none")},
        {"CellRecord", &ResetSiteState, [] { CellRecord = QStringList{QStringLiteral("changed")}; },
         [] { return CellRecord.join(QLatin1Char('|')); }, QString()},
        number("DialogState", &ResetSiteState, DialogState, 0),
        number("EditorKind", &ResetSiteState, EditorKind, 0),
        number("PreviewOnly", &ResetSiteState, PreviewOnly, 0),
        text("LayerCss", &ResetSiteState, LayerCss, QString()),

        number("CropTargetMode", &ResetImagingState, CropTargetMode, 0),
        table("AlbumList", &ResetAlbumState, AlbumList, QStringLiteral("1x1 0,0=null")),
        table("HomeAlbums", &ResetAlbumState, HomeAlbums, QStringLiteral("1x1 0,0=null")),
        table("AlbumFiles", &ResetAlbumState, AlbumFiles, QStringLiteral("1x1 0,0=null")),

        table("PendingPictures", &ResetCellEditorState, PendingPictures, QStringLiteral("0x0")),

        grids("frmDB.grdDB", SharedData::grdDB),
        grids("frmDB.grdT", SharedData::grdT),
        text("frmDB.labBlogRow", db, SharedData::labBlogRow, QStringLiteral("1")),
        text("frmDB.labBlogDate", db, SharedData::labBlogDate, QString()),
        text("frmDB.labBlogTitle", db, SharedData::labBlogTitle, QString()),
        text("frmDB.labBlogType", db, SharedData::labBlogType, QString()),

        text("labUploadJM", w, W::labUploadJM, QStringLiteral("0")),
        text("labDownDirFlag", w, W::labDownDirFlag, QStringLiteral("0")),
        text("labMBURL", w, W::labMBURL, QString()),
        text("labZipPicWidth", w, W::labZipPicWidth, QString()),
        text("labZipPicHeight", w, W::labZipPicHeight, QString()),
        text("labWidth", w, W::labWidth, QStringLiteral("100")),
        text("labHeight", w, W::labHeight, QStringLiteral("100")),
        text("labAddWatermark", w, W::labAddWatermark, QStringLiteral("0")),
        text("labUPloadType", w, W::labUPloadType, QStringLiteral("0")),
        text("labViewType", w, W::labViewType, QStringLiteral("1")),
        text("labFileSN", w, W::labFileSN, QString()),
        text("labSaveHomeAlbum", w, W::labSaveHomeAlbum, QStringLiteral("0")),
        flag("txtDomainNameVisible", w, W::txtDomainNameVisible, true),

        text("celleditor.labBJFlag", c, C::labBJFlag, QStringLiteral("0")),
        text("celleditor.labQJFlag", c, C::labQJFlag, QStringLiteral("0")),
        text("celleditor.labXZFlag", c, C::labXZFlag, QString()),
        text("celleditor.labXZPic", c, C::labXZPic, QString()),
        text("celleditor.labURLFlag", c, C::labURLFlag, QString()),
        text("celleditor.labSCURL", c, C::labSCURL, QString()),
        flag("celleditor.picSetQJVisible", c, C::picSetQJVisible, true),

        text("preface.labBJFlag", p, P::labBJFlag, QStringLiteral("0")),
        text("preface.labURLFlag", p, P::labURLFlag, QString()),
        text("preface.labSCURL", p, P::labSCURL, QString()),

        text("upload.labWebDir", u, U::labWebDir, QString()),
        text("upload.labDirInfo", u, U::labDirInfo, QStringLiteral("上传文件到[]")),
        flag("upload.picAlbumVisible", u, U::picAlbumVisible, true),
        text("upload.labUploadToAlbum", u, U::labUploadToAlbum, QStringLiteral("上传到相册[]")),
        flag("upload.labUploadToAlbumVisible", u, U::labUploadToAlbumVisible, false),
        text("upload.cobAlbumText", u, U::cobAlbumText, QString()),

        text("sized.labWebDir", s, S::labWebDir, QString()),
        text("sized.labDirInfo", s, S::labDirInfo, QStringLiteral("上传文件到[]")),
        text("sized.labUploadToAlbum", s, S::labUploadToAlbum, QStringLiteral("上传到相册[]")),
        text("sized.labUploadInfo", s, S::labUploadInfo, QString()),

        text("replace.labIndex", r, R::labIndex, QStringLiteral("0")),
        text("replace.labWebDir", r, R::labWebDir, QString()),
        text("replace.labFileName", r, R::labFileName, QString()),
        text("replace.labWebPath", r, R::labWebPath, QString()),

        text("login.labSavePaw", l, L::labSavePaw, QString()),
        text("login.labSysInfoURL", l, L::labSysInfoURL, QString()),

        {"PasswordChangeInFlight", &ResetPasswordChangeState,
         [] {
             // Changes both parts, and read joins them, so a reset that clears only the member or
             // only the digests still leaves a non-empty string.
             PasswordChangeInFlight.member = QStringLiteral("changed");
             PasswordChangeInFlight.digests = {QStringLiteral("changed")};
         },
         [] { return PasswordChangeInFlight.member + PasswordChangeInFlight.digests.join(QLatin1Char('|')); }, QString()},
        {"SitePublication", &ResetSitePublication,
         [] {
             // A publish whose answer was lost and that the look did not find: kept for the next one.
             SitePublication.send(
                 QStringLiteral("UploadWebsite2"), []() -> QString { throw VbError(1, QStringLiteral("超时"), QLatin1String(SoapClient::kUnansweredSource)); },
                 [](const QDateTime&) { return ChangeSeen::Absent; });
         },
         [] { return SitePublication.unanswered() ? QStringLiteral("unanswered") : QStringLiteral("none"); },
         QStringLiteral("none")},
        {"diskrefusal.told", &ResetDiskRefusalNotice, [] { DiskRefusalTold(); },
         [] { return DiskRefusalAlreadyTold() ? QStringLiteral("told") : QStringLiteral("untold"); },
         QStringLiteral("untold")},
        {"settings.unsaved", &ResetUnsavedSettings,
         [] {
             // Called again here even though an earlier row does the same: in the per-piece test,
             // ResetDiskRefusalNotice has already cleared that row's effect before this piece
             // runs.
             DiskRefusalTold();  // no box in this test
             // Held for the rest of this lambda only, so the setting write below happens while it
             // is alive. ResetUnsavedSettings must then bring GetGlobalSetting back to empty.
             const paths::FullDiskFault full;
             SetGlobalSetting(GcsLoginAdIndex, QStringLiteral("7"));
         },
         [] { return GetGlobalSetting(GcsLoginAdIndex); }, QString()},
        {"heldfiles.held", &ForgetHeldFiles,
         [] {
             DiskRefusalTold();  // no box in this test
             const paths::FullDiskFault full;
             // Written while full is alive, like the setting above. read looks at the held copy
             // through HeldFileCopy rather than at the file on disk.
             WriteCacheFile(paths::InRoot(QStringLiteral("held.dat")), "x");
         },
         // The copy held, not the file: a later piece's write may put the held copy on the disk.
         [] {
             const QByteArray* copy = HeldFileCopy(paths::InRoot(QStringLiteral("held.dat")));
             // A null pointer, or a copy that MissingHeldCopy reports, both read as empty, which
             // matches the initial value after ForgetHeldFiles.
             return copy && !MissingHeldCopy(copy) ? QString::fromLatin1(*copy) : QString();
         },
         QString()},

        {"servicecall.heldPartsNoted", &ForgetHeldPartsNoted, [] { NoteHeld(kError_0030 + QStringLiteral("_DirInfo")); },
         [] { return HeldPartsNoted().join(QLatin1Char(',')); }, QString()},
        {"programend.Ended", &programend::Reset,
         [] {
             // The empty handler makes End return here. It is cleared again right after, so later
             // code uses the default handler while programend::Ended() still reports the call.
             programend::SetHandler([] {});  // observe End instead of stopping the test program
             programend::End();
             programend::SetHandler({});
         },
         [] { return programend::Ended() ? QStringLiteral("ended") : QStringLiteral("running"); },
         QStringLiteral("running")},
    };
}

// All pieces are changed before a single ResetAllState. This catches a reset that ResetAllState
// leaves out, and a later piece's change undoing an earlier reset does not matter.
TEST(ModuleState, ResetAllStateRestoresEveryInitialValue) {
    const std::vector<Piece> pieces = everyPiece();
    for (const Piece& piece : pieces) {
        piece.change();
        // Without this guard, a change that never reached the variable would let the check after
        // the reset pass without testing anything.
        EXPECT_NE(piece.read().toStdString(), piece.initial.toStdString()) << piece.name << ": the change changed nothing";
    }
    // One call has to restore every piece at once; the loop after it reports each piece that kept
    // a changed value, by name.
    ResetAllState();
    for (const Piece& piece : pieces) EXPECT_EQ(piece.read().toStdString(), piece.initial.toStdString()) << piece.name;
}

// Unlike the first test, each piece is changed and reset before the next piece changes anything,
// so a reset that leans on another reset running alongside it fails here.
TEST(ModuleState, EachPieceComesBackThroughItsOwnReset) {
    // The reset named in the table restores the piece by itself: windows that reset their own
    // labels on opening, and tests that reset one struct, rely on it.
    for (const Piece& piece : everyPiece()) {
        piece.change();
        // Only this piece's reset runs, so read shows whether that one function is enough on its
        // own.
        piece.reset();
        EXPECT_EQ(piece.read().toStdString(), piece.initial.toStdString()) << piece.name;
    }
    // Some changes touch state their own reset leaves alone; for example, the settings and
    // held-file rows set the disk-refusal notice. This call returns everything to the initial
    // state for the tests that follow.
    ResetAllState();
}

// Checks both directions: every registered reset is used by at least one row, and every row's
// reset is registered. Rows that share a reset, such as the labels of one struct, are fine.
TEST(ModuleState, EveryRegisteredResetIsInTheTable) {
    const std::vector<Piece> pieces = everyPiece();
    const std::vector<StateReset>& registered = RegisteredStateResets();
    // The index stands in for a name in the message, since a function pointer prints no readable
    // name.
    for (std::size_t i = 0; i < registered.size(); ++i)
        EXPECT_TRUE(std::any_of(pieces.begin(), pieces.end(), [&](const Piece& p) { return p.reset == registered[i]; }))
            << "registered reset #" << i << " restores state this table does not check";
    // A row whose reset is not registered would pass the per-piece test, yet ResetAllState would
    // never restore it.
    for (const Piece& piece : pieces)
        EXPECT_TRUE(std::find(registered.begin(), registered.end(), piece.reset) != registered.end())
            << piece.name << ": its reset is not registered";
}

}  // namespace
