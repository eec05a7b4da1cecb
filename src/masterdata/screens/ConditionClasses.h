#pragma once
// Reusable pieces of entry and report-condition screens: the lookup panels for
// suppliers (거래처), clients and sites (거래처현장) and products (배합) that fill
// their boxes from the lookups, the display-mode panel (표시방법), the period date
// boxes, the product-kind and firm choices, a base form, a label and a test page.
#include "context/AppContext.h"
#include "masterdata/screens/TextBox.h"

#include <QComboBox>
#include <QDate>
#include <QDialog>
#include <QLabel>
#include <QString>
#include <QWidget>

#include <functional>

namespace masterdata {

// What a holding form may offer the classes beside its named members.
class ConditionForm {
public:
    virtual ~ConditionForm() = default;
    // The check routine of a member box (민관, 단가구분, 적용율).
    virtual void checkMember(const QString& member) { Q_UNUSED(member); }
    virtual void 그리드_INI() {}
};

// A lookup box: Enter (13), F2 (-1), F5 (-4) and a double-click (as F2) go to `key`;
// on receiving the focus it clears the form's msg and selects its whole text.
class LookupBox : public TextBox {
    Q_OBJECT
public:
    LookupBox(const QString& name, QWidget* parent, bool korean);
    std::function<void(int keyCode)> key;
    std::function<void()> left;  // leaving the box

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
};

// Base of the three lookup panels: finds the holding form and its members.
class LookupPanel : public QWidget {
    Q_OBJECT
public:
    LookupPanel(AppContext& ctx, QWidget* parent);
    AppContext& context() const { return ctx_; }
    QWidget* holdingForm() const;
    QObject* member(const QString& name) const;
    QString memberText(const QString& name) const;
    void setMemberText(const QString& name, const QString& text) const;
    void checkMember(const QString& name) const;
    // The form's 민관 (empty when it has none).
    QString cls() const;
    // _주문번호작성: a new order number into the form's 순번, from the program
    // prg\make_docu (class, date yyyy.mm.dd) that the report subsystem registers.
    void _주문번호작성();

protected:
    AppContext& ctx_;
};

class SupplierPanel : public LookupPanel {
    Q_OBJECT
public:
    SupplierPanel(AppContext& ctx, QWidget* parent = nullptr);
    LookupBox* nameBox() const { return name_; }
    LookupBox* codeBox() const { return code_; }
    void nameKey(int keyCode);

private:
    LookupBox* name_;
    LookupBox* code_;
};

class ClientSitePanel : public LookupPanel {
    Q_OBJECT
public:
    ClientSitePanel(AppContext& ctx, QWidget* parent = nullptr);
    LookupBox* clientName() const { return clientName_; }
    LookupBox* clientCode() const { return clientCode_; }
    LookupBox* siteCode() const { return siteCode_; }
    LookupBox* siteName() const { return siteName_; }
    void clientNameKey(int keyCode);
    void clientCodeKey(int keyCode);
    void siteCodeKey(int keyCode);
    void siteNameKey(int keyCode);
    // _민관구분적용: the class digit of the client the lookup left current into 민관.
    void _민관구분적용();

private:
    void takeClient(bool keepFocus);
    bool takeSite(bool keepFocus);
    LookupBox* clientName_;
    LookupBox* clientCode_;
    LookupBox* siteCode_;
    LookupBox* siteName_;
};

class ProductPanel : public LookupPanel {
    Q_OBJECT
public:
    ProductPanel(AppContext& ctx, QWidget* parent = nullptr);
    LookupBox* codeBox() const { return code_; }
    LookupBox* nameBox() const { return name_; }
    void codeKey(int keyCode);
    void nameKey(int keyCode);
    // _단가적용: the product's public-sector price, or the form's private-price checks.
    void _단가적용();

private:
    void takeProduct(bool keepFocus);
    LookupBox* code_;
    LookupBox* name_;
};

class DisplayModePanel : public QWidget {
    Q_OBJECT
public:
    DisplayModePanel(AppContext& ctx, QWidget* parent = nullptr);
    QComboBox* combo1() const { return combo1_; }
    QComboBox* combo2() const { return combo2_; }
    TextBox* text1() const { return text1_; }
    LookupBox* text2() const { return text2_; }
    LookupBox* text9() const { return text9_; }
    // Enter, F2 or F5 in a range box: the box takes the lowest matching client code.
    void rangeKey(LookupBox* box);

private:
    AppContext& ctx_;
    QComboBox* combo1_;
    QComboBox* combo2_;
    TextBox* text1_;
    LookupBox* text2_;
    LookupBox* text9_;
};

// Start and end date boxes of a period; each keeps the other (found on the holding
// form as 시작일자 and 끝일자) in order.
class PeriodDateBox : public TextBox {
    Q_OBJECT
public:
    enum class Kind { Start, End };
    PeriodDateBox(AppContext& ctx, Kind kind, QWidget* parent = nullptr);
    QDate date() const;
    void setDate(const QDate& d);
    // Leaving the box: orders the pair, then sets the variables.
    void check();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    void setVariables();
    PeriodDateBox* other() const;
    AppContext& ctx_;
    Kind kind_;
};

class ProductKindCombo : public QComboBox {
    Q_OBJECT
public:
    ProductKindCombo(AppContext& ctx, QWidget* parent = nullptr);
    void choose(int index);

private:
    AppContext& ctx_;
};

class FirmCombo : public QComboBox {
    Q_OBJECT
public:
    FirmCombo(AppContext& ctx, QWidget* parent = nullptr);
    void choose(int index);

private:
    AppContext& ctx_;
};

class BaseForm : public QDialog {
    Q_OBJECT
public:
    explicit BaseForm(QWidget* parent = nullptr);
};

class ConditionLabel : public QLabel {
    Q_OBJECT
public:
    explicit ConditionLabel(QWidget* parent = nullptr);
};

class TestRibbonPage : public QWidget {
    Q_OBJECT
public:
    explicit TestRibbonPage(QWidget* parent = nullptr);
};

// The classes under the library's own names.
namespace gi_form {
using 기초폼 = BaseForm;
using label1 = ConditionLabel;
using text = TextBox;
using 거래처 = SupplierPanel;
using 거래처현장 = ClientSitePanel;
using 배합 = ProductPanel;
using 표시방법 = DisplayModePanel;
using 제품명 = ProductKindCombo;
using 회사명 = FirmCombo;
using page2 = TestRibbonPage;
}  // namespace gi_form

}  // namespace masterdata
