#include "platform/ui/QtPrompter.h"

#include "platform/ui/RibbonStyle.h"
#include "platform/ui/StyledMessageBox.h"

#include <QDialog>
#include <QDialogButtonBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTableWidget>
#include <QTimer>
#include <QVBoxLayout>

using namespace prompt;

Answer QtPrompter::ask(const Box& box)
{
    StyledMessageBox mb(box, style_, parent_);
    return Answer(mb.exec());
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
    if (style_) style_->apply(&dlg);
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
    if (style_) style_->apply(&dlg);
    if (dlg.exec() != QDialog::Accepted) return -1;
    return lw->currentRow();
}
