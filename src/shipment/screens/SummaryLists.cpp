/*
 * Shows a plan's loads, the vehicles of the day and one vehicle's loads side by side. Each refresh
 * takes the cursor off its model, runs the query that fills a named work area, and attaches that
 * area again only when the query reports it filled. The second list drives the third: moving to a
 * vehicle writes its number and driver into the console's boxes, and the third list is then read
 * by the number in the box, not by the row.
 */
#include "shipment/screens/SummaryLists.h"

#include "platform/tables/DataSession.h"
#include "platform/ui/CursorTableModel.h"
#include "shipment/Summaries.h"

#include <QLabel>
#include <QLineEdit>
#include <QTableView>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QVBoxLayout>

namespace shipment {

SummaryLists::SummaryLists(AppContext& ctx, QLineEdit* carNo, QLineEdit* driver, QWidget* parent)
    : QWidget(parent), ctx_(ctx), carNo_(carNo), driver_(driver)
{
    // The three lists side by side, each under its caption.
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    // View and model come in as references to the member pointers, so this one helper creates all
    // three pairs. Both are children of this widget and are deleted with it.
    auto grid = [&](QTableView*& view, ui::CursorTableModel*& model, const QString& caption, const QList<ui::GridColumn>& cols) {
        auto* column = new QVBoxLayout;
        column->setSpacing(1);
        column->addWidget(new QLabel(caption, this));
        view = new QTableView(this);
        view->setMinimumHeight(60);
        view->verticalHeader()->setDefaultSectionSize(20);
        model = new ui::CursorTableModel(this);
        model->setColumns(cols);
        ui::bindGrid(view, model);
        column->addWidget(view);
        layout->addLayout(column, 1);
    };
    const ui::Mask tons = ui::Mask::number(2, false);
    grid(Grid1, model1_, QStringLiteral("예정별 송장발행내역"),
         {{QStringLiteral("거래처"), QStringLiteral("거래처"), 120}, {QStringLiteral("현 장"), QStringLiteral("현장명"), 120},
          {QStringLiteral("번호"), QStringLiteral("대수"), 40}, {QStringLiteral("차번호"), QStringLiteral("차번호"), 50},
          {QStringLiteral("시간"), QStringLiteral("시간"), 50}, {QStringLiteral("출하량"), QStringLiteral("출하량"), 60, tons},
          {QStringLiteral("누적량"), QStringLiteral("누적량"), 70, tons}});
    grid(Grid2, model2_, QStringLiteral("차량 일운행정보"),
         {{QStringLiteral("차번호"), QStringLiteral("cno"), 50}, {QStringLiteral("기사명"), QStringLiteral("name"), 80},
          {QStringLiteral("첫차"), QStringLiteral("m_time"), 50, ui::Mask::clock()}, {QStringLiteral("출하량"), QStringLiteral("출하량"), 60, tons},
          {QStringLiteral("회전수"), QStringLiteral("회전수"), 50}});
    grid(Grid3, model3_, QStringLiteral("차량별 송장발행내역"),
         {{QStringLiteral("예정"), QStringLiteral("code"), 40}, {QStringLiteral("거래처"), QStringLiteral("SAHO"), 120},
          {QStringLiteral("규격"), QStringLiteral("BHAP"), 120}, {QStringLiteral("출하량"), QStringLiteral("LUBE"), 60, tons},
          {QStringLiteral("시간"), QStringLiteral("time"), 50}, {QStringLiteral("회전수"), QStringLiteral("NUGE1"), 50}});

    connect(model3_, &ui::CursorTableModel::currentRecordChanged, this, [this](int recno) { ctx_.state.now_recno2 = recno; });
    connect(model2_, &ui::CursorTableModel::currentRecordChanged, this, [this](int recno) {
        ctx_.state.now_recno3 = recno;
        // The area is looked up anew at each move. Without a vehicle the third list is emptied,
        // while the two boxes keep their last text.
        tables::Cursor* day = ctx_.data().area(kCarDay);
        if (!day || day->eof()) {
            model3_->setCursor(nullptr);
            return;
        }
        // The number must be in its box before the call below, which takes the vehicle from there.
        carNo_->setText(day->trimmed(u"cno"));
        driver_->setText(day->trimmed(u"name"));
        차량별출하현황1();
    });
}

void SummaryLists::거래처별출하현황1(const PlanKey& plan)
{
    // Detached first, so the model holds no cursor while the area is refilled; when nothing was
    // filled the list stays empty and the number box unchanged.
    model1_->setCursor(nullptr);
    const ListFill f = planLoads(ctx_, plan);
    if (!f.filled) return;
    model1_->setCursor(ctx_.data().area(kPlanLoads));
    model1_->followCursor();
    carNo_->setText(f.carNo);
}

void SummaryLists::차량운행내역()
{
    model2_->setCursor(nullptr);
    if (carDay(ctx_).filled) model2_->setCursor(ctx_.data().area(kCarDay));
}

void SummaryLists::clearCarLoads() { model3_->setCursor(nullptr); }

void SummaryLists::차량별출하현황1()
{
    // The number may come from the day list, from a plan's loads or from typing; whatever stands
    // in the box is used.
    model3_->setCursor(nullptr);
    if (carLoads(ctx_, carNo_->text()).filled) model3_->setCursor(ctx_.data().area(kCarLoads));
}

}  // namespace shipment
