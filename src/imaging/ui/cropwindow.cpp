#include "platform/ui/labeltext.h"
#include "imaging/ui/cropwindow.h"

#include "imaging/ui/previewbox.h"
#include "platform/hookcheck.h"
#include "platform/twips.h"
#include "platform/ui/clickablelabel.h"
#include "platform/ui/wheeltoscrollbar.h"
#include "platform/workaside.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QCursor>
#include <QDateTime>
#include <QFileInfo>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QSlider>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <tuple>

namespace {

// The left of the column of controls beside the picture, in pixels.
constexpr int kCropControlsLeft = 760;

// Widgets hold whole pixels within Qt's size limit; a picture zoomed past it is shown clipped.
QRect pixelRect(const CropBox& b) {
    const auto px = [](double t) { return twips::ToPixels(qBound(-1.5e8, t, 1.5e8)); };
    return QRect(px(b.left), px(b.top), px(b.width), px(b.height));
}

ClickableLabel* clickPicture(QWidget* parent, const QString& text, const QRect& r) {
    auto* l = new ClickableLabel(text, parent);
    l->setGeometry(r);
    l->setAlignment(Qt::AlignCenter);
    l->setFrameShape(QFrame::StyledPanel);
    l->setCursor(Qt::PointingHandCursor);
    return l;
}

QComboBox* stepList(QWidget* parent, const QStringList& items, const QString& text, const QRect& r) {
    auto* c = new QComboBox(parent);
    c->setEditable(true);
    c->addItems(items);
    c->setEditText(text);
    c->setGeometry(r);
    return c;
}

}  // namespace

void CropPicture::setPicture(const QImage& picture) {
    m_picture = picture;
    m_scaled = QImage();
    clearDetail();
}

void CropPicture::setDetail(const QImage& detail, const QRectF& covers, QSize natural) {
    m_detail = detail;
    m_detailCovers = covers;
    m_detailNatural = natural;
    update();
}

void CropPicture::clearDetail() {
    m_detail = QImage();
    update();
}

