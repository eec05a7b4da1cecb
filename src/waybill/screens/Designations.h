#pragma once
// The two forms that edit the texts the plant prints on its waybills, each box bound
// to its field of the plant settings record (hoching, area 9) and written as it is left:
// FORM\지정사항, the material designations of the plain-text waybill, and FORM\Hoching,
// the recycled-asphalt items.
#include <QDialog>
#include <QHash>

class AppContext;
class QLineEdit;
class QToolButton;
class ScreenRegistry;

namespace waybill {

class DesignationForm : public QDialog {
    Q_OBJECT

public:
    enum class Kind { Materials, RecycledMix };
    DesignationForm(AppContext& ctx, Kind kind, QWidget* parent = nullptr);

    QLineEdit* box(const QString& field) const { return boxes_.value(field.toLower()); }
    QToolButton* closeButton() const { return close_; }

protected:
    void closeEvent(class QCloseEvent* event) override;
    void keyPressEvent(class QKeyEvent* event) override;
    void done(int result) override;

private:
    void write(const QString& field);
    void finish();

    AppContext& ctx_;
    Kind kind_;
    bool closing_ = false;
    QHash<QString, QLineEdit*> boxes_;
    QToolButton* close_ = nullptr;
};
using 지정사항 = DesignationForm;
using Hoching = DesignationForm;

// FORM\지정사항 runs as the modal window 지정; FORM\Hoching as lsong_name, with the
// calling form of form_chk disabled while it is open.
void openDesignations(AppContext& ctx);
void openRecycledMixItems(AppContext& ctx);
void registerDesignationScreens(ScreenRegistry& registry);

}  // namespace waybill
