#pragma once
// The "ConsentSample" scene: tries the user-consent module by hand. It shows the legal-terms popup
// while the terms are not accepted, then the personalised-ads popup, then the stored answers, the
// advertising identifier and whether tracking is allowed, with a button that forgets the answers and
// asks again.
namespace Orbelle::Dustwain::Samples {

/// The scene's name, as given to `--level`.
inline constexpr const char* ConsentSampleSceneName = "ConsentSample";

/// Registers the "ConsentSample" scene with the scene loader.
void RegisterConsentSample();

}  // namespace Orbelle::Dustwain::Samples
