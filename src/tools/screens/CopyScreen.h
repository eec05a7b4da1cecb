#pragma once
// form\자료읽기 ("자료읽기"): the date range and the six copy buttons. Modal; it
// connects nothing, and closing it closes the other plant's handles.
#include "tools/Browse.h"
#include "tools/CopyFromPlant.h"

#include <QDialog>
#include <QHash>

class AppContext;
class QLineEdit;
class QPushButton;
class ProgramRegistry;
class ScreenRegistry;

namespace tools {

class CopyScreen : public QDialog {
    Q_OBJECT
public:
    explicit CopyScreen(AppContext& ctx, QWidget* parent = nullptr);

    QLineEdit* startBox() const { return text1_; }
    QLineEdit* endBox() const { return text2_; }
    QPushButton* button(CopyKind kind) const { return buttons_.value(int(kind)); }
    // What a click on the button does.
    CopyResult run(CopyKind kind);
    // Leaving the start box: the end date becomes the last day of its month.
    void startLeft();

    void done(int result) override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    AppContext& ctx_;
    QLineEdit* text1_ = nullptr;
    QLineEdit* text2_ = nullptr;
    QHash<int, QPushButton*> buttons_;
    bool closed_ = false;
};
using 자료읽기 = CopyScreen;

// Opens the screen modally under form\자료읽기.
void openCopyScreen(AppContext& ctx);
void registerToolScreens(ScreenRegistry& registry);
// The browse window over the request's cursor, run modally as kBrowseWindowName.
void browseCursor(AppContext& ctx, const BrowseRequest& request);
// achk, sql_conn and inp_chogi, with the browse window.
void registerToolPrograms(ProgramRegistry& registry);

}  // namespace tools
