#pragma once
// The console's page "송장수동발행": row 1 of song3_prt as an editable waybill, its
// client, site, product and vehicle lookups, the weights, the kind word, the
// renumbering of the stored waybill and the print (with the corrected store while
// 수정발행 is 1). The page is put into the console's page container 4.
#include "common/Decimal.h"

#include <QWidget>

class AppContext;
class QLabel;
class QLineEdit;
class QPushButton;
class ScreenRegistry;

namespace waybill {

class ReprintBoxes;

class ManualIssuePage : public QWidget {
    Q_OBJECT
public:
    explicit ManualIssuePage(AppContext& ctx, QWidget* parent = nullptr);

    QLineEdit* box(const QString& field) const;  // the bound boxes, by field name
    QLineEdit* bracketBox() const { return bracket_; }
    QLineEdit* totalBox() const { return total_; }
    QLabel* kindWordLabel() const { return kindWord_; }
    QLabel* titleLine() const { return title_; }
    QPushButton* printButton() const { return print_; }

    // Reads the buffer row into the boxes.
    void redraw();
    // What the keys, clicks and focus changes of the boxes run.
    void lookup(const QString& field);     // Enter, F2, F5, double-click
    void renumber();                       // right-click on 송장번호 or 괄호번호
    void kindLeft();                       // leaving 송장종류
    void loadEntered();                    // entering 출 하 량
    void loadLeft();                       // leaving it
    void dateEntered();                    // entering 일    자: the mode word
    void putTime();                        // double-click on 출하시간
    void printWaybill();                   // "송장 인쇄"
    void upkeep();                         // right-click on "송장 인쇄"

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void setUpAggregateVehicle();
    void showTotal();

    AppContext& ctx_;
    ReprintBoxes* boxes_ = nullptr;
    QLineEdit* bracket_ = nullptr;
    QLineEdit* total_ = nullptr;
    QLabel* kindWord_ = nullptr;
    QLabel* title_ = nullptr;
    QPushButton* print_ = nullptr;
    Decimal rememberedLoad_;
};
using 송장수동발행 = ManualIssuePage;

// Registers the page under the console's page 4 and the single-waybill form.
void registerManualIssueScreens(ScreenRegistry& registry);

}  // namespace waybill
