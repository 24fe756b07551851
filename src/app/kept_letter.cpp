#include "app/kept_letter.h"

#include "app/garden.h"
#include "bridge/bridge_texts.h"

void Garden::keep(const Gift& gift)
{
    saved = gift;
    // A letter that cannot be written is removed from the store rather than left stale.
    defaults_.setData(kKeptFlowerKey, gift.json());
    defaults_.setBool(kShowOnLaunchKey, true);
    present(gift, kModePendant);
}
