#pragma once
// The developer tools' screens: the table browser dbf_확인 over tools::TableBrowser, and
// the program editor edit0 that opens it, runs a registered screen or program by name, or
// edits a text file of the working folder.
#include <QDialog>
#include <QStringList>

class AppContext;
class QComboBox;
class QCheckBox;
class QLabel;
class QLineEdit;
class QSpinBox;
class QTableView;
class QPushButton;
class ScreenRegistry;
namespace ui { class CursorTableModel; }

namespace tools {

class TableBrowser;

class TableBrowserScreen : public QDialog {
    Q_OBJECT
public:
    explicit TableBrowserScreen(AppContext& ctx, QWidget* parent = nullptr);
    ~TableBrowserScreen() override;
    // _exe through the screen: errors told, the grid and the boxes refreshed; the tool
    // closes when the core says it ends.
    void press(const QString& button);
    void page(int delta);
    TableBrowser& core() { return *core_; }
    QTableView* grid() const { return grid_; }
    QSpinBox* goTo() const { return goTo_; }

private:
    void refresh();
    void showCurrent();
    AppContext& ctx_;
    std::unique_ptr<TableBrowser> core_;
    ui::CursorTableModel* model_ = nullptr;
    QTableView* grid_ = nullptr;
    QSpinBox* goTo_ = nullptr;
    QLineEdit* count_ = nullptr;
    QLineEdit* path_ = nullptr;
    QCheckBox* shown_ = nullptr;
    QComboBox* conditions_[3] = {};
    QPushButton* end_ = nullptr;
};

// The program editor: the chosen file or name in Label2 as "선택파일은『<name>』입니다.".
class ProgramEditor : public QDialog {
    Q_OBJECT
public:
    explicit ProgramEditor(AppContext& ctx, QWidget* parent = nullptr);
    // A kind button ("SCX", "PRG", "DBF", "FRX", "ETC", "VCX", "취소").
    void kind(const QString& code);
    // A run/modify button ("실행후 돌아가기", "수정후 돌아가기", "수정후 다시시작", "취  소").
    void action(const QString& caption);
    QString chosen() const { return chosen_; }
    QLabel* label2() const { return label2_; }

private:
    void finish(bool release = false);
    AppContext& ctx_;
    QString kind_;
    QString chosen_;
    QLabel* label2_ = nullptr;
    QWidget* actions_ = nullptr;
};

// The layout picker frx_확인 over the station's PRINT folder (<name>.layout).
class LayoutPicker : public QDialog {
    Q_OBJECT
public:
    explicit LayoutPicker(AppContext& ctx, QWidget* parent = nullptr);
    // "FRX_선택", "복사", "종료".
    void press(const QString& button);
    QLineEdit* nameBox() const { return name_; }

private:
    AppContext& ctx_;
    QLineEdit* name_ = nullptr;
};

// Texts of the name "선택파일은『<name>』입니다." and back.
QString chosenLabel(const QString& name);
QString nameFromLabel(const QString& label);

void registerDevToolScreens(ScreenRegistry& registry);

}  // namespace tools
