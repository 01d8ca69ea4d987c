/*
 * Runs member registration in a modal dialog over the login window. The left column holds a
 * scrolling panel (service terms, an agree choice, a grid of fields with captions and hints, a
 * drawn captcha, notes) and the register and back buttons. The right column holds an advertisement
 * page. The constructor builds these parts in order and sizes the dialog to the screen; Form_Load
 * then draws the first captcha, places the dialog and fills the drop-down lists. The register
 * button gathers entries() and passes them to RunRegistration with hooks back into the dialog. On
 * success, registered() hands the new member name to the login window. Closing a form that has
 * typed text asks first.
 */
#include "platform/ui/labeltext.h"
#include "login/ui/registrationwindow.h"

#include "foundation/htmltext.h"
#include "foundation/ui/pleasewait.h"
#include "login/registrationrun.h"
#include "login/ui/loginwindow.h"
#include "login/ui/passwordbox.h"
#include "platform/hookcheck.h"
#include "platform/prompts.h"
#include "platform/serviceconfig.h"
#include "platform/ui/windowgeometry.h"
#include "platform/vbtext.h"
#include "platform/ui/webbrowser.h"

#include <QButtonGroup>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QScrollArea>
#include <QScrollBar>
#include <QCheckBox>
#include <QComboBox>
#include <QDate>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRandomGenerator>
#include <QSignalBlocker>
#include <QVBoxLayout>

namespace {

const QString kTitle = QStringLiteral("提示");
// toPixels divides twips by this and rounds half to even, so 500 twips become 33.33 and then 33
// pixels. The captcha code multiplies pixel sizes by it to work in twips.
constexpr int kTwipsPerPixel = 15;

int toPixels(int twips) { return static_cast<int>(vb::RoundHalfEven(double(twips) / kTwipsPerPixel)); }

void say(const QString& text) { MsgBox(text, vbInformation, kTitle); }

// The service terms shown above the form.
const char* const kTerms[] = {
    "一、本服务条款是您与本网络服务之间关于注册会员、使用个人网站空间及相关软件的约定。请您在注册前仔细阅读，"
    "选择“我同意接受上述条款”即表示您完全接受本条款的全部内容。",
    "二、会员须提供真实、准确的注册信息，并在信息变化时及时更新；因信息不实造成的后果由会员自行承担。",
    "三、会员名一经注册不能修改。会员应妥善保管自己的会员名和密码，因保管不善造成的损失由会员自行承担。",
    "四、会员不得利用本服务制作、复制、发布、传播违反国家法律法规、危害国家安全、破坏民族团结或社会稳定的信息。",
    "五、会员不得利用本服务发布淫秽、色情、赌博、暴力、恐怖或者教唆犯罪的内容。",
    "六、会员不得利用本服务侮辱或者诽谤他人，侵害他人的名誉、隐私或其他合法权益。",
    "七、会员不得上传或链接侵犯他人著作权、商标权等知识产权的图片、文字、音乐、影像或其他作品。",
    "八、会员不得利用本服务传播计算机病毒、木马或其他恶意程序，不得干扰或破坏本服务的正常运行。",
    "九、会员不得以任何方式批量注册会员名，不得转让、出租或出售会员名及网站空间。",
    "十、会员对其网站上发布的全部内容承担责任；本服务有权删除违反本条款的内容，并视情节暂停或注销其会员资格。",
    "十一、本服务尊重会员的个人隐私，除法律法规要求或会员本人同意外，不向第三方公开会员的注册信息。",
    "十二、为提供更好的服务，本服务可能在会员的网站页面或软件界面中展示广告或服务信息。",
    "十三、免费会员的网站空间和功能以当时公布的内容为准；付费空间的容量、期限和费用以购买时的约定为准。",
    "十四、非网络空间用户若连续60天不登录软件或网站，其会员名将被注销并释放给他人注册。",
    "十五、本服务将尽力保障系统稳定，但对因不可抗力、网络故障、系统维护等原因造成的服务中断不承担责任。",
    "十六、会员应自行备份网站中的重要资料；因会员操作失误或第三方原因造成的资料丢失，本服务不承担责任。",
    "十七、本服务有权根据需要修改本条款，修改后的条款在网站上公布后生效；会员继续使用即视为接受修改后的条款。",
    "十八、会员违反本条款给本服务或第三方造成损失的，应承担相应的赔偿责任。",
    "十九、本条款的订立、执行和解释均适用中华人民共和国法律。",
    "二十、本条款未尽事宜，以本服务在网站上公布的相关规定为准。",
};

// The noise picture behind the captcha characters: thin lines and dots on a transparent ground,
// so the panel's back colour shows through.
QPixmap noisePicture() {
    // At 562 by 221 the picture is far larger than the 158 by 48 captcha panel. Wherever
    // labGetNewPic_Click moves it within its range, part of it covers the whole panel.
    QPixmap pm(562, 221);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    QRandomGenerator rng(20240613);  // the same picture every time: only its position is drawn anew
    for (int i = 0; i < 160; ++i) {
        p.setPen(QPen(QColor(rng.bounded(256), rng.bounded(256), rng.bounded(256), 110), 1));
        p.drawLine(rng.bounded(562), rng.bounded(221), rng.bounded(562), rng.bounded(221));
    }
    // Dot colour channels stay below 200, so no dot comes out near white.
    for (int i = 0; i < 1800; ++i) {
        p.setPen(QColor(rng.bounded(200), rng.bounded(200), rng.bounded(200), 160));
        p.drawPoint(rng.bounded(562), rng.bounded(221));
    }
    return pm;
}

// A 20-pixel mark for the live captcha check: a green tick when ok is true, a red cross otherwise.
QPixmap markPicture(bool ok) {
    QPixmap pm(20, 20);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(ok ? QColor(0, 160, 0) : QColor(210, 0, 0), 3, Qt::SolidLine, Qt::RoundCap));
    if (ok) {
        p.drawLine(3, 10, 8, 15);
        p.drawLine(8, 15, 17, 4);
    } else {
        p.drawLine(4, 4, 16, 16);
        p.drawLine(16, 4, 4, 16);
    }
    return pm;
}

