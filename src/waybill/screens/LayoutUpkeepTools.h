#pragma once
// The two tool windows of the layout upkeep: opening one copies the reprint layout
// over the unit's first-print layout; "파일정리" rewrites the copy's field expressions.
#include <QDialog>

class AppContext;
class QPlainTextEdit;
class QPushButton;
class ScreenRegistry;

namespace waybill {

class LayoutTidyWindow : public QDialog {
    Q_OBJECT

public:
    LayoutTidyWindow(AppContext& ctx, int unit, QWidget* parent = nullptr);

    QPlainTextEdit* listedText() const { return listed_; }
    QPlainTextEdit* rebuiltText() const { return rebuilt_; }
    QPushButton* tidyButton() const { return tidy_; }

private:
    void tidy();

    AppContext& ctx_;
    int unit_;
    QPlainTextEdit* listed_ = nullptr;
    QPlainTextEdit* rebuilt_ = nullptr;
    QPushButton* tidy_ = nullptr;
};
using 송장파일정리_1호기 = LayoutTidyWindow;
using 송장파일정리_2호기 = LayoutTidyWindow;

// Copies the layout and runs the unit's window through the modal runner; a copy that
// fails gives a box and no window.
void openLayoutTidy(AppContext& ctx, int unit);

// Registers the two windows under their names.
void registerLayoutUpkeepScreens(ScreenRegistry& registry);

}  // namespace waybill
