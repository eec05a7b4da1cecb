/*
 * Shows a modal choice that only a button press can end. exec starts a timer and waits in its own
 * event loop; the tick calls yesno, which computes the layout from temp_ and creates the buttons,
 * and a click reaches pressed, which stores the answer and finishes the dialog, ending the loop.
 * openChoiceDialog runs this through the modal runner and copies the answer to ctx.dialogs. done_
 * ties the steps together: closing is refused until it is set.
 */
#include "shell/screens/ChoiceDialog.h"

#include <QCloseEvent>
#include <QEventLoop>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>

namespace shell {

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
        // A QTimer repeats by default; without the stop, another tick would call yesno again and
        // add a second set of buttons over the first.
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
            // Copied for the lambda, because g and j are gone when the click comes. With tabIndex
            // 1 and j = 2 the click passes 1 and 3, and the answer is "1/3".
            const int groupNo = g.tabIndex, buttonNo = j + 1;
            connect(b, &QPushButton::clicked, this, [this, groupNo, buttonNo] { pressed(groupNo, buttonNo); });
        }
        group->show();
    }
    show();
    text1_->show();
}

void ChoiceDialog::pressed(int group, int button)
{
    retval_ = QStringLiteral("%1/%2").arg(group).arg(button);
    // Set before hide and done, because closeEvent ignores a close while it is false.
    done_ = true;
    hide();
    text1_->hide();
    done(QDialog::Accepted);
}

void ChoiceDialog::keyPressEvent(QKeyEvent* event)
{
    // No cancel key: Esc does nothing.
    if (event->key() == Qt::Key_Escape) {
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

int ChoiceDialog::exec()
{
    // QDialog::exec would show the form at once; this loop leaves it hidden until the timer ticks.
    QEventLoop loop;
    connect(this, &QDialog::finished, &loop, &QEventLoop::quit);
    timer_.start();
    // Once finished has been emitted nothing would quit the loop, so it is entered only while no
    // button has been pressed.
    if (!done_) loop.exec();
    return result();
}

QString openChoiceDialog(AppContext& ctx, const ChoiceValues& values, QWidget* parent)
{
    ChoiceDialog dialog(values, parent);
    ctx.state.yyes = &dialog;
    ctx.runModal(dialog, QStringLiteral("form1"));
    ctx.dialogs.retval = dialog.retval();  // the program-wide result, read by later screens
    return ctx.dialogs.retval;
}

void bp_test(AppContext& ctx, QWidget* parent)
{
    const QString result = openChoiceDialog(ctx, bpTestValues(), parent);
    ctx.prompter().tell(QString(), result);
}

}  // namespace shell
