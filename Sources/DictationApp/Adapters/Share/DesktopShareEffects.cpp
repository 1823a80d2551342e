/*
 * Builds the share sheet's set of effects from newly made objects; their order must match the
 * fields of `ShareEffects`.
 */
#include "Adapters/Share/DesktopShareEffects.h"

#include "Adapters/Share/DesktopLinkOpener.h"
#include "Adapters/Share/SaveFileDialog.h"
#include "Adapters/Share/ShareImageAdapter.h"

namespace zorvi::app::DesktopShareEffects {

ShareEffects make()
{
    return {std::make_shared<ShareImageAdapter>(), std::make_shared<SaveFileDialog>(),
        std::make_shared<DesktopLinkOpener>()};
}

} // namespace zorvi::app::DesktopShareEffects