QLabel* hint(const QString& text, QWidget* parent) {
    auto* l = new BrokenLabel(text, parent);
    l->setStyleSheet(QStringLiteral("color:#555555;"));
    return l;
}

// A field caption with the red "*" of a required field.
QLabel* caption(const QString& text, bool required, QWidget* parent) {
    // Rich text is needed so the span shows as a red star rather than as literal tags.
    auto* l = new QLabel(required ? text + QStringLiteral("<span style=\"color:#ff0000\">*</span>") : text, parent);
    l->setTextFormat(Qt::RichText);
    l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return l;
}

QComboBox* dropDownList(QWidget* parent, int width) {
    auto* c = new QComboBox(parent);
    c->setEditable(false);
    c->setMinimumWidth(width);
    return c;
}

}  // namespace

// The form's rows: a caption before each field (a box or a row of them) and a hint beside it.
struct RegistrationWindow::FormRows {
    // Column 0 holds the captions, column 1 the fields and column 2 the hints; each add or addNote
    // moves down exactly one row.
    QGridLayout* grid = nullptr;
    QWidget* panel = nullptr;
    int row = 0;

    // hintRows: how many rows down the hint reaches (the two passwords share one).
    void add(const QString& text, bool required, QWidget* field, const QString& hintText = {}, int hintRows = 1) {
        grid->addWidget(caption(text, required, panel), row, 0);
        grid->addWidget(field, row, 1);
        addHint(hintText, hintRows);
        ++row;
    }
    // fieldColumns 2: the row of boxes takes the hint's column too.
    void add(const QString& text, bool required, QLayout* field, const QString& hintText = {}, int fieldColumns = 1) {
        grid->addWidget(caption(text, required, panel), row, 0);
        // Passing 2 as fieldColumns makes the layout cover column 2 as well, so a hint text passed
        // along with it would overlap it.
        grid->addLayout(field, row, 1, 1, fieldColumns);
        addHint(hintText, 1);
        ++row;
    }
    // A row of its own under a field, as wide as the field and its hint.
    void addNote(const QString& text) {
        grid->addWidget(hint(text, panel), row, 1, 1, 2);
        ++row;
    }

private:
    void addHint(const QString& text, int rows) {
        // An empty hint adds no widget, and the hint cell stays empty.
        if (!text.isEmpty()) grid->addWidget(hint(text, panel), row, 2, rows, 1);
    }
};

