#include "platform/ui/QtPrompter.h"

#include <QDialog>
#include <QDialogButtonBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>
#include <QTableWidget>
#include <QTimer>
#include <QVBoxLayout>

using namespace prompt;

namespace {
QMessageBox::Icon toIcon(Icon i)
{
    switch (i) {
    case Icon::Stop: return QMessageBox::Critical;
    case Icon::Question: return QMessageBox::Question;
    case Icon::Exclamation: return QMessageBox::Warning;
    case Icon::Information: return QMessageBox::Information;
    case Icon::None: break;
    }
    return QMessageBox::NoIcon;
}

struct ButtonSpec {
    QMessageBox::StandardButton button;
    Answer answer;
};

QList<ButtonSpec> buttonsOf(Buttons b)
{
    switch (b) {
    case Buttons::Ok: return {{QMessageBox::Ok, Answer::Ok}};
    case Buttons::OkCancel: return {{QMessageBox::Ok, Answer::Ok}, {QMessageBox::Cancel, Answer::Cancel}};
    case Buttons::AbortRetryIgnore:
        return {{QMessageBox::Abort, Answer::Abort}, {QMessageBox::Retry, Answer::Retry}, {QMessageBox::Ignore, Answer::Ignore}};
    case Buttons::YesNoCancel:
        return {{QMessageBox::Yes, Answer::Yes}, {QMessageBox::No, Answer::No}, {QMessageBox::Cancel, Answer::Cancel}};
    case Buttons::YesNo: return {{QMessageBox::Yes, Answer::Yes}, {QMessageBox::No, Answer::No}};
    case Buttons::RetryCancel: return {{QMessageBox::Retry, Answer::Retry}, {QMessageBox::Cancel, Answer::Cancel}};
    }
    return {{QMessageBox::Ok, Answer::Ok}};
}
}  // namespace

Answer QtPrompter::ask(const Box& box)
{
    QMessageBox mb(toIcon(box.icon), box.title, box.text, QMessageBox::NoButton, parent_);
    const QList<ButtonSpec> specs = buttonsOf(box.buttons);
    for (const ButtonSpec& s : specs) mb.addButton(s.button);
    bool timedOut = false;
    QTimer timer;
    if (box.timeoutMs > 0) {
        timer.setSingleShot(true);
        QObject::connect(&timer, &QTimer::timeout, &mb, [&] {
            timedOut = true;
            mb.done(0);
        });
        timer.start(box.timeoutMs);
    }
    int r = mb.exec();
    if (timedOut) return Answer::TimedOut;
    for (const ButtonSpec& s : specs)
        if (r == s.button) return s.answer;
    return Answer::Closed;
}

int QtPrompter::pick(const PickList& list)
{
    QDialog dlg(parent_);
    dlg.setWindowTitle(list.title);
    auto* table = new QTableWidget(int(list.rows.size()), int(list.headers.size()), &dlg);
    table->setHorizontalHeaderLabels(list.headers);
    table->setSelectionBehavior(QAbstractItemView::SelectRows);
    table->setSelectionMode(QAbstractItemView::SingleSelection);
    table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    for (int r = 0; r < list.rows.size(); ++r)
        for (int c = 0; c < list.headers.size() && c < list.rows[r].size(); ++c)
            table->setItem(r, c, new QTableWidgetItem(list.rows[r][c]));
    if (!list.rows.isEmpty()) table->selectRow(qBound(0, list.current, int(list.rows.size()) - 1));
    auto* lay = new QVBoxLayout(&dlg);
    lay->addWidget(table);
    QObject::connect(table, &QTableWidget::cellDoubleClicked, &dlg, &QDialog::accept);
    dlg.resize(640, 400);
    dlg.exec();
    if (list.rows.isEmpty()) return -1;
    return table->currentRow();
}

int QtPrompter::choose(const Choice& choice)
{
    QDialog dlg(parent_);
    dlg.setWindowTitle(choice.title);
    auto* lay = new QVBoxLayout(&dlg);
    if (!choice.text.isEmpty()) lay->addWidget(new QLabel(choice.text, &dlg));
    auto* lw = new QListWidget(&dlg);
    lw->addItems(choice.options);
    if (!choice.options.isEmpty()) lw->setCurrentRow(qBound(0, choice.current, int(choice.options.size()) - 1));
    lay->addWidget(lw);
    auto* bb = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &dlg);
    lay->addWidget(bb);
    QObject::connect(bb, &QDialogButtonBox::accepted, &dlg, &QDialog::accept);
    QObject::connect(bb, &QDialogButtonBox::rejected, &dlg, &QDialog::reject);
    QObject::connect(lw, &QListWidget::itemDoubleClicked, &dlg, &QDialog::accept);
    if (dlg.exec() != QDialog::Accepted) return -1;
    return lw->currentRow();
}
