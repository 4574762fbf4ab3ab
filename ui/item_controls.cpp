// The per-item table of the window's controls.
#include "ui/item_controls.h"

#include "ui/Unit1.h"

// Copies the form's own control pointers into a fresh struct, so setupUi must have run first and
// the result must not outlive the form. The values are matched to the ItemControls members by
// position alone: swapping two spin edits or two boxes still compiles but wires the wrong figure.
ItemControls itemControls(const TQorGemwrightMainForm &f, core::ItemSlot slot)
{
    switch (slot) {
    case core::ItemSlot::Ring1:
        // Both arrays must keep rollIndex order, since one index picks a box and its label: index
        // 1 gives cbCCRing1 and lblChangeCC1.
        return {f.cbSocketRing1,
                {f.cbDexRing1, f.cbCCRing1, f.cbCDRing1, f.cbElementalRing1, f.cbMinMaxRing1},
                {f.lblChangeDex1, f.lblChangeCC1, f.lblChangeCD1, f.lblChangeElemental1,
                 f.lblChangeMinMax1},
                f.seDexRing1,
                f.seCCRing1,
                f.seCDRing1,
                f.seElementalRing1,
                f.seMinRing1,
                f.seMaxRing1};
    case core::ItemSlot::Ring2:
        return {f.cbSocketRing2,
                {f.cbDexRing2, f.cbCCRing2, f.cbCDRing2, f.cbElementalRing2, f.cbMinMaxRing2},
                {f.lblChangeDex2, f.lblChangeCC2, f.lblChangeCD2, f.lblChangeElemental2,
                 f.lblChangeMinMax2},
                f.seDexRing2,
                f.seCCRing2,
                f.seCDRing2,
                f.seElementalRing2,
                f.seMinRing2,
                f.seMaxRing2};
    // Leaves the switch for the final return, so a value outside the enumerators also gets the
    // Amulet's controls.
    case core::ItemSlot::Amulet:
        break;
    }
    return {f.cbSocketRing3,
            {f.cbDexRing3, f.cbCCRing3, f.cbCDRing3, f.cbElementalRing3, f.cbMinMaxRing3},
            {f.lblChangeDex3, f.lblChangeCC3, f.lblChangeCD3, f.lblChangeElemental3,
             f.lblChangeMinMax3},
            f.seDexRing3,
            f.seCCRing3,
            f.seCDRing3,
            f.seElementalRing3,
            f.seMinRing3,
            f.seMaxRing3};
}