// Order matters here. picRegInfo must exist before any rows, because their widgets are its
// children. buildNotes must follow every row, because it fixes the panel's minimum size and hands
// the panel to the scroll area. fitToScreen reads the finished size hints, and Form_Load runs
// last, on the built dialog.
RegistrationWindow::RegistrationWindow(frmLogin* login) : QDialog(login), m_login(login) {
    setWindowTitle(QStringLiteral("用户注册"));
    setModal(true);

    auto* outer = new QHBoxLayout(this);
    auto* left = new QVBoxLayout;
    outer->addLayout(left, 1);
    QVBoxLayout* panel = buildFormScroll(left);
    buildTerms(panel);
    auto* form = new QGridLayout;
    // The hint column takes any extra width, so the captions and fields stay at their natural
    // widths.
    form->setColumnStretch(2, 1);
    panel->addLayout(form);
    FormRows rows{form, picRegInfo};
    buildAccountRows(rows);
    buildPersonalRows(rows);
    buildCaptchaRow(rows);
    buildNotes(panel);
    buildCommands(left);
    buildAdvert(outer);
    buildWaitPanel();
    connectHandlers();

    fitToScreen();
    Form_Load();
}

// The form scrolls when the screen is too low for it; the buttons below it stay in view. Returns
// the form's column.
QVBoxLayout* RegistrationWindow::buildFormScroll(QVBoxLayout* left) {
    formScroll = new QScrollArea(this);
    formScroll->setWidgetResizable(true);
    formScroll->setFrameShape(QFrame::NoFrame);
    left->addWidget(formScroll, 1);
    // The panel has no parent until buildNotes calls setWidget, which makes the scroll area its
    // owner.
    picRegInfo = new QWidget;
    auto* panel = new QVBoxLayout(picRegInfo);
    panel->setContentsMargins(0, 0, 0, 0);
    return panel;
}

// The service terms and the choice to accept them.
void RegistrationWindow::buildTerms(QVBoxLayout* panel) {
    Text15 = new QPlainTextEdit(picRegInfo);
    Text15->setReadOnly(true);
    Text15->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    Text15->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    Text15->setFixedHeight(110);
    QString terms;
    for (const char* t : kTerms) terms += QString::fromUtf8(t) + QLatin1Char('\n');
    Text15->setPlainText(terms.trimmed());
    panel->addWidget(Text15);

    auto* agreeRow = new QHBoxLayout;
    optAgree = new QRadioButton(QStringLiteral("我同意接受上述条款"), picRegInfo);
    Option1 = new QRadioButton(QStringLiteral("不同意"), picRegInfo);
    auto* agreeGroup = new QButtonGroup(this);
    agreeGroup->addButton(optAgree);
    agreeGroup->addButton(Option1);
    // The refusal is checked at the start, so the member has to choose optAgree, whose state goes
    // to RunRegistration.
    Option1->setChecked(true);
    agreeRow->addWidget(optAgree);
    agreeRow->addWidget(Option1);
    agreeRow->addStretch(1);
    panel->addLayout(agreeRow);
}

// The member name, the password twice, the question and answer that recover it, the mail address.
void RegistrationWindow::buildAccountRows(FormRows& rows) {
    txtUserName = new QLineEdit(picRegInfo);
    txtUserName->setMaxLength(20);
    rows.add(QStringLiteral("会员名"), true, txtUserName, QStringLiteral("推荐使用中文名"));
    rows.addNote(QStringLiteral("5-20个字节(包括小写字母、数字、下划线、中文)，一个汉字占两个字节，会员名的第一个字符"
                                "必须为字母或汉字，推荐使用中文会员名。一旦注册成功会员名不能修改。"));

    txtPassword1 = new QLineEdit(picRegInfo);
    txtPassword1->setMaxLength(16);
    ShowTypedAsAsterisks(txtPassword1);
    rows.add(QStringLiteral("密  码"), true, txtPassword1,
             QStringLiteral("密码由6-16个字符组成，请使用英文字母(区分大小写)加数字或符号的组合密码，不能单独使用"
                            "英文字母、数字或符号作为您的密码。例如：Tv@2024x"),
             2);
    txtPassword2 = new QLineEdit(picRegInfo);
    txtPassword2->setMaxLength(16);
    ShowTypedAsAsterisks(txtPassword2);
    rows.add(QStringLiteral("重复密码"), true, txtPassword2);

    cobQuestion = dropDownList(picRegInfo, 220);
    cobQuestion->addItems(PasswordQuestions());
    // Index -1 leaves no question chosen, so currentText is empty until the member picks one.
    cobQuestion->setCurrentIndex(-1);
    rows.add(QStringLiteral("问  题"), true, cobQuestion, QStringLiteral("→忘记密码的提示问题。"));

    txtAnswer = new QLineEdit(picRegInfo);
    txtAnswer->setMaxLength(50);
    rows.add(QStringLiteral("答  案"), true, txtAnswer, QStringLiteral("→忘记密码的问题答案(必须不小于2个字符)。"));

    txtEmail = new QLineEdit(picRegInfo);
    txtEmail->setMaxLength(50);
    rows.add(QStringLiteral("Email"), true, txtEmail, QStringLiteral("→如果您以后忘记密码，我们会把密码发至该信箱。"));
}

