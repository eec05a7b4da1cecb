#include "masterdata/screens/MixBrowseWindow.h"
#include "context/RegistryKeys.h"

#include "platform/tables/DataSession.h"
#include "shell/LocalData.h"

#include <QHeaderView>
#include <QLineEdit>
#include <QTableWidget>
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
    products->setOrder([](const tables::Cursor& c) { return c.text(u"d14_code").trimmed(); });

    QString start = dialog.text3 ? dialog.text3->text().trimmed() : QString();
    if (start.isEmpty()) {
        products->goBottom();
        const bool any = !products->eof();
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
    grid_ = new QTableWidget(this);
    grid_->setColumnCount(int(columns.size()));
    QStringList headers;
    for (const MixColumn& c : columns) headers << c.heading;
    grid_->setHorizontalHeaderLabels(headers);
    lay->addWidget(grid_);
    filling_ = true;
    designs.scan([&](tables::Cursor& d) {
        const int r = grid_->rowCount();
        grid_->insertRow(r);
        recnos_ << d.recno();
        for (int c = 0; c < columns_.size(); ++c) {
            const QString& f = columns_[c].field;
            auto* it = new QTableWidgetItem((!f.isEmpty() && d.fieldIndex(f) >= 0) ? d.text(f).trimmed() : QString());
            if (f.isEmpty() || d.fieldIndex(f) < 0) it->setFlags(it->flags() & ~Qt::ItemIsEditable);
            grid_->setItem(r, c, it);
        }
    });
    designs.goTop();
    filling_ = false;
    connect(grid_, &QTableWidget::cellChanged, this, [this](int row, int col) {
        if (filling_) return;
        goRow(row);
        const QString& f = columns_[col].field;
        try {
            if (!designs_.eof() && designs_.fieldIndex(f) >= 0) designs_.replace(f, grid_->item(row, col)->text());
        } catch (const tables::Error&) {
            // A locked or damaged table keeps its value; the cell shows it again.
            filling_ = true;
            grid_->item(row, col)->setText(designs_.text(f).trimmed());
            filling_ = false;
        }
    });
    connect(grid_, &QTableWidget::currentCellChanged, this, [this](int row, int, int, int) {
        if (!filling_ && row >= 0) goRow(row);
    });
}

void MixBrowseWindow::goRow(int row)
{
    if (row >= 0 && row < recnos_.size()) designs_.go(recnos_[row]);
}

void mixbrow(AppContext& ctx, const QString& mixNumber)
{
    tables::DataSession& data = ctx.data();
    const int entry = data.currentArea();
    if (std::optional<MixDesignBrowse> b = selectMixDesigns(ctx, mixNumber)) {
        MixBrowseWindow window(*b->designs, b->columns, b->title);
        ctx.runModal(window, keys::mixBrowse);
    }
    if (data.area(entry)) data.select(entry);
}

}  // namespace masterdata
