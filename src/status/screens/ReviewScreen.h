#pragma once
// The date-range review o_nolo ("송장관리"): modeless beside the status screen; the
// plans (Grid3) and waybills (Grid1) of a range from the local review tables, the
// plans' totals, the waybill list's sorting headers, the row copy and the picks.
#include "context/AppContext.h"

#include <QDialog>
#include <QMap>

class QLineEdit;
class QPushButton;
class QTableView;

namespace status {

class MarkModel;

class ReviewScreen : public QDialog {
    Q_OBJECT
public:
    explicit ReviewScreen(AppContext& ctx, QWidget* parent = nullptr);
    ~ReviewScreen() override;

    QTableView* planGrid() const { return grid3_; }
    QTableView* waybillGrid() const { return grid1_; }
    QLineEdit* box(const QString& name) const;  // Text1 ... Text26
    QPushButton* button(const QString& name) const;
    int markedColumn() const;  // 1 to 20, 0 for none

    // ---- operations, as the controls run them
    void fromBoxLeft(const QString& name);  // Text24, Text25, Text26
    void toBoxLeft();                       // Text8, Text7, Text6
    void headerClicked(int header);         // 1 to 20
    void rowCopy();                         // right-click in column 1
    void waybillDoubleClicked(int column);  // 1 to 20
    void planCellPicked(int column);        // 1 to 15
    void printDaily();                      // Command2
    void exitClicked();                     // Command1

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void rebuild(const QDate& from, const QDate& to);
    void letGo();
    void bind();
    void setDates(const QDate& from, const QDate& to);

    AppContext& ctx_;
    QTableView* grid3_ = nullptr;
    QTableView* grid1_ = nullptr;
    MarkModel* planModel_ = nullptr;
    MarkModel* waybillModel_ = nullptr;
    QMap<QString, QLineEdit*> boxes_;
    QMap<QString, QPushButton*> buttons_;
    bool closing_ = false;
};

// Opens the review screen modeless (o_nolo).
void openReviewScreen(AppContext& ctx);

}  // namespace status
