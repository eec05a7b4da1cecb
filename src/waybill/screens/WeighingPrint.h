#pragma once
// The weighing print dialogs print1, print2 and print3: the operator takes the gross
// weight from the truck scale, the net follows from the tare, a temperature is set,
// and the unit-1 waybill of the queue's current row is issued.
#include <QDialog>
#include <QHash>

class AppContext;
class QGridLayout;
class QLabel;
class QLineEdit;
class QPushButton;
class QTimer;
class ScreenRegistry;

namespace waybill {

class WeighingPrintDialog : public QDialog {
    Q_OBJECT

public:
    // `kind` 1, 2 or 3. Opening disables the main screen and puts the initial net weight
    // into the queue row.
    WeighingPrintDialog(AppContext& ctx, int kind, QWidget* parent = nullptr);
    ~WeighingPrintDialog() override;

    QLineEdit* box(const QString& field) const;  // by the field it shows: saho, time, gross, ...
    QPushButton* printButton() const { return print_; }
    QPushButton* rereadButton() const { return reread_; }
    QPushButton* keepButton() const { return keep_; }  // "인쇄값 저장" (print1 only)
    QPushButton* cancelButton() const { return cancel_; }
    // One tick of the thermometer timer (print1).
    void readThermometer();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void done(int result) override;

private:
    void enterGross();
    void leaveGross();
    void readScale();
    void writeNet();
    void writeRow(const QString& field, const QVariant& value);
    void issue();
    void cancel();
    QLineEdit* addBox(const QString& caption, const QString& field, bool typed, const QString& unit = {});

    AppContext& ctx_;
    int kind_;
    int recno_ = 0;
    bool closing_ = false;
    QString netField_;
    QHash<QString, QLineEdit*> boxes_;
    QPushButton* print_ = nullptr;
    QPushButton* reread_ = nullptr;
    QPushButton* keep_ = nullptr;
    QPushButton* cancel_ = nullptr;
    QTimer* thermometer_ = nullptr;
    QGridLayout* grid_ = nullptr;
};
using print1 = WeighingPrintDialog;
using print2 = WeighingPrintDialog;
using print3 = WeighingPrintDialog;

inline const QString kPrintQuestion = QStringLiteral("송장 인쇄 하시겠습니까?");
inline const QString kCancelQuestion = QStringLiteral("작업을 취소 하시겠습니까?");
inline const QString kQuestionTitle = QStringLiteral("종료 확인");

// Runs dialog `kind` through the modal runner under the name print<kind>.
void openWeighingPrint(AppContext& ctx, int kind);
// Registers FORM\print1 to FORM\print3.
void registerWeighingPrintScreens(ScreenRegistry& registry);

}  // namespace waybill
