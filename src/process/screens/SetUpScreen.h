#pragma once
// The production set-up screens super (unit 1) and super2 (unit 2): the unit's
// tolerance and last-digit settings, the mix set and its designs, the work date, and
// the way to the reading and the process screen.
#include "process/screens/EntryPattern.h"

#include <QDialog>
#include <QList>

class AppContext;
class QComboBox;
class QLineEdit;
class QPushButton;
class QTableView;
class ScreenRegistry;

namespace ui { class CursorTableModel; }

namespace process {

inline const QString kSetUpInstance = QStringLiteral("super_name");

class SetUpScreen : public QDialog {
    Q_OBJECT

public:
    // The unit's tables are open (openSetUp) before the screen is made.
    SetUpScreen(AppContext& ctx, const QString& hogi, QWidget* parent = nullptr);
    ~SetUpScreen() override;

    QTableView* designGrid() const { return grid5_; }
    QTableView* toleranceGrid() const { return grid1_; }
    QTableView* lastDigitGrid() const { return grid2_; }
    ui::CursorTableModel* designModel() const { return designs_; }
    QComboBox* setList() const { return setList_; }
    QLineEdit* codeSearch() const { return search_; }
    QLineEdit* workDate() const { return date_; }

    // The mix-set list left (with the set it shows): PP, mmsx, MMSX_org, the grid.
    void applySet();
    // gridchk on the open screen: the set opened into the design grid.
    void gridchk(const QString& set);
    // The design grid lets go of area 53 (before another screen reopens the area).
    void detachDesigns();
    // The design grid takes area 53 back (after another screen reopened it).
    void attachDesigns() { bindDesigns(); }
    void searchCode();
    void addDesign();
    void takeWorkDate();
    // The close button: the question, then the screen closes on Yes.
    void closeAsked();
    // "배합(판넬)" and "배합(출하)" (both kept disabled): the open set's designs uploaded.
    void uploadToPanel();
    void uploadToProducts();

protected:
    void done(int result) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void bindDesigns();
    ui::CursorTableModel* settingsModel(QTableView* view, const QList<QPair<QString, QString>>& columns,
                                        const QList<EntryPattern>& patterns);
    void guardEdits(ui::CursorTableModel* model, QTableView* view, QList<EntryPattern> patterns);

    AppContext& ctx_;
    QString hogi_;
    bool closed_ = false;
    QTableView* grid5_ = nullptr;
    QTableView* grid1_ = nullptr;
    QTableView* grid2_ = nullptr;
    ui::CursorTableModel* designs_ = nullptr;
    QList<EntryPattern> designPatterns_;
    QComboBox* setList_ = nullptr;
    QLineEdit* search_ = nullptr;
    QLineEdit* date_ = nullptr;
};

// Opens the unit's set-up: its tables, then the screen, modal under super_name.
// Nothing opens when a table is missing or refused (the error box said so).
void openSetUpScreen(AppContext& ctx, const QString& hogi);
// FORMS\super, FORMS\super2, dat1\form\super.
void registerSetUpScreens(ScreenRegistry& registry);

}  // namespace process