void CropPicture::paintEvent(QPaintEvent*) {
    if (m_picture.isNull() || width() <= 0 || height() <= 0) return;
    QPainter p(this);
    // A copy scaled to the shown size serves every repaint until the size changes; past the
    // source's own size the source is drawn directly, only where it is exposed.
    if (qint64(width()) * height() <= qint64(m_picture.width()) * m_picture.height()) {
        if (m_scaled.size() != size())
            m_scaled = m_picture.scaled(size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        p.drawImage(0, 0, m_scaled);
    } else {
        m_scaled = QImage();
        p.setRenderHint(QPainter::SmoothPixmapTransform);
        p.drawImage(rect(), m_picture);
    }
    if (!m_detail.isNull() && !m_detailNatural.isEmpty()) {
        const double kx = double(width()) / m_detailNatural.width(), ky = double(height()) / m_detailNatural.height();
        p.setRenderHint(QPainter::SmoothPixmapTransform);
        p.drawImage(QRectF(m_detailCovers.x() * kx, m_detailCovers.y() * ky, m_detailCovers.width() * kx,
                           m_detailCovers.height() * ky),
                    m_detail);
    }
}

// Reads the part of the picture in sight aside, one read at a time, the latest asked for next: a
// drag asks many times while a large photo's read takes seconds. What is read is handed to the
// window while it lives; stopped (a cut to read, the window closed), the read running ends early.
class CropViewReader {
public:
    explicit CropViewReader(CropWindow* window) : m_window(window) {}

    void ask(const CropViewPart& part) {
        {
            const std::lock_guard lock(m_asked->mutex);
            m_asked->next = part;
            if (m_asked->looping) return;
            m_asked->looping = true;
        }
        {
            const std::lock_guard lock(m_threads->mutex);
            ++m_threads->running;
        }
        m_job.start([asked = m_asked, threads = m_threads, window = m_window](const AsideJob::HandOver& handOver) {
            const Counted counted{threads};
            while (const std::optional<CropViewPart> part = asked->take()) {
                QImage read = ReadTurnedPart(part->path, part->natural, part->quarterTurns, part->part, part->size);
                if (AsideWorkStopped()) return;
                handOver([window, part = *part, read = std::move(read)] { window->viewPartRead(part, read); });
            }
        });
    }
    // Nothing more is read, and the read running is asked to end.
    void stop() {
        m_job.stop();
        m_asked = std::make_shared<Asked>();
    }
    bool busy() const { return m_job.running(); }
    // Waits on a thread aside until no read of the view runs any longer, so that the cut's own read
    // has the memory to itself; false when that thread's own job was stopped meanwhile.
    std::function<bool()> waitUntilIdle() const {
        return [threads = m_threads] {
            std::unique_lock lock(threads->mutex);
            while (threads->running > 0)
                if (AsideWorkStopped()) return false;
                else threads->idle.wait_for(lock, std::chrono::milliseconds(50));
            return !AsideWorkStopped();
        };
    }

private:
    struct Asked {
        std::mutex mutex;
        std::optional<CropViewPart> next;
        bool looping = false;
        // The part to read next; none ends the loop, so that the next ask starts another.
        std::optional<CropViewPart> take() {
            const std::lock_guard lock(mutex);
            std::optional<CropViewPart> part = std::exchange(next, std::nullopt);
            if (!part) looping = false;
            return part;
        }
    };
    struct Threads {
        std::mutex mutex;
        std::condition_variable idle;
        int running = 0;
    };
    // Counts a read's thread until it ends, however it ends.
    struct Counted {
        std::shared_ptr<Threads> threads;
        ~Counted() {
            const std::lock_guard lock(threads->mutex);
            --threads->running;
            threads->idle.notify_all();
        }
    };

    CropWindow* m_window;
    std::shared_ptr<Asked> m_asked = std::make_shared<Asked>();
    std::shared_ptr<Threads> m_threads = std::make_shared<Threads>();
    AsideJob m_job;  // last: stopped first when the reader goes
};

void CropPicture::mousePressEvent(QMouseEvent* e) {
    if (onMouseDown) onMouseDown(e);
}
void CropPicture::mouseMoveEvent(QMouseEvent* e) {
    if (onMouseMove) onMouseMove(e);
}
void CropPicture::mouseReleaseEvent(QMouseEvent* e) {
    if (onMouseUp) onMouseUp(e);
}

CropFrame::CropFrame(QWidget* parent) : QWidget(parent) { setAttribute(Qt::WA_TransparentForMouseEvents); }

void CropFrame::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setPen(QPen(Qt::red, 1, Qt::DashLine));
    p.drawRect(rect().adjusted(0, 0, -1, -1));
}

CropWindow::CropWindow(CropSource source, QWidget* parent)
    : QDialog(parent), m_logic(makeView()), m_source(std::move(source)), m_reader(std::make_unique<CropViewReader>(this)) {
    setWindowTitle(QStringLiteral("图像剪载"));
    buildControls();
    connectHandlers();
    Form_Load();
}

CropWindow::~CropWindow() = default;

bool CropWindow::readingView() const { return m_reader->busy(); }

void CropWindow::buildControls() {
    setFixedSize(1000, 640);
    buildPictureView();
    buildZoomAndMoveControls();
    buildTurnsAndConfirm();

    const int vw = twips::ToPixels(CropGeometry::kViewportWidth);
    const int vh = twips::ToPixels(CropGeometry::kViewportHeight);
    labInstruction = new QLabel(this);
    labInstruction->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    labInstruction->setGeometry(10, 40 + vh, vw, 60);
    labeltext::ShowBroken(labInstruction,
                          QStringLiteral("操作说明：请您点击“缩小、放大、向(左、右、上、下)移”等按钮，把图像中您需要上传的部份移动到红色虚框"
                                         "内，然后点击右下角的“确定”按钮，红色虚框内的图像将被上传到相关的功能设置相册中。"));

    picWaiting = new QWidget(this);
    picWaiting->setAutoFillBackground(true);
    picWaiting->setGeometry(10 + vw / 2 - 150, 10 + vh / 2 - 30, 300, 60);
    auto* waitText = new QLabel(QStringLiteral("正在处理图像数据，请您稍候..."), picWaiting);
    waitText->setGeometry(0, 0, 300, 60);
    waitText->setAlignment(Qt::AlignCenter);
    picWaiting->hide();

    // Small, at the view's foot, so that the picture stays in sight while its sharp part is read.
    labReading = new QLabel(QStringLiteral("正在读取图片……"), this);
    labReading->setAutoFillBackground(true);
    labReading->setAlignment(Qt::AlignCenter);
    labReading->setGeometry(10 + vw / 2 - 80, 10 + vh - 30, 160, 24);
    labReading->setCursor(Qt::BusyCursor);
    labReading->hide();

    previewBox = new PreviewBox(this);
    previewBox->hide();
}

