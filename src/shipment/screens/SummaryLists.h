#pragma once
// The three lists beside the console's pages: "예정별 송장발행내역" (the loads of a
// plan), "차량 일운행정보" (the vehicles of the day) and "차량별 송장발행내역" (the
// loads of one vehicle).
#include "context/AppContext.h"
#include "shipment/PlanRecord.h"

#include <QWidget>

class QLineEdit;
class QTableView;

namespace ui { class CursorTableModel; }

namespace shipment {

class SummaryLists : public QWidget {
    Q_OBJECT
public:
    // `carNo` and `driver` are the console's boxes 차번호 and 기사이름.
    SummaryLists(AppContext& ctx, QLineEdit* carNo, QLineEdit* driver, QWidget* parent = nullptr);

    void 거래처별출하현황1(const PlanKey& plan);
    void 차량운행내역();
    void 차량별출하현황1();
    // Empties the per-vehicle list (the day has no plans).
    void clearCarLoads();

    QTableView* Grid1 = nullptr;
    QTableView* Grid2 = nullptr;
    QTableView* Grid3 = nullptr;

private:
    AppContext& ctx_;
    QLineEdit* carNo_;
    QLineEdit* driver_;
    ui::CursorTableModel* model1_ = nullptr;
    ui::CursorTableModel* model2_ = nullptr;
    ui::CursorTableModel* model3_ = nullptr;
};

}  // namespace shipment
