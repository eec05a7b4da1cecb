/*
 * Builds a dialog from a prompt::Box and turns the way it ends into a number. The constructor
 * makes the title bar, text, optional bar and buttons; exec() starts the clock and enters the
 * dialog's event loop. A button, its letter key or tick() leaves that loop through done(), whose
 * argument becomes the result of exec(). The time-out counts from exec(), not from construction.
 */
#include "platform/ui/StyledMessageBox.h"

#include "platform/ui/RibbonStyle.h"
#include "platform/ui/TitleBar.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QShortcut>
#include <QStyle>
#include <QVBoxLayout>

using namespace prompt;

namespace {
// Every box of every edition speaks Korean, whatever style or language file is
// loaded; the letter keys of the designed captions still press the buttons.
struct ButtonText {
    Answer answer;
    const char* caption;
    char key;
};

// The order of a list is the order on screen, and its first entry becomes the default button
// unless the box asks for No.
QList<ButtonText> buttonsOf(Buttons b)
{
    const ButtonText ok{Answer::Ok, "확인", 'O'}, cancel{Answer::Cancel, "취소", 'C'}, yes{Answer::Yes, "예", 'Y'},
        no{Answer::No, "아니오", 'N'}, abort{Answer::Abort, "중단", 'A'}, retry{Answer::Retry, "다시 시도", 'R'},
        ignore{Answer::Ignore, "무시", 'I'};
    switch (b) {
    case Buttons::Ok: return {ok};
    case Buttons::OkCancel: return {ok, cancel};
    case Buttons::AbortRetryIgnore: return {abort, retry, ignore};
    case Buttons::YesNoCancel: return {yes, no, cancel};
    case Buttons::YesNo: return {yes, no};
    case Buttons::RetryCancel: return {retry, cancel};
    }
    // Reached only by a value outside the cases above; the box still gets one button to answer
    // with.
    return {ok};
}

QStyle::StandardPixmap pixmapOf(Icon i)
{
    switch (i) {
    case Icon::Stop: return QStyle::SP_MessageBoxCritical;
    case Icon::Question: return QStyle::SP_MessageBoxQuestion;
    case Icon::Exclamation: return QStyle::SP_MessageBoxWarning;
    case Icon::Information:
    case Icon::None: break;
    }
    return QStyle::SP_MessageBoxInformation;
}
}  // namespace

StyledMessageBox::StyledMessageBox(const Box& box, const RibbonStyle* style, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint), box_(box)
{
    setObjectName(QStringLiteral("styledMessageBox"));
    setWindowTitle(box.title);
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(1, 1, 1, 1);
    outer->setSpacing(0);
    // TitleBar takes a non-const style, but it only reads the settings and listens for changes, so
    // the cast leads to no write.
    title_ = new TitleBar(const_cast<RibbonStyle*>(style), this, TitleBar::Close);
    title_->setCaption(box.title);
    outer->addWidget(title_);

    auto* body = new QVBoxLayout;
    body->setContentsMargins(16, 12, 16, 12);
    body->setSpacing(10);
    outer->addLayout(body);
    auto* row = new QHBoxLayout;
    if (box.icon != Icon::None) {
        auto* icon = new QLabel(this);
        icon->setPixmap(this->style()->standardIcon(pixmapOf(box.icon)).pixmap(32, 32));
        icon->setAlignment(Qt::AlignTop);
        row->addWidget(icon);
    }
    // The system separates lines by a carriage return, alone or before a line feed.
    QString shown = box.text;
    // The pair has to go first. Replacing single returns first would turn "a\r\nb" into two line
    // feeds and show an empty line.
    shown.replace(QLatin1String("\r\n"), QLatin1String("\n")).replace(u'\r', u'\n');
    auto* text = new QLabel(shown, this);
    text->setObjectName(QStringLiteral("messageText"));
    text->setWordWrap(true);
    text->setMinimumWidth(260);
    row->addWidget(text, 1);
    body->addLayout(row);

    // Only the bar depends on the style. The time-out runs without it, which is why tick() tests
    // progress_ for null.
    if (box.timeoutMs > 0 && (!style || style->progressOnTimedBoxes())) {
        progress_ = new QProgressBar(this);
        progress_->setRange(0, box.timeoutMs);
        progress_->setValue(box.timeoutMs);
        progress_->setTextVisible(false);
        progress_->setFixedHeight(8);
        body->addWidget(progress_);
    }

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    const QList<ButtonText> kinds = buttonsOf(box.buttons);
    for (const ButtonText& kind : kinds) {
        auto* b = new QPushButton(QString::fromUtf8(kind.caption), this);
        const Answer a = kind.answer;
        connect(b, &QPushButton::clicked, this, [this, a] { done(int(a)); });
        // The sequence has no modifier, so the plain letter is enough. It goes through click(), so
        // key and mouse take the same path.
        auto* key = new QShortcut(QKeySequence(QChar(kind.key).unicode()), this);
        connect(key, &QShortcut::activated, b, &QPushButton::click);
        buttons->addWidget(b);
        buttons_.append({a, b});
    }
    buttons->addStretch();
    body->addLayout(buttons);
    if (!buttons_.isEmpty()) {
        QPushButton* first = buttons_.front().second;
        // The wish for No counts only if the box has that button: Ok and Cancel with defaultNo set
        // still start on Ok.
        if (box.defaultNo)
            if (QPushButton* no = button(Answer::No)) first = no;
        first->setDefault(true);
        first->setFocus();
    }
    if (style) style->apply(this);

    timer_.setInterval(100);
    connect(&timer_, &QTimer::timeout, this, &StyledMessageBox::tick);
}

// Null when the box was built without that answer.
QPushButton* StyledMessageBox::button(Answer a) const
{
    for (const auto& [answer, b] : buttons_)
        if (answer == a) return b;
    return nullptr;
}

void StyledMessageBox::tick()
{
    // The rest is taken from the clock and not from counted ticks, so late ticks do not lengthen
    // the time-out. Of 3000 ms, 1200 elapsed leave 1800 on the bar; at 3050 the rest is -50, shown
    // as 0, and the box ends.
    const qint64 left = box_.timeoutMs - elapsed_.elapsed();
    if (progress_) progress_->setValue(int(qMax<qint64>(0, left)));
    if (left <= 0) {
        timer_.stop();
        done(int(Answer::TimedOut));
    }
}

int StyledMessageBox::exec()
{
    if (box_.timeoutMs > 0) {
        elapsed_.start();
        // A time-out under 100 ms gets a matching interval: 40 ms ticks after 40, not after 100.
        timer_.setInterval(qMin(100, box_.timeoutMs));
        timer_.start();
    }
    const int r = QDialog::exec();
    // After an answer by button the timer would still be running, and a later tick() would call
    // done() on a finished dialog.
    timer_.stop();
    return r;
}
