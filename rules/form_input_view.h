// InputView over the window's controls: which control each read of the core goes to.
#pragma once

#include "core/input_view.h"
#include "rules/form_view.h"

namespace rules
{

class FormInputView : public core::InputView
{
public:
    explicit FormInputView(const FormControls &controls) : m_controls(controls) {}

    std::int32_t CurrentDexterity() const override;
    runtime::Extended CurrentCritChance() const override;
    std::int32_t CurrentCritDamage() const override;
    std::int32_t CurrentElemental() const override;
    std::int32_t CurrentWeaponMin() const override;
    std::int32_t CurrentWeaponMax() const override;
    runtime::Extended CurrentAttacksPerSecond() const override;

    bool SocketWanted(core::ItemSlot slot) const override;
    bool RollSelected(core::ItemSlot slot, core::ReplaceOption option) const override;

    std::int32_t RollDexterity(core::ItemSlot slot) const override;
    int RollCritChanceIndex(core::ItemSlot slot) const override;
    std::int32_t RollCritDamage(core::ItemSlot slot) const override;
    std::int32_t RollElemental(core::ItemSlot slot) const override;
    std::int32_t RollWeaponMin(core::ItemSlot slot) const override;
    std::int32_t RollWeaponMax(core::ItemSlot slot) const override;

private:
    const FormControls &m_controls;
};

} // namespace rules