// The birthday, the province and city, the sex and the occupation.
void RegistrationWindow::buildPersonalRows(FormRows& rows) {
    auto* birth = new QHBoxLayout;
    txtYear = new QLineEdit(picRegInfo);
    txtYear->setFixedWidth(56);
    cobMonth = dropDownList(picRegInfo, 56);
    cobDay = dropDownList(picRegInfo, 56);
    // The months run "01" to "12" and the days "01" to "31". Form_Load selects "01" in each by
    // text.
    for (int m = 1; m <= 12; ++m) cobMonth->addItem(QStringLiteral("%1").arg(m, 2, 10, QLatin1Char('0')));
    for (int d = 1; d <= 31; ++d) cobDay->addItem(QStringLiteral("%1").arg(d, 2, 10, QLatin1Char('0')));
    birth->addWidget(txtYear);
    birth->addWidget(new QLabel(QStringLiteral("年"), picRegInfo));
    birth->addWidget(cobMonth);
    birth->addWidget(new QLabel(QStringLiteral("月"), picRegInfo));
    birth->addWidget(cobDay);
    birth->addWidget(new QLabel(QStringLiteral("日"), picRegInfo));
    birth->addStretch(1);
    rows.add(QStringLiteral("出生日期"), true, birth, QStringLiteral("→如果您忘记密码，将要求提供在此填写的生日,请慎填。"));

    auto* place = new QHBoxLayout;
    cobShe = dropDownList(picRegInfo, 150);
    cobShe->setMaxVisibleItems(20);
    cobCity = dropDownList(picRegInfo, 190);
    cobCity->setMaxVisibleItems(20);
    place->addWidget(cobShe);
    place->addWidget(new QLabel(QStringLiteral("城市"), picRegInfo));
    place->addWidget(cobCity);
    rows.add(QStringLiteral("省份"), false, place, QStringLiteral("* →请务必正确选择以便将来能够使用离您最近的镜像服务器，注册成功后将不能修改。"));

    auto* sexRow = new QHBoxLayout;
    optSex[0] = new QRadioButton(QStringLiteral("男"), picRegInfo);
    optSex[1] = new QRadioButton(QStringLiteral("女"), picRegInfo);
    auto* sexGroup = new QButtonGroup(this);
    sexGroup->addButton(optSex[0]);
    sexGroup->addButton(optSex[1]);
    // Female is the preselected sex; entries() reports only whether optSex[1] is checked.
    optSex[1]->setChecked(true);
    sexRow->addWidget(optSex[0]);
    sexRow->addWidget(optSex[1]);
    sexRow->addStretch(1);
    rows.add(QStringLiteral("性别"), false, sexRow);

    cobWork = dropDownList(picRegInfo, 150);
    cobWork->setMaxVisibleItems(20);
    rows.add(QStringLiteral("职业"), true, cobWork);
}

