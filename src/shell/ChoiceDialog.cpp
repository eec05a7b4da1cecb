/*
 * Computes the button geometry from plain values, then shows it as a modal form that waits for one
 * click. run() starts timer_ and blocks in a local event loop; the tick calls yesno(), which fills
 * layout_ and builds the widgets from it. A click reaches pressed(), which stores retval_, sets
 * done_ and finishes the dialog, and that ends the loop. Until done_ is set, closing the window is
 * ignored.
 */
#include "shell/ChoiceDialog.h"

#include "common/Cp949.h"

#include <QCloseEvent>
#include <QEventLoop>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>

namespace shell {

namespace {
constexpr int kButtonHeight = 25;
// Two pixels more than the height, which leaves that gap between stacked buttons.
constexpr int kButtonPitch = 27;
}  // namespace

QStringList choiceCaptions(const QString& str1, int m_leng, int count)
{
    const QByteArray bytes = cp949::encode(str1);
    int start = 0;  // byte offset of the first caption
    const int first = bytes.indexOf(',');
    const int second = first < 0 ? -1 : bytes.indexOf(',', first + 1);
    if (second >= 0) start = second + 1;
    QStringList out;
    // start counts from 0 and the slice position from 1, hence the + 1. With "a,b,XXYY" the second
    // comma is at offset 3, so start is 4 and the first caption is cut from position 5.
    for (int i = 0; i < count; ++i) out.append(cp949::slice(bytes, start + m_leng * i + 1, m_leng));
    return out;
}

ChoiceLayout yesnoLayout(const QString& msg, const QString& msg_chk, int mcount, int m_leng, const QString& str1,
                         int y_no)
{
    const int rows = y_no <= 0 ? 1 : y_no;
    const int groups = qMax(0, mcount);
    ChoiceLayout l;
    l.caption = msg_chk;
    l.buttonWidth = m_leng * 10 + 10;
    const int w = l.buttonWidth;
    // Each group takes its button width plus 10. With m_leng 8, two groups and two rows, w is 90
    // and the form is 220 by 117: the groups start at x 10 and 110, and each is 52 high.
    l.size = QSize((w + 10) * groups + 20, 90 + (rows - 1) * kButtonPitch);
    l.message = QRect(3, 10, l.size.width() - 6, 25);
    l.messageText = msg;
    const QStringList captions = choiceCaptions(str1, m_leng, groups);
    for (int i = 1; i <= groups; ++i) {
        ChoiceGroupLayout g;
        g.name = QStringLiteral("Cr_CmdGrp%1").arg(i, 2, 10, QLatin1Char('0'));
        g.tabIndex = i - 1;
        g.caption = captions.value(i - 1);
        for (int j = 0; j < rows; ++j) g.buttons.append(QRect(0, j * kButtonPitch, w, kButtonHeight));
        g.geometry = QRect((i - 1) * (w + 10) + 10, 50, w, (rows - 1) * kButtonPitch + kButtonHeight);
        l.groups.append(g);
    }
    return l;
}

ChoiceDialog::ChoiceDialog(const ChoiceValues& values, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowStaysOnTopHint),
      temp_(values)
{
    setObjectName(QStringLiteral("form1"));
    setWindowTitle(QString());
    setModal(true);
    text1_ = new QLineEdit(this);
    text1_->setObjectName(QStringLiteral("Text1"));
    text1_->setEnabled(false);
    text1_->hide();
    timer_.setInterval(500);
    connect(&timer_, &QTimer::timeout, this, [this] {
        // Stopped before the layout because every yesno() call adds a new set of group widgets to
        // the form.
        timer_.stop();
        yesno();
    });
}

void ChoiceDialog::yesno()
{
    const ChoiceValues& v = temp_;
    layout_ = yesnoLayout(v.msg, v.msg_chk, v.mcount, v.m_leng, v.str1, v.y_no);
    hide();
    setStyleSheet(QStringLiteral("QDialog { background-color: rgb(0, 0, 0); }"));
    setWindowTitle(layout_.caption);
    setFixedSize(layout_.size);
    // With no screen the form keeps its present position.
    if (QScreen* screen = QGuiApplication::primaryScreen()) {
        const QRect area = screen->availableGeometry();
        move(area.center() - QPoint(layout_.size.width() / 2, layout_.size.height() / 2));
    }

    text1_->setGeometry(layout_.message);
    text1_->setStyleSheet(QStringLiteral("background-color: rgb(255, 255, 0); color: black;"));
    QFont mf(QStringLiteral("견고딕"), 12);
    mf.setBold(true);
    text1_->setFont(mf);
    text1_->setText(layout_.messageText);

    QFont bf(QStringLiteral("바탕체"), 12);
    bf.setBold(true);
    for (const ChoiceGroupLayout& g : layout_.groups) {
        auto* group = new QWidget(this);
        group->setObjectName(g.name);
        group->setGeometry(g.geometry);
        group->setAutoFillBackground(true);
        group->setStyleSheet(QStringLiteral("background-color: rgb(0, 255, 0); color: black;"));
        for (int j = 0; j < g.buttons.size(); ++j) {
            auto* b = new QPushButton(g.caption, group);
            b->setObjectName(QStringLiteral("Command%1").arg(j + 1));
            b->setFont(bf);
            b->setGeometry(g.buttons[j]);
            // Copied to locals so that each click handler captures its own numbers. The upper
            // button of the second group gives "1/1", the one below it "1/2".
            const int groupNo = g.tabIndex, buttonNo = j + 1;
            connect(b, &QPushButton::clicked, this, [this, groupNo, buttonNo] { pressed(groupNo, buttonNo); });
        }
        group->show();
    }
    show();
    // The constructor hid this field explicitly, so showing the form alone would not bring it
    // back.
    text1_->show();
}

void ChoiceDialog::pressed(int group, int button)
{
    retval_ = QStringLiteral("%1/%2").arg(group).arg(button);
    // Set before done(), so that closeEvent() already accepts when the dialog finishes; done()
    // then emits finished, which quits the loop in run().
    done_ = true;
    hide();
    text1_->hide();
    done(QDialog::Accepted);
}

void ChoiceDialog::keyPressEvent(QKeyEvent* event)
{
    // No cancel key: Esc does nothing.
    if (event->key() == Qt::Key_Escape) {
        // Passed on to QDialog, Esc would reject the dialog and end run() with an empty result.
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

void ChoiceDialog::closeEvent(QCloseEvent* event)
{
    if (done_) event->accept();
    else event->ignore();
}

QString ChoiceDialog::run()
{
    // A local loop is used in place of exec(), which would show the form at once and not after the
    // timer's delay.
    QEventLoop loop;
    connect(this, &QDialog::finished, &loop, &QEventLoop::quit);
    timer_.start();
    if (!done_) loop.exec();
    return retval_;
}

QString openChoiceDialog(AppContext& ctx, const ChoiceValues& values, QWidget* parent)
{
    ChoiceDialog dialog(values, parent);
    ctx.state.yyes = &dialog;
    return dialog.run();
}

ChoiceValues bpTestValues()
{
    // There is no comma, so the cut starts at the first byte. A Hangul syllable takes two bytes in
    // code page 949: bytes 1 to 8 hold "예" with its spaces, bytes 9 to 16 hold "선  택".
    return {QStringLiteral("선택 하십시요."), QStringLiteral("선택"), 2, 8, QStringLiteral("   예    선  택  취  소 "), 2, 15};
}

void bp_test(AppContext& ctx, QWidget* parent)
{
    const QString result = openChoiceDialog(ctx, bpTestValues(), parent);
    ctx.prompter().tell(QString(), result);
}

}  // namespace shell
