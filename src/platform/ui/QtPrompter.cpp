/*
 * Builds a question as a dialog on the stack, runs it with exec and turns the outcome into a
 * return value, so a call blocks until the user has answered. Widgets made for a question are
 * children of its dialog and go with it. ask, pick and choose open over owner(), the file dialogs
 * over parent_. Dismissing choose gives -1 and dismissing a file dialog an empty string, while
 * pick does not look at how its dialog was closed.
 */
#include "platform/ui/QtPrompter.h"

#include "platform/tables/Cursor.h"
#include "platform/ui/CursorTableModel.h"
#include "platform/ui/RibbonStyle.h"
#include "platform/ui/StyledMessageBox.h"

#include <QApplication>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTableView>
#include <QTimer>
#include <QVBoxLayout>

using namespace prompt;

// A box belongs to the window that asked: the open modal screen, else the active
// window, else the window given at start-up. Owned by the main window instead, a box
// raises that window over the screen whose values the question is about.
QWidget* QtPrompter::owner() const
{
    if (QWidget* modal = QApplication::activeModalWidget()) return modal;
    if (QWidget* active = QApplication::activeWindow()) return active;
    return parent_;
}

Answer QtPrompter::ask(const Box& box)
{
    StyledMessageBox mb(box, style_, owner());
    // The result of exec becomes an Answer by its number, so the codes the box ends with must stay
    // equal to the values of Answer.
    return Answer(mb.exec());
}

int QtPrompter::pick(const PickList& list)
{
    // The rows as a memory cursor of text fields, one a column.
    tables::Structure structure;
    QList<ui::GridColumn> columns;
    for (int c = 0; c < list.headers.size(); ++c) {
        // Fields are named C1, C2 and so on by position, so headers that are empty or repeat still
        // give distinct columns.
        const QString name = QStringLiteral("C%1").arg(c + 1);
        structure.append({name, tables::FieldType::Memo, 10, 0});
        columns.append({list.headers[c], name, 100, ui::Mask::text(ui::Mask::Trim::None)});
    }
    tables::MemoryCursor rows(structure);
    for (const QStringList& r : list.rows) rows.appendRow(QVariantList(r.begin(), r.end()));
    // list.current counts from 0 and the cursor from 1: with 3 rows a current of 7 is held to 2
    // and go gets 3. An empty list is left out because qBound needs an upper bound not below the
    // lower one.
    if (!list.rows.isEmpty()) rows.go(qBound(0, list.current, int(list.rows.size()) - 1) + 1);

    // Declared after rows, so the dialog and the model that points to rows are destroyed before
    // the rows are.
    QDialog dlg(owner());
    dlg.setWindowTitle(list.title);
    auto* table = new QTableView(&dlg);
    table->setSelectionBehavior(QAbstractItemView::SelectRows);
    table->setSelectionMode(QAbstractItemView::SingleSelection);
    table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    auto* model = new ui::CursorTableModel(&rows, columns, &dlg);
    ui::bindGrid(table, model);
    auto* lay = new QVBoxLayout(&dlg);
    lay->addWidget(table);
    QObject::connect(table, &QTableView::doubleClicked, &dlg, &QDialog::accept);
    dlg.resize(640, 400);
    // A valid place overrides the default size set just before, so the order of the two matters.
    if (list.place.isValid()) dlg.setGeometry(list.place);
    if (style_) style_->apply(&dlg);
    // There are no buttons here. However the dialog ends, the answer is the row the model reports
    // afterwards, or -1 for an empty list.
    dlg.exec();
    if (list.rows.isEmpty()) return -1;
    return model->cursorRow();
}

int QtPrompter::choose(const Choice& choice)
{
    QDialog dlg(owner());
    dlg.setWindowTitle(choice.title);
    auto* lay = new QVBoxLayout(&dlg);
    if (!choice.text.isEmpty()) lay->addWidget(new QLabel(choice.text, &dlg));
    auto* lw = new QListWidget(&dlg);
    lw->addItems(choice.options);
    // An index out of range goes to the nearest end: with 4 options -1 selects row 0 and 9 selects
    // row 3. With no options there is no current row, so OK returns -1 just as Cancel does.
    if (!choice.options.isEmpty()) lw->setCurrentRow(qBound(0, choice.current, int(choice.options.size()) - 1));
    lay->addWidget(lw);
    auto* bb = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &dlg);
    // Korean in every edition, whether Qt's own translations are installed or not.
    bb->button(QDialogButtonBox::Ok)->setText(QStringLiteral("확인"));
    bb->button(QDialogButtonBox::Cancel)->setText(QStringLiteral("취소"));
    lay->addWidget(bb);
    QObject::connect(bb, &QDialogButtonBox::accepted, &dlg, &QDialog::accept);
    QObject::connect(bb, &QDialogButtonBox::rejected, &dlg, &QDialog::reject);
    QObject::connect(lw, &QListWidget::itemDoubleClicked, &dlg, &QDialog::accept);
    if (style_) style_->apply(&dlg);
    if (dlg.exec() != QDialog::Accepted) return -1;
    return lw->currentRow();
}

QString QtPrompter::fileDialog(const FileDialog& d, bool save)
{
    // Qt's own dialog, so that the name box and the button carry the texts asked for.
    QFileDialog dlg(parent_, d.title, d.folder);
    dlg.setOption(QFileDialog::DontUseNativeDialog);
    dlg.setAcceptMode(save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    dlg.setFileMode(save ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
    if (!d.extension.isEmpty()) {
        const QString e = d.extension.toLower(), E = d.extension.toUpper();
        // The extension "txt" gives the filter "TXT (*.txt *.TXT)"; both cases are listed for file
        // systems that tell them apart. The second filter shows all files.
        dlg.setNameFilters({QStringLiteral("%1 (*.%2 *.%3)").arg(E, e, E), QStringLiteral("* (*)")});
        // A name typed without an extension gets this one, which makes sense for saving only.
        if (save) dlg.setDefaultSuffix(e);
    }
    if (!d.defaultName.isEmpty()) dlg.selectFile(d.defaultName);
    dlg.setLabelText(QFileDialog::FileName, d.nameLabel);
    dlg.setLabelText(QFileDialog::Accept, d.acceptLabel);
    dlg.setLabelText(QFileDialog::Reject, QStringLiteral("취소"));
    dlg.setLabelText(QFileDialog::FileType, QStringLiteral("종류"));
    dlg.setLabelText(QFileDialog::LookIn, QStringLiteral("위치"));
    if (style_) style_->apply(&dlg);
    if (dlg.exec() != QDialog::Accepted || dlg.selectedFiles().isEmpty()) return {};
    // Both file modes used above allow a single file, so the first is the whole selection.
    return dlg.selectedFiles().first();
}

QString QtPrompter::openFile(const FileDialog& dialog) { return fileDialog(dialog, false); }
QString QtPrompter::saveFile(const FileDialog& dialog) { return fileDialog(dialog, true); }