// The captcha: a fixed panel with the noise picture and four labels inside, the box its
// characters are typed in and the marks of the live check.
void RegistrationWindow::buildCaptchaRow(FormRows& rows) {
    picCode = new QFrame(picRegInfo);
    picCode->setFixedSize(158, 48);
    picCode->setAutoFillBackground(true);
    imgCode = new QLabel(picCode);
    imgCode->setPixmap(noisePicture());
    // The frame clips the oversized picture to the panel's 158 by 48 pixels.
    imgCode->setGeometry(0, 0, 562, 221);
    for (int i = 0; i < 4; ++i) {
        labKey[i] = new QLabel(picCode);
        // With a translucent background, the noise and the panel's random back colour show around
        // each character.
        labKey[i]->setAttribute(Qt::WA_TranslucentBackground);
    }
    labGetNewPic = new QLabel(QStringLiteral("<a href=\"#\">(看不清，换个图片)</a>"), picRegInfo);
    auto* codeColumn = new QVBoxLayout;
    codeColumn->addWidget(picCode);
    codeColumn->addWidget(labGetNewPic);
    auto* keyRow = new QHBoxLayout;
    txtKey = new QLineEdit(picRegInfo);
    txtKey->setMaxLength(4);
    txtKey->setFixedWidth(70);
    txtWordLen = new QLineEdit(picRegInfo);
    // The hidden box only holds the typed key's length, which txtKey_Change writes there.
    txtWordLen->hide();
    imgOK = new QLabel(picRegInfo);
    imgOK->setPixmap(markPicture(true));
    imgOK->hide();
    imgWrong = new QLabel(picRegInfo);
    imgWrong->setPixmap(markPicture(false));
    imgWrong->hide();
    keyRow->addWidget(txtKey);
    keyRow->addWidget(imgOK);
    keyRow->addWidget(imgWrong);
    keyRow->addWidget(hint(QStringLiteral("请键入左图中的4个字符(不区分大小写)"), picRegInfo), 1);
    auto* codeRow = new QHBoxLayout;
    codeRow->addLayout(codeColumn);
    codeRow->addLayout(keyRow, 1);
    // The captcha row covers the hint column as well; its hint sits inside keyRow instead.
    rows.add(QStringLiteral("验证字符："), true, codeRow, QString(), 2);
}

// The notes under the form; then the form takes its place in the scroll area.
void RegistrationWindow::buildNotes(QVBoxLayout* panel) {
    panel->addWidget(hint(QStringLiteral("注：非网络空间用户若连续60天不登录软件或网站，其会员名将被注销并释放给别人注册，网络空间"
                                         "用户在空间有效期内不受此限制。"),
                          picRegInfo));
    panel->addWidget(hint(QStringLiteral("为防止恶意批量注册，IP地址前3段相同的所有地址(第4段为0～255)每小时只允许注册一位会员；\n"
                                         "使用同一IP段的两位用户在同一小时内注册的情况极少发生；\n"
                                         "如果注册失败，请在下一个整点之后再注册。"),
                          picRegInfo));
    // Never squeezed below its natural size (wrapped hints would overlap the rows): scrolled instead.
    picRegInfo->setMinimumSize(picRegInfo->sizeHint());
    // setWidget comes after the minimum size is fixed. With setWidgetResizable, the panel then
    // fills the area but scrolls instead of shrinking below that size.
    formScroll->setWidget(picRegInfo);
}

void RegistrationWindow::buildCommands(QVBoxLayout* left) {
    auto* buttons = new QHBoxLayout;
    cmdRegister = new QPushButton(QStringLiteral("注册成为会员"), this);
    cmdBack = new QPushButton(QStringLiteral("返回登录界面"), this);
    buttons->addStretch(1);
    buttons->addWidget(cmdRegister);
    buttons->addWidget(cmdBack);
    buttons->addStretch(1);
    left->addLayout(buttons);
}

// The advertisement beside the form.
void RegistrationWindow::buildAdvert(QHBoxLayout* outer) {
    webAD = new WebBrowser(this);
    webAD->setSilent(true);
    webAD->setFixedWidth(220);
    outer->addWidget(webAD);
}

void RegistrationWindow::buildWaitPanel() {
    // The frame is a child of the dialog but belongs to no layout, so it floats over the form.
    // Form_Load centres it.
    picWaiting = new QFrame(this);
    picWaiting->setFrameShape(QFrame::Box);
    picWaiting->setAutoFillBackground(true);
    picWaiting->setFixedSize(300, 60);
    auto* waitLayout = new QVBoxLayout(picWaiting);
    auto* waitLabel = new QLabel(QStringLiteral("正在处理数据，请您稍候..."), picWaiting);
    waitLabel->setAlignment(Qt::AlignCenter);
    waitLayout->addWidget(waitLabel);
    picWaiting->hide();
}

void RegistrationWindow::connectHandlers() {
    connect(cobShe, &QComboBox::currentIndexChanged, this, [this](int index) {
        // Index -1 comes from clearing the choice in Form_Load, so only a real choice loads the
        // cities.
        if (index >= 0) cobShe_Click();
    });
    connect(labGetNewPic, &QLabel::linkActivated, this, [this] { labGetNewPic_Click(); });
    connect(txtKey, &QLineEdit::textChanged, this, [this] { txtKey_Change(); });
    connect(txtYear, &QLineEdit::textChanged, this, [this] { txtYear_Change(); });
    connect(cmdRegister, &QPushButton::clicked, this, [this] { cmdRegister_Click(); });
    connect(cmdBack, &QPushButton::clicked, this, [this] { cmdBack_Click(); });
}