// The picture in its viewport, the cut's frame over it and the viewport's scroll bars.
void CropWindow::buildPictureView() {
    const int vw = twips::ToPixels(CropGeometry::kViewportWidth);
    const int vh = twips::ToPixels(CropGeometry::kViewportHeight);
    picFrame = new QWidget(this);
    picFrame->setGeometry(10, 10, vw, vh);
    picPic = new QWidget(picFrame);
    picPic->setAutoFillBackground(true);
    QPalette white = picPic->palette();
    white.setColor(QPalette::Window, Qt::white);
    picPic->setPalette(white);
    picPic->setGeometry(0, 0, vw, vh);
    imgPic = new CropPicture(picPic);
    imgViewSelect = new QLabel(picPic);
    imgViewSelect->hide();
    shaCut = new CropFrame(picPic);
    scrW = new QScrollBar(Qt::Horizontal, this);
    scrW->setGeometry(10, 10 + vh, vw, 17);
    scrH = new QScrollBar(Qt::Vertical, this);
    scrH->setGeometry(10 + vw, 10, 17, vh);
    for (QScrollBar* s : {scrW, scrH}) {
        s->setEnabled(false);
        s->setSingleStep(150);
        s->setPageStep(1500);
    }
    // The wheel over the picture moves it up and down as the bar does.
    new WheelToScrollBar(scrH, {picFrame, picPic}, twips::kPerPixel);
}

// The column beside the picture: the zoom with its step, the moves with theirs, the slider and
// the fit and preview toggles.
void CropWindow::buildZoomAndMoveControls() {
    const int x = kCropControlsLeft;
    auto* stepLabel = new QLabel(QStringLiteral("每次缩放倍数"), this);
    stepLabel->setGeometry(x, 10, 100, 22);
    cobStep = stepList(this, {"1.1", "1.2", "1.3", "1.5", "2", "2.5"}, QStringLiteral("1.1"), QRect(x + 105, 10, 80, 22));
    imgZoomIn = clickPicture(this, QStringLiteral("放大"), QRect(x, 40, 80, 28));
    imgZoomOut = clickPicture(this, QStringLiteral("缩小"), QRect(x + 105, 40, 80, 28));
    auto* moveLabel = new QLabel(QStringLiteral("每次移动距离"), this);
    moveLabel->setGeometry(x, 85, 100, 22);
    cobMoveStep = stepList(this, {"0.5", "1", "2", "5", "10", "15", "30", "50"}, QStringLiteral("2"),
                           QRect(x + 105, 85, 60, 22));
    auto* mmLabel = new QLabel(QStringLiteral("毫米"), this);
    mmLabel->setGeometry(x + 170, 85, 40, 22);
    imgUp = clickPicture(this, QStringLiteral("上移"), QRect(x + 70, 115, 60, 28));
    imgLeft = clickPicture(this, QStringLiteral("左移"), QRect(x, 148, 60, 28));
    imgRight = clickPicture(this, QStringLiteral("右移"), QRect(x + 140, 148, 60, 28));
    imgDown = clickPicture(this, QStringLiteral("下移"), QRect(x + 70, 181, 60, 28));
    sli1 = new QSlider(Qt::Horizontal, this);
    sli1->setRange(-100, 100);
    sli1->setGeometry(x, 225, 200, 24);
    imgAutoFit = clickPicture(this, QStringLiteral("适合"), QRect(x, 265, 95, 28));
    imgNotAutoFit = clickPicture(this, QStringLiteral("不适合"), QRect(x, 265, 95, 28));
    imgNotAutoFit->hide();
    imgView = clickPicture(this, QStringLiteral("预览"), QRect(x + 105, 265, 95, 28));
    imgCancelView = clickPicture(this, QStringLiteral("取消预览"), QRect(x + 105, 265, 95, 28));
    imgCancelView->hide();
}

