#pragma once
// The single-waybill form nolo_song "송장관리(발행)": row 1 of song3_prt shown for an
// ad-hoc issue (임의발행 1) or a corrected issue (수정발행 1) of the stored waybill
// whose key the form takes when it opens.
#include "common/Decimal.h"
#include "context/DialogValues.h"

#include <QDialog>

#include <optional>

class AppContext;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QToolButton;

namespace waybill {

class ReprintBoxes;

class SingleWaybillForm : public QDialog {
    Q_OBJECT
public:
    explicit SingleWaybillForm(AppContext& ctx, QWidget* parent = nullptr);

    QLineEdit* box(const QString& field) const;
    QLineEdit* bracketBox() const { return bracket_; }
    QLineEdit* totalBox() const { return total_; }
    QLabel* kindWordLabel() const { return kindWord_; }
    QLabel* prtWordLabel() const { return prtWord_; }
    QLabel* prtCaption() const { return prtLabel_; }
    QLabel* titleLabel() const { return title_; }
    QGroupBox* recycledPanel() const { return recycled_; }
    QPushButton* printButton() const { return print_; }
    QToolButton* exitButton() const { return exit_; }
    const std::optional<WaybillRowKey>& key() const { return key_; }

    void redraw();
    void search(const QString& field);  // Enter, F2, F5 or double-click in a search box
    void renumber();                    // right-click on 송장번호
    void kindValidated();
    void prtValidated();
    void dateEntered();
    void dateValidated();
    void loadEntered();
    void loadLeft();
    void putTime();
    void printWaybill();
    void upkeep();  // right-click on "송장 인쇄"
    void exitForm();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void done(int r) override;

private:
    void opening();
    void showTotal();

    AppContext& ctx_;
    ReprintBoxes* boxes_ = nullptr;
    QLineEdit* bracket_ = nullptr;
    QLineEdit* total_ = nullptr;
    QLabel* kindWord_ = nullptr;
    QLabel* prtWord_ = nullptr;
    QLabel* prtLabel_ = nullptr;
    QLabel* title_ = nullptr;
    QLabel* golLabel_ = nullptr;
    QGroupBox* recycled_ = nullptr;
    QPushButton* print_ = nullptr;
    QToolButton* exit_ = nullptr;
    std::optional<WaybillRowKey> key_;
    Decimal rememberedLoad_;
    bool closed_ = false;
};
using nolo_song = SingleWaybillForm;

// Opens the form modal through the context's runner under FORM\nolo_SONG.
void openSingleWaybillForm(AppContext& ctx);

// The right-click on the form's "송장 인쇄": the warning, then the plain-text print in
// the program editor (prt_use DOS), or the reprint layout and unit 1's first-print
// layout in the layout editor.
void upkeepSingleWaybillLayout(AppContext& ctx);

}  // namespace waybill
