#pragma once
// The coin counter: the balance of one currency in its short form ("1.5K"), punching its transforms on
// every change of that currency. Correct from its first frame; animations run on scaled time.
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/tween/Sequence.h"
#include "engine/tween/ShakeSettings.h"
#include "engine/ui/Text.h"
#include "game/Services/Currency/Currency.h"

namespace Orbelle::Dustwain::Services::Currency {
class CurrencyChangedEvent;
}

namespace Orbelle::Dustwain::Gameplay::UI {

class CurrencyDisplay : public Engine::Behaviour {
public:
    /// Sets the currency shown (Coins for a new display).
    void SetCurrency(Services::Currency::Currency shown) { currency = shown; }
    /// Sets the text that shows the amount.
    void SetCurrencyAmountText(Engine::Text* text) { currencyAmountText = text; }
    /// Adds a transform punched on each change.
    void AddTweenTransform(Engine::Transform& transform) { tweenTransforms.emplace_back(&transform); }
    /// Sets the punch of each change.
    void SetShakeSettings(const Engine::ShakeSettings& settings) { shakeSettings = settings; }

    /// Writes `currencyAmount` in its short form.
    void SetCurrencyAmountText(std::int64_t currencyAmount);
    /// Finishes the running punch, then punches every transform together (nothing without transforms).
    void DoShakeAnimation();

    /// Listens to balance changes.
    void OnEnable() override;
    /// Stops listening.
    void OnDisable() override;
    /// Shows the current balance.
    void Start() override;

private:
    void OnCurrencyChanged(const Services::Currency::CurrencyChangedEvent& currencyChangedEvent);
    Services::Currency::Currency currency = Services::Currency::Currency::Coins;
    Engine::Ref<Engine::Text> currencyAmountText;
    std::vector<Engine::Ref<Engine::Transform>> tweenTransforms;
    Engine::ShakeSettings shakeSettings;
    Engine::Sequence _sequence;
};

}  // namespace Orbelle::Dustwain::Gameplay::UI