RegistrationWindow::~RegistrationWindow() = default;

void RegistrationWindow::fitToScreen() {
    // The whole form wide, as high as it is, and never beyond the screen's free area (a frame and
    // title bar of a window manager included): the form scrolls instead.
    const QSize room = windowgeometry::RoomFor(this);
    // For example, with 1000 pixels of room, 260 beside the form and an 800-pixel form, the scroll
    // area gets at least min(800, 740) = 740 pixels.
    const int formWidth = picRegInfo->sizeHint().width() + formScroll->verticalScrollBar()->sizeHint().width();
    const int besideForm = sizeHint().width() - formScroll->sizeHint().width();
    formScroll->setMinimumWidth(qMax(0, qMin(formWidth, room.width() - besideForm)));
    QSize wanted = sizeHint();
    // The full panel height replaces the scroll area's own hint, so the whole form would show
    // unscrolled. boundedTo then caps both dimensions at the room.
    wanted.setHeight(wanted.height() + picRegInfo->sizeHint().height() - formScroll->sizeHint().height());
    resize(wanted.boundedTo(room));
}

void RegistrationWindow::Form_Load() {
    // The first captcha is drawn on opening, which also empties the key box.
    labGetNewPic_Click();
    // Centred over the login window, which it stands for while open (it is larger, so at the login
    // window's corner it would run off to the right), as far as its screen's room allows: placed by
    // the room rule each time it opens, at its final size (the lists the load fills can widen the
    // form as it shows).
    windowgeometry::OpenOverOwner(this);
    // The wait panel is centred, then raised by toPixels(500), which is 33 pixels.
    const int waitTop = (height() - picWaiting->height()) / 2 - toPixels(500);
    picWaiting->move((width() - picWaiting->width()) / 2, waitTop);

    // Adding to a list selects nothing in the old runtime's drop-down lists; Qt selects the first
    // entry, so the choice is cleared again (without running the province handler).
    {
        // The blocker keeps the province handler from loading cities while the list fills; index
        // -1 then clears the choice.
        const QSignalBlocker block(cobShe);
        cobShe->addItems(ProvinceNames());
        cobShe->setCurrentIndex(-1);
    }
    cobWork->addItems(OccupationNames());
    // No blocker is needed here: no handler is connected to the occupation list.
    cobWork->setCurrentIndex(-1);

    cobMonth->setCurrentText(QStringLiteral("01"));
    cobDay->setCurrentText(QStringLiteral("01"));

    const ServiceConfig& config = serviceconfig::current();
    // The address is built from the advertising host's name and the folder WeeklyFolderName gives
    // for today's date.
    webAD->Navigate(QStringLiteral("http://") + config.hostName(ServiceHost::Advertising) + QStringLiteral("/pwtd/") +
                    WeeklyFolderName(QDate::currentDate()) + QStringLiteral("/regad.html?k1=v1.0"));
}

bool RegistrationWindow::somethingTyped() const {
    // Only these seven boxes count. A form where only drop-downs or radio buttons were changed
    // closes without asking.
    for (const QLineEdit* box : {txtUserName, txtPassword1, txtPassword2, txtAnswer, txtEmail, txtYear, txtKey})
        if (!box->text().isEmpty()) return true;
    return false;
}

bool RegistrationWindow::mayDiscardForm() {
    return !somethingTyped() ||
           MsgBox(kDiscardQuestion, vbYesNo | vbQuestion | vbDefaultButton2, kTitle) == vbYes;
}

void RegistrationWindow::keyPressEvent(QKeyEvent* event) {
    // Escape would throw the filled-in form away unasked.
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        // Escape is consumed whether or not the member agrees to discard.
        if (mayDiscardForm()) reject();
        return;
    }
    QDialog::keyPressEvent(event);
}

void RegistrationWindow::closeEvent(QCloseEvent* event) {
    // The title bar's close button, like Escape; closing by the program's own code is not asked about.
    if (event->spontaneous() && !mayDiscardForm()) {
        event->ignore();
        return;
    }
    QDialog::closeEvent(event);
}

void RegistrationWindow::cobShe_Click() {
    // Clearing the list first means a province with no cities leaves the city box empty, at index
    // -1.
    cobCity->clear();
    cobCity->addItems(CityNames(cobShe->currentText()));
    // The old window sent {DOWN} (first city chosen) and %{DOWN} (list dropped open).
    cobCity->setCurrentIndex(cobCity->count() > 0 ? 0 : -1);
    cobCity->setFocus();
    // The list only drops open when the box is on screen and has at least one city.
    if (cobCity->isVisible() && cobCity->count() > 0) cobCity->showPopup();
}

