#pragma once
// The process screens SUP_SONG (unit 1) and SUP_SONG2 (unit 2): the unit's day table,
// the generation of the batch records with their print file, the A4 print of that file,
// the batch correction and the per-client lists; the upload buttons sit here too.
#include "process/ClientList.h"
#include "process/Upload.h"

#include <QDialog>

class AppContext;
class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTableView;
class ScreenRegistry;

namespace ui { class CursorTableModel; }

namespace process {

inline const QString kProcessInstance = QStringLiteral("SSONG_name");

class ProcessScreen : public QDialog {
    Q_OBJECT

public:
    // The day table is opened (and its question asked) before the screen is made.
    ProcessScreen(AppContext& ctx, QWidget* parent = nullptr);
    ~ProcessScreen() override;

    QTableView* grid() const { return grid4_; }
    ui::CursorTableModel* model() const { return model_; }
    QLineEdit* tonnes() const { return text2_; }
    QLineEdit* progress() const { return text1_; }
    QPlainTextEdit* printText() const { return edit1_; }
    QComboBox* clients() const { return combo2_; }
    const ClientSelection& selection() const { return selection_; }
    int order() const { return order_; }

    // Header click on grid column `column` (1-based as the table lists them).
    void sortBy(int column);
    // The cell actions, on the current row.
    void mixCodeLeft(int recno);
    void tonnesLeft();
    void timeLeft(int recno);
    void generate();
    void printA4();
    void correct();
    void buildClients();
    void chooseClient(int row);
    void printClient();
    // "종료": the question, then gridchk and the close.
    void closeAsked();
    // "전체 전송", "온도 전송", "계량 전송": the day's batch records to the quality database,
    // the progress in Text1.
    void upload(process::UploadKind kind);
    // "재료량계산" (Command2, hidden): the material-quantity comparison, its day report in
    // Grid2 and its totals in Grid1 (both hidden), then back to the day table.
    void compareMaterials();
    QTableView* reportGrid() const { return grid2_; }
    QTableView* comparisonGrid() const { return grid1_; }
    ui::CursorTableModel* reportModel() const { return model2_; }
    ui::CursorTableModel* comparisonModel() const { return model1_; }

protected:
    void done(int result) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void refreshTonnes();
    QString columnName(int column) const;

    AppContext& ctx_;
    QString hogi_;
    bool closed_ = false;
    int order_ = 1;
    int highlighted_ = 1;
    QList<int> bold_;
    ClientSelection selection_;
    QTableView* grid4_ = nullptr;
    ui::CursorTableModel* model_ = nullptr;
    QLineEdit* text1_ = nullptr;
    QLineEdit* text2_ = nullptr;
    QPlainTextEdit* edit1_ = nullptr;
    QComboBox* combo2_ = nullptr;
    QTableView* grid2_ = nullptr;
    QTableView* grid1_ = nullptr;
    ui::CursorTableModel* model2_ = nullptr;
    ui::CursorTableModel* model1_ = nullptr;
};

// The batch correction window sup_brow / sup_brow2 over the batch table in area 99.
class CorrectionWindow : public QDialog {
    Q_OBJECT

public:
    CorrectionWindow(AppContext& ctx, const QString& table, QWidget* parent = nullptr);
    ~CorrectionWindow() override;

    QTableView* grid() const { return grid1_; }
    ui::CursorTableModel* model() const { return model_; }
    QLabel* status() const { return label1_; }
    // "종료": the question, then filesave and the close.
    void closeAsked();
    // filesave: the print file written anew from the table, which then closes.
    bool filesave();

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    AppContext& ctx_;
    QString hogi_;
    QTableView* grid1_ = nullptr;
    ui::CursorTableModel* model_ = nullptr;
    QLabel* label1_ = nullptr;
};

// Opens the process screen of ctx.state.hogi, modal under SSONG_name. Nothing opens
// when the day table cannot be opened (the error box said so).
void openProcessScreen(AppContext& ctx);
void registerProcessScreens(ScreenRegistry& registry);

}  // namespace process
