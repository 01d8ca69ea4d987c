// A change whose answer never came, through every place that changes the member's things: the
// service kept it, so it is told as done and stored once, whether the answer was held back past
// the time-out or dropped; lost with the service itself, it is told as not known yet, and the
// window opened again or the next try finds it.
#include <gtest/gtest.h>

#include "albums/albumsettings.h"
#include "albums/loadalbumlist.h"
#include "albums/uploadrun.h"
#include "albums/uploadnewalbum.h"
#include "albums/uploadslots.h"
#include "blogs/bloglist.h"
#include "blogs/blogwriter.h"
#include "blogs/microbloglist.h"
#include "blogs/microblogwriter.h"
#include "celleditor/ui/celleditorwindow.h"
#include "emulator/catalog.h"
#include "emulator/memberstore.h"
#include "foundation/changecall.h"
#include "foundation/md5.h"
#include "foundation/servicecall.h"
#include "foundation/settings.h"
#include "foundation/shareddata.h"
#include "hostedfiles/descriptioneditor.h"
#include "hostedfiles/fakefilemanager.h"
#include "hostedfiles/singlefileupload.h"
#include "hostedfiles/ui/singlefileuploadwindow.h"
#include "login/accountlookup.h"
#include "login/passwordchange.h"
#include "login/registrationrun.h"
#include "mainwindow/commands.h"
#include "platform/ansi.h"
#include "platform/hookcheck.h"
#include "platform/serviceconfig.h"
#include "site/pagefile.h"
#include "site/publishsite.h"
#include "site/sitemodel.h"
#include "siteoptions/colorsettings.h"
#include "siteoptions/domainregistration.h"
#include "siteoptions/musicsettings.h"
#include "siteoptions/siteprotection.h"
#include "state/albumsstate.h"
#include "state/celleditorstate.h"
#include "state/loginstate.h"
#include "state/singlefileuploadlabels.h"
#include "state/sitestate.h"
#include "state/sitewindowlabels.h"
#include "state/sizeduploadwindowlabels.h"
#include "state/uploadwindowlabels.h"
#include "support/publishfixture.h"

#include <QBuffer>
#include <QColor>
#include <QDir>
#include <QImage>
#include <QJsonObject>
#include <QPlainTextEdit>
#include <QPushButton>

#include <algorithm>
#include <functional>
#include <memory>
#include <optional>

#ifdef TAVOLIN_HAVE_EMULATOR

using namespace testsupport;

