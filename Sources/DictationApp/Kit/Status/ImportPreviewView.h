#pragma once

#include "Interface/Lang.h"
#include "SettingsStore/SettingsStore.h"

#include <QList>
#include <QString>
#include <QWidget>
#include <functional>

namespace zorvi::app {

class AppButton;
class PlainButton;
class TextLabel;

// What an import file holds before anything is saved: the file's name and
// row count, the counts of new, already-there, won't-fit and unreadable rows,
// a table of the first eight rows with the status of each, and a footer on
// what is shown and which format is expected. "Cancel" and the back link
// close it; the import button, naming the new rows, uploads them.
class ImportPreviewView final : public QWidget {
    Q_OBJECT

public:
    struct Actions {
        std::function<void()> close;
        std::function<void()> confirm;
    };

    ImportPreviewView(const SettingsStore::ImportScreen& screen, Lang lang, QString backTitle, Actions actions,
        QWidget* parent = nullptr);

    PlainButton* backButton() const { return m_back; }
    AppButton* cancelButton() const { return m_cancel; }
    AppButton* importButton() const { return m_import; }
    // The count chips' texts, in order.
    const QStringList& counts() const { return m_counts; }
    // The table's data rows, in order.
    const QList<QWidget*>& tableRows() const { return m_rows; }
    TextLabel* footer() const { return m_footer; }
    TextLabel* fileLine() const { return m_fileLine; }

private:
    QWidget* makeTable(const ImportPreview& preview, Lang lang);

    PlainButton* m_back {nullptr};
    AppButton* m_cancel {nullptr};
    AppButton* m_import {nullptr};
    QStringList m_counts;
    QList<QWidget*> m_rows;
    TextLabel* m_footer {nullptr};
    TextLabel* m_fileLine {nullptr};
};

} // namespace zorvi::app
