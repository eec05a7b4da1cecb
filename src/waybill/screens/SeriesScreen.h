#pragma once
// The form gara_song ("수동송장발행"): the parameter boxes over the record of
// autosong, the generated list and the vehicle list in grids, and the buttons that
// generate, print and store the series.
#include <QDialog>
#include <QHash>

#include <memory>

class AppContext;
class QLineEdit;
class QPushButton;
class QTableView;
class ScreenRegistry;

namespace tables { class MemoryCursor; }
namespace ui { class CursorTableModel; }

namespace waybill {

class WaybillSeriesForm : public QDialog {
    Q_OBJECT

public:
    // The tables must be open (openSeries). Disables the main screen until closed.
    explicit WaybillSeriesForm(AppContext& ctx, QWidget* parent = nullptr);
    ~WaybillSeriesForm() override;

    // The box bound to a field of the parameter record (date, code, scode, saho, ...).
    QLineEdit* box(const QString& field) const;
    QLineEdit* sumBox() const { return sum_; }
    QLineEdit* countBox() const { return count_; }
    QLineEdit* fromBox() const { return from_; }
    QLineEdit* toBox() const { return to_; }
    QPushButton* planButton() const { return plan_; }
    QPushButton* generateButton() const { return generate_; }
    QPushButton* printButton() const { return print_; }
    QPushButton* storeButton() const { return store_; }
    QPushButton* quitButton() const { return quit_; }
    QTableView* listGrid() const { return listGrid_; }
    QTableView* carGrid() const { return carGrid_; }

protected:
    void done(int result) override;

private:
    QLineEdit* addBox(const QString& caption, const QString& field, int row, int column);
    void showParams();
    void writeField(const QString& field, const QString& value);
    void lookup(void (*find)(AppContext&), QLineEdit* stay);
    void generate();
    void showSums();
    void print();
    void store();

    AppContext& ctx_;
    QHash<QString, QLineEdit*> boxes_;
    std::unique_ptr<tables::MemoryCursor> cars_;
    ui::CursorTableModel* listModel_ = nullptr;
    ui::CursorTableModel* carModel_ = nullptr;
    QTableView* listGrid_ = nullptr;
    QTableView* carGrid_ = nullptr;
    QLineEdit* sum_ = nullptr;
    QLineEdit* count_ = nullptr;
    QLineEdit* from_ = nullptr;
    QLineEdit* to_ = nullptr;
    QPushButton* plan_ = nullptr;
    QPushButton* generate_ = nullptr;
    QPushButton* print_ = nullptr;
    QPushButton* store_ = nullptr;
    QPushButton* quit_ = nullptr;
};
using gara_song = WaybillSeriesForm;

// Opens the tables and runs the form through the modal runner as gara_song; a table
// that cannot be used is reported and the form does not open.
void openWaybillSeries(AppContext& ctx);
// Registers form\gara_song.
void registerWaybillSeriesScreen(ScreenRegistry& registry);

}  // namespace waybill