namespace {

const QString kAlbum = QStringLiteral("旅行");
const QString kLost = QStringLiteral("错误 0000，上传失败：网络中断，请稍候再试。");

// The look itself, on a scripted send and look: what is sent, looked for and told.
TEST(ChangeCallRules, ASendIsLookedForOnlyAfterNoAnswerAndARetryLooksBeforeItSends) {
    const VbError unanswered(1, QStringLiteral("超时"), QLatin1String(SoapClient::kUnansweredSource));
    const VbError dropped(1, QStringLiteral("断开"), QLatin1String(SoapClient::kDroppedSource));
    const VbError refused(1, QStringLiteral("HTTP 500"));
    using Kind = ChangeCall::Result::Kind;
    const struct {
        const char* name;
        std::optional<VbError> failure;  // of the send; none: answered
        ChangeSeen seen;                 // what a look finds
        Kind kind;
        int looks;
        bool unansweredAfter;
        QString reply = kOK_0001;        // of an answered send
    } cases[] = {
        {"answered", std::nullopt, ChangeSeen::Found, Kind::Answered, 0, false},
        {"answered: the member's changes held", std::nullopt, ChangeSeen::Found, Kind::Held, 0, false, kError_0030},
        {"refused", refused, ChangeSeen::Found, Kind::Failed, 0, false},
        {"timed out, found", unanswered, ChangeSeen::Found, Kind::Found, 1, false},
        {"dropped, found", dropped, ChangeSeen::Found, Kind::Found, 1, false},
        {"dropped, absent", dropped, ChangeSeen::Absent, Kind::Failed, 1, true},
        {"dropped, list unreadable", dropped, ChangeSeen::Unknown, Kind::Unknown, 1, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ChangeCall call;
        int sends = 0, looks = 0;
        QDateTime lookedSince;
        const auto send = [&]() -> QString {
            ++sends;
            if (c.failure) throw *c.failure;
            return c.reply;
        };
        const auto look = [&](const QDateTime& since) {
            ++looks;
            lookedSince = since;
            return c.seen;
        };
        const QDateTime before = ToTheSecond(QDateTime::currentDateTime());
        const ChangeCall::Result r = call.send(QStringLiteral("DelFile"), send, look);
        EXPECT_EQ(r.kind, c.kind);
        EXPECT_EQ(looks, c.looks);
        EXPECT_EQ(r.failed(), r.error.has_value());
        EXPECT_EQ(call.unanswered(), c.unansweredAfter);
        if (looks) {
            EXPECT_GE(lookedSince, before);
        }
        if (!c.unansweredAfter) continue;
        // The retry looks back to the first send before anything goes out.
        const QDateTime first = lookedSince;
        looks = 0;
        const ChangeCall::Result again = call.send(QStringLiteral("DelFile"), send, look);
        EXPECT_EQ(lookedSince, first);
        EXPECT_EQ(sends, c.seen == ChangeSeen::Absent ? 2 : 1);
        EXPECT_TRUE(again.failed());
        // A retry that cannot look sends nothing and still cannot tell.
        EXPECT_EQ(again.unknown(), c.seen == ChangeSeen::Unknown);
        EXPECT_EQ(call.unconfirmed(), c.seen == ChangeSeen::Unknown);
        ASSERT_TRUE(again.error.has_value());
        EXPECT_EQ(again.error->description(), dropped.description());
    }
}

// A known change may be listed a little later than it was made here: the count starts at the
// first known change of the look, so each is counted out wherever the list puts it.
TEST(ChangeCallRules, KnownChangesOfTheSameLookAreCountedOut) {
    KnownChanges known;
    const QStringList a{QStringLiteral("a"), QStringLiteral("1")}, b{QStringLiteral("b"), QStringLiteral("1")};
    const QDateTime t = ToTheSecond(QDateTime::currentDateTime());
    known.add(a, t);
    EXPECT_EQ(known.countFrom(a, t.addSecs(5)), t);
    EXPECT_EQ(known.countFrom(b, t.addSecs(5)), t.addSecs(5));
    EXPECT_EQ(known.countFrom(a, t.addSecs(-5)), t.addSecs(-5));
    EXPECT_EQ(known.seen(1, a), ChangeSeen::Absent);
    EXPECT_EQ(known.seen(2, a), ChangeSeen::Found);
    EXPECT_EQ(known.seen(1, b), ChangeSeen::Found);
    EXPECT_TRUE(SameTextAsSent(QStringLiteral("a\nb"), QStringLiteral("a\r\nb")));
    EXPECT_FALSE(SameTextAsSent(QStringLiteral("a b"), QStringLiteral("a\nb")));
}

// One place that changes the member's things, ready for one change.
struct Place {
    const char* name;
    QString method;                  // the call that changes
    std::function<void()> begin;     // a fresh window with the change made ready
    std::function<void()> act;       // the member's click that sends it
    std::function<QString()> told;   // what the member was told last
    std::function<int()> stored;     // how often the change is on the service
    QString done;                    // told after the change
    QString failed;                  // told when the change is not on the service
    std::function<void()> handled;   // checks that the window did what an answered change does
    // Told when a later click finds or makes the change, where not `done`.
    std::optional<QString> again = {};
    // Where the window shows the changed thing itself: what it shows at once when the change could
    // be neither confirmed nor looked up (never the opposite of what may be stored), and the
    // window opened again once the service is back, showing what the service holds. Unset: the
    // next try finds the change.
    std::function<void()> shownUnknown = {};
    std::function<void()> reopened = {};
    QString toldAgain() const { return again.value_or(done); }
};

class ChangeLookup : public PublishTest {
protected:
    void SetUp() override {
        PublishTest::SetUp();
        WithoutDemoSamples(member());
        SetUserSetting(UcsHintScreenshotSized, QStringLiteral("1"));
        SetUserSetting(UcsHintScreenshotSingle, QStringLiteral("1"));
        emu::MemberStore& store = emulator().server().store();
        store.storeFile(member(), kAlbum, QStringLiteral("a.jpg"), Jpeg(20, 10), QStringLiteral("旧图"), store.newStamp());
        SetLoginField(7, member().albumStamp);
        frm个人网站Labels::labDownDirFlag = QStringLiteral("0");
        ASSERT_TRUE(LoadAlbumList());
        LoadAlbumFileList(kAlbum);
        QDir().mkpath(folder());
        DialogState = 0;
    }
    void TearDown() override {
        replacement.reset();
        manager.reset();
        settings.reset();
        blogs.reset();
        microPosts.reset();
        editor.reset();
        domains.reset();
        protection.reset();
        colors.reset();
        music.reset();
        cellEditor.reset();
        PublishTest::TearDown();
    }
    QString folder() const { return root() + QStringLiteral("/pictures"); }
    static QByteArray Jpeg(int w, int h) {
        QImage image(w, h, QImage::Format_RGB32);
        image.fill(Qt::darkCyan);
        QByteArray bytes;
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        image.save(&buffer, "JPEG");
        return bytes;
    }
    QString picture(const QString& name, int w, int h) {
        const QString path = folder() + QLatin1Char('/') + name;
        writeFile(path, Jpeg(w, h));
        return path;
    }
    const emu::StoredFile* storedFile(const QString& name) {
        const emu::Album* a = member().album(kAlbum);
        return a ? a->file(name) : nullptr;
    }
    // What the service stores where a check reads it: none fails the test, saying what is missing,
    // where reading it would end the test program.
    const emu::Album* albumSaid(const QString& name) {
        const emu::Album* a = member().album(name);
        if (!a) ADD_FAILURE() << "the service stores no album " << name.toStdString();
        return a;
    }
    const emu::StoredFile* storedFileSaid(const QString& name) {
        const emu::StoredFile* f = albumSaid(kAlbum) ? storedFile(name) : nullptr;
        if (!f && member().album(kAlbum)) ADD_FAILURE() << "the service stores no " << name.toStdString() << " in " << kAlbum.toStdString();
        return f;
    }
    static QString told(const ScriptedPrompts& p) { return p.messages().value(p.messages().size() - 1); }

    // The sized upload window's logic, one slot.
    std::unique_ptr<UploadSlotsController> uploadSlots;
    std::unique_ptr<UploadRunController> run;
    QString photo;
    int round = 0;  // each change of a place is another
    Place upload() {
        return {"upload", QStringLiteral("UploadFile01"),
                [this] {
                    uploadSlots = std::make_unique<UploadSlotsController>(UploadVariant::Sized);
                    uploadSlots->view = UploadSlotsView::Windowless(UploadVariant::Sized);
                    run = std::make_unique<UploadRunController>(*uploadSlots);
                    run->view.showPanel = [] {};
                    run->view.showScreenshotWarning = [] {};
                    run->view.prepare = [](const UploadPictureRequest&) { return PreparedPicture{}; };
                    run->view.watermarkTicked = [] { return false; };
                    frm上传特定Labels::labWebDir = kAlbum;
                    photo = QStringLiteral("照片%1.jpg").arg(++round);
                    uploadSlots->slot[0].txtPath = picture(photo, 64, 32);
                    uploadSlots->slot[0].cmdOperationEnabled = true;
                    uploadSlots->slot[0].picViewVisible = true;
                },
                [this] {
                    if (uploadSlots->slot[0].cmdOperationCaption == uploadrun::kRetryCaption)
                        run->cmdOperation_Click(0);
                    else
                        run->cmdUploadFiles_Click();
                },
                [this] { return uploadSlots->slot[0].status; },
                [this] {
                    const emu::Album* a = albumSaid(kAlbum);
                    return !a ? 0 : int(std::count_if(a->files.begin(), a->files.end(),
                                             [this](const emu::StoredFile& f) { return f.description == photo; }));
                },
                uploadrun::kSent, kLost,
                [] { EXPECT_EQ(DialogState, 99); }};
    }

    // The replacement window on the album's a.jpg.
    std::unique_ptr<SingleFileUploadWindow> replacement;
    QByteArray replacementBytes;
    Place replace() {
        return {"replacement", QStringLiteral("UploadFile02"),
                [this] {
                    // a.jpg as it was, and the caches as a login reads them.
                    emu::MemberStore& store = emulator().server().store();
                    store.storeFile(member(), kAlbum, QStringLiteral("a.jpg"), Jpeg(20, 10), QStringLiteral("旧图"),
                                    store.newStamp());
                    SetLoginField(7, member().albumStamp);
                    frm个人网站Labels::labDownDirFlag = QStringLiteral("0");
                    LoadAlbumList();
                    LoadAlbumFileList(kAlbum);
                    QString address;
                    for (int r = 0; r < AlbumFiles.rows(); ++r)
                        if (AlbumFiles.value(r, 9) == QLatin1String("a.jpg")) address = AlbumFiles.value(r, 0);
                    FillReplacementLabels(3, kAlbum, QStringLiteral("a.jpg"), address);
                    replacement = std::make_unique<SingleFileUploadWindow>();
                    // As small as a.jpg: the list shows both at 0 KB.
                    const QString path = picture(QStringLiteral("换.jpg"), 30, 20);
                    replacementBytes = readFile(path);
                    prompts.answerText(path);
                    replacement->cmdSearch_Click();
                },
                [this] { replacement->cmdUploadFiles_Click(); },
                [this] { return told(prompts); },
                [this] {
                    const emu::StoredFile* f = storedFile(QStringLiteral("a.jpg"));
                    return f && f->size == replacementBytes.size() ? 1 : 0;
                },
                kReplaceDoneMessage, kLost,
                [] { EXPECT_EQ(DialogState, 99); }};
    }

    // The blog writer on a new post or on the edit of one.
    std::unique_ptr<BlogWriterController> writer;
    QString title, category, document, shownPage;
    void openWriter() {
        writer = std::make_unique<BlogWriterController>();
        BlogWriterView& v = writer->view;
        v.execCommand = [](const QString&, const QString&) {};
        v.documentText = [this] { return document; };
        // The editor shows the page the writer opened, loaded whole.
        v.openPage = [this](const QString& path) { shownPage = path; };
        v.shownPage = [this] { return shownPage; };
        v.refreshEditor = v.focusEditor = v.focusTitle = v.showFontPrompts = v.hideAlbumChooser = [] {};
        v.title = [this] { return title; };
        v.setTitle = [this](const QString& t) { title = t; };
        v.category = [this] { return category; };
        v.setCategory = [this](const QString& c) { category = c; };
        v.showFileButtons = [](bool) {};
        v.showAlbumChooser = [](const QStringList&) {};
        v.selectedAlbum = [] { return QString(); };
        v.centred = [] { return false; };
        v.showWait = v.hideWait = v.openFileManager = v.openUploadWindow = v.openPreview = [] {};
        ASSERT_TRUE(UnsetRequiredHooks(v).isEmpty());
        writer->Form_Load();
        writer->documentLoaded(true);
    }
    int postsLike(const QString& t, const QString& body) {
        return int(std::count_if(member().blogs.begin(), member().blogs.end(),
                                 [&](const emu::BlogPost& b) { return b.title == t && b.body == body; }));
    }
    Place newPost() {
        return {"new post", QStringLiteral("UploadBlog"),
                [this] {
                    SharedData::labBlogType.clear();
                    openWriter();
                    title = QStringLiteral("新文章%1").arg(++round);
                    category = QStringLiteral("旅游户外");
                    document = QStringLiteral("<html><body>去了海边</body></html>");
                },
                [this] { writer->cmdUpload_Click(); },
                [this] { return told(prompts); },
                [this] { return postsLike(blogwriter::EscapeTitle(title), document); },
                QStringLiteral("博客提交成功！"), kServiceErrorMessage,
                [] { EXPECT_EQ(DialogState, 99); }};
    }
    Place editedPost() {
        return {"edited post", QStringLiteral("EditBlog"),
                [this] {
                    emu::MemberStore& store = emulator().server().store();
                    const QString time = store.newStamp();
                    store.storeBlog(member(), emu::BlogPost{time, QStringLiteral("旧题"), QStringLiteral("生活日记"),
                                                            QStringLiteral("<p>旧文</p>")});
                    SharedData::labBlogRow = QStringLiteral("1");
                    SharedData::labBlogDate = time;
                    SharedData::labBlogTitle = QStringLiteral("旧题");
                    SharedData::labBlogType = QStringLiteral("生活日记");
                    openWriter();
                    member().blogs.removeIf([](const emu::BlogPost& b) { return b.title != QStringLiteral("旧题"); });
                    title = QStringLiteral("新题");
                    document = QStringLiteral("<html><body>改过的文章</body></html>");
                },
                [this] { writer->cmdUpload_Click(); },
                [this] { return told(prompts); },
                [this] { return postsLike(title, document); },
                QStringLiteral("博客修改成功！"), kServiceErrorMessage,
                [] { EXPECT_EQ(DialogState, 99); }};
    }

    // The micro-blog writer with a text and a picture.
    std::unique_ptr<MicroBlogWriterController> micro;
    QString microText;
    bool microClosed = false;
    Place microPost() {
        return {"micro-blog post", QStringLiteral("UploadTBlog"),
                [this] {
                    micro = std::make_unique<MicroBlogWriterController>();
                    MicroBlogWriterView& v = micro->view;
                    v.text = [this] { return microText; };
                    v.setText = v.setCharsLeft = v.viewThroughPage = [](const QString&) {};
                    v.setPicture = [](const QImage&) {};
                    v.showPicture = v.showCancelPic = [](bool) {};
                    v.showWait = v.hideWait = v.openFileManager = v.openUploadWindow = [] {};
                    v.close = [this] { microClosed = true; };
                    ASSERT_TRUE(UnsetRequiredHooks(v).isEmpty());
                    microClosed = false;
                    microText = QStringLiteral("第%1天 <晴>\n出门").arg(++round);
                    micro->AttachPicture(QImage(), QStringLiteral("http://img1.x.test/旅行/a.jpg"));
                },
                [this] { micro->cmdUpload_Click(); },
                [this] { return told(prompts); },
                [this] {
                    return int(std::count_if(member().microBlogs.begin(), member().microBlogs.end(),
                                             [&](const emu::MicroBlogPost& p) {
                                                 return p.text == microblogwriter::EscapeText(microText);
                                             }));
                },
                QStringLiteral("微博提交成功！"), kServiceErrorMessage,
                [this] {
                    EXPECT_EQ(DialogState, 99);
                    EXPECT_TRUE(microClosed);
                }};
    }
    // Reads the album list again as a login does, after the service's albums changed.
    bool reloadAlbums() {
        member().albumStamp = emulator().server().store().newStamp();
        SetLoginField(7, member().albumStamp);
        frm个人网站Labels::labDownDirFlag = QStringLiteral("0");
        return LoadAlbumList();
    }
    QString albumStampHere(const QString& album) {
        for (int r = 0; r < AlbumList.rows(); ++r)
            if (AlbumList.value(r, AlbumListField::Name) == album) return AlbumList.value(r, AlbumListField::Stamp);
        return QString();
    }

    // The file manager on the album, a new file of it ticked.
    std::unique_ptr<FileManagerController> manager;
    std::unique_ptr<FakeFileManager> managerWindow;
    QString doomedFile, doomedAddress;
    Place fileDeletion() {
        return {"file deletion", QStringLiteral("DelFile"),
                [this] {
                    emu::MemberStore& store = emulator().server().store();
                    doomedFile = QStringLiteral("删%1.jpg").arg(++round);
                    store.storeFile(member(), kAlbum, doomedFile, Jpeg(20, 10), QStringLiteral("将删"), store.newStamp());
                    reloadAlbums();
                    frm个人网站Labels::labViewType = QStringLiteral("0");
                    QDir().mkpath(UserFolder + QStringLiteral("/UpLoadPicture"));
                    manager = std::make_unique<FileManagerController>();
                    managerWindow = std::make_unique<FakeFileManager>();
                    managerWindow->wire(manager->view);
                    manager->Form_Load(QDate::currentDate());
                    manager->tvwDir_NodeClick(QStringLiteral("ML0"), kAlbum);
                    doomedAddress.clear();
                    for (int k = 0; k < kCellsPerPage; ++k) {
                        if (manager->Cell(k).labFileName != doomedFile) continue;
                        managerWindow->cells[k].ticked = true;
                        doomedAddress = manager->Cell(k).labURL;
                    }
                    ASSERT_FALSE(doomedAddress.isEmpty());
                },
                [this] { manager->cmdDelSelectFiles_Click(); },
                [this] { return told(prompts); },
                [this] { return storedFile(doomedFile) ? 0 : 1; },
                QStringLiteral("删除成功！"), kServiceErrorMessage,
                [this] {
                    // The cell and the list lose the file, and the album's stamp is the service's.
                    for (int k = 0; k < kCellsPerPage; ++k) EXPECT_NE(manager->Cell(k).labURL, doomedAddress) << k;
                    for (int r = 0; r < AlbumFiles.rows(); ++r) EXPECT_NE(AlbumFiles.value(r, 0), doomedAddress);
                    if (const emu::Album* a = albumSaid(kAlbum)) {
                        EXPECT_EQ(albumStampHere(kAlbum), a->stamp);
                    }
                }};
    }

    // The album settings window's logic on the service's albums.
    std::unique_ptr<AlbumSettingsController> settings;
    QString albumName;
    bool addToFrameTicked = false;  // 添加到首页相册框
    void openSettings() {
        reloadAlbums();
        makeSettings();
    }
    // The window once more as the main window's command opens it: the album list read from the
    // service only where the one held is not current.
    void reopenSettings() {
        LoadAlbumList();
        makeSettings();
    }
    void makeSettings() {
        settings = std::make_unique<AlbumSettingsController>();
        AlbumSettingsView& v = settings->view;
        v.showGrid = [](const AlbumGrid&) {};
        v.showFrame = [](const HomeAlbumFrame&) {};
        v.showSaveMarker = [](bool) {};
        v.nameText = [this] { return albumName; };
        v.setNameText = [this](const QString& t) { albumName = t; };
        v.setLen = [](const QString&) {};
        v.focusName = [](bool) {};
        addToFrameTicked = false;
        v.addToFrame = [this] { return addToFrameTicked; };
        v.showWait = v.hideWait = v.openUploadWindow = [] {};
        ASSERT_TRUE(UnsetRequiredHooks(v).isEmpty());
        settings->Form_Load();
    }
    int albumsNamed(const QString& name) { return member().album(name) ? 1 : 0; }
    Place albumDeletion() {
        static const QString kDoomed = QStringLiteral("旧相册");
        return {"album deletion", QStringLiteral("DelDir"),
                [this] {
                    if (!member().album(kDoomed))
                        emulator().server().logic().BuildAlbumDir({demo.name, LoginField(5), LoginField(6), kDoomed});
                    openSettings();
                },
                [this] { settings->grdAlbum_Click(settings->grid.rowOf(kDoomed), AlbumGrid::DeleteColumn); },
                [this] { return told(prompts); },
                [this] { return 1 - albumsNamed(kDoomed); },
                QStringLiteral("相册“") + kDoomed + QStringLiteral("”删除成功！"), kServiceErrorMessage,
                [this] {
                    EXPECT_EQ(DialogState, 99);
                    EXPECT_LT(settings->grid.rowOf(kDoomed), 1);
                },
                {},
                {},
                [this] {
                    reopenSettings();
                    EXPECT_LT(settings->grid.rowOf(kDoomed), 1);
                }};
    }
    Place albumCreation() {
        return {"album creation", QStringLiteral("BuildAlbumDir"),
                [this] {
                    openSettings();
                    albumName = QStringLiteral("新相册%1").arg(++round);
                },
                [this] { settings->cmdAddAlbum_Click(); },
                [this] { return told(prompts); },
                [this] { return albumsNamed(albumName); },
                QStringLiteral("相册创建成功！"), kServiceErrorMessage,
                [this] {
                    // On top of the grid, created when the service says.
                    EXPECT_EQ(settings->grid.rowOf(albumName), 1);
                    if (const emu::Album* a = albumSaid(albumName)) {
                        EXPECT_EQ(settings->grid.text(1, 3), a->created);
                    }
                },
                {},
                {},
                [this] {
                    reopenSettings();
                    EXPECT_GT(settings->grid.rowOf(albumName), 0);
                }};
    }

    // The upload window's album creation.
    UploadNewAlbumView newAlbumView;
    ChangeCall newAlbumCall;
    Place albumCreationOnUpload() {
        return {"album creation from the upload window", QStringLiteral("BuildAlbumDir"),
                [this] {
                    reloadAlbums();
                    newAlbumView.enableNewAlbum = [](bool) {};
                    newAlbumView.addChosenAlbum = newAlbumView.showUploadToAlbum = [](const QString&) {};
                    newAlbumView.addAlbumSettingsRow = [](const QString&, const QString&) {};
                    newAlbumView.showWait = newAlbumView.hideWait = [] {};
                    ASSERT_TRUE(UnsetRequiredHooks(newAlbumView).isEmpty());
                    newAlbumCall = ChangeCall();
                    frm上传Labels::cobAlbumText.clear();
                    albumName = QStringLiteral("上传相册%1").arg(++round);
                },
                [this] {
                    prompts.answerText(albumName);
                    CreateAlbumFromUploadWindow(newAlbumView, newAlbumCall);
                },
                [this] { return told(prompts); },
                [this] { return albumsNamed(albumName); },
                QStringLiteral("相册创建成功！"), kServiceErrorMessage,
                [this] { EXPECT_EQ(frm上传Labels::cobAlbumText, albumName); }};
    }

    // The blog list and the micro-blog list on a post of the member's.
    QString dates[2];
    void wireDates(DateSearchView& v) {
        v.dateText = [this](int box) { return dates[box - 1]; };
        v.setDateText = [this](int box, const QString& t) { dates[box - 1] = t; };
        v.focusDate = [](int) {};
        v.showWait = v.hideWait = [] {};
        v.showListHeld = [](const QString&) {};
    }
    static int RowWith(const QList<QStringList>& rows, int column, const QString& text) {
        for (int r = 0; r < rows.size(); ++r)
            if (rows[r][column] == text) return r + 1;
        return 0;
    }
    std::unique_ptr<BlogListController> blogs;
    Place postDeletion() {
        static const QString kTitle = QStringLiteral("要删的文章");
        return {"post deletion", QStringLiteral("DelBlog"),
                [this] {
                    emu::MemberStore& store = emulator().server().store();
                    store.storeBlog(member(), emu::BlogPost{store.newStamp(), kTitle, QStringLiteral("生活日记"),
                                                            QStringLiteral("<p>文</p>")});
                    blogs = std::make_unique<BlogListController>();
                    wireDates(blogs->view);
                    blogs->view.showRows = [](const QList<QStringList>&) {};
                    blogs->view.openWriter = [] {};
                    ASSERT_TRUE(UnsetRequiredHooks(blogs->view).isEmpty());
                    blogs->Form_Load(QDate::currentDate());
                    ASSERT_GT(RowWith(blogs->rows(), bloglist::kTitleColumn, kTitle), 0);
                },
                [this] {
                    blogs->grdBlogList_Click(RowWith(blogs->rows(), bloglist::kTitleColumn, kTitle),
                                             bloglist::kDeleteColumn);
                },
                [this] { return told(prompts); },
                [this] {
                    return std::none_of(member().blogs.begin(), member().blogs.end(),
                                        [](const emu::BlogPost& b) { return b.title == kTitle; });
                },
                QStringLiteral("博客“") + kTitle + QStringLiteral("”删除成功！"), kServiceErrorMessage,
                [this] {
                    EXPECT_EQ(DialogState, 99);
                    EXPECT_EQ(RowWith(blogs->rows(), bloglist::kTitleColumn, kTitle), 0);
                }};
    }
    std::unique_ptr<MicroBlogListController> microPosts;
    Place microPostDeletion() {
        static const QString kText = QStringLiteral("要删的微博");
        return {"micro-blog post deletion", QStringLiteral("DelTBlog"),
                [this] {
                    emu::MemberStore& store = emulator().server().store();
                    store.storeMicroBlog(member(), emu::MicroBlogPost{store.newStamp(), kText, QString()});
                    microPosts = std::make_unique<MicroBlogListController>();
                    wireDates(microPosts->view);
                    microPosts->view.showRows = [](const QList<QStringList>&) {};
                    microPosts->view.removeRow = [](int) {};
                    microPosts->view.highlightRow = [](int, bool) {};
                    microPosts->view.openWriter = [] {};
                    ASSERT_TRUE(UnsetRequiredHooks(microPosts->view).isEmpty());
                    microPosts->Form_Load(QDate::currentDate());
                    ASSERT_GT(RowWith(microPosts->rows(), microbloglist::kTextColumn, kText), 0);
                },
                [this] {
                    microPosts->grdBlogList_Click(RowWith(microPosts->rows(), microbloglist::kTextColumn, kText),
                                                  microbloglist::kDeleteColumn);
                },
                [this] { return told(prompts); },
                [this] {
                    return std::none_of(member().microBlogs.begin(), member().microBlogs.end(),
                                        [](const emu::MicroBlogPost& p) { return p.text == kText; });
                },
                QStringLiteral("微博删除成功！"), kServiceErrorMessage,
                [this] {
                    EXPECT_EQ(DialogState, 99);
                    EXPECT_EQ(RowWith(microPosts->rows(), microbloglist::kTextColumn, kText), 0);
                }};
    }

    // The description editor on the album's a.jpg.
    std::unique_ptr<DescriptionEditorController> editor;
    QString description, managerMemo;
    Place descriptionEdit() {
        return {"description edit", QStringLiteral("EditPicMemo"),
                [this] {
                    reloadAlbums();
                    LoadAlbumFileList(kAlbum);
                    editor = std::make_unique<DescriptionEditorController>();
                    DescriptionEditorView& v = editor->view;
                    v.memoText = [this] { return description; };
                    v.setMemoText = v.setWordLen = [](const QString&) {};
                    v.focusMemoAtEnd = v.close = [] {};
                    v.showWait = [](bool) {};
                    v.setManagerMemo = [this](int, const QString& text) { managerMemo = text; };
                    ASSERT_TRUE(UnsetRequiredHooks(v).isEmpty());
                    editor->labIndex = QStringLiteral("0");
                    editor->labWebDir = kAlbum;
                    editor->labFileName = QStringLiteral("a");
                    for (int r = 0; r < AlbumFiles.rows(); ++r)
                        if (AlbumFiles.value(r, 9) == QLatin1String("a.jpg")) editor->labWebPath = AlbumFiles.value(r, 0);
                    description = QStringLiteral("新描述%1").arg(++round);
                    managerMemo.clear();
                },
                [this] { editor->cmdOK_Click(); },
                [this] { return told(prompts); },
                [this] {
                    const emu::StoredFile* f = storedFileSaid(QStringLiteral("a.jpg"));
                    return f && f->description == description ? 1 : 0;
                },
                QStringLiteral("文件信息修改成功！"), kServiceErrorMessage,
                [this] {
                    EXPECT_EQ(DialogState, 99);
                    EXPECT_EQ(managerMemo, description);
                    for (int r = 0; r < AlbumFiles.rows(); ++r) {
                        if (AlbumFiles.value(r, 0) == editor->labWebPath) {
                            EXPECT_EQ(AlbumFiles.value(r, 1), description);
                        }
                    }
                }};
    }

    // The password change of the logged-in member, to another password each time.
    QString password;  // the one the service holds
    QString newPassword;
    int passwordWindowClosed = 0;
    PasswordChangeView passwordView;
    void openPasswordChange() {
        if (password.isEmpty()) password = demo.password;
        passwordWindowClosed = 0;
        passwordView.returnToBox = [](PasswordChangeBox) {};
        passwordView.showWait = passwordView.hideWait = [] {};
        passwordView.close = [this] { ++passwordWindowClosed; };
        ASSERT_TRUE(UnsetRequiredHooks(passwordView).isEmpty());
    }
    Place passwordChange() {
        return {"password change", QStringLiteral("EditPsw"),
                [this] {
                    openPasswordChange();
                    newPassword = QStringLiteral("secret%1").arg(++round);
                },
                [this] { RunPasswordChange({password, newPassword, newPassword}, passwordView); },
                [this] { return told(prompts); },
                [this] { return member().digest == Md5Hex(newPassword) ? 1 : 0; },
                QStringLiteral("密码修改成功！"), kServiceErrorMessage,
                [this] {
                    EXPECT_EQ(passwordWindowClosed, 1);
                    // The session goes on with the password the service holds.
                    EXPECT_EQ(LoginField(5), member().digest);
                    EXPECT_TRUE(reloadAlbums());
                    password = newPassword;
                }};
    }

    // The registration of a new member.
    static inline const QString kNewPassword = QStringLiteral("Pa$s12");
    RegistrationView registrationView;
    ChangeCall registrationCall;
    QString newMember, registeredName;
    RegistrationEntries registrationEntries() const {
        RegistrationEntries e;
        e.userName = newMember;
        e.password1 = e.password2 = kNewPassword;
        e.question = PasswordQuestions().value(10);
        e.answer = QStringLiteral("杭州");
        e.email = QStringLiteral("new@example.com");
        e.year = QStringLiteral("1990");
        e.month = QStringLiteral("05");
        e.day = QStringLiteral("17");
        e.province = QStringLiteral("浙江省");
        e.city = QStringLiteral("宁波市");
        e.occupation = QStringLiteral("学生");
        e.key = e.captchaText = QStringLiteral("ABCD");
        return e;
    }
    Place registration() {
        // Each round registers another name, shown as <name> in what the member is told; the
        // service's own words on the member's server, which only an answer carries, are left out.
        return {"registration", QStringLiteral("Register"),
                [this] {
                    registrationCall = ChangeCall();
                    newMember = QStringLiteral("newbie%1").arg(++round);
                    registeredName.clear();
                    RegistrationView& v = registrationView;
                    v.enableForm = [](bool) {};
                    v.showWait = v.hideWait = v.selectWholeName = v.reject = [] {};
                    v.registered = [this](const QString& name) { registeredName = name; };
                    ASSERT_TRUE(UnsetRequiredHooks(v).isEmpty());
                },
                [this] { RunRegistration({registrationEntries(), true}, registrationView, registrationCall); },
                [this] {
                    const QString text = told(prompts).replace(newMember, QStringLiteral("<name>"));
                    const QString end = QStringLiteral("登录本软件。\r\r");
                    return text.contains(end) ? text.left(text.indexOf(end) + end.size()) : text;
                },
                [this] { return emulator().server().store().find(newMember) ? 1 : 0; },
                RegistrationSuccessMessage(kRegOk, QStringLiteral("<name>"), kNewPassword),
                QStringLiteral("错误[reg0001]:抱歉！遇到意外错误，请您稍后再试..."),
                [this] {
                    EXPECT_EQ(registeredName, newMember);
                    EXPECT_EQ(LookAtAccount(newMember, Md5Hex(kNewPassword), true).seen, ChangeSeen::Found);
                    // The demo member's session for the places after this one.
                    CurrentUserName = demo.name;
                }};
    }

    // The domain registration of the member without a domain.
    static inline const QString kLabel = QStringLiteral("mysite");
    std::unique_ptr<DomainRegistrationController> domains;
    QStringList domainEvents;
    Place domainRegistration() {
        return {"domain registration", QStringLiteral("RegDomainNameV2"),
                [this] {
                    emulator().setMember(demo.name, QJsonObject{{QStringLiteral("domain"), QString()}});
                    SetLoginField(12, QString());
                    domainEvents.clear();
                    domains = std::make_unique<DomainRegistrationController>();
                    DomainRegistrationView& v = domains->view;
                    v.domainText = [] { return kLabel; };
                    v.setDomainText = [](const QString&) {};
                    v.agreementTicked = [] { return true; };
                    v.enableTest = v.enableRegistration = [](bool) {};
                    v.focusDomain = v.showWait = v.hideWait = v.showAgreement = [] {};
                    v.refreshCell = [](int) {};
                    v.showRegisteredDomain = [this] { domainEvents << QStringLiteral("domain ") + LoginField(12); };
                    v.close = [this] { domainEvents << QStringLiteral("close"); };
                    v.showCertificate = [this] { domainEvents << QStringLiteral("certificate"); };
                    ASSERT_TRUE(UnsetRequiredHooks(v).isEmpty());
                },
                [this] { domains->cmdRegister_Click(); },
                [this] { return told(prompts); },
                [this] { return member().domain == kLabel ? 1 : 0; },
                QStringLiteral("恭喜！恭喜！\r\r域名：www.") + kLabel + QLatin1Char('.') + emulator().domain() +
                    QStringLiteral(" 注册成功!。"),
                kServiceErrorMessage,
                [this] {
                    EXPECT_EQ(DialogState, 99);
                    EXPECT_EQ(domainEvents, (QStringList{QStringLiteral("domain ") + kLabel, QStringLiteral("close"),
                                                         QStringLiteral("certificate")}));
                }};
    }

    // The home-page protection dialog, its record loaded from what the service holds.
    std::unique_ptr<SiteProtectionController> protection;
    QString protectionState, protectionAnswer;
    bool protectionClosed = false, switchOffEnabled = false;
    void openProtection() {
        ASSERT_TRUE(LookAtProtectionRecord().has_value());
        makeProtectionDialog();
    }
    // The dialog on the record the grid holds, as the main window's command opens it.
    void makeProtectionDialog() {
        protection = std::make_unique<SiteProtectionController>();
        SiteProtectionView& v = protection->view;
        v.setState = [this](const QString& state) { protectionState = state; };
        v.enableEncryption = [](bool) {};
        v.enableNotEncryption = [this](bool on) { switchOffEnabled = on; };
        v.questionText = [] { return ProtectionQuestions().value(1); };
        v.setQuestionText = v.setAnswerText = [](const QString&) {};
        v.customQuestionShown = [] { return false; };
        v.showCustomQuestion = [](bool) {};
        v.customQuestionText = [] { return QString(); };
        v.answerText = [this] { return protectionAnswer; };
        v.focusQuestion = v.focusCustomQuestion = v.focusAnswer = v.showWait = v.hideWait = [] {};
        v.close = [this] { protectionClosed = true; };
        ASSERT_TRUE(UnsetRequiredHooks(v).isEmpty());
        protectionClosed = false;
        protection->Form_Load();
    }
    static QString ProtectionGridState() { return frmDB::grdDB[13].value(1, 1); }
    // Either state may be stored: the dialog says it cannot tell and offers both changes, and
    // the record read before no longer counts.
    void expectProtectionUnknown() {
        EXPECT_EQ(protectionState, kProtectionUnknown);
        EXPECT_TRUE(switchOffEnabled);
        EXPECT_FALSE(protectionClosed);
        EXPECT_FALSE(ProtectionRecordRead());
    }
    // The main window's protection button once more: it reads the record the service holds.
    void reopenProtection() {
        protection.reset();
        commands.windows.protection = [this](QWidget*) { makeProtectionDialog(); };
        commands.cmdEncrypt_Click();
        ASSERT_TRUE(protection);
    }
    Place protectionOn() {
        return {"protection switched on", QStringLiteral("WebsiteEncryption"),
                [this] {
                    member().protectionKey.clear();
                    SetLoginField(15, QString());
                    protectionAnswer = QStringLiteral("答案%1").arg(++round);
                    openProtection();
                    ASSERT_EQ(protectionState, kProtectionOff);
                },
                [this] { protection->cmdEncryption_Click(); },
                [this] { return told(prompts); },
                [this] { return !member().protectionKey.isEmpty() && member().protectionAnswer == protectionAnswer ? 1 : 0; },
                QStringLiteral("网站加密成功！"), kServiceErrorMessage,
                [this] {
                    // The dialog, the record and the session hold what the service holds.
                    EXPECT_TRUE(protectionClosed);
                    EXPECT_EQ(protectionState, kProtectionOn);
                    EXPECT_TRUE(switchOffEnabled);
                    EXPECT_EQ(ProtectionGridState(), QStringLiteral("1"));
                    EXPECT_EQ(LoginField(15), member().protectionKey);
                },
                {},
                [this] { expectProtectionUnknown(); },
                [this] {
                    reopenProtection();
                    EXPECT_EQ(protectionState, kProtectionOn);
                    EXPECT_TRUE(switchOffEnabled);
                    EXPECT_EQ(ProtectionGridState(), QStringLiteral("1"));
                    EXPECT_EQ(LoginField(15), member().protectionKey);
                }};
    }
    Place protectionOff() {
        return {"protection switched off", QStringLiteral("WebsiteNotEncryption"),
                [this] {
                    member().protectionKey = QStringLiteral("0a1b2c3d");
                    member().protectionQuestion = ProtectionQuestions().value(1);
                    member().protectionAnswer = QStringLiteral("答案");
                    SetLoginField(15, member().protectionKey);
                    openProtection();
                    ASSERT_EQ(protectionState, kProtectionOn);
                },
                [this] { protection->cmdNotEncryption_Click(); },
                [this] { return told(prompts); },
                [this] { return member().protectionKey.isEmpty() ? 1 : 0; },
                QStringLiteral("“取消加密”成功！"), kServiceErrorMessage,
                [this] {
                    EXPECT_EQ(protectionState, kProtectionOff);
                    EXPECT_FALSE(switchOffEnabled);
                    EXPECT_EQ(ProtectionGridState(), QStringLiteral("0"));
                    EXPECT_TRUE(LoginField(15).isEmpty());
                },
                {},
                [this] { expectProtectionUnknown(); },
                [this] {
                    reopenProtection();
                    EXPECT_EQ(protectionState, kProtectionOff);
                    EXPECT_FALSE(switchOffEnabled);
                    EXPECT_EQ(ProtectionGridState(), QStringLiteral("0"));
                    EXPECT_TRUE(LoginField(15).isEmpty());
                }};
    }

    // The album settings window on the service's home-page frame holding albums (each made first
    // where missing), the other slots empty.
    static inline const QString kFirstHome = QStringLiteral("首页一"), kSecondHome = QStringLiteral("首页二");
    void openFrame(const QStringList& albums) {
        auto& logic = emulator().server().logic();
        const QStringList who{demo.name, LoginField(5), LoginField(6)};
        for (const QString& album : {kFirstHome, kSecondHome})
            if (!member().album(album)) logic.BuildAlbumDir(who + QStringList{album});
        QStringList frame = albums;
        while (frame.size() < HomeAlbumFrame::kSlots) frame.append(QString());
        ASSERT_EQ(logic.SetHomeAlbum(who + frame), kOK_0001);
        openSettings();
        ASSERT_EQ(settings->frame.albums(), albums);
    }
    // A frame change tells nothing when it is stored (a move in or out): what the member was told
    // by the last click, nothing when it told nothing.
    qsizetype toldBefore = 0;
    void click(const std::function<void()>& act) {
        toldBefore = prompts.messages().size();
        act();
    }
    QString toldByTheClick() const {
        return prompts.messages().size() > toldBefore ? prompts.messages().constLast() : QString();
    }
    int framesHolding(const QStringList& albums) { return member().homeAlbums.mid(0, albums.size()) == albums ? 1 : 0; }
    // The window, the run's frame and the grid show the frame the service holds, stored.
    void expectFrameAsTheServiceHoldsIt() {
        EXPECT_EQ(DialogState, 99);
        EXPECT_FALSE(settings->unsaved());
        EXPECT_EQ(settings->frame.captions(), member().homeAlbums);
        for (int k = 0; k < HomeAlbumFrame::kSlots; ++k) EXPECT_EQ(HomeAlbums.value(0, k), member().homeAlbums.value(k)) << k;
        for (int row = 1; row < settings->grid.rows(); ++row) {
            const QString album = settings->grid.name(row);
            if (album.isEmpty()) continue;
            EXPECT_EQ(settings->grid.text(row, AlbumGrid::MarkColumn).isEmpty(), member().homeAlbums.contains(album))
                << album.toStdString();
        }
    }

    // A frame change that could not be confirmed: the window keeps the frame the member made,
    // which the service may hold, offered for saving (never the frame before put back).
    void expectFrameKeptUnsaved() {
        EXPECT_EQ(settings->frame.captions(), member().homeAlbums);
        EXPECT_TRUE(settings->unsaved());
    }
    // Opened again once the service is back: the frame the service holds, nothing to save.
    void expectFrameReadAgain() {
        reopenSettings();
        EXPECT_EQ(settings->frame.captions(), member().homeAlbums);
        for (int k = 0; k < HomeAlbumFrame::kSlots; ++k) EXPECT_EQ(HomeAlbums.value(0, k), member().homeAlbums.value(k)) << k;
        EXPECT_FALSE(settings->unsaved());
    }

    // Two albums of the frame swapped and saved.
    Place homeFrame() {
        return {"home-page album frame (保存)", QStringLiteral("SetHomeAlbum"),
                [this] {
                    openFrame({kFirstHome, kSecondHome});
                    settings->imgMoveDown_Click(0);
                    ASSERT_TRUE(settings->unsaved());
                },
                [this] { settings->cmdSave_Click(); },
                [this] { return told(prompts); },
                [this] { return framesHolding({kSecondHome, kFirstHome}); },
                QStringLiteral("保存成功！"), kServiceErrorMessage,
                [this] {
                    expectFrameAsTheServiceHoldsIt();
                    EXPECT_EQ(settings->frame.caption(0), kSecondHome);
                },
                {},
                [this] { expectFrameKeptUnsaved(); },
                [this] { expectFrameReadAgain(); }};
    }
    // An album moved into the frame from the grid (移入): stored at once, nothing told.
    Place homeFrameMoveIn() {
        return {"home-page album frame (移入)", QStringLiteral("SetHomeAlbum"),
                [this] { openFrame({kFirstHome}); },
                [this] {
                    click([this] { settings->grdAlbum_Click(settings->grid.rowOf(kSecondHome), AlbumGrid::MarkColumn); });
                },
                [this] { return toldByTheClick(); },
                [this] { return framesHolding({kFirstHome, kSecondHome}); },
                QString(), kServiceErrorMessage,
                [this] { expectFrameAsTheServiceHoldsIt(); },
                {},
                [this] { expectFrameKeptUnsaved(); },
                [this] { expectFrameReadAgain(); }};
    }
    // An album moved out of the frame (移出): stored at once, nothing told.
    Place homeFrameMoveOut() {
        return {"home-page album frame (移出)", QStringLiteral("SetHomeAlbum"),
                [this] { openFrame({kFirstHome, kSecondHome}); },
                [this] {
                    click([this] { settings->cmdMoveOut_Click(int(settings->frame.captions().indexOf(kFirstHome))); });
                },
                [this] { return toldByTheClick(); },
                [this] { return framesHolding({kSecondHome, QString()}); },
                QString(), kServiceErrorMessage,
                [this] { expectFrameAsTheServiceHoldsIt(); },
                {},
                [this] { expectFrameKeptUnsaved(); },
                [this] { expectFrameReadAgain(); }};
    }
    // A new album made with 添加到首页相册框 ticked: the album, then the frame with it. Where an
    // earlier try made the album but not the frame, the member moves it in from the grid.
    Place homeFrameOnCreation() {
        return {"home-page album frame (创建相册, 添加到首页相册框)", QStringLiteral("SetHomeAlbum"),
                [this] {
                    openFrame({kFirstHome});
                    albumName = QStringLiteral("首页新相册%1").arg(++round);
                    addToFrameTicked = true;
                },
                [this] {
                    const int row = settings->grid.rowOf(albumName);
                    click([this, row] {
                        if (row > 0) settings->grdAlbum_Click(row, AlbumGrid::MarkColumn);
                        else settings->cmdAddAlbum_Click();
                    });
                },
                [this] { return toldByTheClick(); },
                [this] { return int(member().homeAlbums.count(albumName)) * framesHolding({kFirstHome, albumName}); },
                QStringLiteral("相册创建成功！"), kServiceErrorMessage,
                [this] {
                    EXPECT_EQ(albumsNamed(albumName), 1);
                    expectFrameAsTheServiceHoldsIt();
                },
                QString(),
                [this] { expectFrameKeptUnsaved(); },
                [this] { expectFrameReadAgain(); }};
    }

    // The area colour dialog applying a new colour to the middle area: a publish of the site.
    std::unique_ptr<ColorSettingsController> colors;
    QString colour;
    bool colorsClosed = false;
    Place sitePublish() {
        return {"site publish (area colour)", QStringLiteral("UploadWebsite2"),
                [this] {
                    colors = std::make_unique<ColorSettingsController>();
                    ColorSettingsView& v = colors->view;
                    v.refreshOldPreview = v.refreshNewPreview = v.showWait = v.hideWait = [] {};
                    v.enableOK = v.enableDel = v.showCurrentCode = [](bool) {};
                    v.setNewCode = v.refreshBackground = [](const QString&) {};
                    v.refreshCell = [](int) {};
                    v.setCanvasColor = [](const QColor&) {};
                    v.close = [this] { colorsClosed = true; };
                    ASSERT_TRUE(UnsetRequiredHooks(v).isEmpty());
                    colorsClosed = false;
                    FillColorRecord(35);  // the middle area's button
                    colour = QStringLiteral("#12%1").arg(++round, 4, 16, QLatin1Char('0')).toUpper();
                    colors->txtNewColor_Change(colour);
                },
                [this] { colors->cmdOK_Click(); },
                [this] { return told(prompts); },
                [this] { return member().settings.value(MiddleBackColorRow) == colour ? 1 : 0; },
                QStringLiteral("网站更新成功！"), kServiceErrorMessage,
                [this] {
                    EXPECT_EQ(DialogState, 99);
                    EXPECT_TRUE(colorsClosed);
                    EXPECT_EQ(SiteSettings(PublishedColumn, MiddleBackColorRow), colour);
                    EXPECT_FALSE(SiteHasUnpublishedChanges());
                }};
    }

    // The main window's home-page album panel: another album chosen and saved (首页相册).
    MainWindowCommands commands;
    QString homeAlbum;
    QStringList homeAlbumChoices;
    bool homeAlbumPanelShown = false;
    QList<int> refreshedCells;
    Place homeAlbumPublish() {
        return {"site publish (首页相册)", QStringLiteral("UploadWebsite2"),
                [this] {
                    SiteWindowView& v = commands.view;
                    v.refreshCell = [this](int cell) { refreshedCells.append(cell); };
                    v.refreshAreaBackgrounds = [] {};
                    v.domainBoxText = [] { return QString(); };
                    v.setDomainBoxText = [](const QString&) {};
                    v.showHint = [](int, const QString&, int, int, int) {};
                    v.fillAlbumList = [this](const QStringList& names) { homeAlbumChoices = names; };
                    v.homeAlbumText = [this] { return homeAlbum; };
                    v.setHomeAlbumText = [this](const QString& t) { homeAlbum = t; };
                    v.showHomeAlbumPanel = [this] { homeAlbumPanelShown = true; };
                    v.hideHomeAlbumPanel = [this] { homeAlbumPanelShown = false; };
                    ASSERT_TRUE(UnsetRequiredHooks(v).isEmpty());
                    albumName = QStringLiteral("首页相册%1").arg(++round);
                    emu::MemberStore& store = emulator().server().store();
                    store.storeFile(member(), albumName, QStringLiteral("a.jpg"), Jpeg(20, 10), QString(), store.newStamp());
                    reloadAlbums();
                    refreshedCells.clear();
                    commands.cmdSetHomePhoto_Click();
                    ASSERT_TRUE(homeAlbumPanelShown);
                    ASSERT_TRUE(homeAlbumChoices.contains(albumName));
                    homeAlbum = albumName;
                },
                [this] { commands.cmdSaveHomeAlbum_Click(); },
                [this] { return told(prompts); },
                [this] {
                    return member().homeAlbum == albumName && member().settings.value(HomeAlbumRow) == albumName ? 1 : 0;
                },
                QStringLiteral("网站首页相册更新完成 ！"), kServiceErrorMessage,
                [this] {
                    EXPECT_EQ(DialogState, 99);
                    EXPECT_FALSE(homeAlbumPanelShown);
                    for (int column : {LocalColumn, PublishColumn, PublishedColumn})
                        EXPECT_EQ(SiteSettings(column, HomeAlbumRow), albumName) << column;
                    EXPECT_FALSE(SiteHasUnpublishedChanges());
                    // The main window's album cell shows the album the service holds.
                    EXPECT_EQ(refreshedCells, QList<int>{18});
                },
                {},
                [this] { EXPECT_TRUE(refreshedCells.isEmpty()); },
                [this] {
                    // The panel opened next reads the site the service holds: it took the album, so
                    // the cell shows it, as published.
                    refreshedCells.clear();
                    commands.cmdSetHomePhoto_Click();
                    EXPECT_EQ(refreshedCells, QList<int>{18});
                    EXPECT_EQ(SiteSettings(PublishedColumn, HomeAlbumRow), albumName);
                    EXPECT_FALSE(SiteHasUnpublishedChanges());
                }};
    }

    // The background-music window applying another music address.
    std::unique_ptr<MusicSettingsController> music;
    MusicControls musicControls;
    Place musicPublish() {
        return {"site publish (背景音乐)", QStringLiteral("UploadWebsite2"),
                [this] {
                    music = std::make_unique<MusicSettingsController>();
                    MusicSettingsView& v = music->view;
                    v.controls = [this] { return musicControls; };
                    v.showControls = [this](const MusicControls& c) { musicControls = c; };
                    v.greyAddress = v.showPlayerChoice = v.showBackColorSwatch = v.setNoBackColor = v.enableOK = [](bool) {};
                    v.showFontColor = v.setBackColorSwatch = [](const QColor&) {};
                    v.setCounter = v.showHint = [](const QString&) {};
                    v.hideHint = v.showWait = v.hideWait = v.refreshPreview = v.close = [] {};
                    ASSERT_TRUE(UnsetRequiredHooks(v).isEmpty());
                    DialogState = 0;
                    FillMusicRecord();
                    music->Form_Load();
                    musicControls.address = QStringLiteral("http://music.example/%1.wma").arg(++round);
                    music->txtMusicURL_Change(musicControls.address);
                },
                [this] { music->cmdOK_Click(); },
                [this] { return told(prompts); },
                [this] { return member().settings.value(MusicUrlRow) == musicControls.address ? 1 : 0; },
                QStringLiteral("网站更新成功！"), kServiceErrorMessage,
                [this] {
                    EXPECT_EQ(DialogState, 99);
                    for (int column : {LocalColumn, PublishColumn, PublishedColumn})
                        EXPECT_EQ(SiteSettings(column, MusicUrlRow), musicControls.address) << column;
                    EXPECT_FALSE(SiteHasUnpublishedChanges());
                }};
    }

    // The cell editor on cell 8, a new text applied through the publish dialog.
    static constexpr int kEditedCell = 8;
    std::unique_ptr<CellEditorWindow> cellEditor;
    QString cellText;
    Place cellApplyPublish() {
        return {"site publish (cell editor's apply)", QStringLiteral("UploadWebsite2"),
                [this] {
                    cellEditor.reset();
                    // The editor's teaching hints stay shut, as for a member who has seen them.
                    SetUserSetting(UcsTeachPicture, QStringLiteral("3"));
                    SetUserSetting(UcsHintCellText, QStringLiteral("1"));
                    openEditor(kEditedCell);
                    const QString page = QString::number(kEditedCell) + QStringLiteral(".html");
                    WritePageFile(page, QStringLiteral("old page"));
                    CopyPageFile(page, QStringLiteral("setpic.html"));
                    cellEditor = std::make_unique<CellEditorWindow>();
                    cellEditor->show();
                    cellText = QStringLiteral("第%1次的字").arg(++round);
                    cellEditor->txtTxt->setPlainText(cellText);
                },
                [this] { cellEditor->cmdOK->click(); },
                [this] { return told(prompts); },
                [this] {
                    return member().settings.value(GetCellBaseRow(kEditedCell) + CellBlock::CellText) == cellText ? 1 : 0;
                },
                QStringLiteral("网站更新成功！"), kServiceErrorMessage,
                [this] {
                    EXPECT_EQ(DialogState, 99);
                    EXPECT_EQ(SiteSettings(PublishedColumn, GetCellBaseRow(kEditedCell) + CellBlock::CellText), cellText);
                    EXPECT_FALSE(SiteHasUnpublishedChanges());
                    // Applied: the preview became the cell's page, and the editor holds nothing to apply.
                    const QString page = QString::number(kEditedCell) + QStringLiteral(".html");
                    EXPECT_TRUE(sameBytes(readFile(SitePagePath(page)), readFile(SitePagePath(QStringLiteral("setpic.html")))));
                    EXPECT_TRUE(readFile(SitePagePath(page)).contains(AnsiCodec::encode(cellText)));
                    EXPECT_FALSE(cellEditor->cmdOK->isEnabled());
                }};
    }

    // The place's change told as done and stored once, after `sends` calls, and handled as an
    // answered change is.
    void expectDone(const Place& place, int sends, const QString& told) {
        EXPECT_EQ(place.told(), told);
        EXPECT_EQ(place.stored(), 1);
        EXPECT_EQ(emulator().calls(place.method).size(), sends);
        place.handled();
    }

    // Every place that changes the member's account or things. The domain's and the new member's
    // come last: they leave the demo member without the domain its site needs, or another session.
    std::vector<Place> everyPlace() {
        return {upload(),        replace(),       newPost(),           editedPost(),        microPost(),
                fileDeletion(),  albumDeletion(), albumCreation(),     albumCreationOnUpload(), postDeletion(),
                microPostDeletion(), descriptionEdit(), passwordChange(), protectionOn(), protectionOff(),
                homeFrame(), homeFrameMoveIn(), homeFrameMoveOut(), homeFrameOnCreation(), sitePublish(),
                homeAlbumPublish(), musicPublish(), cellApplyPublish(), domainRegistration(), registration()};
    }
};

}  // namespace

// The table drives every method the program calls only through the look-up, so a changing method
// added to the list without its place fails here.
TEST_F(ChangeLookup, EveryChangingMethodHasItsPlace) {
    QStringList methods;
    for (const Place& place : everyPlace()) methods.append(place.method);
    methods.removeDuplicates();
    methods.sort();
    QStringList changing = kChangingMethods;
    changing.sort();
    EXPECT_EQ(methods, changing);
}

// Every place × every way the answer can be lost: stored once, told as done, and done as an
// answered change is (DialogState, the window's lists, cells and caches); the next change answered.
TEST_F(ChangeLookup, EveryChangeWhoseAnswerWasLostIsStoredOnceAndToldAsDone) {
    enum class Loss { TimeOut, Dropped, ServiceEnded };
    const struct {
        const char* name;
        Loss loss;
    } losses[] = {{"answer past the time-out", Loss::TimeOut},
                  {"answer dropped", Loss::Dropped},
                  {"service ended during the call", Loss::ServiceEnded}};
    for (const Place& place : everyPlace()) {
        for (const auto& loss : losses) {
            SCOPED_TRACE(std::string(place.name) + ", " + loss.name);
            place.begin();
            prompts.clear();
            emulator().clearCalls();
            DialogState = 0;
            switch (loss.loss) {
            case Loss::TimeOut: {
                ServiceConfig c = emulator().config();
                c.timeoutSeconds = 2;
                serviceconfig::set(c, false);
                emulator().setLatency(4000, place.method);
                break;
            }
            case Loss::Dropped: emulator().dropAnswer(place.method); break;
            case Loss::ServiceEnded: emulator().endServiceDuring(place.method); break;
            }
            place.act();
            emulator().setLatency(0, place.method);
            serviceconfig::set(emulator().config(), false);
            EXPECT_EQ(place.stored(), 1);
            if (loss.loss == Loss::ServiceEnded) {
                // Nothing can be asked: told in the one wording that names the change and says it
                // is not known yet; the window shows nothing as done. Once the service is back,
                // the window opened again shows what the service holds, or the next try finds the
                // change and sends nothing.
                EXPECT_EQ(place.told(), ChangeUnconfirmedMessage(place.method));
                EXPECT_EQ(DialogState, 0);
                if (place.shownUnknown) place.shownUnknown();
                emulator().serviceBack();
                if (place.reopened) {
                    place.reopened();
                    EXPECT_EQ(place.stored(), 1);
                    EXPECT_EQ(emulator().calls(place.method).size(), 1);
                } else {
                    place.act();
                    expectDone(place, 1, place.toldAgain());
                }
            } else {
                expectDone(place, 1, place.done);
            }
            // The next change of the place goes out and is answered as any: nothing of the lost
            // one is looked for again.
            place.begin();
            emulator().clearCalls();
            DialogState = 0;
            place.act();
            expectDone(place, 1, place.done);
        }
    }
}

// An edit whose answer was lost with the service, edited further before it is sent again: the
// retry finds the post under the title the lost edit gave it, and names it so; a later edit in the
// same window names it by the title the last one gave.
TEST_F(ChangeLookup, AnEditSentAgainNamesThePostAsTheServiceHoldsIt) {
    const Place edit = editedPost();
    edit.begin();
    emulator().endServiceDuring(QStringLiteral("EditBlog"));
    edit.act();
    EXPECT_EQ(told(prompts), ChangeUnconfirmedMessage(QStringLiteral("EditBlog")));
    ASSERT_EQ(member().blogs.size(), 1);
    EXPECT_EQ(member().blogs[0].title, QStringLiteral("新题"));
    emulator().serviceBack();

    const QString key = member().blogs[0].time;
    document = QStringLiteral("<html><body>又改了一句</body></html>");
    edit.act();
    EXPECT_EQ(told(prompts), QStringLiteral("博客修改成功！"));
    title = QStringLiteral("第三个题目");
    edit.act();
    EXPECT_EQ(told(prompts), QStringLiteral("博客修改成功！"));
    const QList<EmulatorCall> edits = emulator().calls(QStringLiteral("EditBlog"));
    ASSERT_EQ(edits.size(), 3);
    EXPECT_EQ(edits[1].args.mid(3, 3), (QStringList{key, QStringLiteral("新题"), QStringLiteral("新题")}));
    EXPECT_EQ(edits[2].args.mid(3, 3), (QStringList{key, QStringLiteral("新题"), QStringLiteral("第三个题目")}));
    ASSERT_EQ(member().blogs.size(), 1);
    EXPECT_EQ(member().blogs[0].title, QStringLiteral("第三个题目"));
    EXPECT_EQ(member().blogs[0].body, document);
}

// A password change lost with the service, made again to another password once the service is
// back: the session takes the password the kept change set and sends the new change from it, so
// the retry is not refused and the member ends with the password typed last.
TEST_F(ChangeLookup, APasswordChangeAfterALostOneIsSentFromThePasswordTheServiceHolds) {
    const Place change = passwordChange();
    change.begin();
    const QString kept = newPassword;
    emulator().endServiceDuring(QStringLiteral("EditPsw"));
    change.act();
    EXPECT_EQ(told(prompts), ChangeUnconfirmedMessage(QStringLiteral("EditPsw")));
    EXPECT_EQ(member().digest, Md5Hex(kept));
    emulator().serviceBack();

    // The window opened again on the old password, which the session still holds.
    change.begin();
    change.act();
    EXPECT_EQ(told(prompts), QStringLiteral("密码修改成功！"));
    EXPECT_EQ(member().digest, Md5Hex(newPassword));
    const QList<EmulatorCall> sent = emulator().calls(QStringLiteral("EditPsw"));
    ASSERT_EQ(sent.size(), 2);
    EXPECT_EQ(sent[1].args.value(1), Md5Hex(kept));
    EXPECT_EQ(LoginField(5), member().digest);
    EXPECT_TRUE(reloadAlbums());
}

// A change that never reached the service is not taken for done, even where the list shows the
// same figures as before (a replacement of the same size in KB, an edit that keeps title and
// category), nor where the look is for a thing gone or made, nor where it is a login that the
// service refuses (a password not set, a member not registered) or a record without the domain:
// told as failed, and the next try sends it.
TEST_F(ChangeLookup, AChangeThatNeverArrivedIsNotTakenForDone) {
    for (const Place& place : {replace(), editedPost(), fileDeletion(), albumDeletion(), albumCreation(),
                               albumCreationOnUpload(), postDeletion(), microPostDeletion(), descriptionEdit(),
                               passwordChange(), protectionOn(), protectionOff(), homeFrame(), homeFrameMoveIn(),
                               homeFrameMoveOut(), homeFrameOnCreation(), sitePublish(), homeAlbumPublish(),
                               musicPublish(), cellApplyPublish(), domainRegistration(), registration()}) {
        SCOPED_TRACE(place.name);
        place.begin();
        if (place.method == QLatin1String("EditBlog")) title = QStringLiteral("旧题");
        emulator().clearCalls();
        emulator().dropConnection(place.method);
        place.act();
        EXPECT_EQ(place.told(), place.failed);
        EXPECT_EQ(place.stored(), 0);
        place.act();
        EXPECT_EQ(place.told(), place.toldAgain());
        EXPECT_EQ(place.stored(), 1);
        EXPECT_EQ(emulator().calls(place.method).size(), 2);
    }
}

// A member the service holds (its stored records did not read whole) gets "Error_0030" for every
// change: each place tells the one wording of it, not its own numbered error, keeps nothing as
// done, and the same click makes the change once the service takes changes again.
TEST_F(ChangeLookup, EveryChangeOfAHeldMemberIsToldTheServiceHoldsItsChanges) {
    for (const Place& place : everyPlace()) {
        SCOPED_TRACE(place.name);
        place.begin();
        prompts.clear();
        emulator().clearCalls();
        DialogState = 0;
        // The refusal names the part held; each place tells it in the held wording naming it.
        emulator().scriptReply(place.method, kError_0030 + QStringLiteral("_DirInfo"));
        place.act();
        EXPECT_EQ(place.told(), ChangesHeldMessage({QStringLiteral("DirInfo")}));
        EXPECT_EQ(place.stored(), 0);
        EXPECT_EQ(DialogState, 0);
        place.act();
        expectDone(place, 2, place.toldAgain());
    }
}

// Every method the service offers (its WSDL documents) is a change or a reading: a new method in
// neither list fails here, so a change cannot be added without the look-up.
TEST(ChangeCallRules, EveryMethodOfTheServiceIsAChangeOrAReading) {
    QStringList offered;
    for (const emu::EndpointSpec& endpoint : emu::Endpoints())
        for (const soap::WsdlOperation& op : endpoint.operations) offered.append(op.name);
    for (const QString& method : offered)
        EXPECT_EQ(int(kChangingMethods.contains(method)) + int(kReadingMethods.contains(method)), 1)
            << method.toStdString();
    for (const QString& method : kChangingMethods + kReadingMethods)
        EXPECT_TRUE(offered.contains(method)) << method.toStdString();
}

#endif  // TAVOLIN_HAVE_EMULATOR
