/*
 * Proposes the next product code for a mix entry dialog, and shows the designs of one mix number
 * in a modal grid. The proposal reads the im_baehap view in code order, writes its result into the
 * dialog's boxes and reports through input_chk whether the code can be used. The grid edits
 * through a model that sits directly on the caller's cursor, so that cursor must outlive the
 * window. mixbrow runs the window and then returns to the work area it started from.
 */
#include "masterdata/screens/MixBrowseWindow.h"
#include "context/RegistryKeys.h"

#include "platform/tables/DataSession.h"
#include "platform/ui/CursorTableModel.h"
#include "shell/LocalData.h"

#include <QHeaderView>
#include <QLineEdit>
#include <QTableView>
#include <QVBoxLayout>

namespace masterdata {

void bhap_추가(AppContext& ctx, MixEntryDialog& dialog)
{
    try {
        if (const shell::ViewDef* v = shell::viewByAlias(QStringLiteral("im_baehap"))) shell::openView(ctx, *v);
    } catch (const tables::Error& e) {
        ctx.prompter().tell(QString(), e.message(), prompt::Icon::Stop);
        return;
    }
    tables::Cursor* products = ctx.data().area(QStringLiteral("im_baehap"));
    if (!products) return;
    ctx.data().select(QStringLiteral("im_baehap"));
    // The order matters twice: goBottom then lands on the highest code, and the last match of the
    // scan below is the highest code of its category.
    products->setOrder([](const tables::Cursor& c) { return c.text(u"d14_code").trimmed(); });

    QString start = dialog.text3 ? dialog.text3->text().trimmed() : QString();
    if (start.isEmpty()) {
        products->goBottom();
        const bool any = !products->eof();
        // A last code of 0120 gives 0121 and so category 0; an empty view gives 0001. A last code
        // that is not a number counts as 0 here.
        start = QString::number((any ? products->trimmed(u"d14_code").toLongLong() : 0) + 1).rightJustified(4, u'0');
        if (dialog.text4) dialog.text4->setText(any ? products->trimmed(u"d14_name") : QString());
        if (dialog.text5) dialog.text5->setText(any ? products->number(u"MINONDO1").toString() : QStringLiteral("0"));
        if (dialog.text6) dialog.text6->setText(any ? products->number(u"MAXONDO1").toString() : QStringLiteral("0"));
    }
    const QString category = start.left(1).trimmed();
    QString last;
    products->scan([&](tables::Cursor& c) {
        const QString code = c.trimmed(u"d14_code");
        if (!category.isEmpty() && code.startsWith(category)) last = code;
    });
    const QString code = nextMixCode(category, last);
    if (dialog.text3) dialog.text3->setText(code);
    const bool taken = !code.isEmpty() &&
                       products->locate([&](const tables::Cursor& c) { return c.trimmed(u"d14_code") == code; });
    if (code.isEmpty()) ctx.state.input_chk = 0;  // the category is full
    else if (taken) {
        ctx.state.input_chk = 0;
        ctx.prompter().tell(QString(), QStringLiteral("이미 등록된 코드입니다"));
    } else {
        ctx.state.input_chk = 1;
    }
    dialog.f_code = code;
    if (dialog.reloadList) dialog.reloadList();
    if (dialog.form) dialog.form->update();
}

MixBrowseWindow::MixBrowseWindow(tables::Cursor& designs, const QList<MixColumn>& columns, const QString& title, QWidget* parent)
    : QDialog(parent), designs_(designs), columns_(columns)
{
    setWindowTitle(title);
    auto* lay = new QVBoxLayout(this);
    grid_ = new QTableView(this);
    QList<ui::GridColumn> shown;
    for (const MixColumn& c : columns) {
        // A cell edits its field in place; a column without a field is read-only.
        ui::GridColumn col(c.heading, c.field, 100, ui::Mask::text(), true);
        col.alignment = Qt::AlignLeft;
        shown.append(col);
    }
    designs.goTop();
    model_ = new ui::CursorTableModel(&designs_, shown, this);
    ui::bindGrid(grid_, model_);
    lay->addWidget(grid_);
}

void MixBrowseWindow::goRow(int row)
{
    // A record number of 0 means the row has no record, and the pointer then stays where it is.
    if (const int recno = model_->recnoOfRow(row)) designs_.go(recno);
}

void mixbrow(AppContext& ctx, const QString& mixNumber)
{
    tables::DataSession& data = ctx.data();
    // Reading the designs may leave another area selected, so the caller's area is noted first and
    // selected again at the end, provided it is still open.
    const int entry = data.currentArea();
    if (std::optional<MixDesignBrowse> b = selectMixDesigns(ctx, mixNumber)) {
        MixBrowseWindow window(*b->designs, b->columns, b->title);
        ctx.runModal(window, keys::mixBrowse);
    }
    if (data.area(entry)) data.select(entry);
}

}  // namespace masterdata
