#pragma once
// The older waybill list sujung1 (caption "송장관리"): the day's waybills of the ready-mix
// edition in a grid whose cells write straight into the day file, with the load, time
// and car corrections, a delete and sorting by heading.
#include "waybill/OlderWaybillList.h"

#include <QColor>
#include <QDialog>

#include <functional>
#include <memory>

class QLabel;
class QPushButton;
class QTableView;
class QToolButton;
class ScreenRegistry;

namespace waybill {

class OlderListModel;

class OlderWaybillListForm : public QDialog {
    Q_OBJECT

public:
    explicit OlderWaybillListForm(AppContext& ctx, QWidget* parent = nullptr);
    ~OlderWaybillListForm() override;

    // False when the day files could not be opened (the form is then not shown).
    bool isReady() const { return list_->isOpen(); }
    OlderWaybillList& list() const { return *list_; }
    QTableView* grid() const { return grid_; }
    QToolButton* quitButton() const { return quit_; }
    QPushButton* deleteButton() const { return delete_; }
    QPushButton* returnButton() const { return return_; }
    QPushButton* reissueButton() const { return reissue_; }
    // The column whose heading is marked (the last sort).
    int sortColumn() const { return sortColumn_; }
    // Background and heading colour as the grid paints them.
    QColor cellBackground(int row, int column) const;
    QColor headingColour(int column) const;
    // The heading clicked.
    void sortBy(int column);
    // Enter in the current cell.
    void pressEnter();

protected:
    void reject() override;
    void closeEvent(class QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void currentCellChanged(int recno, int column);
    void refused(int column, const QString& message);
    void finish();
    int currentRecno() const;
    void guarded(const std::function<void()>& work);

    AppContext& ctx_;
    std::unique_ptr<OlderWaybillList> list_;
    OlderListModel* model_ = nullptr;
    QTableView* grid_ = nullptr;
    QLabel* hint_ = nullptr;
    QToolButton* quit_ = nullptr;
    QPushButton* delete_ = nullptr;
    QPushButton* return_ = nullptr;
    QPushButton* reissue_ = nullptr;
    int sortColumn_ = 0;
    int cellRecno_ = 0;   // the cell last entered
    int cellColumn_ = -1;
    bool refused_ = false;  // the last commit was refused
    bool finished_ = false;
};
using sujung1 = OlderWaybillListForm;

// Opens the list modal under Sujung_name; nothing opens when the day files cannot be.
void openOlderWaybillList(AppContext& ctx);
void registerOlderWaybillListScreen(ScreenRegistry& registry);

}  // namespace waybill
