#include "masterdata/screens/TransportFirms.h"
#include "context/RegistryKeys.h"

#include "masterdata/Lookups.h"
#include "masterdata/PickLists.h"
#include "masterdata/PickProtocol.h"
#include "platform/tables/Cursor.h"

#include <QDialog>
#include <QKeyEvent>
#include <QTableWidget>
#include <QVBoxLayout>

namespace masterdata {

namespace {

// The transport-firm list: an editable grid over the firms, F1 adds one.
class FirmList : public QDialog {
public:
    explicit FirmList(tables::Cursor& firms) : firms_(firms)
    {
        setWindowTitle(QStringLiteral("> 운 반 회 사  <"));
        auto* lay = new QVBoxLayout(this);
        grid_ = new QTableWidget(this);
        grid_->setColumnCount(2);
        grid_->setHorizontalHeaderLabels({QStringLiteral(" 거래처코드  "), QStringLiteral(" 거래처명 ")});
        grid_->installEventFilter(this);
        lay->addWidget(grid_);
        fill();
        connect(grid_, &QTableWidget::cellChanged, this, [this](int row, int col) {
            if (filling_) return;
            firms_.go(recnos_.value(row));
            firms_.replace(col == 0 ? u"d11_code" : u"d11_cname", grid_->item(row, col)->text());
        });
        connect(grid_, &QTableWidget::currentCellChanged, this, [this](int row, int, int, int) {
            if (!filling_ && row >= 0) firms_.go(recnos_.value(row));
        });
    }
    bool eventFilter(QObject* o, QEvent* e) override
    {
        if (o == grid_ && e->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(e)->key() == Qt::Key_F1) {
            addTransportFirm(firms_);
            fill();
            return true;
        }
        return QDialog::eventFilter(o, e);
    }

private:
    void fill()
    {
        filling_ = true;
        const int keep = firms_.recno();
        grid_->setRowCount(0);
        recnos_.clear();
        firms_.scan([&](tables::Cursor& c) {
            const int r = grid_->rowCount();
            grid_->insertRow(r);
            grid_->setItem(r, 0, new QTableWidgetItem(c.trimmed(u"d11_code")));
            grid_->setItem(r, 1, new QTableWidgetItem(c.trimmed(u"d11_cname")));
            recnos_ << c.recno();
        });
        firms_.go(keep);
        const int row = int(recnos_.indexOf(keep));
        if (row >= 0) grid_->setCurrentCell(row, 1);
        filling_ = false;
    }
    tables::Cursor& firms_;
    QTableWidget* grid_;
    QList<int> recnos_;
    bool filling_ = false;
};

}  // namespace

void 운반회사(AppContext& ctx, QObject* form)
{
    std::unique_ptr<tables::MemoryCursor> firms = transportFirms(ctx);
    FirmList list(*firms);
    list.setGeometry(screenCells(18, 75, 35, 115));
    ctx.runModal(list, keys::transportFirms);
    writeControl(form, QStringLiteral("Text10"), firms->trimmed(u"d11_code"));
    writeControl(form, QStringLiteral("Text9"), firms->trimmed(u"d11_cname"));
}

}  // namespace masterdata