// The quarter turns under that column, and the confirm at the window's foot.
void CropWindow::buildTurnsAndConfirm() {
    const int x = kCropControlsLeft;
    cmdLeft = new QPushButton(QStringLiteral("↶"), this);
    cmdLeft->setToolTip(QStringLiteral("逆时针旋转90度"));
    cmdLeft->setGeometry(x, 310, 40, 30);
    (new QLabel(QStringLiteral("左旋 90度"), this))->setGeometry(x + 45, 310, 60, 30);
    cmdRight = new QPushButton(QStringLiteral("↷"), this);
    cmdRight->setToolTip(QStringLiteral("顺时针旋转90度"));
    cmdRight->setGeometry(x + 110, 310, 40, 30);
    (new QLabel(QStringLiteral("右旋 90度"), this))->setGeometry(x + 155, 310, 60, 30);
    cmdOK = new QPushButton(QStringLiteral("&Y.确 定"), this);
    cmdOK->setGeometry(x + 100, 590, 110, 32);
}

void CropWindow::connectHandlers() {
    connect(cmdOK, &QPushButton::clicked, this, [this] { cmdOK_Click(); });
    connect(cmdLeft, &QPushButton::clicked, this, [this] { cmdLeft_Click(); });
    connect(cmdRight, &QPushButton::clicked, this, [this] { cmdRight_Click(); });
    imgZoomIn->onClick = [this] { imgZoomIn_Click(); };
    imgZoomOut->onClick = [this] { imgZoomOut_Click(); };
    imgLeft->onClick = [this] { imgLeft_Click(); };
    imgRight->onClick = [this] { imgRight_Click(); };
    imgUp->onClick = [this] { imgUp_Click(); };
    imgDown->onClick = [this] { imgDown_Click(); };
    imgAutoFit->onClick = [this] { imgAutoFit_Click(); };
    imgNotAutoFit->onClick = [this] { imgNotAutoFit_Click(); };
    imgView->onClick = [this] { imgView_Click(); };
    imgCancelView->onClick = [this] { imgCancelView_Click(); };
    const auto inTwips = [](QMouseEvent* e) { return QPointF(e->position() * twips::kPerPixel); };
    imgPic->onMouseDown = [this, inTwips](QMouseEvent* e) { imgPic_MouseDown(inTwips(e).x(), inTwips(e).y()); };
    imgPic->onMouseMove = [this, inTwips](QMouseEvent* e) { imgPic_MouseMove(inTwips(e).x(), inTwips(e).y()); };
    imgPic->onMouseUp = [this](QMouseEvent*) { imgPic_MouseUp(); };
    // Change and Scroll of the scroll bars do the same; valueChanged stands for both.
    connect(scrW, &QScrollBar::valueChanged, this, [this] { scrW_Change(); });
    connect(scrH, &QScrollBar::valueChanged, this, [this] { scrH_Change(); });
    connect(sli1, &QSlider::valueChanged, this, [this] { sli1_Scroll(); });
}

CropDialogView CropWindow::makeView() {
    CropDialogView v;
    v.place = MemberHook(this, &CropWindow::place);
    v.showPicture = MemberHook(this, &CropWindow::showPicture);
    v.turnedPreview = MemberHook(this, &CropWindow::turnedPreview);
    v.setFrameVisible = MemberHook(this, &CropWindow::setFrameVisible);
    v.maximise = MemberHook(this, &CropWindow::maximise);
    return v;
}

void CropWindow::showPicture(const QImage& picture) { imgPic->setPicture(picture); }

QImage CropWindow::turnedPreview(const QImage& unturned, int degrees) {
    return previewBox->TurnedPicture(unturned, degrees);
}

void CropWindow::setFrameVisible(bool shown) {
    shaCut->setVisible(shown);
    shaCut->repaint();
}

