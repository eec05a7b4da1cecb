/*
 * Shows a modal grid over an in-memory cursor of transport firms and then fills two controls of
 * the calling form. The grid's model, the adding of a firm and the final write share that one
 * cursor, so the form receives the record it stands on once the dialog has run.
 */
#include "masterdata/screens/TransportFirms.h"
#include "context/RegistryKeys.h"

#include "masterdata/Lookups.h"
#include "masterdata/PickLists.h"
#include "masterdata/PickProtocol.h"
#include "platform/tables/Cursor.h"
#include "platform/ui/CursorTableModel.h"

#include <QDialog>
#include <QKeyEvent>
#include <QTableView>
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
        grid_ = new QTableView(this);
        model_ = new ui::CursorTableModel(&firms_,
                                          {{QStringLiteral(" 거래처코드  "), QStringLiteral("d11_code"), 100, ui::Mask::text(), true},
                                           {QStringLiteral(" 거래처명 "), QStringLiteral("d11_cname"), 100, ui::Mask::text(), true}},
                                          this);
        ui::bindGrid(grid_, model_);
        grid_->installEventFilter(this);
        lay->addWidget(grid_);
        showCurrent();
    }
    bool eventFilter(QObject* o, QEvent* e) override
    {
        if (o == grid_ && e->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(e)->key() == Qt::Key_F1) {
            // The firm is added through the cursor the model shows, so the model is reset before
            // the current row is looked up again. Returning true keeps the key from the grid
            // itself.
            addTransportFirm(firms_);
            model_->reset();
            showCurrent();
            return true;
        }
        return QDialog::eventFilter(o, e);
    }

private:
    // The current firm on its name.
    void showCurrent()
    {
        const int row = model_->cursorRow();
        // A negative row leaves the grid's current cell alone.
        if (row >= 0) grid_->setCurrentIndex(model_->index(row, 1));
    }
    tables::Cursor& firms_;
    QTableView* grid_;
    ui::CursorTableModel* model_;
};

}  // namespace

void 운반회사(AppContext& ctx, QObject* form)
{
    // Declared before the list, which holds a reference to the cursor; it therefore outlives the
    // dialog and can still be read for the two writes.
    std::unique_ptr<tables::MemoryCursor> firms = transportFirms(ctx);
    FirmList list(*firms);
    list.setGeometry(screenCells(18, 75, 35, 115));
    ctx.runModal(list, keys::transportFirms);
    writeControl(form, QStringLiteral("Text10"), firms->trimmed(u"d11_code"));
    writeControl(form, QStringLiteral("Text9"), firms->trimmed(u"d11_cname"));
}

}  // namespace masterdata
