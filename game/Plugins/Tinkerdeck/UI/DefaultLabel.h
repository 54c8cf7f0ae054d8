#pragma once
// A label whose text is fixed or follows a getter (rewritten only when it changes).
#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/ui/Text.h"
#include "game/Plugins/Tinkerdeck/UI/Controls.h"

namespace Tinkerdeck::UI {

class DefaultLabel final : public Engine::Behaviour, public ILabel {
public:
    /// The add-component menu path.
    static constexpr const char* kMenuPath = "Tinkerdeck/Tinkerdeck - Label";

    /// The text graphic (set by the template).
    Engine::Ref<Engine::Text> m_text;
    /// The text shown without a getter, or when the getter has none.
    std::string m_initialText;
    /// The getter the text follows, or empty.
    TextGetter m_textGetter;

    /// Sets the fixed text (shown at once when started).
    DefaultLabel& SetText(std::string text);
    /// Sets the getter the text follows.
    DefaultLabel& SetText(TextGetter getter);
    /// The current source text: the getter's, or the fixed text.
    std::string GetText() const;

    void Start() override;
    void Update() override;

private:
    void Show(const std::string& text);
    bool m_started = false;
};

}  // namespace Tinkerdeck::UI
