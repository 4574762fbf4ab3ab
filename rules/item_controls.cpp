// The per-item table of the window's controls, written out once per item.
#include "rules/item_controls.h"

namespace rules
{

namespace
{

using enum ControlId;

constexpr ItemControlIds kRing1 = {
    cbSocketRing1,
    {cbDexRing1, cbCCRing1, cbCDRing1, cbElementalRing1, cbMinMaxRing1},
    {lblChangeDex1, lblChangeCC1, lblChangeCD1, lblChangeElemental1, lblChangeMinMax1},
    seDexRing1,
    seCCRing1,
    seCDRing1,
    seElementalRing1,
    seMinRing1,
    seMaxRing1};

constexpr ItemControlIds kRing2 = {
    cbSocketRing2,
    {cbDexRing2, cbCCRing2, cbCDRing2, cbElementalRing2, cbMinMaxRing2},
    {lblChangeDex2, lblChangeCC2, lblChangeCD2, lblChangeElemental2, lblChangeMinMax2},
    seDexRing2,
    seCCRing2,
    seCDRing2,
    seElementalRing2,
    seMinRing2,
    seMaxRing2};

constexpr ItemControlIds kAmulet = {
    cbSocketRing3,
    {cbDexRing3, cbCCRing3, cbCDRing3, cbElementalRing3, cbMinMaxRing3},
    {lblChangeDex3, lblChangeCC3, lblChangeCD3, lblChangeElemental3, lblChangeMinMax3},
    seDexRing3,
    seCCRing3,
    seCDRing3,
    seElementalRing3,
    seMinRing3,
    seMaxRing3};

} // namespace

const ItemControlIds &itemControlIds(core::ItemSlot slot)
{
    switch (slot) {
    case core::ItemSlot::Ring1:
        return kRing1;
    case core::ItemSlot::Ring2:
        return kRing2;
    case core::ItemSlot::Amulet:
        break;
    }
    return kAmulet;
}

} // namespace rules