void CropWindow::maximise() {
    setMinimumSize(0, 0);
    setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    showMaximized();
    picFrame->setGeometry(0, 0, width(), height());
    picFrame->raise();
    picFrame->repaint();
}

void CropWindow::place(const CropGeometry& g) {
    picPic->setGeometry(pixelRect(g.canvas));
    shaCut->setGeometry(pixelRect(g.frame));
    imgPic->setGeometry(pixelRect(g.picture));
    for (auto [bar, enabled, max] : {std::tuple{scrW, g.scrWEnabled, g.scrWMax}, std::tuple{scrH, g.scrHEnabled, g.scrHMax}}) {
        const QSignalBlocker quiet(bar);
        bar->setEnabled(enabled);
        bar->setMaximum(max);
    }
    imgAutoFit->setVisible(!g.fitted);
    imgNotAutoFit->setVisible(g.fitted);
    readViewPart();
}

void CropWindow::readViewPart() {
    if (readingCut()) return;
    // The part of the picture's box that the viewport shows, in the box's pixels.
    const QRect inFrame = imgPic->geometry().translated(picPic->pos());
    const QRect visible = inFrame.intersected(QRect(QPoint(0, 0), picFrame->size())).translated(-inFrame.topLeft());
    const std::optional<CropViewPart> part = m_logic.viewPartFor(visible);
    if (!part) {
        imgPic->clearDetail();
        m_detailShown.reset();
    }
    if (part == m_wanted) return;
    m_wanted = part;
    // A part already over the copy (the view back after a preview) is not read again.
    const bool toRead = part && part != m_detailShown;
    showReading(toRead);
    if (toRead) m_reader->ask(*part);
}

void CropWindow::viewPartRead(const CropViewPart& asked, const QImage& read) {
    // The sign goes with the part last asked for: shown, or found unreadable.
    if (m_wanted && asked == *m_wanted) showReading(false);
    // A part read for an earlier turn stands nowhere in this one, and one for a view that the
    // copy serves again would only hide it.
    if (read.isNull() || !m_wanted || asked.quarterTurns != m_wanted->quarterTurns) return;
    imgPic->setDetail(read, asked.part, m_logic.turnedNatural());
    m_detailShown = asked;
    m_detailStamp = fileStamp(asked.path);
}

QString CropWindow::fileStamp(const QString& path) {
    const QFileInfo info(path);
    if (!info.isFile()) return QString();
    return QString::number(info.size()) + QLatin1Char('/') + QString::number(info.lastModified().toMSecsSinceEpoch());
}

void CropWindow::showReading(bool shown) {
    labReading->setVisible(shown);
    if (shown) labReading->raise();
}

void CropWindow::setCommandsEnabled(bool enabled) {
    for (QWidget* command : std::initializer_list<QWidget*>{picFrame, scrW, scrH, cobStep, cobMoveStep, sli1, imgZoomIn, imgZoomOut,
                                                            imgLeft, imgRight, imgUp, imgDown, imgAutoFit, imgNotAutoFit, imgView,
                                                            imgCancelView, cmdLeft, cmdRight, cmdOK})
        command->setEnabled(enabled);
}

void CropWindow::readCut(std::function<void(const QImage&)> then) {
    // The view's read ends early, so that the cut's own read has the memory to itself.
    m_reader->stop();
    m_wanted.reset();
    setCommandsEnabled(false);
    showReading(true);
    const CropCutRead asked = m_logic.cutToRead();
    // The sharp part in view, read at the picture's own scale, serves a cut that lies within it, as
    // long as the file is the one it was read from; else the cut is read from the file.
    std::optional<CropViewPart> shown = m_detailShown;
    const QImage shownRead = shown ? imgPic->detail() : QImage();
    m_cutReading.start([this, asked, shown, shownRead, stamp = m_detailStamp, idle = m_reader->waitUntilIdle(),
                        then = std::move(then)](const AsideJob::HandOver& handOver) {
        if (!idle()) return;
        QImage cut;
        if (shown && stamp == fileStamp(asked.part.path)) cut = CropCutFromShownPart(asked, *shown, shownRead);
        if (cut.isNull()) cut = ReadCropCut(asked);
        if (AsideWorkStopped()) return;
        handOver([this, then, cut = std::move(cut)] {
            showReading(false);
            setCommandsEnabled(true);
            then(cut);
        });
    });
}

