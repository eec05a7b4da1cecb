#pragma once
// The daily report screen rview ("일보출력"): the period, the client and site search,
// the nine report buttons, the report grid, the month and period totals, printing and
// preview, the approval boxes and the Excel export. The work is in reports/DailyReport.h.
#include "reports/DailyReport.h"
#include "shell/ExcelExport.h"

#include <QDialog>

#include <memory>

class AppContext;
class QCheckBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QPrinter;
class QPushButton;
class QTableView;
class ScreenRegistry;

namespace ui { class CursorTableModel; }

namespace reports {

class ReportScreen : public QDialog {
    Q_OBJECT

public:
    explicit ReportScreen(AppContext& ctx, QWidget* parent = nullptr);
    ~ReportScreen() override;

    // The control of a system name (Command11, Text1, 거래처명, chk미리보기, ...), or null.
    QWidget* control(const QString& name) const;
    QPushButton* button(const QString& name) const;
    QLineEdit* box(const QString& name) const;
    QLabel* label(const QString& name) const;
    QDateEdit* startDate() const { return start_; }
    QDateEdit* endDate() const { return end_; }
    QCheckBox* previewSwitch() const { return preview_; }
    QCheckBox* check1() const { return check1_; }
    QTableView* grid() const { return grid_; }
    ui::CursorTableModel* model() const { return model_; }
    shell::ExcelExport& excel() { return excel_; }
    QPrinter* printer() const { return printer_.get(); }

    // dis_grid with the kind; the refusal or a failed fetch shows its box and leaves the
    // report shown as it was.
    void showKind(int kind);
    // Leaving the start-date box: the end date follows it.
    void leaveStartDate();
    // Leaving the end-date box: the period values anew and the plan report.
    void leaveEndDate();
    // Enter in the client or site name box.
    void searchClient();
    void searchSite();

    void print();           // 인쇄
    void editLayout();      // right-click on 인쇄
    void choosePrinter();   // 인쇄설정
    void approvalBoxes();   // 결재난
    void waybillPreviewQuestion();  // right-click on 결재난
    void exportExcel();     // 엑셀출력
    void openExport();      // right-click on 엑셀출력
    void gridWidths();      // Ctrl+P in the grid's first column
    void quit();
    // Leaving the screen: work 0, finame empty.
    void leave();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void bindShown();
    void showTotals(const Totals& totals);
    void openingSteps();
    Selection selection() const;
    // Shows the found rows in a pick list and puts the chosen row's code and name into the boxes.
    void pickInto(bool found, const QString& error, std::unique_ptr<tables::MemoryCursor> rows, const QString& alias,
                  const QString& list, QStringView codeField, QStringView nameField, const QString& codeBox,
                  const QString& nameBox);

    AppContext& ctx_;
    QDateEdit* start_ = nullptr;
    QDateEdit* end_ = nullptr;
    QCheckBox* preview_ = nullptr;
    QCheckBox* check1_ = nullptr;
    QTableView* grid_ = nullptr;
    ui::CursorTableModel* model_ = nullptr;
    shell::ExcelExport excel_;
    std::unique_ptr<QPrinter> printer_;
};
using rview = ReportScreen;
using 일보출력 = ReportScreen;

// Opens the screen modally under Rview_name.
void openReportScreen(AppContext& ctx);
// Registers it under FORMS\rview and form\rview.
void registerReportScreens(ScreenRegistry& registry);

}  // namespace reports
