#pragma once
// The common frame of the pick-and-edit dialogs, the mode switch grid_color that
// restyles a dialog for select or edit mode, and the key handler gkey_chk that the
// dialogs hand their delete, mode, pick and focus keys to.
#include "masterdata/PickProtocol.h"

#include <QColor>
#include <QDialog>
#include <QList>
#include <QString>
#include <QVariant>

#include <optional>

class QLabel;
class QPushButton;
class QVBoxLayout;
class QTableView;
namespace tables { class Cursor; }
namespace ui { class CursorTableModel; }

namespace masterdata {

// Colours of the two modes.
namespace modecolor {
inline QColor code() { return QColor(192, 220, 192); }
inline QColor selectCell() { return QColor(240, 208, 48); }
inline QColor editCell() { return QColor(128, 255, 128); }
inline QColor highlight() { return QColor(0, 255, 255); }
inline QColor openHighlight() { return QColor(255, 128, 255); }  // client and site lists on opening
}  // namespace modecolor

// Base of the client, site, aggregate, cement and admixture dialogs: the list
// grid1 over the dialog's source, the title label label1, the mode button (its
// caption is label2) and the pick, Esc and closing behaviour of the protocol.
class PickEditDialog : public QDialog {
    Q_OBJECT
public:
    PickEditDialog(AppContext& ctx, PickDialog kind, QWidget* parent = nullptr);
    ~PickEditDialog() override;

    AppContext& context() const { return ctx_; }
    PickDialog kind() const { return kind_; }
    QTableView* grid1() const { return grid_; }
    QLabel* label1() const { return title_; }
    QPushButton* modeButton() const { return modeButton_; }
    QString label2() const;
    void setLabel2(const QString& caption);

    // The list's cursor (the master work area).
    virtual tables::Cursor* source() const = 0;
    // Columns the mode switch restyles, and the key-handler word.
    virtual int modeColumns() const = 0;
    virtual QString tableWord() const = 0;
    // The highlight variable the row colour reads.
    virtual int& highlightVar();
    // Key code 7: deletes the current row of the source (after the question) and re-reads.
    virtual void deleteCurrentRow() = 0;
    // The pick button.
    virtual void pickHighlighted();
    // Esc anywhere in the dialog.
    virtual void escape();
    // The row read for a pick, from the source's current row.
    virtual PickedRow readPicked() const = 0;

    // ---- list
    void setColumns(const QList<GridColumn>& columns);
    const QList<GridColumn>& columns() const { return columns_; }
    // Shows a tip on every cell of a column.
    void setColumnToolTip(int column, const QString& tip);
    // Rebuilds the grid from the source's visible rows and follows its current row.
    void fillGrid();
    // Empties the list before the source is replaced; fillGrid shows the new one.
    void releaseSource();
    int recnoOfRow(int row) const;
    int rowOfRecno(int recno) const;
    // Makes the grid's current row follow the source's record pointer.
    void followSource();
    void focusCodeCell();
    // Re-reads the texts of one grid row from the source.
    void refreshRow(int row);

    // ---- styling, as the mode switch leaves it
    struct RowRule {
        bool active = false;
        QColor colour;
        std::optional<QColor> others;  // colour of the other rows' non-code cells
        int* var = nullptr;            // highlight variable; none: the dialog's own
    };
    void setColumnStyle(int column, bool editable, const QColor& background);
    bool columnEditable(int column) const;
    QColor columnBackground(int column) const;
    void setActiveCellColour(const QColor& c);
    QColor activeCellColour() const { return activeCell_; }
    void setRowRule(const RowRule& rule);
    const RowRule& rowRule() const { return rule_; }
    // Background a cell is painted in now (0-based row and column).
    QColor cellBackground(int row, int column) const;
    void paintRows();
    // Applies the opening colours of the mode in isEditing.
    void applyOpeningStyle(const QColor& highlightColour);

    // Sends a grid key as the key handler's codes: 13 Enter, -1 F2, -4 F5.
    virtual bool gridKey(int keyCode, int column);

protected:
    // The dialog's layout with its title row (title and pick button) and the list.
    QVBoxLayout* titleAndListLayout(QPushButton* pick);
    void done(int r) override;
    void reject() override { escape(); }
    bool eventFilter(QObject* watched, QEvent* event) override;
    // A cell edited in edit mode: the cursor field is written; subclasses store it and
    // return false when the store failed, which puts the old value back.
    virtual bool storeCell(int recno, const QString& field, const QVariant& value, const QVariant& old);
    virtual void rowChanged(int row, int column);
    // Closes the dialog without running the pick.
    void closeDialog();

    QLabel* title_ = nullptr;
    QPushButton* modeButton_ = nullptr;
    QTableView* grid_ = nullptr;

private:
    class Model;
    // The cell being typed into goes to storeCell.
    bool storeTyped(tables::Cursor& record, const QVariant& old);

    Model* model_ = nullptr;

    AppContext& ctx_;
    PickDialog kind_;
    QList<GridColumn> columns_;
    QList<bool> editable_;
    QList<QColor> background_;
    QColor activeCell_ = modecolor::selectCell();
    RowRule rule_;
    bool filling_ = false;
    bool moving_ = false;
    bool closed_ = false;
};

// The mode switch: restyles `dlg` for the mode in isEditing. `columns` columns are
// restyled from the first; the word 'BHAP', 'GER' or 'HYUN' picks the highlight
// variable (none: now_recno).
void grid_color(int columns, PickEditDialog* dlg, const QString& word = {});

// The key handler: 7 deletes the current row after the question, -1 switches the
// mode, 13 picks in select mode, 22 puts the focus on the code cell.
void gkey_chk(int keyCode, int shift, const QString& word, int column, PickEditDialog* dlg);

// The title label's text for the mode: the text up to and including its first blank
// (all of it without one) followed by "선택" or "관리".
QString modeTitle(const QString& title, bool editing);

}  // namespace masterdata