void CropWindow::reject() {
    m_cutReading.stop();
    m_reader->stop();
    showReading(false);
    setCommandsEnabled(true);
    QDialog::reject();
}

void CropWindow::Form_Load() { m_logic.load(std::move(m_source)); }

void CropWindow::cmdOK_Click() {
    if (readingCut()) return;
    m_logic.prepareConfirm();
    readCut([this](const QImage& cut) {
        m_cut = m_logic.confirmWith(cut);
        accept();
    });
}

void CropWindow::quarterTurn(QPushButton* button, int direction) {
    picWaiting->show();
    picWaiting->raise();
    picWaiting->repaint();
    button->setEnabled(false);
    imgPic->clearDetail();
    m_detailShown.reset();
    m_wanted.reset();
    m_logic.quarterTurn(direction);
    button->setEnabled(true);
    picWaiting->hide();
}

void CropWindow::cmdLeft_Click() { quarterTurn(cmdLeft, -1); }
void CropWindow::cmdRight_Click() { quarterTurn(cmdRight, 1); }

void CropWindow::move(int dx, int dy) {
    shaCut->show();
    m_logic.geometry.move(dx, dy, cobMoveStep->currentText());
    place(m_logic.geometry);
}

void CropWindow::imgLeft_Click() { move(-1, 0); }
void CropWindow::imgRight_Click() { move(1, 0); }
void CropWindow::imgUp_Click() { move(0, -1); }
void CropWindow::imgDown_Click() { move(0, 1); }

void CropWindow::zoom(bool in) {
    shaCut->show();
    m_logic.geometry.zoom(in, cobStep->currentText());
    place(m_logic.geometry);
    imgPic->show();
}

void CropWindow::imgZoomIn_Click() { zoom(true); }
void CropWindow::imgZoomOut_Click() { zoom(false); }

void CropWindow::sli1_Scroll() {
    shaCut->show();
    m_logic.geometry.slide(sli1->value());
    place(m_logic.geometry);
    imgPic->show();
}

void CropWindow::imgAutoFit_Click() {
    m_logic.geometry.fit();
    place(m_logic.geometry);
}

void CropWindow::imgNotAutoFit_Click() {
    m_logic.geometry.notFit();
    place(m_logic.geometry);
}

void CropWindow::imgView_Click() {
    if (readingCut()) return;
    readCut([this](const QImage& cut) { showPreview(cut); });
}

void CropWindow::showPreview(const QImage& cut) {
    shaCut->hide();
    imgViewSelect->setPixmap(QPixmap::fromImage(cut));
    imgViewSelect->setGeometry(QRect(shaCut->geometry().topLeft(), cut.size()));
    imgPic->hide();
    imgViewSelect->show();
    imgViewSelect->raise();
    imgView->hide();
    imgCancelView->show();
}

void CropWindow::imgCancelView_Click() {
    shaCut->show();
    imgViewSelect->clear();
    imgViewSelect->hide();
    imgPic->show();
    imgPic->repaint();
    imgView->show();
    imgCancelView->hide();
    // The part in sight, if its read was broken off for the preview's.
    readViewPart();
}

void CropWindow::imgPic_MouseDown(double, double) {
    if (m_logic.geometry.mouseDown()) imgPic->setCursor(Qt::SizeAllCursor);
}

void CropWindow::imgPic_MouseMove(double X, double Y) {
    if (!m_logic.geometry.dragActive) return;
    m_logic.geometry.mouseMove(X, Y);
    place(m_logic.geometry);
}

void CropWindow::imgPic_MouseUp() {
    m_logic.geometry.mouseUp();
    imgPic->unsetCursor();
}

void CropWindow::scrW_Change() {
    m_logic.geometry.scrollW(scrW->value());
    place(m_logic.geometry);
}

void CropWindow::scrH_Change() {
    m_logic.geometry.scrollH(scrH->value());
    place(m_logic.geometry);
}
