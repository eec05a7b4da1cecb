#pragma once
// The reading screens read_day (unit 1) and read_day2 (unit 2): one day's waybills of
// the unit's products into SUPPAN, shown and corrected in a grid.
#include <QDialog>

class AppContext;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTableView;
class ScreenRegistry;

namespace ui { class CursorTableModel; }

namespace process {

inline const QString kReadingInstance = QStringLiteral("read_day");

class ReadingScreen : public QDialog {
    Q_OBJECT

public:
    ReadingScreen(AppContext& ctx, QWidget* parent = nullptr);
    ~ReadingScreen() override;

    QTableView* grid() const { return grid_; }
    QLineEdit* dateBox() const { return text1_; }
    QLineEdit* totalBox() const { return text2_; }
    QLabel* totalLabel() const { return label2_; }
    QPushButton* orderButton() const { return command2_; }

    // "자료 읽어오기": the date in the date box.
    void read();
    void addRow();
    void switchOrder();

protected:
    void done(int result) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    AppContext& ctx_;
    bool closed_ = false;
    int order_ = 1;
    QTableView* grid_ = nullptr;
    ui::CursorTableModel* model_ = nullptr;
    QLineEdit* text1_ = nullptr;
    QLineEdit* text2_ = nullptr;
    QLabel* label2_ = nullptr;
    QPushButton* command2_ = nullptr;
};

// forms\read_day and forms\read_day2, modal under read_day.
void openReadingScreen(AppContext& ctx);
void registerReadingScreens(ScreenRegistry& registry);

}  // namespace process
