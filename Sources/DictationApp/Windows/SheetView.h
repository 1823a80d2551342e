#pragma once

#include "Interface/K.h"
#include "Kit/PageKit/SheetCard.h"
#include "Kit/Text/TextFace.h"
#include "SettingsStore/SheetForm.h"
#include "SettingsStore/SheetKind.h"

#include <optional>
#include <string>
#include <vector>

class QVBoxLayout;

namespace zorvi::app {

class AppButton;
class ChoiceDropdown;
class QField;
class Segmented;
class SettingsStoreObject;
class TextLabel;
class WebsiteField;

// The edit sheet of the main window: editing a word or a correction, adding
// to the dictionary, adding a spelling, adding an app or website. Every input
// is the store's one form: typing writes it, the store's changes redraw the
// sheet. Cancel (and Escape) closes the sheet and leaves the typed values in
// the form until the next sheet opens; the main button (and Return) hands the
// form to the store, which checks, saves and closes it or shows why not.
class SheetView final : public SheetCard {
    Q_OBJECT

public:
    SheetView(SettingsStoreObject& store, SheetKind kind, QWidget* parent = nullptr);

    const SheetKind& kind() const { return m_kind; }
    AppButton* cancelButton() const { return m_cancel; }
    AppButton* primaryButton() const { return m_primary; }
    // The text fields shown now, in order.
    const QList<QField*>& fields() const { return m_fields; }
    WebsiteField* websiteField() const { return m_website; }
    Segmented* modePicker() const { return m_mode; }
    ChoiceDropdown* categoryPicker() const { return m_category; }
    // The installed applications of the add sheet; none when there are none.
    ChoiceDropdown* appPicker() const { return m_app; }
    // The error row under the fields (never shown for the website sheet).
    QWidget* errorRow() const { return m_errorRow; }
    // The website sheet's error line under its field.
    QWidget* websiteErrorLine() const { return m_websiteError; }

    QSize sizeHint() const override;

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    void rebuild();
    void refresh();
    void cancel();
    void submit();
    QWidget* labelled(const QString& label, QWidget* field);
    QField* field(SheetForm::Field which, bool focused);
    void addWordField(QVBoxLayout* column);
    void addCorrectionFields(QVBoxLayout* column);
    void addWebsiteFields(QVBoxLayout* column);
    void addAppPicker(QVBoxLayout* column);
    int shownApp() const;
    QWidget* errorLine(const TextFace& face, double symbolSize, TextLabel*& text);

    SettingsStoreObject& m_store;
    SheetKind m_kind;
    std::optional<SheetForm::Mode> m_builtMode;
    QWidget* m_body {nullptr};
    QList<QField*> m_fields;
    QList<std::string SheetForm::*> m_fieldValues;
    QList<SheetForm::Field> m_fieldNames;
    WebsiteField* m_website {nullptr};
    Segmented* m_mode {nullptr};
    ChoiceDropdown* m_category {nullptr};
    ChoiceDropdown* m_app {nullptr};
    // The desktop-file ids of the offered applications, in the picker's order.
    std::vector<std::string> m_appIds;
    QWidget* m_errorRow {nullptr};
    TextLabel* m_errorText {nullptr};
    QWidget* m_websiteError {nullptr};
    TextLabel* m_websiteErrorText {nullptr};
    AppButton* m_cancel {nullptr};
    AppButton* m_primary {nullptr};
};

} // namespace zorvi::app