void RegistrationWindow::labGetNewPic_Click() {
    static const QString alphabet = QStringLiteral("2345689abcdefghkmnpqrstuvwxyzABCDEFGHKMNPQRSTUVWXYZ");
    QString text;
    // The alphabet holds 51 characters, the same number passed to RandomInt here.
    for (int i = 0; i < 4; ++i) text += alphabet.at(RandomInt(51, 1) - 1);
    // Clearing the key box runs txtKey_Change with length 0, which hides both marks before the new
    // text is set.
    txtKey->clear();
    CaptchaText = text;

    // Sizes and positions in twips, as the panel was designed.
    const int panelW = picCode->width() * kTwipsPerPixel;
    const int panelH = picCode->height() * kTwipsPerPixel;
    // A 158-pixel panel is 2370 twips wide, so each of the four characters gets a slot of 2370 / 4
    // = 592.5, rounded half to even to 592 twips.
    const int slot = static_cast<int>(vb::RoundHalfEven(double(panelW) / text.size()));
    const int pictureW = imgCode->width() * kTwipsPerPixel;
    const int pictureH = imgCode->height() * kTwipsPerPixel;
    // With the 158 by 48 panel and the 562 by 221 picture, the range ends are 2370 - 8430 = -6060
    // and 720 - 3315 = -2595 twips. That is -404 and -173 pixels: exactly how far the picture can
    // move while still covering the panel.
    const int imageLeft = RandomInt(0, static_cast<qint16>(panelW - pictureW));
    const int imageTop = RandomInt(0, static_cast<qint16>(panelH - pictureH));
    imgCode->move(toPixels(imageLeft), toPixels(imageTop));

    static const QColor backColors[] = {{255, 192, 192}, {255, 224, 192}, {255, 255, 192},
                                        {192, 255, 192}, {192, 255, 255}, {192, 192, 255},
                                        {255, 192, 255}, {128, 255, 128}, {128, 255, 255}};
    // The panel's back colour is one of the nine pastel colours, drawn anew each time.
    const QColor back = backColors[RandomInt(9, 1) - 1];
    QPalette pal = picCode->palette();
    pal.setColor(QPalette::Window, back);
    picCode->setPalette(pal);

    static const QString fonts[] = {QStringLiteral("宋体"), QStringLiteral("隶书"), QStringLiteral("黑体")};
    static const QColor foreColors[] = {{255, 0, 0}, {0, 192, 0}, {0, 0, 255}, {192, 0, 192}, {0, 0, 128}, {255, 255, 0}};
    for (int j = 1; j <= 4; ++j) {
        QLabel* label = labKey[j - 1];
        label->setText(text.mid(j - 1, 1));
        QFont font = label->font();
        font.setFamily(fonts[RandomInt(3, 1) - 1]);
        // The point size comes from RandomInt(36, 26), and the font family from one of the three
        // listed fonts.
        font.setPointSize(RandomInt(36, 26));
        label->setFont(font);
        label->adjustSize();  // the label takes the size of its new font
        // The position is computed from the regular-weight size; the bold chosen below is applied
        // afterwards and re-measured by the second adjustSize.
        const int w = label->width() * kTwipsPerPixel;
        const int h = label->height() * kTwipsPerPixel;
        // Each character's left edge is drawn between two ends taken from its own slot: slot × (j
        // - 1) and slot × j minus the label's width.
        const int labelLeft = RandomInt(static_cast<qint16>(slot * j - w), static_cast<qint16>(slot * (j - 1)));
        const int labelTop = RandomInt(static_cast<qint16>(panelH - 30 - h), 0);
        label->move(toPixels(labelLeft), toPixels(labelTop));
        font.setBold(RandomInt(2, 1) == 1);
        label->setFont(font);
        label->adjustSize();
        QColor fore = foreColors[RandomInt(6, 1) - 1];
        if (fore == back) fore = Qt::black;
        QPalette lp = label->palette();
        lp.setColor(QPalette::WindowText, fore);
        label->setPalette(lp);
        // Raising the label keeps it above imgCode, which was created first but is moved on every
        // redraw.
        label->raise();
    }
}

