/*
 * Shows the balance of one currency and punches its transforms when that balance changes. Start
 * reads the balance from the service; later amounts come from the event itself, with the
 * subscription held only between OnEnable and OnDisable. Both paths write through
 * SetCurrencyAmountText, but only the event path animates.
 */
#include "game/Gameplay/UI/CurrencyDisplay.h"

#include "engine/tween/Tween.h"
#include "game/Common/ServiceLocator.h"
#include "game/Services/Currency/CurrencyChangedEvent.h"
#include "game/Services/Currency/CurrencyFormatter.h"
#include "game/Services/Currency/CurrencyService.h"
#include "packages/event-bus/Runtime/EventManager.h"

namespace Orbelle::Dustwain::Gameplay::UI {

using Services::Currency::CurrencyChangedEvent;

void CurrencyDisplay::SetCurrencyAmountText(std::int64_t currencyAmount) {
    if (auto* text = currencyAmountText.Get()) text->SetText(Services::Currency::CurrencyFormatter::ToShortenedCurrency(currencyAmount));
}

void CurrencyDisplay::DoShakeAnimation() {
    if (tweenTransforms.empty()) return;
    // Finishes the previous punch so that two never run on the same transforms; empty references
    // are skipped below.
    _sequence.Complete();
    _sequence = Engine::Sequence::Create();
    for (const auto& transform : tweenTransforms)
        if (Engine::Transform* target = transform.Get()) _sequence.Join(Engine::Tween::PunchScale(*target, shakeSettings));
}

void CurrencyDisplay::OnEnable() {
    Relaywork::EventManager::Instance().AddListener<CurrencyChangedEvent>(
        Engine::MakeDelegate(this, &CurrencyDisplay::OnCurrencyChanged));
}

void CurrencyDisplay::OnDisable() {
    Relaywork::EventManager::Instance().RemoveListener<CurrencyChangedEvent>(
        Engine::MakeDelegate(this, &CurrencyDisplay::OnCurrencyChanged));
}

void CurrencyDisplay::Start() {
    const auto* service = Orbelle::Common::ServiceLocator::Get<Services::Currency::CurrencyService>();
    // Without the service the counter starts at 0.
    SetCurrencyAmountText(service ? service->GetCurrencyAmount(currency) : 0);
}

void CurrencyDisplay::OnCurrencyChanged(const CurrencyChangedEvent& currencyChangedEvent) {
    // The event is shared by all currencies, so changes of the others are dropped here.
    if (currencyChangedEvent.Currency() != currency) return;
    SetCurrencyAmountText(currencyChangedEvent.Amount());
    DoShakeAnimation();
}

}  // namespace Orbelle::Dustwain::Gameplay::UI
