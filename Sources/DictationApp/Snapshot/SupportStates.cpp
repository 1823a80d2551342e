#include "Snapshot/SupportStates.h"

#include "Models/SettingsStoreObject.h"
#include "Models/SupportSheetModel.h"
#include "Samples/SampleGroupRows.h"
#include "Samples/SnapshotSupportPort.h"
#include "SettingsPanels/Support/SupportSheetView.h"
#include "SupportMessages/SupportSheet.h"

namespace zorvi::app {

std::vector<SnapshotState> SupportStates::states()
{
    std::vector<SnapshotState> states;
    for (const Samples::SupportRow& row : Samples::supportSheetStates()) {
        states.push_back(SnapshotState {
            .name = row.name,
            .size = {SupportSheetView::sheetWidth, 0},
            .build = [row](SettingsStoreObject& object, Lang) -> QWidget* {
                SettingsStore& store = object.store();
                // A port that answers at once, before `send` returns; without an answer it never answers.
                store.setSupportPort(std::make_shared<Samples::SnapshotSupportPort>(row.answer));
                store.openSupport(row.entry);
                SupportSheet* sheet = store.support();
                sheet->setText(row.text);
                if (row.answer)
                    sheet->send();
                // The model lives as long as the image's store.
                return new SupportSheetView(*new SupportSheetModel(object, &object));
            },
        });
    }
    return states;
}

} // namespace zorvi::app