void RegistrationWindow::txtKey_Change() {
    const int length = static_cast<int>(txtKey->text().size());
    txtWordLen->setText(QString::number(length));
    // The marks only appear once all four characters are typed; a shorter key hides both.
    if (length == 4) {
        // The case-insensitive compare matches the hint's promise that case does not matter.
        const bool same = txtKey->text().compare(CaptchaText, Qt::CaseInsensitive) == 0;
        imgOK->setVisible(same);
        imgWrong->setVisible(!same);
    } else {
        imgOK->hide();
        imgWrong->hide();
    }
}

void RegistrationWindow::txtYear_Change() {
    QString text = txtYear->text();
    // If FilterYearText returns false, the box keeps what was typed; otherwise text now holds the
    // filtered year.
    if (!FilterYearText(text)) return;
    // Every offending character goes at once, with one message (not one per character).
    {
        const QSignalBlocker block(txtYear);
        // Without the blocker, setText would run this handler again on its own change.
        txtYear->setText(text);
    }
    say(QStringLiteral("年份只能输入数字。"));
    txtYear->setFocus();
    // end(false) puts the cursor after the last digit without selecting anything.
    txtYear->end(false);
}

RegistrationEntries RegistrationWindow::entries() const {
    RegistrationEntries e;
    e.userName = txtUserName->text();
    e.password1 = txtPassword1->text();
    e.password2 = txtPassword2->text();
    e.question = cobQuestion->currentText();
    e.answer = txtAnswer->text();
    e.email = txtEmail->text();
    e.year = txtYear->text();
    e.month = cobMonth->currentText();
    e.day = cobDay->currentText();
    e.province = cobShe->currentText();
    // A drop-down with no choice, at index -1, gives an empty currentText here and in the other
    // list fields.
    e.city = cobCity->currentText();
    e.female = optSex[1]->isChecked();
    e.occupation = cobWork->currentText();
    e.key = txtKey->text();
    // The drawn captcha text travels with the typed key, so the run can check the key itself.
    e.captchaText = CaptchaText;
    return e;
}

// Each hook calls a private member of this dialog. The view is rebuilt for every click, so it
// never outlives the dialog between runs.
RegistrationView RegistrationWindow::registrationView() {
    RegistrationView v;
    v.enableForm = MemberHook(this, &RegistrationWindow::enableForm);
    v.showWait = MemberHook(this, &RegistrationWindow::showWait);
    v.hideWait = MemberHook(this, &RegistrationWindow::hideWait);
    v.selectWholeName = MemberHook(this, &RegistrationWindow::selectWholeName);
    v.registered = MemberHook(this, &RegistrationWindow::registered);
    v.reject = MemberHook(this, &RegistrationWindow::reject);
    return v;
}

void RegistrationWindow::cmdRegister_Click() {
    RegistrationView view = registrationView();
    // m_registration is a member, so whatever RunRegistration keeps in it survives from one click
    // to the next while the dialog is open.
    RunRegistration({entries(), optAgree->isChecked()}, view, m_registration);
}

void RegistrationWindow::enableForm(bool enabled) { picRegInfo->setEnabled(enabled); }

void RegistrationWindow::showWait() {
    // Unlike the password dialog, no control list is passed here; disabling the form is left to
    // the separate enableForm hook.
    m_wait = std::make_unique<PleaseWait>(picWaiting);
    m_wait->begin();
}

void RegistrationWindow::hideWait() { m_wait.reset(); }

void RegistrationWindow::selectWholeName() {
    txtUserName->setFocus();
    txtUserName->selectAll();
}

void RegistrationWindow::registered(const QString& memberName) {
    // m_login is null when the dialog was made without a login window; the member name is then
    // only accepted, not passed on.
    if (m_login) {
        m_login->cobUser->setEditText(memberName);
        m_login->txtPassword->clear();
        // The new name replaces the login window's member text, and its password and save choice
        // are reset.
        m_login->cheSavePsw->setChecked(false);
    }
    accept();
    // Focus is set after accept, once the modal dialog no longer holds it.
    if (m_login) m_login->txtPassword->setFocus();
}

void RegistrationWindow::cmdBack_Click() { reject(); }

void ShowRegisterWindow(frmLogin* login) {
    RegistrationWindow dialog(login);
    const int result = dialog.exec();
    // Only registered() accepts the dialog, so this runs only after a successful registration and
    // only when a login window exists.
    if (result == QDialog::Accepted && login) {
        login->activateWindow();
        login->txtPassword->setFocus();
    }
}
